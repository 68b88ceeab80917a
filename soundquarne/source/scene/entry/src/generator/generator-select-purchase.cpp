// The generator menu's purchase: the charge through the payment dialogue,
// which asks for the PIN again past the e-money notch and explains a
// refused or failed charge in its window, then the pull itself. Only a
// paid charge draws; whatever fails leaves the credit as it was and ends
// the menu once the player was told.
#include "app-debug-trace.h"
#include "entry-generator-select.h"
#include "entry-payment.h"
#include "gamedata-generator-type.h"
#include "gamehelper-generator.h"
#include "gamehelper-pcb-events.h"
#include "gamehelper-printed-cards.h"
#include "network-entry.h"
#include "network-pcb-event.h"

namespace {

constexpr int32_t kPrintKind = 5;
constexpr float kPrintScale = 0.75f;
constexpr int32_t kResultPriorityOffset = 2;

// Why a purchase was not charged is for the developer's trace and dump,
// not for the player, whom the payment window has told.
void TraceUnpaid(const char *why) {
  DebugTrace("%s", why);
  WriteDebugDump();
}

}  // namespace

void CGeneratorSelectComponent::StatePay() {
  if (state_.IsFirstFrame()) {
    done_ = true;
    if (IsOvcoinDeclined() != 0) return state_.SetNextState(&CGeneratorSelectComponent::StateExit);
    const PaymentPriceInfo price = MakePaymentPrice(pullType_);
    if (price.paymentClass != kPaymentClassCredit && price.paymentClass != kPaymentClassService) {
      TraceUnpaid("Can't Pay TESSUM&CREDIT");
      return state_.SetNextState(&CGeneratorSelectComponent::StateExit);
    }
    payment_.StartConsume(pullType_, pulls_);
    return;
  }
  if (!payment_.HasResult()) return;
  payResult_ = payment_.GetResult();
  if (payResult_ == kConsumePaid) return state_.SetNextState(&CGeneratorSelectComponent::StatePull);
  TraceUnpaid("Can't Pay CREDIT");
  state_.SetNextState(&CGeneratorSelectComponent::StateExit);
}

void CGeneratorSelectComponent::Pull() {
  const GeneratorTypeRecord *record = nullptr;
  for (int32_t i = 0; i < generatorCount_ && record == nullptr; ++i)
    if (generators_[i]->id == pullGenerator_) record = generators_[i];
  drawnCount_ = 0;
  if (record == nullptr || !DrawPrizes(*record, drawn_, pulls_, false)) return;
  drawnCount_ = pulls_;
  for (int32_t i = 0; i < drawnCount_; ++i)
    AddRealGeneratorCard(drawn_[i], kPrintKind, 0, pullGenerator_, nullptr, 0, 0, 0, kPrintScale);
}

void CGeneratorSelectComponent::StatePull() {
  const GeneratorSelectLinks &links = GetGeneratorSelectLinks();
  if (state_.IsFirstFrame()) {
    Pull();
    resultOpen_ = drawnCount_ > 0 && links.openResult(drawn_, drawnCount_, GetPriority() + kResultPriorityOffset);
  }
  if (resultOpen_ && !links.stepResult(start_, timeUp_)) return;
  if (resultOpen_) links.closeResult();
  resultOpen_ = false;
  ReportPull();
  state_.SetNextState(&CGeneratorSelectComponent::StateExit);
}

void CGeneratorSelectComponent::ReportPull() {
  done_ = true;
  if (drawnCount_ == 0) return;
  if (pullType_ == kPaymentGeneratorOvcoin || drawnCount_ > 1) SendPcbEvent(kPcbEventPrintPremium);
  SendPcbEvent(kPcbEventPrintCards1 + drawnCount_ - 1);
}
