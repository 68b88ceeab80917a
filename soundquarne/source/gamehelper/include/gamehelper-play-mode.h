// Play mode, play style and the stage rules of a credit: how many stages
// the mode buys, which stage the player is on, how a stage is labelled and
// whether a failed stage still lets the game go on. Main thread only.
#ifndef GAMEHELPER_PLAY_MODE_H
#define GAMEHELPER_PLAY_MODE_H

#include <cstdint>

// Modes 0..5 are the selectable ones, 7 no game started (the start value);
// mode 1 only while a local-matching link is active.
void SetPlayMode(int32_t mode);
int32_t GetPlayMode();
void SetPlayStyle(int32_t style);  // starts at 5, no style
int32_t GetPlayStyle();
// Whether the play's generator pull was chosen; the card entry clears it.
void SetGeneratorSelectedFlag(int32_t selected);
int32_t GetGeneratorSelectedFlag();

// The local-matching link of the in-store matching; no such link exists in
// this build yet, so never active.
bool IsLocalMatchingLinkActive();

// 1 in VORSEN mode; else 3 for modes 0..3, 2 for modes 4 and 5, 0 otherwise.
int32_t GetStageCountForMode(int32_t mode);
// The stored stages (less one when played), clamped into 0..3.
int32_t GetStageIndex(bool played);
// Label kind of a stage slot: 0 first, 1 second, 2 final, 3 game over.
int32_t GetStageState(int32_t slot);
int32_t GetCurrentStageState(bool played);
// Play style 2, or the current stage is the game over.
bool IsBlasterStyleOrGameOver();

// The saves of the current mode; SetPlayMode clears them.
void CountStageSave();
int32_t GetStageSaveCount();
// True when a failed stage at this point is forgiven and the game goes on.
bool CheckStageSave(int32_t mode, int32_t style, int32_t gauge, bool final_stage, int32_t stage,
                    int32_t saves, int32_t music_id, int32_t difficulty);
bool IsCurrentStageSaved(int32_t gauge, int32_t music_id, int32_t difficulty);
bool IsSpecialPlayStyle(int32_t style);

// Stages failed (clear mark 1) since start-up.
void AddFailedStage();
int32_t GetFailedStageCount();

void SetPlayId(int32_t id);
int32_t GetPlayId();
// The start option the card entry chose for this play, a signed byte.
void SetPlayStartOption(int32_t option);
int32_t GetPlayStartOption();
// How the play was started: 0..3 the entry flow's start kinds (0 the light
// start), -1 (the value at start-up) none of them.
void SetStartKind(int32_t kind);
int32_t GetStartKind();
// The gauge's ARS choice may be offered on a play of this start kind: the
// entry flow's kinds 1..3.
bool IsArsAllowed(int32_t start_kind);
void CountGameEnd();
int32_t GetGameCount();
void ClearGameCount();

#endif
