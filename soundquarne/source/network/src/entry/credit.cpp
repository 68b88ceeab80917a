// Credits of the play kinds. In free play the one-play kind is confirmed
// and consumed as the free kind, and its price is nothing.
#include "gamehelper-cabinet.h"
#include "gamehelper-charts.h"
#include "network-entry.h"
#include "wbq.h"

namespace {

int32_t charged_kind(int32_t kind) {
  return kind == kCreditKindPlay && IsFreeCreditPlay() ? kCreditKindFree : kind;
}

// Kinds 2..4 are not sold by the credit; above 17 the options hold no
// play prices.
bool has_option_price(int32_t kind) { return kind == kCreditKindPlay || (kind >= 5 && kind <= 17); }

}  // namespace

bool IsFreeCreditPlay() { return IsFreePlayOrEventMode() || IsFreeFirstPlayCredit(); }

bool CreditConfirm(int32_t kind) {
  int shortfall = 0;
  return wbq_credit_confirm(charged_kind(kind), 1, &shortfall) == 0 && shortfall == 0;
}

void CreditConsume(int32_t kind) { wbq_credit_consume(charged_kind(kind), 0, 0); }

int32_t GetPriceByPaymentType(int32_t kind) {
  if (kind == kCreditKindPlay && IsFreeCreditPlay()) return 0;
  wbq_credit_options options;
  if (wbq_credit_get_option_blocking(&options) != 0) return kPriceUnknown;
  return has_option_price(kind) ? static_cast<int32_t>(options.bytes[kind]) : static_cast<int32_t>(kPriceUnknown);
}
