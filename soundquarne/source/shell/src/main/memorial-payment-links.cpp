// The memorial cards are paid by the entry's payment rules, by e-money
// through the entry's own payment dialogue (one at a time, made for the
// charge and dropped after it), and printed as far as the card-printing
// gate lets them.
#include "memorial-payment-links.h"

#include <memory>

#include "entry-coin-consume.h"
#include "entry-payment.h"
#include "gamehelper-printed-cards.h"

namespace {

std::unique_ptr<CoinConsumeFlow> g_memorialEmoney;

MemorialPrice MemorialPriceOf(int32_t kind) {
  const PaymentPriceInfo info = MakePaymentPrice(kind);
  return {info.kind, info.paymentClass, info.price};
}

void EndMemorialEmoney() {
  if (g_memorialEmoney) g_memorialEmoney->Release();
  g_memorialEmoney.reset();
}

bool StartMemorialEmoney(int32_t type, int32_t subKind, int32_t priority) {
  EndMemorialEmoney();
  g_memorialEmoney = std::make_unique<CoinConsumeFlow>();
  g_memorialEmoney->Create(priority, nullptr);
  g_memorialEmoney->StartConsume(type, subKind);
  return true;
}

int32_t StepMemorialEmoney(int32_t direction, bool start) {
  if (!g_memorialEmoney) return kConsumeFailed;
  EntryFrameInput input = {};
  input.direction = direction;
  input.start = start;
  g_memorialEmoney->Update(input);
  // The result counts once the dialogue's window has closed.
  if (!g_memorialEmoney->IsIdle() || g_memorialEmoney->IsWindowUp()) return kConsumePending;
  return g_memorialEmoney->GetStatus();
}

void DrawMemorialEmoney() {
  if (g_memorialEmoney) g_memorialEmoney->Draw();
}

}  // namespace

MemorialPaymentHooks MakeMemorialPaymentLinks(int32_t (*printer_capacity)()) {
  return {IsPaymentKindAvailable, MemorialPriceOf,     ConsumeByPaymentType, GetConsumeResult,
          ResetConsumeRequest,    printer_capacity,    StartMemorialEmoney,  StepMemorialEmoney,
          DrawMemorialEmoney,     EndMemorialEmoney};
}

void InstallMemorialPaymentLinks() {
  const MemorialPaymentHooks hooks = MakeMemorialPaymentLinks(GetRealGeneratorPrintableCount);
  SetMemorialPaymentHooks(&hooks);
}

CoinConsumeFlow *GetMemorialEmoneyFlow() { return g_memorialEmoney.get(); }
