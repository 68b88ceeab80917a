// The installed payment rules of the memorial cards, and the defaults that
// sell nothing.
#include "result-memorial-payment.h"

namespace {

// Keeps one table of payment hooks that starts out with defaults which refuse every charge and
// report a price, result and capacity of zero. Installing hooks replaces the whole table, and any
// hook left null gets its default. No entry is ever null this way, so callers can call through
// MemorialPayment() without testing a hook first.
bool MemorialNoKind(int32_t) { return false; }
MemorialPrice MemorialNoPrice(int32_t) { return {0, 0, 0}; }
bool MemorialNoCharge(int32_t, int32_t) { return false; }
int32_t MemorialNoResult(int32_t) { return 0; }
void MemorialNoReset() {}
int32_t MemorialNoCapacity() { return 0; }
bool MemorialNoEmoneyStart(int32_t, int32_t, int32_t) { return false; }
int32_t MemorialNoEmoneyStep(int32_t, bool) { return 0; }

// Filled by position, so the order must follow the fields of MemorialPaymentHooks. MemorialNoReset
// stands in for three hooks of the same shape: reset_consume, draw_emoney_charge and
// end_emoney_charge. Swapping those would still compile.
constexpr MemorialPaymentHooks kMemorialDefaults = {
    MemorialNoKind,     MemorialNoPrice,       MemorialNoCharge,     MemorialNoResult, MemorialNoReset,
    MemorialNoCapacity, MemorialNoEmoneyStart, MemorialNoEmoneyStep, MemorialNoReset,  MemorialNoReset};
MemorialPaymentHooks g_memorialPayment = kMemorialDefaults;

template <class Hook>
void MemorialTake(Hook *into, Hook from, Hook fallback) {
  *into = from ? from : fallback;
}

}  // namespace

void SetMemorialPaymentHooks(const MemorialPaymentHooks *hooks) {
  // A null table means all defaults, which uninstalls whatever was set before. A null member in a
  // given table also goes back to its default and does not keep the hook installed earlier.
  const MemorialPaymentHooks &from = hooks ? *hooks : kMemorialDefaults;
  MemorialTake(&g_memorialPayment.is_kind_available, from.is_kind_available, kMemorialDefaults.is_kind_available);
  MemorialTake(&g_memorialPayment.make_price, from.make_price, kMemorialDefaults.make_price);
  MemorialTake(&g_memorialPayment.consume, from.consume, kMemorialDefaults.consume);
  MemorialTake(&g_memorialPayment.consume_result, from.consume_result, kMemorialDefaults.consume_result);
  MemorialTake(&g_memorialPayment.reset_consume, from.reset_consume, kMemorialDefaults.reset_consume);
  MemorialTake(&g_memorialPayment.printer_capacity, from.printer_capacity, kMemorialDefaults.printer_capacity);
  MemorialTake(&g_memorialPayment.start_emoney_charge, from.start_emoney_charge, kMemorialDefaults.start_emoney_charge);
  MemorialTake(&g_memorialPayment.step_emoney_charge, from.step_emoney_charge, kMemorialDefaults.step_emoney_charge);
  MemorialTake(&g_memorialPayment.draw_emoney_charge, from.draw_emoney_charge, kMemorialDefaults.draw_emoney_charge);
  MemorialTake(&g_memorialPayment.end_emoney_charge, from.end_emoney_charge, kMemorialDefaults.end_emoney_charge);
}

// This refers to the live table, so a reference kept by a caller sees hooks that are installed
// later.
const MemorialPaymentHooks &MemorialPayment() { return g_memorialPayment; }
