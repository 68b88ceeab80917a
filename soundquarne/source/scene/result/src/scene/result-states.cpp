// The result scene's states: the intro starts the result music, the grade
// reveal plays its sound cues and shows the rate bars, the main
// state waits for START or the menu timer,
// the way out queues the music save and closes the shutter (or shows the
// next course track's loading screen), and the end
// stores the shop high score and finishes the scene. A save the server
// refused is told in the message line before the shutter closes.
#include "app-shutter.h"
#include "app-stage-loading.h"
#include "device-buttons.h"
#include "device-input.h"
#include "device-jrma.h"
#include "device-table.h"
#include "gamedata-manager.h"
#include "gamedata-music-records.h"
#include "gamedata-records.h"
#include "gamedata-stage-result.h"
#include "gamehelper-player.h"
#include "gamehelper-reports.h"
#include "kzm-log.h"
#include "result-credit.h"
#include "result-layout-names.h"
#include "result-scene.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"
#include "tlsound-ctrl.h"
#include "ui-kazari-font.h"
#include "ui-menu-frame.h"
#include "ui-print.h"

namespace {

const char kResultStatesModule[] = "CResultScene";
const char kSaveFailedText[] = "THE PLAY COULD NOT BE SAVED";
constexpr int32_t kSystemBank = 3, kResultBank = 8;
constexpr int32_t kIntroSound = 177, kPageSound = 94, kOutSound = 95;
constexpr int32_t kSaveMessageFrames = 120, kResultShutterClosed = 3;
constexpr int32_t kMessageX = 540, kMessageY = 1500, kMessageFont = 1, kMessageAlignment = 5;

const ResultSaveHooks *g_save_hooks = nullptr;

TLSoundLib2017::CtrlSound &Sound() { return TLSoundLib2017::CtrlSound::Get(); }

}  // namespace

void SetResultSaveHooks(const ResultSaveHooks *hooks) { g_save_hooks = hooks; }

void CResultScene::StateFuncIntro() {
  Sound().StopAll();
  Sound().SetVoiceGain(kResultBank, resultMusic_, 127);
  Sound().SetVoiceVolume(kResultBank, resultMusic_, 127);
  Sound().PlayVoice(kResultBank, resultMusic_, true);
  Sound().PlayVoice(kSystemBank, kIntroSound, false);
  states_.SetNextState(&CResultScene::StateFuncGradeReveal);
}

void CResultScene::FireSoundCues() {
  for (const ResultSoundCue &cue : cues_) {
    TL2D::CLayer *layer = layers_.GetLayer(cue.layer);
    if (layer && IsCueDue(cue, figures_.grade, layer->GetCurrentFrame()))
      Sound().PlayVoice(kSystemBank, cue.sound, false);
  }
}

void CResultScene::StateFuncGradeReveal() {
  TL2D::CLayer *main = layers_.GetLayer(0);
  bool newGrade = IsResultNewTopGrade(figures_) || IsResultNewPlusGrade(figures_);
  switch (states_.GetStep()) {
    case 0:
      for (int32_t index : {2, 3, 0, 1}) {
        TL2D::CLayer *layer = layers_.GetLayer(index);
        if (!layer) continue;
        layer->SetVisible(true);
        if (index == 0 || index == 3) GraphicUtility::RestartLayer(layer);
      }
      if (main) main->SetChildVisible("kantan_usr/kirikae_usr", false);
      ShowMarkPanels();
      DrawMonitorPlates(true);
      ShowLocationText(true);
      if (main && detailPage_ && !newGrade) main->SetFrameLabel("syousai_loop", false, true);
      ShowRateBars();
      ShowBonusList();
      StartExGauge();
      if (menuFrame_) menuFrame_->Open();
      states_.SetStep(1);
      break;
    case 1:
      if (StepGradeIcon()) states_.SetStep(2);
      break;
    case 2:
      if (StepRatingChange()) states_.SetStep(3);
      break;
    case 3:
      states_.SetStep(4);
      break;
    default:
      if (newGrade) ShowLeftDetailPage(main);
      states_.SetNextState(&CResultScene::StateFuncEventPopUp);
      break;
  }
  FireSoundCues();
}

// A new grade's shine holds the simple page; the detail page the player
// left last time comes once it has shone. The compositions keep the shine
// and the grade panels in their places of the drawing order.
void CResultScene::ShowLeftDetailPage(TL2D::CLayer *main) {
  if (main && detailPage_ && !main->IsAtLabelWithOffset("syousai_loop", 0))
    main->SetFrameLabel("kirikae_kantan_to_syousai", false, true);
}

void CResultScene::SwitchPage() {
  bool held = IsButtonHeld(kInputFxL) && IsButtonHeld(kInputFxR);
  bool pressed = held && !fxHeld_;
  fxHeld_ = held;
  if (!pressed) return;
  TL2D::CLayer *main = layers_.GetLayer(0);
  if (!detailPage_) {
    Sound().PlayVoice(kSystemBank, kPageSound, false);
    if (main) main->SetFrameLabel("kirikae_kantan_to_syousai", false, true);
    detailPage_ = true;
  } else if (!main || main->IsAtLabelWithOffset("syousai_loop", 0) || main->IsPastLabel("syousai_loop")) {
    Sound().PlayVoice(kSystemBank, kPageSound, false);
    if (main) main->SetFrameLabel("kirikae_syousai_to_kantan", false, true);
    detailPage_ = false;
  }
  SetPlayerMainParam(kDetailPageParameter, detailPage_ ? 1 : 0);
}

// The menu frame's button and timer come in, and the page switch's guide
// with them.
void CResultScene::ShowPageSwitchGuide() {
  if (menuFrame_) {
    menuFrame_->ShowButton(1);
    menuFrame_->StartTimer();
  }
  TL2D::CLayer *main = layers_.GetLayer(0);
  if (!main) return;
  main->SetChildVisible("kantan_usr/kirikae_usr", true);
  main->SetFrameLabelOfPath("kantan_usr", "in", false, true);
}

// Only the first of the prompt's pictures is offered; the others wait
// hidden for the picture store.
void CResultScene::ShowPicturePrompt(bool first, int32_t musicId) {
  for (int32_t index = kPicturePromptLayer; index < kPicturePromptLayer + kPicturePromptLayers; ++index)
    if (TL2D::CLayer *layer = layers_.GetLayer(index)) layer->SetVisible(false);
  TL2D::CLayer *prompt = layers_.GetLayer(kPicturePromptLayer);
  if (!prompt || !IsPicturePromptEnabled() || IsPicturePromptExcluded(musicId)) return;
  if (first) GraphicUtility::RestartLayer(prompt);
  prompt->SetVisible(true);
  prompt->SetPlaySpeed(1.0f);
}

void CResultScene::StateFuncMain() {
  TL2D::CLayer *prompt = layers_.GetLayer(kPicturePromptLayer);
  switch (states_.GetStep()) {
    case 0:
      states_.SetStep(1);
      break;
    case 1:
      if (states_.GetFramesInStep() == 0) {
        ShowPageSwitchGuide();
        ShowPicturePrompt(true, musicId_);
      }
      // The lamps blink while the player may leave.
      if (CJRMADevice *board = GetJRMADevice()) board->UpdateButtonLamps(1, 1);
      StepCrewView();
      SwitchPage();
      if (IsButtonPressed(kInputStart) || (menuFrame_ && menuFrame_->IsTimeUp())) {
        if (menuFrame_) menuFrame_->SetRemaining(0);
        states_.SetStep(2);
      } else if (prompt && prompt->IsVisible() && prompt->IsPastLabel("loop")) {
        ShowPicturePrompt(false, musicId_);
      }
      break;
    default:
      for (int32_t index : {0, 2})
        if (TL2D::CLayer *layer = layers_.GetLayer(index)) layer->SetMultiplyColor(1, 1, 1, 1);
      QueueMusicSave();
      states_.SetNextState(&CResultScene::StateFuncOut);
      break;
  }
}

// The save of the stage goes out as the player leaves; what it becomes is
// followed through the way out. A guest is saved nothing, and misses no
// save.
void CResultScene::QueueMusicSave() {
  if (!IsPlayerEntered()) {
    log_info(kResultStatesModule, "music save not sent for a guest");
    return;
  }
  saveStatus_ = QueueResultMusicSave();
  saveQueued_ = saveStatus_ != kResultSaveFailed;
  log_info(kResultStatesModule, "music save %s", saveQueued_ ? "queued" : "not queued");
}

void CResultScene::FollowMusicSave() {
  if (saveQueued_ && g_save_hooks && g_save_hooks->save_state) saveStatus_ = g_save_hooks->save_state();
  if (saveStatus_ != kResultSaveFailed || saveReported_) return;
  saveReported_ = true;
  saveMessageFrames_ = kSaveMessageFrames;
  log_warning(kResultStatesModule, "the music save failed: the play stays in the records");
}

void CResultScene::StateFuncOut() {
  FollowMusicSave();
  if (states_.GetFramesInState() == 0) {
    if (CJRMADevice *board = GetJRMADevice()) board->SetAllButtonLamps(false);
    if (menuFrame_) menuFrame_->SetButtonOut(1);
  }
  if (nextCourseTrack_ >= 0) {
    StepCourseLoading();
    return;
  }
  CShutter *shutter = CShutter::GetInstance();
  if (states_.GetFramesInState() == 0) {
    ShowLocationText(false);
    ShowPlayerTitleText(false);
    if (menuFrame_) menuFrame_->Close();
    Sound().PlayVoice(kSystemBank, kOutSound, false);
    const CStageResultGameData *stages = GetStageResultGameData();
    shutter->Close(true, false, stages && stages->CanPlayNextStage() ? 2 : 0);
    Sound().FadeOutVoice(kResultBank, resultMusic_);
  }
  // The failure stays readable before the shutter hides it.
  if (shutter->GetState() == kResultShutterClosed && saveMessageFrames_ == 0)
    states_.SetNextState(&CResultScene::StateFuncEnd);
}

void CResultScene::StateFuncEnd() {
  const StageResultData *stage = GetStageResultGameData()->GetLastStage();
  if (IsPlayerEntered() && stage) UpdateMusicHiscore(musicId_, stage->player.difficulty, stage->player.score);
  if (CJRMADevice *board = GetJRMADevice()) {
    board->SetAllLedColor(0, 0, 0);
    board->SetAllButtonLamps(false);
  }
  if (nextCourseTrack_ < 0) Sound().FadeOutAll();
  finished_ = true;
}

void CResultScene::OnRender() {
  if (!IsDrawEnabled()) return;
  exGauge_.Draw();
  if (exText_) exText_->Draw();
  bonusDisplay_.Draw();
  for (CULKazariFont *text : musicTexts_)
    if (text) text->Draw();
  DrawMonitorTexts();
  DrawRatingTexts();
  if (menuFrame_) menuFrame_->Draw();
  DrawPopUps();
  if (nextCourseTrack_ >= 0 && states_.IsState(&CResultScene::StateFuncOut))
    if (CStageLoading *loading = GetStageLoading()) loading->Draw();
  if (saveMessageFrames_ > 0)
    PrintTextEx(kMessageX, kMessageY, {1, 1, 1, 1}, kMessageFont, kMessageAlignment, "%s", kSaveFailedText);
}
