// The result's pop-ups: the event dimension pop-up after an event-folder
// track, the blaster gate pop-up after a BLASTIVE play toward an active
// gate that is not full yet, and the two states that run them. A pop-up
// whose layers cannot be made is dropped and its state passes on.
#include <vector>

#include "device-buttons.h"
#include "device-input.h"
#include "device-jrma.h"
#include "device-table.h"
#include "gamedata-manager.h"
#include "gamedata-stage-result.h"
#include "kzm-log.h"
#include "result-blaster-gate.h"
#include "result-blaster-popup.h"
#include "result-omega-popup.h"
#include "result-scene.h"
#include "tl2d-package-loader.h"
#include "ui-music-unlock-window.h"

namespace {

constexpr int32_t kPopUpPriority = 35, kNoDifficulty = 6;
constexpr int32_t kEventLateFrames = 50, kBlasterLateFrames = 310, kPlainLateFrames = 100;
constexpr int32_t kGradeAAA = 8;

template <class PopUp>
PopUp *CreatedOrDropped(PopUp *popUp, const char *name) {
  if (popUp->Create(kPopUpPriority)) return popUp;
  log_warning("CResultScene", "the %s pop-up has no layers", name);
  delete popUp;
  return nullptr;
}

}  // namespace

void CResultScene::CreatePopUps() {
  const StageResultData &stage = *GetStageResultGameData()->GetLastStage();
  if (stage.report.is_omega) {
    int32_t difficulty = stage.player.difficulty;
    if (musicId_ != -1 && difficulty != kNoDifficulty)
      omega_ = CreatedOrDropped(new CResultOmegaPopUp(musicId_, difficulty, stage.player.clear_mark > 1), "event");
    return;
  }
  CreateBlasterPopUp(stage);
}

// The gate takes the energy whether or not its pop-up can show.
void CResultScene::CreateBlasterPopUp(const StageResultData &stage) {
  BlasterGatePlan plan = PlanBlasterGate(stage);
  if (!plan.shown) return;
  blaster_ = CreatedOrDropped(
      new CBlasterPopUp(plan.music, plan.difficulty, plan.remaining, plan.gain, plan.rate, plan.total), "blaster");
  if (GainBlasterGate(stage, plan)) log_info("CResultScene", "blaster gate %d is full", stage.blaster_gate);
}

// The pop-ups load their packages for the scene; the packages go once
// the pop-ups' layers have.
void CResultScene::ReleasePopUps() {
  std::vector<int32_t> packages;
  if (blaster_) packages = {kBlasterPackage, kBlasterSidePackage};
  if (omega_) packages = {omega_->GetPackages().layout, omega_->GetPackages().background};
  delete blaster_;
  blaster_ = nullptr;
  delete omega_;
  omega_ = nullptr;
  delete unlockWindow_;
  unlockWindow_ = nullptr;
  for (int32_t id : packages) GraphicUtility::ReleasePackage(id, false);
}

void CResultScene::UpdatePopUps() {
  if (omega_) omega_->Update();
  if (blaster_) blaster_->Update();
  if (unlockWindow_) unlockWindow_->Update();
}

void CResultScene::DrawPopUps() {
  if (omega_) omega_->Draw();
  if (blaster_) blaster_->Draw();
  if (unlockWindow_) unlockWindow_->Draw();
}

template <class PopUp>
bool CResultScene::DrivePopUp(PopUp *popUp, const char *name, int32_t lateFrames, bool startAtOnce) {
  if (!popUp) return true;
  int32_t frames = states_.GetFramesInStep();
  if (!popUp->IsStarted()) {
    if ((frames == 0 && startAtOnce) || frames > lateFrames) {
      log_info("CResultScene", "the %s pop-up starts", name);
      popUp->Start();
      popUpStartedAt_ = frames;
    }
    return false;
  }
  if (popUp->IsClosable(true))
    if (CJRMADevice *board = GetJRMADevice()) board->UpdateButtonLamps(1, 1);
  if (!popUp->IsClosable(false)) return false;
  if (IsButtonPressed(kInputStart)) popUp->RequestSkip();
  if (!popUp->IsIdle()) return false;
  log_info("CResultScene", "the %s pop-up ran %d frames", name, frames - popUpStartedAt_);
  return true;
}

void CResultScene::StateFuncEventPopUp() {
  bool topGrade = IsResultNewTopGrade(figures_);
  if (states_.GetStep() == 0) {
    int32_t late = topGrade ? kEventLateFrames : kPlainLateFrames;
    if (DrivePopUp(omega_, "event", late, figures_.grade < kGradeAAA)) states_.SetStep(1);
    return;
  }
  states_.SetNextState(&CResultScene::StateFuncBlaster);
}

// Step 0 is the EX gauge's fill.
void CResultScene::StateFuncBlaster() {
  bool topGrade = IsResultNewTopGrade(figures_);
  switch (states_.GetStep()) {
    case 0:
      StepExGauge();
      break;
    case 1: {
      int32_t late = topGrade ? kBlasterLateFrames : kPlainLateFrames;
      if (DrivePopUp(blaster_, "blaster", late, figures_.grade != kGradeAAA)) states_.SetStep(2);
      break;
    }
    default:
      states_.SetNextState(&CResultScene::StateFuncUnlock);
      break;
  }
}
