// The payment dialogue's states. Every charge passes the re-authentication
// first, which asks only when an e-money session is checked in and the
// service wants the PIN again; a cancelled or failed re-authentication, and
// a partner payment that failed outright, decline e-money for the rest of
// the play, so that every later charge ends at once with nothing charged.
#include <cstring>

#include "app-debug-trace.h"
#include "entry-coin-consume.h"
#include "entry-components.h"
#include "network-entry.h"
#include "partner-service.h"
#include "tlsound-ctrl.h"
#include "ui-sound-output.h"

namespace {

constexpr int32_t kFramesPerSecond = 60;
constexpr int32_t kReauthTries = 3;
constexpr int32_t kQuestionSeconds = 10, kPinSeconds = 20, kMenuKeySeconds = 60;
// Counted in frames at kFramesPerSecond: kConfirmFrames is one second, kShowFrames three and
// kOverLimitFrames five.
constexpr int32_t kCheckFrames = 40, kShowFrames = 180, kConfirmFrames = 60, kOverLimitFrames = 300;
constexpr int32_t kCheckinShowFrames = 600;
constexpr int32_t kSystemBank = 3, kJingleBank = 0;
constexpr int32_t kOpenVoice = 89, kWaitVoice = 97, kCloseVoice = 93, kCloseFailedVoice = 94;
constexpr int32_t kYesNoVoice = 16, kYesVoice = 17, kAcceptVoice = 2, kBuzzerVoice = 3;
constexpr int32_t kAlertJingle = 2, kPaidJingle = 0;
constexpr int32_t kCheckinMaintenance = -17, kCheckinPending = 1;
enum {
  kMessageChecking = 1, kMessageNotice = 2, kMessageUnusable = 3, kMessageMaintenance = 4, kMessagePaying = 5,
  kMessagePaid = 6, kMessagePayFailed = 7, kMessageShort = 8, kMessageRequestFailed = 9, kMessageAsk = 10,
  kMessageOverLimit = 11, kMessageCancelled = 12, kMessagePin = 13, kMessagePinWait = 14, kMessagePinOk = 15,
  kMessagePinWrong = 16, kMessagePinFailed = 17, kMessageAskPrint = 18
};
// Steps of StateReauth that follow the literal steps 0 to 3. ReauthShow subtracts kReauthAccepted
// to index its table, so 4 to 7 must stay consecutive and in the table's order.
enum { kReauthAccepted = 4, kReauthWrong = 5, kReauthFailed = 6, kReauthCancelled = 7, kReauthClose = 8 };

void PlayVoice(int32_t bank, int32_t voice, bool loop = false) { GetUiSoundOutput()->playVoice(bank, voice, loop); }
void StopVoice(int32_t bank, int32_t voice) { TLSoundLib2017::CtrlSound::Get().StopVoice(bank, voice); }

void DeclineOvcoin() {
  SetOvcoinDeclined(1);
  OvcoinCheckoutIfActive();
}

}  // namespace

CoinConsumeFlow::CoinConsumeFlow() {
  state_.Init(this, &CoinConsumeFlow::StateIdle);
  Reset();
}

// With type_ at 0, GetStatus reports kConsumeFailed until StartConsume sets a type, whatever an
// earlier charge left in result_.
void CoinConsumeFlow::Reset() {
  type_ = 0;
  yesNo_ = kYesNoNone;
  state_.SetNextState(&CoinConsumeFlow::StateIdle);
}

bool CoinConsumeFlow::Create(int32_t priority, CardEntryComponent::CCardEntryBG *frame) {
  frame_ = frame;
  select_.Create(priority);
  window_.Create(priority);
  pin_.Clear();
  state_.SetNextState(&CoinConsumeFlow::StateIdle);
  return true;
}

void CoinConsumeFlow::Release() {
  select_.Release();
  window_.Release();
  pin_.Clear();
}

// The input is stored and the countdown lowered before the state runs, so a countdown started by a
// state keeps its full length in that frame. The window, the plates and the PIN are updated after
// the state and so see what it set in the same frame.
void CoinConsumeFlow::Update(const EntryFrameInput &input) {
  input_ = input;
  if (countdown_ > 0) --countdown_;
  state_.Step();
  window_.Update();
  select_.Update();
  pin_.Update();
}

void CoinConsumeFlow::Draw() {
  window_.Draw();
  select_.Draw();
}

// A forced type from 1 to 8 becomes the choice at once, without plates or a change of state. For
// any other value chosen_ stays 0 until StateSelect has seen the plates close.
void CoinConsumeFlow::OpenPaymentSelect(TL2D::CLayerBase *hostLayer, int32_t mode, int32_t forcedType) {
  chosen_ = 0;
  forced_ = forcedType;
  if (forcedType >= 1 && forcedType <= 8) {
    chosen_ = forcedType;
    return;
  }
  select_.Open(hostLayer, mode, GetPaymentAvailability(mode));
  state_.SetNextState(&CoinConsumeFlow::StateSelect);
}

// Nothing is charged here. The work runs through later Update calls, starting with the
// re-authentication, and for a type other than 0 GetStatus gives kConsumePending until the flow is
// idle again.
void CoinConsumeFlow::StartConsume(int32_t type, int32_t subKind) {
  type_ = type;
  subKind_ = subKind;
  result_ = kConsumePending;
  state_.SetNextState(&CoinConsumeFlow::StateReauth);
}

void CoinConsumeFlow::StartCheckin(const char *cardId, int32_t cardType, const char *pin) {
  result_ = kConsumePending;
  // Either text may be shorter than its field (no card read yet, a PIN
  // not typed): copied up to its end.
  std::strncpy(cardId_, cardId, sizeof cardId_ - 1);
  // strncpy fills the rest of the range with zeros, so a shorter text leaves nothing of an earlier
  // one behind. The last byte of the field is not written and must already be zero to end a text
  // of full length.
  std::strncpy(checkinPin_, pin, sizeof checkinPin_ - 1);
  cardType_ = cardType;
  state_.SetNextState(&CoinConsumeFlow::StateCheckin);
}

// The states may set result_ while the window is still showing it, so the result is held back as
// pending until the flow is idle.
int32_t CoinConsumeFlow::GetStatus() const {
  if (type_ == 0) return kConsumeFailed;
  return IsIdle() ? result_ : kConsumePending;
}

// Keeps the flow's own frame count and the frame's visible timer in step. The states test only
// countdown_, so they also work without a frame; 0 seconds makes CountdownOver true at once.
void CoinConsumeFlow::StartCountdown(int32_t seconds) {
  countdown_ = seconds * kFramesPerSecond;
  if (frame_ != nullptr) frame_->StartTimer(seconds);
}

bool CoinConsumeFlow::CountdownOver() const { return countdown_ <= 0; }

// With a minimum of 60, start is accepted from frame 61 and the wait ends by itself at frame 181.
// A minimum equal to kShowFrames makes start useless, so the message stays for its full time.
bool CoinConsumeFlow::ConfirmWaitOver(int32_t minimum) const {
  const int32_t frames = state_.GetFramesInStep();
  return frames > kShowFrames || (frames > minimum && input_.start);
}

void CoinConsumeFlow::Finish(int32_t result) {
  result_ = result;
  state_.SetNextState(&CoinConsumeFlow::StateIdle);
}

void CoinConsumeFlow::StateSelect() {
  const bool first = state_.GetFramesInStep() == 0;
  switch (state_.GetStep()) {
    case 0:
      if (select_.IsSelecting()) state_.SetStep(1);
      break;
    case 1:
      if (!select_.IsSelecting()) {
        // The choice is kept aside here, as soon as the plates stop taking input, but chosen_
        // receives it only after they have closed.
        selection_ = select_.GetChosenKind();
        if (frame_ != nullptr) frame_->SetGuide(false, false, false, false, false, false);
        state_.SetStep(2);
        break;
      }
      // The menu key restarts the timer at its full 60 seconds. When both keys come in one frame
      // it wins, and the timer is not stepped down.
      if (frame_ != nullptr && input_.menuKeyPressed) frame_->StartTimer(kMenuKeySeconds);
      else if (frame_ != nullptr && input_.btPressed) frame_->StepDownTimer();
      // The plates forget their input after each Update, so it has to be passed again in every
      // frame. A frame timer that is looping counts as time up too.
      select_.SetInput(input_.direction, input_.start, input_.fxPair,
                       input_.timeUp || (frame_ != nullptr && frame_->IsTimerLooping()));
      if (frame_ != nullptr) frame_->SetGuide(select_.IsChoicePayable(), select_.GetPlateCount() > 1, true, false,
                                              false, false);
      break;
    default:
      // True in the first frame of this step if a type was chosen; a later frame of the step
      // clears it again.
      kindChosen_ = first && selection_ != 0;
      if (!select_.IsClosed()) break;
      chosen_ = selection_;
      state_.SetNextState(&CoinConsumeFlow::StateIdle);
      break;
  }
}

void CoinConsumeFlow::StateReauth() {
  // Without a checked-in session, or when no PIN is wanted, the charge follows directly and no
  // window opens.
  if (state_.IsFirstFrame() && !(IsOvcoinSessionActive() && IsOvcoinReauthNeeded())) {
    state_.SetNextState(&CoinConsumeFlow::StateConsume);
    return;
  }
  if (state_.IsFirstFrame()) {
    tries_ = kReauthTries;
    yesNo_ = kYesNoNone;
  }
  switch (state_.GetStep()) {
    case 0:
      // Started again in every frame of this step, which holds the timer at its full value until
      // the window is shown.
      StartCountdown(kQuestionSeconds);
      if (state_.GetFramesInStep() == 0 && window_.IsClosed()) {
        PlayVoice(kSystemBank, kOpenVoice);
        window_.Open(printWording_ ? kMessageAskPrint : kMessageAsk, yesNo_, WbqOvcoinQueryLastNotch());
      }
      if (window_.IsShown()) state_.SetStep(1);
      break;
    case 1:
      ReauthAsk();
      break;
    case 2:
      ReauthPin();
      break;
    case 3:
      ReauthCheck();
      break;
    case kReauthClose:
      ReauthClose();
      break;
    default:
      ReauthShow();
      break;
  }
}

void CoinConsumeFlow::ReauthAsk() {
  if (state_.GetFramesInStep() == 0) {
    PlayVoice(kJingleBank, kAlertJingle);
    StartCountdown(kQuestionSeconds);
  }
  // Time out is tested first, then the direction, then start. A direction pressed together with
  // start therefore only moves the answer, and start does nothing while no answer is marked.
  if (CountdownOver()) {
    state_.SetStep(kReauthCancelled);
  } else if (input_.direction != 0) {
    const int32_t chosen = input_.direction < 0 ? kYesNoYes : kYesNoNo;
    if (chosen != yesNo_) PlayVoice(kSystemBank, kYesNoVoice);
    yesNo_ = chosen;
  } else if (input_.start && yesNo_ == kYesNoYes) {
    PlayVoice(kSystemBank, kYesVoice);
    state_.SetStep(2);
  } else if (input_.start && yesNo_ == kYesNoNo) {
    state_.SetStep(kReauthCancelled);
  }
  window_.SetMessage(printWording_ ? kMessageAskPrint : kMessageAsk, yesNo_, WbqOvcoinQueryLastNotch());
}

void CoinConsumeFlow::ReauthPin() {
  if (state_.GetFramesInStep() == 0) {
    StartCountdown(kPinSeconds);
    // Also reached again from the wrong PIN message, so the digits of the failed try must be
    // cleared before the entry opens.
    pin_.Clear();
    pin_.Open();
  }
  // The time limit goes before the digits: a PIN completed in the very frame the countdown ends
  // still counts as failed.
  if (CountdownOver()) {
    state_.SetStep(kReauthFailed);
  } else if (pin_.IsFull()) {
    StartCountdown(0);
    state_.SetStep(3);
  }
  window_.SetMessage(kMessagePin, pin_.GetLength(), 0);
}

void CoinConsumeFlow::ReauthCheck() {
  if (state_.GetFramesInStep() == 0) {
    PlayVoice(kSystemBank, kWaitVoice, true);
    window_.SetMessage(kMessagePinWait, 0, 0);
  }
  // The PIN is sent only after the wait message has stood for 40 frames. The answer is used in the
  // same frame, so there is no polling here.
  if (state_.GetFramesInStep() < kCheckFrames) return;
  StopVoice(kSystemBank, kWaitVoice);
  if (WbqOvcoinReauth(pin_.GetDigits()) == 0) {
    state_.SetStep(kReauthAccepted);
    return;
  }
  // The count is read before it is lowered. From 3 tries, the first and second wrong PIN see 3 and
  // 2 and lead back to the entry; the third sees 1 and fails.
  const int32_t before = tries_--;
  state_.SetStep(before >= 2 ? kReauthWrong : kReauthFailed);
}

// Steps 4 to 7: a message, then the player's confirmation or the wait.
void CoinConsumeFlow::ReauthShow() {
  struct Shown {
    int32_t message, bank, voice, next;
  };
  // One row for each step from kReauthAccepted to kReauthCancelled. A final failure goes on to the
  // cancelled message, so it reaches the same decline of e-money as a "no" or a time out.
  static const Shown kShown[] = {{kMessagePinOk, kSystemBank, kAcceptVoice, kReauthClose},
                                 {kMessagePinWrong, kSystemBank, kBuzzerVoice, 2},
                                 {kMessagePinFailed, kSystemBank, kBuzzerVoice, kReauthCancelled},
                                 {kMessageCancelled, kJingleBank, kAlertJingle, kReauthClose}};
  const int32_t step = state_.GetStep();
  const Shown &shown = kShown[step - kReauthAccepted];
  if (state_.GetFramesInStep() == 0) {
    window_.SetMessage(shown.message, 0, 0);
    PlayVoice(shown.bank, shown.voice);
    if (step == kReauthCancelled) StartCountdown(0);
  }
  if (!ConfirmWaitOver(kConfirmFrames)) return;
  // Done before the step changes, because ReauthClose looks at the session to choose its voice and
  // StateConsume then looks at the declined flag.
  if (step == kReauthCancelled) DeclineOvcoin();
  state_.SetStep(shown.next);
}

void CoinConsumeFlow::ReauthClose() {
  if (state_.GetFramesInStep() == 0) {
    PlayVoice(kSystemBank, IsOvcoinSessionActive() ? kCloseVoice : kCloseFailedVoice);
    window_.Close();
  }
  // Goes to StateConsume after a cancel as well. That state finds e-money declined and ends the
  // charge, so the result is set in one place.
  if (window_.IsClosed() && state_.GetFramesInStep() > 0) state_.SetNextState(&CoinConsumeFlow::StateConsume);
}

void CoinConsumeFlow::StateConsume() {
  // The first frame decides the way of payment. Later frames occur only for a service payment
  // handed to ConsumeService, since every other way finishes in the first one.
  if (!state_.IsFirstFrame()) {
    ConsumeService();
    return;
  }
  const PaymentPriceInfo price = MakePaymentPrice(type_);
  // The declined flag is tested whatever the type, so it ends a coin payment too.
  if (type_ == 0 || IsOvcoinDeclined() != 0) return Finish(kConsumeFailed);
  switch (price.paymentClass) {
    case kPaymentClassCredit: {
      CrashLogPrintf("CoinConsume (COIN:%d)", 1);
      const bool charged = ConsumeByPaymentType(type_, subKind_);
      CrashLogPrintf("CoinConsume (COIN:%d)", 2);
      // Read before the reset, which forgets the type and would turn the answer into
      // kConsumeNotCharged. GetConsumeResult reports a coin payment as paid even when the credit
      // was lacking, so charged has to be tested with it.
      const int32_t status = GetConsumeResult(type_);
      ResetConsumeRequest();
      CrashLogPrintf("CoinConsume (COIN:%d)", 3);
      return Finish(charged && status == kConsumePaid ? kConsumePaid : kConsumeRefused);
    }
    case kPaymentClassService:
      // At a partner price of 0 no request goes out and there is nothing to poll: the return value
      // alone is the result, and no window is shown.
      if (price.price == 0) {
        const bool charged = ConsumeByPaymentType(type_, subKind_);
        ResetConsumeRequest();
        return Finish(charged ? kConsumePaid : kConsumeRefused);
      }
      ConsumeService();
      return;
    default:
      return Finish(kConsumeFailed);
  }
}

void CoinConsumeFlow::ConsumeService() {
  const bool first = state_.GetFramesInStep() == 0;
  switch (state_.GetStep()) {
    case 0:
      if (first) {
        CrashLogPrintf("CoinConsume (OVCOIN:%d)", 1);
        window_.Open(kMessagePaying, 0, 0);
        PlayVoice(kSystemBank, kOpenVoice);
      }
      if (window_.IsShown()) state_.SetStep(1);
      break;
    case 1:
      if (first) {
        CrashLogPrintf("CoinConsume (OVCOIN:%d)", 2);
        // A request that never went out has no answer to wait for; the
        // e-money service answers at once, a short balance too.
        if (!ConsumeByPaymentType(type_, subKind_)) {
          // The e-money answer is already stored, so a short balance can be told from other
          // failures. For a partner no request is under way, and polling could only read a state
          // that is not this charge's.
          result_ = type_ == kPaymentGeneratorOvcoin ? GetConsumeResult(type_) : kConsumeFailed;
          state_.SetStep(2);
          break;
        }
        // This voice loops until the step's other exit stops it. The failed request above leaves
        // without starting it.
        PlayVoice(kSystemBank, kWaitVoice, true);
        break;
      }
      if (GetConsumeResult(type_) == kConsumePending) break;
      result_ = GetConsumeResult(type_);
      StopVoice(kSystemBank, kWaitVoice);
      state_.SetStep(2);
      break;
    case 2:
      ShowServiceResult();
      break;
    case 3:
      // Tested after the result has been shown. Over the limit, the notice stays until frame 301
      // and no key shortens it.
      if (first && IsOvcoinConsumeWithinLimit()) {
        state_.SetStep(4);
      } else if (first) {
        window_.SetMessage(kMessageOverLimit, 0, WbqOvcoinQueryLastNotch());
        PlayVoice(kJingleBank, kAlertJingle);
      } else if (state_.GetFramesInStep() > kOverLimitFrames) {
        state_.SetStep(4);
      }
      break;
    case 4:
      if (first) {
        CrashLogPrintf("CoinConsume (OVCOIN:%d)", 4);
        window_.Close();
        PlayVoice(kSystemBank, result_ == kConsumePaid ? kCloseVoice : kCloseFailedVoice);
      } else if (window_.IsClosed()) {
        state_.SetStep(5);
      }
      break;
    default:
      FinishService();
      break;
  }
}

void CoinConsumeFlow::ShowServiceResult() {
  if (state_.GetFramesInStep() == 0) {
    CrashLogPrintf("CoinConsume (OVCOIN:%d)", 3);
    int32_t spent = 0, balance = 0;
    const bool ovcoin = type_ == kPaymentGeneratorOvcoin;
    if (ovcoin) {
      spent = MakePaymentPrice(type_).price;
      balance = WbqOvcoinQueryBalance();
    } else {
      PartnerService_GetCoinResult(&spent, &balance);
    }
    int32_t message = kMessagePayFailed;
    // Runs in the first frame of the step, so the coin credit is taken once. A partner price of 0
    // does not come here; it has taken its credit in ConsumeByPartner.
    if (result_ == kConsumePaid) {
      message = kMessagePaid;
      PlayVoice(kJingleBank, kPaidJingle);
      // A partner payment stands for the play's coin credit; e-money
      // pays the card alone.
      if (!ovcoin) CreditConsume(kCreditKindPlay);
    } else if (result_ == kConsumeRefused) {
      message = kMessageShort;
    } else if (result_ == kConsumeMaintenance) {
      message = kMessageRequestFailed;
    }
    window_.SetMessage(message, spent, balance);
    if (message != kMessagePaid) PlayVoice(kJingleBank, kAlertJingle);
    return;
  }
  // A refusal stays for the full three seconds; other results can be confirmed after one. The
  // request may be forgotten now because the later steps use only result_.
  if (ConfirmWaitOver(result_ == kConsumeRefused ? kShowFrames : kConfirmFrames)) {
    ResetConsumeRequest();
    state_.SetStep(3);
  }
}

void CoinConsumeFlow::FinishService() {
  CrashLogPrintf("CoinConsume (OVCOIN:%d)", 5);
  // A refused payment keeps e-money usable. Any other failure declines it, for an e-money charge
  // as well as a partner's.
  if (result_ != kConsumePaid && result_ != kConsumeRefused) DeclineOvcoin();
  // Passing the limit also ends e-money for later charges, yet result_ is left alone, so a charge
  // that was paid is still reported as paid.
  if (IsOvcoinSessionActive() && !IsOvcoinConsumeWithinLimit()) DeclineOvcoin();
  state_.SetNextState(&CoinConsumeFlow::StateIdle);
}

void CoinConsumeFlow::StateCheckin() {
  const bool first = state_.GetFramesInStep() == 0;
  switch (state_.GetStep()) {
    case 0:
      if (first) {
        PlayVoice(kSystemBank, kOpenVoice);
        window_.Open(kMessageChecking, 0, 0);
      }
      if (window_.IsShown()) state_.SetStep(1);
      break;
    case 1: {
      if (first) {
        window_.SetMessage(kMessageChecking, 0, 0);
        WbqOvcoinCheckin(cardId_, cardType_, checkinPin_);
        break;
      }
      // Polled from the frame after the request. Zero becomes kConsumePaid although nothing is
      // charged: the check-in borrows the charge's result values.
      const int32_t status = WbqOvcoinQueryCheckinStatus(nullptr);
      if (status == kCheckinPending) break;
      if (status == 0) {
        window_.SetMessage(kMessageNotice, 0, 0);
        result_ = kConsumePaid;
      } else {
        PlayVoice(kJingleBank, kAlertJingle);
        const bool maintenance = status == kCheckinMaintenance;
        window_.SetMessage(maintenance ? kMessageMaintenance : kMessageUnusable, 0, 0);
        result_ = maintenance ? kConsumeMaintenance : kConsumeFailed;
      }
      state_.SetStep(2);
      break;
    }
    case 2:
      // Start closes the message at once, without the minimum wait that the charge messages have;
      // otherwise it stays for ten seconds.
      if (input_.start || state_.GetFramesInStep() >= kCheckinShowFrames) state_.SetStep(3);
      break;
    default:
      if (first) {
        window_.Close();
        PlayVoice(kSystemBank, kCloseVoice);
      } else if (window_.IsClosed()) {
        state_.SetNextState(&CoinConsumeFlow::StateIdle);
      }
      break;
  }
}
