// One memorial card offer, from the question to the queued card. A
// purchase is possible while the printer can take one more card; the
// player pays from the coin credit, or by e-money while the card's
// e-money session is checked in, through the cabinet's e-money dialogue
// (which asks for the PIN again past the e-money limit). A card is charged
// only when it will find a print slot, at most once per offer, and every
// refusal is told before the offer ends. E-money is given up for the rest
// of the play after a failed charge or PIN check, or three charges the
// balance did not cover.
#include <cstring>

#include "app-debug-trace.h"
#include "device-input.h"
#include "gamedata-cabinet-setting.h"
#include "gamedata-manager.h"
#include "gamedata-player.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-genesis.h"
#include "gamehelper-player.h"
#include "gamehelper-printed-cards.h"
#include "network-entry.h"
#include "result-memorial-payment.h"
#include "result-memorial-print.h"
#include "tl2d-guide-text.h"
#include "ui-menu-frame.h"
#include "wbq.h"

namespace {

constexpr int32_t kMemorialPriority = 55;
constexpr int32_t kMemorialFontCapacity = 4096, kMemorialFontWidth = 1024, kMemorialFontHeight = 1024;
constexpr int32_t kMemorialFontSize = 128;
constexpr int32_t kMemorialPrintWait = 30, kMemorialDoneFrames = 120, kMemorialRefusedFrames = 180;
constexpr int32_t kMemorialRemindFrames = 240;
constexpr int32_t kTrackTimerSeconds = 15, kCardTimerSeconds = 20;
constexpr int32_t kMemorialEmoneyTries = 3, kMemorialPrintSubKind = 1, kMemorialEitherKnob = 3;
constexpr float kMemorialOvercoat = 0.75f;

int32_t MemorialCredits() {
  wbq_credit_status status = {};
  return wbq_credit_get_status(kCreditKindPlay, &status) == WBQ_OK ? status.credits : 0;
}

bool HasFreeCardSlot() {
  for (int32_t i = 0; i < kRealGeneratorSlots; ++i) {
    const RealGeneratorSlot *slot = GetRealGeneratorSlot(i);
    if (slot && !slot->card) return true;
  }
  return false;
}

void CountMemorialPrint(bool emoney) {
  CCabinetSettingGameData *settings = GetCabinetSettingGameData();
  if (!settings) return;
  if (emoney) settings->GetBookkeeping()->AddDrawsFirst(1);
  else settings->GetBookkeeping()->AddDrawsSecond(1);
}

std::string MemorialRefusedText() {
  return std::string("[ol:2][olc:888][c:f00][sz:30]") + GraphicUtility::JapaneseText(u"お支払いできませんでした。") +
         "[br:16][sz:20]" + GraphicUtility::JapaneseText(u"クレジットは使われていません。");
}

}  // namespace

MemorialPrintController::MemorialPrintController() { states_.Init(this, &MemorialPrintController::StateIdle); }

bool MemorialPrintController::Create(int32_t priority) {
  CMenuComponentBase::Create(priority);
  priority_ = kMemorialPriority;
  CreateFontSet(&fontSet_, kMemorialFontCapacity, kMemorialFontWidth, kMemorialFontHeight);
  SetFontFace(&fontSet_, 0, "DFPMaruGothic-SB", kMemorialFontSize);
  SetFontFace(&fontSet_, 4, "DFMaruGothic-SB", kMemorialFontSize);
  fontSetMade_ = true;
  credits_ = MemorialCredits();
  return true;
}

void MemorialPrintController::Release() {
  EndEmoneyCharge();
  window_.reset();
  if (fontSetMade_) ReleaseFontSet(&fontSet_);
  fontSetMade_ = false;
}

bool MemorialPrintController::IsAvailable(bool requireIdle, bool refresh) {
  if (requireIdle && !IsIdle()) return false;
  if (refresh) RefreshAvailability();
  return available_;
}

bool MemorialPrintController::RefreshAvailability() {
  if (finished_) return available_ = false;
  if (available_) return true;
  emoney_ = IsEmoneyPlay();
  // An e-money player whose session has ended cannot pay any more.
  if (emoney_ && !IsOvcoinSessionActive()) finished_ = true;
  if (IsFreePlayOrEventMode() || IsOvcoinDeclined() != 0) finished_ = true;
  if (finished_) return false;
  available_ = MemorialPayment().printer_capacity() >= CountRealGeneratorCardsOfKinds(kRealGeneratorAnyState) + 1;
  return available_;
}

// A coin thrown in while the card is offered gives the player the full
// time again.
void MemorialPrintController::FollowCredits() {
  const int32_t credits = MemorialCredits();
  if (credits > credits_ && kind_ != 0)
    if (MenuFrame *frame = GetMenuFrame()) frame->SetTimer(kind_ == kMemorialTrack ? kTrackTimerSeconds : kCardTimerSeconds, true);
  credits_ = credits;
}

bool MemorialPrintController::Update() {
  const bool before = available_;
  RefreshAvailability();
  changed_ = before != available_;
  states_.Step();
  if (window_) {
    window_->Step();
    window_->UpdateText();
  }
  if (available_) FollowCredits();
  return IsActive();
}

void MemorialPrintController::Draw() {
  if (busy_ && window_) window_->Draw();
  if (busy_ && emoneyRunning_) MemorialPayment().draw_emoney_charge();
}

// A finished offer has had its one purchase: it cannot charge again.
void MemorialPrintController::Start(int32_t kind, int32_t trackValue, int32_t pictureIndex) {
  if (finished_) return;
  kind_ = kind;
  trackValue_ = trackValue;
  pictureIndex_ = pictureIndex;
  states_.SetNextState(&MemorialPrintController::StateSetup);
}

void MemorialPrintController::EnsureWindow() {
  if (window_) return;
  window_ = std::make_unique<MemorialPrintWindow>(priority_);
  window_->SetFontSet(&fontSet_);
}

bool MemorialPrintController::ShowCardRemind() {
  EnsureWindow();
  if (!window_->IsIdle()) return false;
  window_->StartRemind(kMemorialRemindFrames);
  states_.SetNextState(&MemorialPrintController::StateFinish);
  return true;
}

void MemorialPrintController::ShowMessage(const char *text, int32_t duration) {
  message_.assign(text, strnlen(text, kKazariTextBytes - 1));
  messageDuration_ = duration;
  states_.SetNextState(&MemorialPrintController::StateMessage);
}

void MemorialPrintController::StateSetup() {
  if (states_.IsFirstFrame()) {
    cancel_ = false;
    paymentResult_ = 0;
    EnsureWindow();
    return;
  }
  busy_ = true;
  states_.SetNextState(&MemorialPrintController::StateConfirm);
}

void MemorialPrintController::StateConfirm() {
  if (states_.IsFirstFrame()) {
    if (!window_->IsIdle()) {
      states_.SetNextState(&MemorialPrintController::StateFinish);
      return;
    }
    window_->StartQuestion(kind_, emoney_, MemorialAppealCaution(), MemorialTrackCaution(kind_));
    return;
  }
  if (window_->IsDecided()) {
    // The e-money dialogue asks for the PIN again itself: a yes goes to
    // the charge.
    states_.SetNextState(window_->IsYes() ? &MemorialPrintController::StateConsume : &MemorialPrintController::StateFinish);
    return;
  }
  if (cancel_) window_->ForceNo();
}

void MemorialPrintController::StateConsume() {
  if (MenuFrame *frame = GetMenuFrame()) frame->FreezeTimer();
  if (IsOvcoinDeclined() != 0) {
    states_.SetNextState(&MemorialPrintController::StateFinish);
    return;
  }
  const MemorialPrice price = MemorialPayment().make_price(emoney_ ? kMemorialPayEmoney : kMemorialPayCoin);
  if (price.group != kMemorialGroupCoin && price.group != kMemorialGroupEmoney) {
    Refuse("Can't Pay TESSUM&CREDIT");
    return;
  }
  // A card that could not be queued after its charge would be paid for
  // and lost: nothing is charged unless it has a slot and a face.
  if (!HasFreeCardSlot() || !GetGeneratorCardInfo(MemorialCardId(kind_))) {
    Refuse("Can't Pay CREDIT");
    return;
  }
  if (price.group == kMemorialGroupCoin) ChargeByCoin(price.type);
  else ChargeByEmoney(price.type);
}

void MemorialPrintController::ChargeByEmoney(int32_t type) {
  CrashLogPrintf("CoinConsume (OVCOIN:%d)", __LINE__);
  if (!IsOvcoinSessionActive() || !MemorialPayment().start_emoney_charge(type, kMemorialPrintSubKind, priority_)) {
    Refuse("Can't Pay CREDIT");
    return;
  }
  emoneyRunning_ = true;
  states_.SetNextState(&MemorialPrintController::StateEmoney);
}

void MemorialPrintController::StateEmoney() {
  const int32_t delta = GetKnobDelta(kMemorialEitherKnob, 0, false);
  paymentResult_ = MemorialPayment().step_emoney_charge((delta > 0) - (delta < 0), IsStartPressed());
  if (paymentResult_ == kMemorialChargePending) return;
  CrashLogPrintf("CoinConsume (OVCOIN:%d)", __LINE__);
  EndEmoneyCharge();
  if (paymentResult_ == kMemorialChargePaid) {
    countdown_ = kMemorialPrintWait;
    states_.SetNextState(&MemorialPrintController::StatePrint);
    return;
  }
  // The dialogue has told the player; a balance too short may be tried
  // again in a later offer, up to three times a play.
  if (paymentResult_ == kMemorialChargeRefused) ++failures_;
  if (paymentResult_ != kMemorialChargeRefused || failures_ >= kMemorialEmoneyTries) finished_ = true;
  states_.SetNextState(&MemorialPrintController::StateFinish);
}

void MemorialPrintController::EndEmoneyCharge() {
  if (emoneyRunning_) MemorialPayment().end_emoney_charge();
  emoneyRunning_ = false;
}

void MemorialPrintController::ChargeByCoin(int32_t type) {
  CrashLogPrintf("CoinConsume (COIN:%d)", __LINE__);
  const bool started = MemorialPayment().consume(type, 1);
  CrashLogPrintf("CoinConsume (COIN:%d)", __LINE__);
  paymentResult_ = MemorialPayment().consume_result(type);
  CrashLogPrintf("CoinConsume (COIN:%d)", __LINE__);
  MemorialPayment().reset_consume();
  CrashLogPrintf("CoinConsume (COIN:%d)", __LINE__);
  if (!started || paymentResult_ != kMemorialChargePaid) {
    Refuse("Can't Pay CREDIT");
    return;
  }
  countdown_ = kMemorialPrintWait;
  states_.SetNextState(&MemorialPrintController::StatePrint);
}

// The player is told; nothing was charged and the offer ends.
void MemorialPrintController::Refuse(const char *trace) {
  DebugTrace("%s", trace);
  WriteDebugDump();
  ++failures_;
  message_ = MemorialRefusedText();
  messageDuration_ = kMemorialRefusedFrames;
  states_.SetNextState(&MemorialPrintController::StateMessage);
}

bool MemorialPrintController::QueueCard() {
  MemorialCardLayout layout = BuildMemorialCardLayout(kind_, pictureIndex_);
  return AddRealGeneratorCard(MemorialCardId(kind_), kMemorialCardKind, 0, 0, &layout, 0, 0, 0, kMemorialOvercoat);
}

void MemorialPrintController::StatePrint() {
  if (!states_.IsFirstFrame()) {
    WaitForMessage();
    return;
  }
  CountMemorialPrint(emoney_);
  if (!QueueCard()) DebugTrace("memorial card %d not queued", kind_);
  const std::string text = std::string("[ol:2][olc:888][c:2748a6][sz:30]") + MemorialKindName(kind_) + "[br:16]" +
                           GraphicUtility::JapaneseText(u"　　生成します。");
  window_->ShowMessage(text, kMemorialDoneFrames);
  MarkRealGeneratorSeen(kMemorialCardKind);
  finished_ = true;
  available_ = false;
  if (PlayerInfoData *player = GetPlayerInfoRecord()) ++player->print_card_count;
}

void MemorialPrintController::StateMessage() {
  if (!states_.IsFirstFrame()) {
    WaitForMessage();
    return;
  }
  EnsureWindow();
  busy_ = true;
  window_->ShowMessage(message_, messageDuration_);
}

void MemorialPrintController::WaitForMessage() {
  if (window_->IsDecided() || window_->IsIdle()) {
    states_.SetNextState(&MemorialPrintController::StateFinish);
    return;
  }
  if (cancel_) window_->ForceNo();
}

void MemorialPrintController::StateFinish() {
  if (window_ && cancel_) window_->ForceNo();
  if (window_ && !window_->IsIdle()) return;
  if (MenuFrame *frame = GetMenuFrame()) frame->StartTimer();
  busy_ = false;
  changed_ = true;
  states_.SetNextState(&MemorialPrintController::StateIdle);
}
