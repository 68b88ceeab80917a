// The play's side of matching: when several cabinets play one music
// together, this starts the matching for the play, runs the waiting room
// until every member is ready or the time is up, exchanges a status record
// of every member during the play, collects the final records at the end
// and answers the play frame's, the HUD's and the play scene's questions
// about the members. The links and the transport are the network system's
// (CNetworkSystem::GetInstance). One play at a time; main thread only.
#ifndef PLAY_MATCHING_H
#define PLAY_MATCHING_H

#include <cstdint>

#include "match-records.h"

enum { kMatchModeIdle = 0, kMatchModePlay = 1, kMatchModeEnd = 2, kMatchModeDone = 4 };
enum { kMatchNoPosition = 5 };

// Set-up and the per-frame work.
void SetPlayMatchingActive(bool active);
bool IsPlayMatchingActive();
void ResetPlayMatching();
void InitPlayMatching(uint8_t demo, uint8_t restricted);
bool KeepAliveSync();
int32_t GetKeepAliveElapsed();
void StartPlayMatching(int32_t musicId, const PlayerEntryRecord &ownEntry);
// 1 once the matched play is complete, else 0.
int32_t StepPlayMatching();
void FinishPlayMatching();
int32_t GetPlayMatchingState(int32_t *subState);

// The play frame's and the HUD's questions and notices.
bool CanStartPlay();
bool IsMatchSyncStarted();
void AllowMatchSkip();
void SetOwnReady();
bool IsOwnReady();
void SetOwnArsSwitched();
int32_t SetOwnChoice(int32_t value);
// The waiting room's message 1..4 of the own member (another value: none).
void SetOwnMessage(int32_t message);
void StartEndPhase();
bool WaitEndSync();
void SendFinalStatus();
bool WaitAllFinished();
bool AnyMemberCleared();

// The members.
int32_t GetMatchMemberCount();
int32_t GetOwnMemberIndex();
bool IsMemberActive(int32_t position);
bool IsMemberConnected(int32_t position);
bool WasMemberConnected(int32_t position);
bool IsMemberLocal(int32_t position);
bool IsOwnLocal();
PlayerEntryRecord GetMemberEntry(int32_t position);
uint8_t GetLiveMemberEntry(PlayerEntryRecord *out, int32_t position);
bool GetLiveMemberStatus(MatchStatusRecord *out, int32_t position);
// The message a member sends (0 none) and whether it skips the wait.
int32_t GetMemberMessage(int32_t position);
bool MemberSkips(int32_t position);
int32_t CountFinishedMembers();
bool MemberKeepsHardGauge(int32_t position);
bool AnyLocalMemberPlaying();
bool NoLocalMemberPlaying();
int32_t GetMatchingSucceedNum();
void SetSyncClockSeconds(int32_t seconds);
void SnapshotMatchResult();
void GetSnapshotStatus(MatchStatusRecord *out, int32_t position);
uint8_t GetSnapshotEntry(PlayerEntryRecord *out, int32_t position);
bool TestBit(uint32_t value, int32_t n);

// Test support: the millisecond clock the sync clock reads (null: the
// steady clock), the pause between the loading sync's passes (null: the
// thread sleeps; a test steps the other cabinets there), and the state's
// records.
void SetPlayMatchingClock(int64_t (*nowMs)());
void SetKeepAliveSleep(void (*sleep)(int32_t ms));
const MatchStatusRecord &GetOwnMatchStatus(int32_t position);
const MatchStatusRecord &GetReceivedMatchStatus(int32_t position);

#endif
