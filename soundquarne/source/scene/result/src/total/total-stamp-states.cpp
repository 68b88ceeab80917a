// The total result's track liberation and its three stamp states (weekly
// sheets, harvest fields, stamp cards), with the windows they drive. Each
// stamp state loads its cards one after the other; a card is shown only
// when this play's stamp was stored for the player, and what its window
// releases goes to the player at once and counts up on the main panel.
#include <ctime>

#include "app-debug-trace.h"
#include "gamehelper-player.h"
#include "result-ikiiki-stamp.h"
#include "result-stamp-bonus.h"
#include "result-stamp-event.h"
#include "result-track-liberation.h"
#include "result-weekly-stamp.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-package-loader.h"
#include "total-result-panel.h"
#include "total-result-scene.h"
#include "total/total-binding.h"
#include "ui-music-unlock-window.h"

namespace {

// Builds the reward windows and runs them as a chain of scene states: track liberation, weekly
// sheets, harvest fields, stamp cards, then the achievements. The three stamp states share
// RunStampCards and differ in the card kind, the window and the function that fills it. They also
// share the sheet counter, which restarts with each state, and one unlock window, which must exist
// before the stamp windows are created. Rewards leave the windows through HandOutStampRewards.
constexpr int32_t kUnlockWindowPriority = 60, kStampCardPriority = 60, kIkiikiPriority = 56, kWeeklyPriority = 60;
constexpr int32_t kHarvestPackage = 218;

// One low bit per square: 7 squares give (1 << 7) - 1 = 127. Counts from 31 up are answered before
// the shift, since 1 << 31 does not fit a signed 32-bit value.
int32_t FullWeeklyMask(int32_t squares) { return squares >= 31 ? -1 : (1 << squares) - 1; }

}  // namespace

using Scene = CTotalResultScene;

void CTotalResultScene::CreateStampWindows() {
  unlockWindow_ = new CMusicUnlockWindow;
  unlockWindow_->Create(kUnlockWindowPriority);
  RegisterComponent(unlockWindow_, true);
  stampBonus_ = new CTotalResultStampBonusComponent;
  stampBonus_->CreateWithWindow(kStampCardPriority, unlockWindow_);
  RegisterComponent(stampBonus_, true);
  ikiikiStamp_ = new CTotalResultIkiikiStampBonusComponent;
  ikiikiStamp_->CreateWithWindow(kIkiikiPriority, unlockWindow_);
  RegisterComponent(ikiikiStamp_, true);
  weeklyStamp_ = new CTotalResultWeeklyStampBonusComponent;
  weeklyStamp_->CreateWithWindow(kWeeklyPriority, unlockWindow_);
  RegisterComponent(weeklyStamp_, true);
  trackLiberation_ = new TrackLiberationComponent::CTrackLiberationComponent;
  trackLiberation_->Reset();
  trackLiberation_->Prepare();
  RegisterComponent(new total::COwnedBinding(trackLiberation_), true);
}

// Collects from the three windows on each call, whichever state is running, and passes the final
// flag through to them. True means something was granted and a count up was started; with 0
// packets and 5 blocks both add calls still run, one of them with 0.
bool CTotalResultScene::HandOutStampRewards(bool final) {
  int32_t packets = stampBonus_->TakePackets(final) + ikiikiStamp_->TakePackets(final) + weeklyStamp_->TakePackets(final);
  int32_t blocks = stampBonus_->TakeBlocks(final) + ikiikiStamp_->TakeBlocks(final) + weeklyStamp_->TakeBlocks(final);
  if (packets <= 0 && blocks <= 0) return false;
  AddPlayerPackets(packets, false);
  AddPlayerBlocks(blocks, false);
  mainPanel_->StartCountUp();
  return true;
}

void Scene::StateFuncTrackLiberation() {
  Trace("StateFuncTrackLiberation");
  if (!trackLiberation_ || !trackLiberation_->HasChoice()) {
    states_.SetNextState(&Scene::StateFuncWeeklyStampBonus);
    return;
  }
  // The idle test begins a frame after the restart, so the state before it is not taken for the
  // end of the choice.
  if (states_.IsFirstFrame()) trackLiberation_->Restart();
  else if (trackLiberation_->IsIdleAndSettled()) states_.SetNextState(&Scene::StateFuncWeeklyStampBonus);
}

// Sub-steps: 0 the next card, 1 until the window shows (or, without its
// sheet, is idle again), 2 while it shows, 3 the rest handed out, 4 reset.
template <class Window, class SetUp>
void CTotalResultScene::RunStampCards(const char *name, Window *window, int32_t kind, bool weekly, SetUp setUp,
                                      void (CTotalResultScene::*next)()) {
  Trace(name);
  // The counter is shared by the three stamp states, so each must start again from its first card.
  if (states_.IsFirstFrame()) stampSheet_ = 0;
  switch (states_.GetStep()) {
    case 0: {
      if (stampSheet_ >= CountStampEvents(kind)) {
        states_.SetNextState(next);
        return;
      }
      // A reference into the window's own record: the card is loaded in place, and the set-up
      // function reads the same data.
      StampEvent &event = window->GetStampEvent();
      int32_t position = 0;
      // The order matters: Advance needs a loaded card, and the position is valid only after
      // Advance. For a weekly sheet the position is a bit mask, and a full one, 127 for seven
      // squares, opens no window.
      if (LoadStampEvent(stampSheet_, &event, kind, std::time(nullptr)) && event.Advance(&position, weekly) &&
          (!weekly || position != FullWeeklyMask(event.stampCount))) {
        setUp(window, event, position);
        states_.SetStep(1);
      }
      // Counts skipped cards too. A skipped card leaves the step at 0, so the next frame tries the
      // following one and the loop cannot stick on it.
      ++stampSheet_;
      return;
    }
    case 1:
      // The idle test waits for the second frame in the step, which gives a window just set up
      // time to begin.
      if (window->IsShowing()) states_.SetStep(2);
      else if (states_.GetFramesInStep() > 0 && window->IsIdle()) states_.SetStep(3);
      return;
    case 2:
      HandOutStampRewards(false);
      if (!window->IsShowing()) states_.SetStep(3);
      return;
    case 3:
      // Asked once on entry. If the window takes the request and is still not idle, it has more to
      // show, and control goes back to step 2 until it stops showing again.
      if (states_.GetFramesInStep() == 0) window->RequestAdvance();
      HandOutStampRewards(false);
      if (!window->IsIdle()) {
        if (!window->IsAdvanceRequested()) states_.SetStep(2);
        return;
      }
      // The final pass waits for the main panel's running count up. If that pass still grants
      // something, a new count up starts and the step stays until a later pass finds nothing.
      if (mainPanel_->IsIdle() && !HandOutStampRewards(true)) states_.SetStep(4);
      return;
    default:
      // The next card reuses this window and its event record, so the window is reset before step
      // 0 loads into it.
      window->Reset();
      states_.SetStep(0);
      return;
  }
}

void Scene::StateFuncWeeklyStampBonus() {
  RunStampCards("StateFuncWeeklyStampBonus", weeklyStamp_, kWeeklyStampCard, true,
                [](CTotalResultWeeklyStampBonusComponent *window, const StampEvent &event, int32_t mask) {
                  window->SetupSheet(event.stampCount, mask, event.title.c_str(), event.subtitle.c_str(), event.earned,
                                     event.imageName.c_str(), event.imageParam.c_str(), 0, event.weeklyRewardKind,
                                     event.weeklyValue);
                  // Squares are filled after the sheet is set up and before the show starts; the
                  // index runs from 0 to stampCount - 1.
                  for (int32_t i = 0; i < event.stampCount; ++i) {
                    const StampReward &stamp = event.GetStamp(i);
                    window->SetSquare(i, stamp.packets, stamp.blocks, stamp.itemValue, stamp.kind, stamp.shown,
                                      stamp.startTimes);
                  }
                  window->StartShow();
                },
                &Scene::StateFuncIkiikiStampBonus);
}

void Scene::StateFuncIkiikiStampBonus() {
  // The harvest package has to be requested before the first card can be set up.
  if (states_.IsFirstFrame())
    GraphicUtility::LoadPackage(kHarvestPackage, GraphicUtility::kStageFromTable, false, GraphicUtility::kCurrentSceneKey);
  RunStampCards("StateFuncIkiikiStampBonus", ikiikiStamp_, kDailyStampCard, false,
                [](CTotalResultIkiikiStampBonusComponent *window, const StampEvent &event, int32_t position) {
                  window->SetupSheet(event.stampCount, position, event.title.c_str(), event.subtitle.c_str(),
                                     event.earned, kIkiikiGauges);
                  for (int32_t i = 0; i < event.stampCount; ++i) {
                    const StampReward &stamp = event.GetStamp(i);
                    window->SetSquare(i, stamp.packets, stamp.blocks, stamp.itemValue, stamp.kind, stamp.shown);
                  }
                  window->Start();
                },
                &Scene::StateFuncStampBonus);
  // RunStampCards sets this next state only when its cards have run out, so the package is
  // released once, in the frame the state ends. With no cards at all, loading and release fall in
  // the same call.
  if (states_.GetNextState() == &Scene::StateFuncStampBonus) GraphicUtility::ReleasePackage(kHarvestPackage, false);
}

void Scene::StateFuncStampBonus() {
  RunStampCards("StateFuncStampBonus", stampBonus_, kStampCard, false,
                [](CTotalResultStampBonusComponent *window, const StampEvent &event, int32_t position) {
                  window->SetupSheet(event.stampCount, position, event.title.c_str(), event.subtitle.c_str(),
                                     event.earned, event.imageName.c_str(), event.imageParam.c_str());
                  for (int32_t i = 0; i < event.stampCount; ++i) {
                    const StampReward &stamp = event.GetStamp(i);
                    window->SetSquare(i, stamp.packets, stamp.blocks, stamp.lAmount, stamp.kAmount, stamp.itemValue,
                                      stamp.kind, stamp.shown);
                  }
                  window->StartShow();
                },
                &Scene::StateFuncAchievement);
}
