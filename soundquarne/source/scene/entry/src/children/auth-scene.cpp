// The authentication: under the please-wait window the partner checks the
// player, then the player, their music records and rivals are loaded and
// the frozen hold asked for, each request started once and polled every
// frame; every refusal, failure, partner check not fully valid, frozen
// result 1 or wait of 3600 frames ends in the error window with
// "error_01" and returns 1. A new player's first pass skips the music and
// rival loads and returns 0 for the name entry.
#include "app-debug-trace.h"
#include "children/entry-player-prep.h"
#include "device-input.h"
#include "device-jrma.h"
#include "device-table.h"
#include "entry-children.h"
#include "gamedata-common.h"
#include "gamedata-manager.h"
#include "gamedata-partner-player.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-player.h"
#include "partner-service.h"
#include "ui-credit-footer.h"

namespace {

// Runs as a chain of states over the shared work_. StateFuncGetPlayerData walks the load steps
// under the warning window; a step that needs a request starts it on its entry frame and polls
// from that same frame on. The outcome is registered through Continue and entered only once the
// window has closed: the error, the new player's return or the player data screen. That screen
// runs its own steps for the countdown, the headphone ramp and the serial code window, then
// returns.
constexpr int32_t kPartnerCreditMode = 4;
constexpr int32_t kPartnerChannels[] = {2, 3, 5};
constexpr int32_t kPlayerDataSeconds = 10;
constexpr int32_t kRampFrames = 20;
constexpr int32_t kHeadphoneButton = 10;
constexpr int32_t kSerialInputPriority = 45;
constexpr int32_t kSerialInputSeconds = 45;

enum LoadStep { kWindow, kPartner, kPlayer, kMusic, kRivals, kFrozen, kFailed, kClosing };
enum PlayerDataStep { kScreenOpening, kScreenShown, kScreenSerialCode, kScreenClosing };

// The join asked the partner whether its payment applies, and it answered.
bool PartnerAnswered() { return GetCardEntryChildServices().partner_state(1) != kPartnerServiceInFlight; }

}  // namespace

CProcess *CreateCardEntryAuthScene() { return new CCardEntryAuthScene; }

bool CCardEntryAuthScene::OnAttach(intptr_t data) {
  static int32_t attaches = 0;
  CrashLogPrintf("CCardEntryAuthScene::OnAttach %d", attaches++);
  // Has to succeed before the lines below touch work_; on a refusal the serial input is not
  // created.
  if (!AttachTo(data, &CCardEntryAuthScene::StateFuncGetPlayerData)) return false;
  work_->frame.SetBaseLabel("in");
  // Restarted here and driven by UpdateLoad in MoveChild, alongside the player's own requests; no
  // load step waits for it.
  if (!GetCommonGameData()->IsLoaded()) GetCommonGameData()->RestartLoad();
  serialInput_ = std::make_unique<CSerialCodeInput>();
  serialInput_->Create(kSerialInputPriority);
  serialInput_->SetFrame(&work_->frame);
  StepOnce();
  return true;
}

void CCardEntryAuthScene::OnDetach() {
  CrashLogPrintf("CCardEntryAuthScene::OnDetach");
  // The input was given the address of the frame in work_, so it goes before the base detaches.
  serialInput_.reset();
  CBaseScene::OnDetach();
}

void CCardEntryAuthScene::MoveChild() {
  GetCommonGameData()->UpdateLoad();
  CCardEntryChild::MoveChild();
  serialInput_->Update();
}

void CCardEntryAuthScene::OnRender() {
  CCardEntryChild::OnRender();
  serialInput_->Draw();
}

// For a request that could not be started. The caller must return right after it, or it would poll
// a request that is not running and could overwrite the kFailed step.
void CCardEntryAuthScene::Fail(const char *format, const char *argument) {
  DebugTrace(format, argument);
  WriteDebugDump();
  SetStep(kFailed);
}

// Reads a polled state as 0 for done, 1 for busy and anything else for failed. The frames are
// counted within the current step, so each request has its own limit, and an answer arriving on
// the limit frame still counts because the state is tested first.
void CCardEntryAuthScene::AwaitRequest(int32_t state, int32_t next, const char *busyTrace) {
  if (state == 0) {
    SetStep(next);
  } else if (state != 1) {
    SetStep(kFailed);
  } else if (states_.GetFramesInStep() >= kEntryRequestWaitFrames) {
    DebugTrace(busyTrace, states_.GetFramesInStep());
    WriteDebugDump();
    SetStep(kFailed);
  }
}

void CCardEntryAuthScene::CheckWithPartner() {
  const CardEntryChildServices &services = GetCardEntryChildServices();
  if (IsEntryFrame()) {
    const uint32_t player = GetPlayerMirtInfo()->GetPlayerValue();
    for (int32_t channel : kPartnerChannels) services.start_partner_request(channel, player);
  }
  // The verdict waits for all channels. If one is valid, one refused and one in flight, finished
  // is false and the step goes on waiting; when the last answers, valid is false and the step
  // fails. An unfinished channel also clears valid, which is harmless as valid is read only when
  // finished.
  bool finished = true, valid = true;
  for (int32_t channel : kPartnerChannels) {
    const int32_t state = services.partner_state(channel);
    finished = finished && state != kPartnerServiceInFlight;
    valid = valid && state == kPartnerServiceValid;
  }
  if (finished) {
    if (valid) SetCreditOption(kPartnerCreditMode);
    SetStep(valid ? kPlayer : kFailed);
  } else if (states_.GetFramesInStep() >= kEntryRequestWaitFrames) {
    DebugTrace("CE.AuthS.:StateFGetVC MSCL R_BUSY %d", states_.GetFramesInStep());
    WriteDebugDump();
    SetStep(kFailed);
  }
}

void CCardEntryAuthScene::LoadPlayer() {
  const CardEntryChildServices &services = GetCardEntryChildServices();
  if (IsEntryFrame() && !services.request_load(GetCardId())) {
    Fail("ORvamoSetRequestGameLoad(%s)", GetCardId());
    return;
  }
  const int32_t state = services.load_state();
  // Done is handled below instead of in AwaitRequest, because the next step depends on the record
  // just loaded. With a nonzero state the kMusic passed here is not used.
  if (state != 0) {
    AwaitRequest(state, kMusic, "CE.AuthS.:StateFGetPD GMLD R_BUSY %d");
    return;
  }
  // StateFuncNewPlayerDone sets termsAgreed, so a later pass with the same status takes the full
  // path through music and rivals.
  const bool firstPass = IsNewPlayerStatus(GetPlayerInfoRecord()->result) && !work_->termsAgreed;
  SetStep(firstPass ? kFrozen : kMusic);
}

void CCardEntryAuthScene::LoadMusic() {
  const CardEntryChildServices &services = GetCardEntryChildServices();
  if (IsEntryFrame() && !services.request_music_load()) {
    Fail("ORvamoSetRequestGameMusicDataLoad()");
    return;
  }
  AwaitRequest(services.music_load_state(), kRivals, "CE.AuthS.:StateFGetPD MSCL R_BUSY %d");
}

void CCardEntryAuthScene::LoadRivals() {
  const CardEntryChildServices &services = GetCardEntryChildServices();
  if (IsEntryFrame() && !services.request_rival_load()) {
    Fail("ORvamoSetRequestGameRivalDataLoad()");
    return;
  }
  AwaitRequest(services.rival_load_state(), kFrozen, "CE.AuthS.:StateFGetPD MSCL R_BUSY %d");
}

void CCardEntryAuthScene::CheckFrozen() {
  const CardEntryChildServices &services = GetCardEntryChildServices();
  if (IsEntryFrame() && !services.request_frozen()) {
    Fail("ORvamoSetRequestGameFrozen(%s)", GetCardId());
    return;
  }
  const int32_t state = services.frozen_state();
  if (state != 0) {
    // The state is not 0 here, so this call can only wait or fail; the result below is read only
    // after the request is done.
    AwaitRequest(state, kFrozen, "CE.AuthS.:StateFGetPD FRZN R_BUSY %d");
  } else if (services.frozen_result() == 1) {
    SetStep(kFailed);
  } else {
    // Sets newPlayer and inheritOffered in work_ before PrepareLoadedPlayer is handed it.
    ChooseAfterLoad();
    PrepareLoadedPlayer(*work_);
    SetStep(kClosing);
  }
}

// Only registers the next state; the switch comes when the window has closed. A new player's
// status of 2 raises inheritOffered, while another new status leaves it as work_ held it.
void CCardEntryAuthScene::ChooseAfterLoad() {
  const int32_t status = GetPlayerInfoRecord()->result;
  if (!IsNewPlayerStatus(status) || work_->termsAgreed) {
    Continue(&CCardEntryAuthScene::StateFuncPlayerData);
    return;
  }
  work_->newPlayer = true;
  if (status == 2) work_->inheritOffered = true;
  Continue(work_->inheritOffered ? &CCardEntryAuthScene::StateFuncInheritCheck
                                 : &CCardEntryAuthScene::StateFuncNewPlayerDone);
}

void CCardEntryAuthScene::StateFuncGetPlayerData() {
  CardEntryComponent::CCardEntryWarning &warning = work_->warning;
  switch (states_.GetStep()) {
    case kWindow:
      if (IsEntryFrame()) {
        warning.Open();
        CardEntryComponent::PlaySystemSound(kEntryWindowOpenSound);
      }
      if (warning.IsOpen()) SetStep(PartnerAnswered() ? kPartner : kPlayer);
      break;
    case kPartner:
      CheckWithPartner();
      break;
    case kPlayer:
      LoadPlayer();
      break;
    case kMusic:
      LoadMusic();
      break;
    case kRivals:
      LoadRivals();
      break;
    case kFrozen:
      CheckFrozen();
      break;
    case kFailed:
      work_->error.SetSprite("error_01");
      // The error state is registered before the step changes, since kClosing goes to whatever
      // Continue was given last.
      Continue(&CCardEntryAuthScene::StateFuncError);
      SetStep(kClosing);
      break;
    default:
      if (IsEntryFrame()) {
        warning.Close();
        CardEntryComponent::PlaySystemSound(kEntryWindowCloseSound);
      }
      if (warning.IsClosed()) states_.ChangeToReturnState();
      break;
  }
}

void CCardEntryAuthScene::StateFuncNewPlayerDone() {
  work_->termsAgreed = true;
  GetPlayerInfoRecord()->entered = 1;
  work_->frame.StartTimer(0);
  work_->frame.SetGuide(false, false, false, false, false, false);
  SetLamps(false);
  ReturnOk();
}

void CCardEntryAuthScene::StateFuncInheritCheck() {
  Continue(&CCardEntryAuthScene::StateFuncNewPlayerDone);
  states_.ChangeToReturnState();
}

void CCardEntryAuthScene::OpenPlayerData() {
  work_->playerData.Open(SummarizeLoadedPlayer());
  work_->frame.SetBaseLabel("out");
  // The target must be read before the ramp starts, because RampVolume overwrites the stored
  // setting with the level reached so far.
  volumeTarget_ = GetPlayerSettingRecord()->GetHeadphone();
  volumeLevel_ = 0;
  // Zero lets RampVolume take its first step in this same frame.
  volumeWait_ = 0;
  volumeRamp_ = IsButtonHeld(kHeadphoneButton);
  if (!volumeRamp_) {
    volumeLevel_ = volumeTarget_;
    work_->frame.SetVolumeLevel(volumeLevel_);
  }
  if (IsSerialCodeEntryEnabled()) serialInput_->Arm();
  CardEntryComponent::PlaySystemSound(kEntryOpenSound);
}

// One step up on the entry frame and every 20 frames after, stored as the
// player's setting, until the setting is reached.
void CCardEntryAuthScene::RampVolume() {
  // With a target of 3, the level is 1 on the entry frame, 2 after 20 frames and 3 after 40, where
  // the ramp ends. A target of 0 ends it on the first call with the level still 0.
  if (!volumeRamp_ || --volumeWait_ > 0) return;
  volumeWait_ = kRampFrames;
  if (volumeLevel_ < volumeTarget_) ++volumeLevel_;
  GetPlayerSettingRecord()->SetHeadphone(static_cast<uint8_t>(volumeLevel_));
  work_->frame.SetVolumeLevel(volumeLevel_);
  if (volumeLevel_ != volumeTarget_) return;
  volumeRamp_ = false;
  work_->frame.SetGuide(true, false, false, false, false, false);
}

void CCardEntryAuthScene::WaitOnPlayerData() {
  // START is ignored while the volume is still rising, but the countdown's end closes the screen
  // even then.
  if (work_->frame.IsTimerLooping() || (IsStartPressed() && !volumeRamp_)) {
    SetLamps(false);
    work_->frame.SetGuide(false, false, false, false, false, false);
    SetStep(kScreenClosing);
    return;
  }
  BlinkLamps();
  if (serialInput_->IsArmedWaiting() && IsFxPairPressed()) {
    work_->frame.StartTimer(kSerialInputSeconds);
    work_->frame.StopTimer();
    serialInput_->OpenInput();
    ClearGuide();
    SetStep(kScreenSerialCode);
  }
}

// The window runs until it is idle again; the countdown running out asks
// it to close.
void CCardEntryAuthScene::WaitOnSerialInput() {
  // The player data countdown starts again from its full length instead of resuming where the
  // serial window interrupted it.
  if (serialInput_->IsIdle()) {
    work_->frame.StopTimer();
    work_->frame.StartTimer(kPlayerDataSeconds);
    SetStep(kScreenShown);
  } else if (work_->frame.IsTimerLooping()) {
    // The step stays as it is until the input reports idle, so the window can finish closing
    // first.
    serialInput_->RequestClose();
  }
}

void CCardEntryAuthScene::StateFuncPlayerData() {
  CardEntryComponent::CCardEntryPlayerData &screen = work_->playerData;
  // After a continue kept by the card out, the screen is passed over when it has nothing to show.
  // Tested on the first frame only, before anything is opened.
  if (states_.IsFirstFrame() && IsGameEndSaved() && !HasPlayerDataToShow()) {
    ReturnOk();
    return;
  }
  switch (states_.GetStep()) {
    case kScreenOpening:
      if (IsEntryFrame()) OpenPlayerData();
      if (screen.IsOpen()) {
        work_->frame.RefreshBackground();
        if (volumeRamp_) work_->frame.SetGuide(true, false, false, false, false, false);
        // Started once the screen is fully open, so the opening does not use up the player's
        // seconds.
        work_->frame.StartTimer(kPlayerDataSeconds);
        SetStep(kScreenShown);
      }
      break;
    case kScreenShown:
      if (IsEntryFrame()) work_->frame.SetGuide(true, false, false, false, false, false);
      WaitOnPlayerData();
      break;
    case kScreenSerialCode:
      WaitOnSerialInput();
      break;
    default:
      if (IsEntryFrame()) {
        screen.Close();
        work_->frame.SetGuide(false, false, false, false, false, false);
        work_->frame.StartTimer(0);
        CardEntryComponent::PlaySystemSound(kEntryCloseSound);
      }
      // Asked on each closing frame, so a serial input still up goes out along with the screen.
      serialInput_->RequestClose();
      if (screen.IsClosed()) ReturnOk();
      break;
  }
  // Comes after the switch because OpenPlayerData sets the ramp's values on the entry frame, and
  // the first step must see them.
  RampVolume();
}
