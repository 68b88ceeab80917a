// The registration of a new card: the terms, a new PIN typed twice, the
// card's activation and the first log-in with the card manager, a guide
// page, and the player's first load and frozen hold from the game server.
// Declining the terms or letting a countdown run out returns 1; a PIN of
// four equal digits or a confirmation that differs is asked again twice,
// and the third failure returns 1 without a request to anyone; every
// refusal or failure of the card manager or the game server shows its
// error picture and returns 1.
#include "app-debug-trace.h"
#include "device-input.h"
#include "device-jrma.h"
#include "device-table.h"
#include "entry-children.h"
#include "gamehelper-player.h"
#include "tlsound-ctrl.h"
#include "ui-sound-output.h"

namespace {

// Takes a new card through four main states: the terms, the PIN panel, a guide page and the first
// load. The PIN state also carries the card manager's activation and log-in, because both need the
// digits still held in work_->pin. Each part stores its next state with Continue, closes its
// window, and only then changes to the stored state, so success, retry and failure share one
// closing step. A rejected PIN goes through StateFuncPinError and back to a fresh PIN panel until
// the retries are used up.
constexpr int32_t kTermsSeconds = 20, kPinSeconds = 30, kGuideSeconds = 80;
constexpr int32_t kRegistKnobMode = 3;
constexpr int32_t kPinLampPattern = 13;
// Applied only in the confirmation stage; the first entry uses offset 0.
constexpr int32_t kConfirmRowOffset = 4;
constexpr int32_t kPinRetries = 2;
constexpr int32_t kActivatingSound = 97;
constexpr int32_t kActivationRejectedStatus = 2;
constexpr int32_t kFrozenHeld = 1;
// A choice of 0 means that neither has been picked yet, so both values must stay nonzero.
enum { kTermsAgree = 1, kTermsDecline = 2 };
enum TermsStep { kTermsOpening, kTermsChoosing, kTermsClosing, kTermsClosed };
// kPinClosing has no case of its own and is handled by the default of StateFuncNewPin, so a new
// step needs its own case or it would close the panel. kTermsClosed and kLoadFailed are handled
// the same way in their states.
enum PinStep { kPinOpening, kPinFirst, kPinConfirm, kPinActivate, kPinLogIn, kPinRegistered, kPinClosing };
enum TitleKind { kTitleConfirm = 1, kTitleActivating = 2, kTitleRegistered = 3 };
enum FirstLoadStep { kLoadWindow, kLoadPlayer, kLoadFrozen, kLoadClosing, kLoadFailed };

void StopActivatingSound() {
  TLSoundLib2017::CtrlSound::Get().StopVoice(CardEntryComponent::kSystemBank, kActivatingSound);
}

void LedsOff() {
  if (CJRMADevice *board = GetJRMADevice()) board->SetAllLedColor(0, 0, 0);
}

void PinLamps() {
  if (CJRMADevice *board = GetJRMADevice()) board->SetLampPattern(kPinLampPattern);
}

}  // namespace

CProcess *CreateCardEntryRegistScene() { return new CCardEntryRegistScene; }

bool CCardEntryRegistScene::OnAttach(intptr_t data) {
  // Shared by all instances and kept for the life of the program, so the log numbers the attaches
  // from 0.
  static int32_t attaches = 0;
  CrashLogPrintf("CCardEntryRegistScene::OnAttach %d", attaches++);
  if (!AttachTo(data, &CCardEntryRegistScene::StateFuncAgreement)) return false;
  StepOnce();
  return true;
}

void CCardEntryRegistScene::OnDetach() {
  // The scene can end from several steps, so LEDs and lamps are put out here whatever state they
  // were left in.
  LedsOff();
  SetLamps(false);
  CrashLogPrintf("CCardEntryRegistScene::OnDetach");
  CBaseScene::OnDetach();
}

// The PIN panel shows the digits typed and, for the confirmation, its
// second row.
void CCardEntryRegistScene::MoveChild() {
  // The base's move goes first, so the panel is given the PIN as this move left it.
  CCardEntryChild::MoveChild();
  work_->registPassword.SetDigitCount(work_->pin.GetLength());
  work_->registPassword.SetRowOffset(work_->pin.IsConfirmStage() ? kConfirmRowOffset : 0);
}

// START does nothing until a choice has been made, whereas a countdown that runs out forces the
// choice to decline. The knob is read only in frames with neither, so a turn cannot change the
// answer in the frame that settles it.
void CCardEntryRegistScene::ChooseTerms() {
  CardEntryComponent::CCardEntryAgreement &terms = work_->agreement;
  if (terms.GetChoice() != 0) {
    BlinkLamps();
    Guide(true, false, true, true, false, false);
  }
  const bool timedOut = work_->frame.IsTimerLooping();
  if (!IsStartPressed() && !timedOut) {
    if (IsKnobTurnedDown(kKnobEither, kRegistKnobMode)) {
      terms.SetChoice(kTermsAgree);
    } else if (IsKnobTurnedUp(kKnobEither, kRegistKnobMode)) {
      terms.SetChoice(kTermsDecline);
    }
    return;
  }
  if (timedOut) terms.SetChoice(kTermsDecline);
  // Only START can arrive here with no choice; a timeout has just set one.
  if (terms.GetChoice() == 0) return;
  SetLamps(false);
  if (terms.GetChoice() == kTermsAgree) {
    work_->termsAgreed = true;
    GetPlayerInfoRecord()->entered = 1;
    // Only stores the next state; StateFuncAgreement enters it once the terms window has closed.
    Continue(&CCardEntryRegistScene::StateFuncNewPin);
    CardEntryComponent::PlaySystemSound(kEntryYesSound);
  } else {
    Continue(&CCardEntryRegistScene::StateFuncReturnFailed);
    CardEntryComponent::PlaySystemSound(kEntryNoSound);
  }
  terms.Decide();
  work_->frame.StartTimer(0);
  SetStep(kTermsClosing);
}

void CCardEntryRegistScene::StateFuncAgreement() {
  CardEntryComponent::CCardEntryAgreement &terms = work_->agreement;
  switch (states_.GetStep()) {
    case kTermsOpening:
      if (IsEntryFrame()) {
        terms.Open();
        CardEntryComponent::PlaySystemSound(kEntryOpenSound);
      }
      if (terms.IsOpen()) {
        Guide(false, false, true, true, false, false);
        work_->frame.StartTimer(kTermsSeconds);
        SetStep(kTermsChoosing);
      }
      break;
    case kTermsChoosing:
      ChooseTerms();
      break;
    case kTermsClosing:
      ClearGuide();
      if (terms.IsClosed()) SetStep(kTermsClosed);
      break;
    default:
      if (IsEntryFrame()) {
        work_->frame.StartTimer(0);
        CardEntryComponent::PlaySystemSound(kEntryCloseSound);
      }
      // The window was already closed when this step was entered, so the test passes and the step
      // mainly adds the closing sound.
      if (terms.IsClosed()) states_.ChangeToReturnState();
      break;
  }
}

// A countdown that runs out ends the registration.
bool CCardEntryRegistScene::PinCountdownOver() {
  if (!work_->frame.IsTimerLooping()) return false;
  LedsOff();
  Continue(&CCardEntryRegistScene::StateFuncReturnFailed);
  SetStep(kPinClosing);
  return true;
}

// Stores the kind of rejection for StateFuncPinError, which runs only after the panel has closed
// and picks its picture from it.
void CCardEntryRegistScene::RejectPin(bool mismatch) {
  pinMismatch_ = mismatch;
  Continue(&CCardEntryRegistScene::StateFuncPinError);
  SetStep(kPinClosing);
}

// Four equal digits are refused before any confirmation is asked for. The countdown is tested
// first, so it wins over a PIN completed in the same frame.
void CCardEntryRegistScene::TakeFirstPin() {
  PinLamps();
  if (PinCountdownOver() || !work_->pin.IsFull()) return;
  if (work_->pin.IsAllSameDigit()) {
    work_->frame.StartTimer(0);
    RejectPin(false);
    CardEntryComponent::PlaySystemSound(kEntryErrorSound);
    return;
  }
  work_->registPassword.SetTitleKind(kTitleConfirm);
  // The countdown is not restarted, so the 30 seconds begun when the panel opened cover both the
  // first PIN and its confirmation. The confirmation waits on the same IsFull test and so relies
  // on Commit starting a new row.
  work_->pin.Commit();
  SetStep(kPinConfirm);
}

// Nothing has been sent yet: the card manager is first called in the next step, so a mismatch
// costs only a retry.
void CCardEntryRegistScene::TakeConfirmPin() {
  PinLamps();
  if (PinCountdownOver() || !work_->pin.IsFull()) return;
  work_->frame.StartTimer(0);
  if (!work_->pin.IsConfirmMatch()) {
    RejectPin(true);
    return;
  }
  LedsOff();
  SetStep(kPinActivate);
  // This voice is ended by StopActivatingSound, on success in ShowRegisteredTitle and on every
  // other way out in the closing step.
  GetUiSoundOutput()->playVoice(CardEntryComponent::kSystemBank, kActivatingSound, true);
}

// Picks the picture now but leaves the error state for after the panel has closed.
void CCardEntryRegistScene::FailWith(const char *picture) {
  work_->error.SetSprite(picture);
  Continue(&CCardEntryRegistScene::StateFuncRegistError);
  SetStep(kPinClosing);
}

// Sends the request on the step's first frame and polls from the next. A refusal means that it was
// not started, so there is nothing to poll.
void CCardEntryRegistScene::Activate() {
  const CardEntryChildServices &services = GetCardEntryChildServices();
  if (IsEntryFrame()) {
    if (services.card_activate(GetCardId(), GetCardType(), work_->pin.GetDigits()) == kCardManagerRefused) {
      FailWith("error_01");
    } else {
      work_->registPassword.SetTitleKind(kTitleActivating);
    }
    return;
  }
  int32_t status = kCardManagerStatusPreset;
  const int32_t result = services.card_activate_wait(&status);
  if (result == kCardManagerBusy) return;
  // Both must be 0: the result tells how the call ended, the status what was answered. A result of
  // 0 with status 2 shows error_07, and any other pair shows error_01.
  if (result == 0 && status == 0) {
    SetStep(kPinLogIn);
    return;
  }
  FailWith(result == 0 && status == kActivationRejectedStatus ? "error_07" : "error_01");
  CardEntryComponent::PlaySystemSound(kEntryErrorSound);
}

// Logs in with the same digits that activated the card, so the PIN must not be cleared before this
// step is over; the closing step does that.
void CCardEntryRegistScene::LogIn() {
  const CardEntryChildServices &services = GetCardEntryChildServices();
  if (IsEntryFrame()) {
    if (services.player_login(work_->pin.GetDigits()) == kCardManagerRefused) FailWith("error_01");
    return;
  }
  int32_t status = kCardManagerStatusPreset;
  const int32_t result = services.player_login_wait(&status);
  if (result == kCardManagerBusy) return;
  if (result == 0 && status == 0) {
    SetStep(kPinRegistered);
  } else {
    FailWith("error_01");
  }
}

void CCardEntryRegistScene::ShowRegisteredTitle() {
  if (IsEntryFrame()) {
    work_->registPassword.SetTitleKind(kTitleRegistered);
    StopActivatingSound();
    CardEntryComponent::PlaySystemSound(kEntryDecideSound);
  }
  // Keeps the registered title up for a minimum time before the panel closes.
  if (IsMinWaitElapsed(states_.GetFramesInStep())) {
    Continue(&CCardEntryRegistScene::StateFuncNewRegistGuide);
    SetStep(kPinClosing);
  }
}

void CCardEntryRegistScene::StateFuncNewPin() {
  CardEntryComponent::CCardEntryRegistPassword &panel = work_->registPassword;
  switch (states_.GetStep()) {
    case kPinOpening:
      if (IsEntryFrame()) {
        work_->frame.StartTimer(kPinSeconds);
        work_->pin.Clear();
        panel.Open();
        CardEntryComponent::PlaySystemSound(kEntryOpenSound);
      }
      if (panel.IsOpen()) {
        // Done only once the panel is open, after the Clear of the first frame, so entry starts
        // from an empty PIN.
        work_->pin.Commit();
        SetStep(kPinFirst);
      }
      break;
    case kPinFirst:
      TakeFirstPin();
      break;
    case kPinConfirm:
      TakeConfirmPin();
      break;
    case kPinActivate:
      Activate();
      break;
    case kPinLogIn:
      LogIn();
      break;
    case kPinRegistered:
      ShowRegisteredTitle();
      break;
    default:
      if (IsEntryFrame()) {
        panel.Close();
        // Every way out of the panel passes here, so the typed digits are dropped on success,
        // rejection, timeout and error alike.
        work_->pin.Clear();
        StopActivatingSound();
        CardEntryComponent::PlaySystemSound(kEntryCloseSound);
      }
      if (panel.IsClosed()) states_.ChangeToReturnState();
      break;
  }
}

void CCardEntryRegistScene::StateFuncPinError() {
  if (states_.IsFirstFrame()) {
    // One counter serves both kinds of rejection. With counts 0 and 1 the PIN is asked again; at 2
    // the third rejection shows error_08 and ends the registration, even if the three were of
    // different kinds.
    if (pinErrorCount_ < kPinRetries) {
      work_->error.ShowSprite(pinMismatch_ ? "error_06" : "error_07");
      Continue(&CCardEntryRegistScene::StateFuncNewPin);
    } else {
      work_->error.ShowSprite("error_08");
      Continue(&CCardEntryRegistScene::StateFuncReturnFailed);
    }
    CardEntryComponent::PlaySystemSound(kEntryErrorSound);
    CardEntryComponent::PlaySystemSound(kEntryWindowOpenSound);
    ++pinErrorCount_;
  }
  if (ErrorWindowClosed(kEntryCloseSound)) states_.ChangeToReturnState();
}

void CCardEntryRegistScene::StateFuncNewRegistGuide() {
  CardEntryComponent::CCardEntryNewRegistGuide &guide = work_->newRegistGuide;
  switch (states_.GetStep()) {
    case 0:
      if (IsEntryFrame()) {
        guide.Open();
        CardEntryComponent::PlaySystemSound(kEntryOpenSound);
      }
      if (guide.IsOpen()) {
        Guide(true, false, false, false, false, false);
        work_->frame.StartTimer(kGuideSeconds);
        SetStep(1);
      }
      break;
    case 1:
      // Here a countdown that runs out is no failure: it acts like START and goes on to the first
      // load, as the card is already registered.
      if (work_->frame.IsTimerLooping() || IsStartPressed()) {
        SetLamps(false);
        SetStep(2);
      } else {
        BlinkLamps();
      }
      break;
    default:
      if (IsEntryFrame()) {
        ClearGuide();
        work_->frame.StartTimer(0);
        guide.Close();
        CardEntryComponent::PlaySystemSound(kEntryCloseSound);
      }
      if (guide.IsClosed()) states_.SetNextState(&CCardEntryRegistScene::StateFuncFirstLoad);
      break;
  }
}

// A state of 0 is done, 1 is still running and anything else is a failure. The answer is tested
// before the frame limit, so one that arrives on the last frame still counts.
void CCardEntryRegistScene::LoadFirst() {
  const CardEntryChildServices &services = GetCardEntryChildServices();
  // The request is made only on the step's first frame, because the test stops at IsEntryFrame on
  // the later ones.
  if (IsEntryFrame() && !services.request_load(GetCardId())) {
    SetStep(kLoadFailed);
    return;
  }
  const int32_t state = services.load_state();
  if (state == 0) {
    SetStep(kLoadFrozen);
  } else if (state != 1 || states_.GetFramesInStep() >= kEntryRequestWaitFrames) {
    SetStep(kLoadFailed);
  }
}

void CCardEntryRegistScene::HoldFirst() {
  const CardEntryChildServices &services = GetCardEntryChildServices();
  if (IsEntryFrame() && !services.request_frozen()) {
    SetStep(kLoadFailed);
    return;
  }
  const int32_t state = services.frozen_state();
  // A finished request is not enough. State 0 with result 1 fails this test and, since 0 is not 1,
  // falls into the failure branch below; state 0 with any other result succeeds.
  if (state == 0 && services.frozen_result() != kFrozenHeld) {
    Continue(&CCardEntryRegistScene::StateFuncReturnOk);
    SetStep(kLoadClosing);
  } else if (state != 1 || states_.GetFramesInStep() >= kEntryRequestWaitFrames) {
    SetStep(kLoadFailed);
  }
}

void CCardEntryRegistScene::StateFuncFirstLoad() {
  CardEntryComponent::CCardEntryWarning &warning = work_->warning;
  switch (states_.GetStep()) {
    case kLoadWindow:
      if (IsEntryFrame()) {
        warning.Open();
        CardEntryComponent::PlaySystemSound(kEntryWindowOpenSound);
      }
      if (warning.IsOpen()) SetStep(kLoadPlayer);
      break;
    case kLoadPlayer:
      LoadFirst();
      break;
    case kLoadFrozen:
      HoldFirst();
      break;
    case kLoadClosing:
      if (IsEntryFrame()) {
        warning.Close();
        CardEntryComponent::PlaySystemSound(kEntryWindowCloseSound);
      }
      if (!warning.IsClosed()) break;
      // With no state stored the scene goes to the error, so closing the window can't leave it
      // without a next state.
      if (states_.GetReturnState() == nullptr) Continue(&CCardEntryRegistScene::StateFuncRegistError);
      states_.ChangeToReturnState();
      break;
    default:
      // Both requests' failures meet here. The step only stores the picture and the error state,
      // and the warning is then closed by the same step as on success.
      work_->error.SetSprite("error_01");
      Continue(&CCardEntryRegistScene::StateFuncRegistError);
      SetStep(kLoadClosing);
      break;
  }
}
