// The card-entry master scene (process 21): it owns the log-in's work,
// calls the entry's sub-scenes one at a time with the work's address as
// their start data, chooses the next from the one that returned and its
// result, and at the end publishes the play mode and kind and returns the
// work's result byte to the main flow.
#ifndef ENTRY_SCENE_H
#define ENTRY_SCENE_H

#include <climits>
#include <cstdint>

#include "app-pjo-scene.h"
#include "entry-work.h"

enum {
  kCardEntrySceneProcessId = 21,
  kCardEntryJoinId = 22,
  kCardEntryNewOvPassId = 23,
  kCardEntryRegistId = 24,
  kCardEntryAuthId = 25,
  kCardEntryCheckinId = 26,
  kCardEntryInformationId = 27,
  kCardEntryModeSelectId = 28,
  kCardEntryErrorEndId = 29,
  kCardEntryEndId = 30,
  kNameEntrySceneId = 31,
  kRadarMapSelectId = 32,
  kEntryCautionId = 8,
  kMyRoomSceneId = 41,
  kCardEntryChainEnd = INT_MAX
};
constexpr int32_t kEntryNoPlayMode = 7, kEntryNoPlayKind = 5;

// What the transition table reads besides the work: the e-money library's
// status, the tournament mode, the card-out's saved game end; and what it
// does on the way: the game-start event, the partner's player state, the
// request reset.
struct CardEntryServices {
  int32_t (*ovcoin_status)();
  bool (*tournament_mode)();
  bool (*game_end_saved)();
  void (*log_game_start)();
  void (*refresh_player_state)();
  void (*reset_requests)();
};
const CardEntryServices &GetCardEntryServices();
// Null restores the cabinet's own.
void SetCardEntryServices(const CardEntryServices *services);

// The next child after `child` returned `data`; kCardEntryChainEnd ends the
// chain. The play mode and kind to publish are written on the way.
int32_t NextCardEntrySubScene(CCardEntryWork *work, int32_t child, intptr_t data, int32_t *outMode, int32_t *outKind,
                              ScreenFade *fade);

class CCardEntryScene : public CPJOBaseScene {
 public:
  CCardEntryScene() = default;
  ~CCardEntryScene() override = default;

  void OnDetach() override { Dispose(false); }
  void OnRender() override;
  bool OnAttachScene(intptr_t data) override;
  void LoadInThread() override;
  bool PrepareLoaded() override;
  void OnLoaded() override;
  void MoveMain(bool first) override;
  void OnDetachScene() override;
  void OnChildReturned(intptr_t data) override;

  CCardEntryWork &GetWork() { return work_; }
  int32_t GetCurrentChild() const { return currentChild_; }

 private:
  CCardEntryWork work_;
  int32_t currentChild_ = kCardEntryJoinId;
  int32_t outPlayMode_ = kEntryNoPlayMode;
  int32_t outPlayKind_ = kEntryNoPlayKind;
  ScreenFade sceneFade_ = {};
};

CProcess *CreateCardEntryScene();

#endif
