// The card out's life: attach loads its packages and builds the prompt and
// the saving window over the menu frame, each frame steps the states and
// the components, detach waits for the card manager and frees them. A
// continue is kept only when the player chose it and the save succeeded;
// every other ending logs the card out.
#include "app-debug-trace.h"
#include "app-menu-bg2.h"
#include "app-shutter.h"
#include "device-input.h"
#include "entry-card-out.h"
#include "gamedata-boot-check.h"
#include "gamedata-fixed-tables.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-player.h"
#include "kzm-log.h"
#include "kzm-time.h"
#include "network-entry.h"
#include "network-report-counters.h"
#include "tl2d-package-loader.h"
#include "tlsound-ctrl.h"
#include "ui-menu-frame.h"
#include "ui-volume.h"

namespace {

const int32_t kCardOutPackages[] = {50, 51, 4, 5, 212};
constexpr int32_t kFrameMode = 7, kFramePriority = 40, kBackgroundKind = 60, kComponentPriority = 50;
constexpr int kMusicBank = 8, kMusicVoice = 0, kSystemBank = 3;
constexpr float kMusicGain = 127, kMusicVolume = 1;
constexpr int32_t kOfferAfterFrames = 40, kSkipAfterFrames = 30;
constexpr int kSaveOpenVoice = 7, kSaveWaitVoice = 97, kSavedVoice = 8, kSaveCloseVoice = 93, kEndVoice = 9;
constexpr int32_t kLogoutRefused = 1, kCardMngBusy = 2, kCardMngStatusPreset = 6;
constexpr int32_t kSaveDone = 0, kSaveRunning = 1, kSaveNotQueued = -1;
enum { kStepWait, kStepOffer, kStepDecide };
enum { kSaveOpen, kSaveWaiting, kSaveResult, kSaveClosing };

int32_t g_cardOutAttaches = 0;

TLSoundLib2017::CtrlSound &Sound() { return TLSoundLib2017::CtrlSound::Get(); }

// The headphone volume the player set during the play goes into the play
// settings the save sends, as both the step in effect and the one to
// restore.
void KeepHeadphoneStep() {
  PlayerSettingData *settings = GetPlayerSettingRecord();
  if (settings == nullptr) return;
  settings->headphone = settings->headphone_saved = static_cast<uint8_t>(GetHeadphoneStep());
}

}  // namespace

CProcess *CreateCardOutScene() { return new CCardOutScene; }

CCardOutScene::~CCardOutScene() { Release(); }

bool CCardOutScene::OnAttach() {
  CrashLogPrintf("CCardOutScene::OnAttach %d", g_cardOutAttaches++);
  CBaseScene::OnAttach();
  if (!GraphicUtility::LoadPackages(kCardOutPackages, sizeof kCardOutPackages / sizeof kCardOutPackages[0])) {
    ShowHddDataError();
    return false;
  }
  attached_ = true;
  KeepHeadphoneStep();
  frame_ = CreateMenuFrame(kFrameMode, kFramePriority);
  CMenuBG2::Open(kBackgroundKind);
  save_.Create(kComponentPriority);
  continue_.Create(kComponentPriority);
  state_.Init(this, &CCardOutScene::StateStart);
  if (PlayerInfoData *profile = GetPlayerInfoRecord()) profile->SetPlayEnd(kzm_time_clock_get(1));
  if (frame_ != nullptr) frame_->SetGuideDefault();
  CShutter::GetInstance()->Open(true, true);
  Sound().SetVoiceGain(kMusicBank, kMusicVoice, kMusicGain);
  Sound().SetVoiceVolume(kMusicBank, kMusicVoice, kMusicVolume);
  Sound().PlayVoice(kMusicBank, kMusicVoice, true);
  return true;
}

void CCardOutScene::MoveAlways() {
  if (!attached_) return;
  state_.Step();
  if (frame_ != nullptr) frame_->Update();
  if (CMenuBG2 *background = CMenuBG2::GetInstance()) background->Update();
  save_.Update();
  continue_.Update();
}

void CCardOutScene::OnRender() {
  CBaseScene::OnRender();
  if (!attached_) return;
  if (CMenuBG2 *background = CMenuBG2::GetInstance()) background->Draw();
  if (frame_ != nullptr) frame_->Draw();
  continue_.Draw();
}

void CCardOutScene::OnDetach(bool) {
  if (!attached_) return;
  Release();
  bool kept = IsGameEndSaved();
  if (!kept) Sound().FadeOutAll();
  CBaseScene::OnDetach(kept);
  CrashLogPrintf("CCardOutScene::OnDetach");
}

void CCardOutScene::Release() {
  if (!attached_) return;
  attached_ = false;
  WaitCardMngExit();
  save_.Release();
  continue_.Release();
  CMenuBG2::Close();
  if (frame_ != nullptr) DestroyMenuFrame();
  frame_ = nullptr;
}

void CCardOutScene::StateStart() {
  if (frame_ != nullptr) frame_->Close();
  if (CMenuBG2 *background = CMenuBG2::GetInstance()) background->Show();
  state_.SetNextState(&CCardOutScene::StateContinue);
}

void CCardOutScene::StateContinue() {
  switch (state_.GetStep()) {
    case kStepWait:
      if (state_.GetFramesInStep() < kOfferAfterFrames) return;
      continueOffered_ = IsContinueOffered(GetCardOutServices().conditions());
      if (continueOffered_) {
        state_.SetStep(kStepOffer);
        return;
      }
      SetGameEndSaved(0);
      state_.SetNextState(&CCardOutScene::StateFuncSave);
      return;
    case kStepOffer:
      ContinueSelect();
      return;
    default:
      if (state_.GetFramesInStep() == 0) {
        if (frame_ != nullptr) {
          frame_->SetTimerEnabled(false);
          frame_->SetTimerVisible(false);
          frame_->Close();
        }
        continue_.Decide();
      }
      if (continue_.IsClosed()) state_.SetNextState(&CCardOutScene::StateFuncSave);
      return;
  }
}

// The countdown's end takes no for an answer, as a START would take the
// choice shown. The menu frame counts only while it is open: it comes in
// for the countdown and goes out with it.
void CCardOutScene::ContinueSelect() {
  if (state_.GetFramesInStep() == 0) {
    continue_.Open();
    if (frame_ != nullptr) {
      frame_->Open();
      frame_->InitTimer(kCardOutContinueSeconds, true, true);
      frame_->StartTimer();
    }
    return;
  }
  continue_.SetKnobDelta(GetKnobDelta(kKnobEither, 0, false));
  if (!continue_.IsSelecting()) return;
  bool timeUp = frame_ != nullptr && frame_->IsTimeUp();
  if (!timeUp && !IsButtonPressed(kInputStart)) return;
  if (timeUp) continue_.ForceNo();
  state_.SetStep(kStepDecide);
}

void CCardOutScene::StateFuncSave() {
  switch (state_.GetStep()) {
    case kSaveOpen:
      if (state_.GetFramesInStep() == 0) {
        save_.Open();
        if (frame_ != nullptr) frame_->SetTimerVisible(false);
        CardEntryComponent::PlaySystemSound(kSaveOpenVoice);
      }
      if (!save_.IsShown()) return;
      Sound().PlayVoice(kSystemBank, kSaveWaitVoice, true);
      saveQueued_ = GetCardOutServices().start_save();
      state_.SetStep(kSaveWaiting);
      return;
    case kSaveWaiting:
      SaveWait();
      return;
    case kSaveResult:
      if (state_.GetFramesInStep() == 0) Sound().StopVoice(kSystemBank, kSaveWaitVoice);
      if (state_.GetFramesInStep() >= kSkipAfterFrames && IsButtonPressed(kInputStart)) save_.Skip();
      if (save_.IsOut()) state_.SetStep(kSaveClosing);
      return;
    default:
      if (state_.GetFramesInStep() == 0) CardEntryComponent::PlaySystemSound(kSaveCloseVoice);
      if (save_.IsClosed()) SaveClosed();
      return;
  }
}

// A save the server never answers fails after a minute; the record the
// server holds stays the one from before the play.
void CCardOutScene::SaveWait() {
  int32_t state = saveQueued_ ? GetCardOutServices().save_state() : kSaveNotQueued;
  if (state == kSaveRunning && state_.GetFramesInStep() < kCardOutSaveTimeoutFrames) return;
  if (state == kSaveRunning) {
    DebugTrace("CCardOutScene::StateFuncSave timeout");
    WriteDebugDump();
  }
  saved_ = state == kSaveDone;
  RaiseReportPlayEnd();
  if (saved_)
    log_info("CCardOutScene", "the save was answered");
  else
    log_info("CCardOutScene", "the save failed (%d): the end text", (int)state);
  save_.ShowResult(saved_ ? CardOutComponent::CCardOutSave::kResultSaved : CardOutComponent::CCardOutSave::kResultEnd);
  state_.SetStep(kSaveResult);
  if (saved_) CardEntryComponent::PlaySystemSound(kSavedVoice);
}

void CCardOutScene::SaveClosed() {
  if (continueOffered_ && continue_.IsYes() && saved_) {
    SetGameEndSaved(1);
    GetCardOutServices().record_continue();
    state_.SetNextState(&CCardOutScene::StateEnd);
    return;
  }
  SetGameEndSaved(0);
  ResetContinueCount();
  state_.SetNextState(&CCardOutScene::StateLogout);
}

// A card manager that stays busy does not hold the cabinet here: after a
// minute the scene goes on, and the detach's bounded wait drains it.
void CCardOutScene::StateLogout() {
  const CardOutServices &services = GetCardOutServices();
  if (state_.IsFirstFrame()) {
    services.checkout();
    if (services.logout() == kLogoutRefused) state_.SetNextState(&CCardOutScene::StateEnd);
    return;
  }
  int32_t status = kCardMngStatusPreset;
  if (services.logout_wait(&status) != kCardMngBusy) {
    state_.SetNextState(&CCardOutScene::StateEnd);
    return;
  }
  if (state_.GetFramesInState() < kCardOutLogoutTimeoutFrames) return;
  DebugTrace("CCardOutScene::StateLogout timeout");
  WriteDebugDump();
  state_.SetNextState(&CCardOutScene::StateEnd);
}

void CCardOutScene::StateEnd() {
  if (state_.IsFirstFrame()) {
    CardEntryComponent::PlaySystemSound(kEndVoice);
    return;
  }
  if (returned_) return;
  returned_ = true;
  ReturnProcess(0);
}
