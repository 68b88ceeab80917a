// The total result's chain of 24 states, one step a frame: the wait for
// the event save, the main panel's intro and booster, the event bonuses,
// the stamp cards, the one-window states, the floor infection, the campaign, the generator prints
// and the end. Each writes "TR.<state>" to the debug trace on its first
// frame. A state whose window is not made by the scene has nothing to
// show and passes on in that frame; what a bonus grants still goes into
// the profile and rolls up on the main panel.
#include "app-debug-trace.h"
#include "app-shutter.h"
#include "gamedata-manager.h"
#include "gamedata-music-records.h"
#include "gamedata-stage-result.h"
#include "gamehelper-events.h"
#include "gamehelper-player.h"
#include "gamehelper-skill.h"
#include "kzm-log.h"
#include "ovm-serv.h"
#include "result-stamp-event.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"
#include "total/total-common.h"
#include "total-result-panel.h"
#include "total-result-scene.h"
#include "total-result-skill.h"
#include "ui-menu-frame.h"
#include "ui-please-wait.h"
#include "ui-print.h"

namespace {

const char kEventSaveFailedText[] = "THE EVENT RECORD COULD NOT BE SENT";
constexpr int32_t kTotalOutSound = 93;
constexpr int32_t kWaitOpensAt = 120, kTotalShutterClosed = 3;
constexpr int32_t kFailureMessageX = 540, kFailureMessageY = 960, kFailureMessageFont = 1, kFailureMessageAlignment = 5;

}  // namespace

using Scene = CTotalResultScene;

void CTotalResultScene::Trace(const char *state) {
  if (states_.IsFirstFrame()) DebugTrace("TR.%s", state);
}

void CTotalResultScene::PassOn(const char *name, void (CTotalResultScene::*next)()) {
  Trace(name);
  states_.SetNextState(next);
}

// ---- The event save ----

// The save failed when the queue refused it or the machine ended it
// failed; the player is told once, and what the play granted stays in
// the profile and items for card out's save.
void CTotalResultScene::FollowSaveFailure() {
  bool failed = saveEventRefused_ || (saveEventQueued_ && OvmServ::GetSaveEventState() == kTotalResultSaveFailed);
  if (!failed || saveFailureReported_) return;
  saveFailureReported_ = true;
  saveFailureFrames_ = kSaveFailureFrames;
  log_warning(total::kModule, "the event save failed: the play's rewards stay for the card-out save");
  if (pleaseWait_ && pleaseWait_->IsClosed()) pleaseWait_->Open(nullptr);
}

void CTotalResultScene::DrawSaveFailure() {
  if (saveFailureFrames_ > 0)
    PrintTextEx(kFailureMessageX, kFailureMessageY, {1, 1, 1, 1}, kFailureMessageFont, kFailureMessageAlignment, "%s", kEventSaveFailedText);
}

void Scene::StateFuncInitialCommunication() {
  Trace("StateFuncInitialCommunication");
  if (states_.IsFirstFrame()) {
    CShutter::GetInstance()->Open(true, false);
    if (titleLayer_) {
      GraphicUtility::RestartLayer(titleLayer_);
      titleLayer_->SetVisible(true);
    }
  }
  if (!IsSaveEventDone()) {
    if (states_.GetFramesInStep() == kWaitOpensAt && pleaseWait_) pleaseWait_->OpenWait();
    return;
  }
  FollowSaveFailure();
  if (saveFailureFrames_ > 0 || !pleaseWait_) {
    if (!pleaseWait_) states_.SetNextState(&Scene::StateFuncIntro);
    return;
  }
  // A frame without its layer never leaves its opening: nothing shows.
  if (!pleaseWait_->IsClosed() && pleaseWait_->GetLayer()) {
    pleaseWait_->Close();
    return;
  }
  states_.SetNextState(&Scene::StateFuncIntro);
}

// ---- The main panel ----

void Scene::StateFuncIntro() {
  Trace("StateFuncIntro");
  if (states_.IsFirstFrame()) mainPanel_->StartIntro();
  else if (mainPanel_->IsIdle()) states_.SetNextState(&Scene::StateFuncBoosterBonus);
}

// The bonus of a booster is granted whether the panel can show it or not.
void Scene::StateFuncBoosterBonus() {
  Trace("StateFuncBoosterBonus");
  if (!states_.IsFirstFrame()) {
    if (mainPanel_->IsIdle()) states_.SetNextState(&Scene::StateFuncSkillAnalyzerResult);
    return;
  }
  int32_t packets = mainPanel_->GetPacketBoosters(), blocks = mainPanel_->GetBlockBoosters();
  if (!mainPanel_->StartBooster()) return;
  if (packets != 0) {
    AddPlayerPackets((int32_t)GetPacketBoosterBonus(), false);
    ConsumePacketBooster();
  }
  if (blocks != 0) {
    AddPlayerBlocks((int32_t)GetBlockBoosterBonus(), false);
    ConsumeBlockBooster();
  }
}

// ---- Windows that pass on until they are made ----

void Scene::StateFuncAfterFloorInfection() {
  PassOn("StateFuncAfterFloorInfection", &Scene::StateFuncCampaignLottery);
}

// ---- The end: the panel and the title play out behind the closing shutter ----

void Scene::StateFuncEnd() {
  Trace("StateFuncEnd");
  CShutter *shutter = CShutter::GetInstance();
  switch (states_.GetStep()) {
    case 0:
      if (!mainPanel_->IsIdle() || !IsCampaignDone()) return;
      if (titleLayer_) titleLayer_->SetFrameLabel("out", false, true);
      shutter->Close(true, false, 0);
      total::Sound().PlayVoice(total::kSystemBank, kTotalOutSound, false);
      total::Sound().FadeOutVoice(total::kResultBank, total::kMusic);
      mainPanel_->StartOut();
      if (skillAnalyzer_ && skillAnalyzer_->IsFinished()) skillAnalyzer_->StartOut();
      states_.SetStep(1);
      return;
    case 1: {
      bool titleOut = !titleLayer_ || titleLayer_->IsAtLastFrame();
      bool analyzerOut = !skillAnalyzer_ || skillAnalyzer_->IsHidden();
      if (mainPanel_->IsHidden() && titleOut && analyzerOut && IsCampaignDone() &&
          shutter->GetState() == kTotalShutterClosed)
        states_.SetStep(2);
      return;
    }
    default:
      finished_ = true;
      return;
  }
}
