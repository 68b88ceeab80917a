// What the memorial card purchase needs of the cabinet's payment rules, of
// the e-money payment dialogue and of the card printer, all owned by
// libraries this one must not include: the shell installs them. Without
// them nothing can be bought: no payment kind is usable, every charge is
// refused, no e-money dialogue starts and the printer takes no card.
// Main thread only.
#ifndef RESULT_MEMORIAL_PAYMENT_H
#define RESULT_MEMORIAL_PAYMENT_H

#include <cstdint>

// The payment kinds of a printed card: from the coin credit, by e-money.
enum { kMemorialPayCoin = 9, kMemorialPayEmoney = 10 };
// The payment groups of a price record.
enum { kMemorialGroupEmoney = 1, kMemorialGroupCoin = 2 };
// What a charge's result reports.
enum { kMemorialChargePending = 1, kMemorialChargePaid = 2, kMemorialChargeRefused = 3 };

struct MemorialPrice {
  int32_t type;   // the charge's type, 0 when the kind cannot be paid
  int32_t group;  // kMemorialGroupEmoney, kMemorialGroupCoin, or 0
  int32_t price;
};

struct MemorialPaymentHooks {
  // The kind can be paid now.
  bool (*is_kind_available)(int32_t kind);
  MemorialPrice (*make_price)(int32_t kind);
  // Starts (or makes) the charge; false when it was refused at once.
  bool (*consume)(int32_t type, int32_t sub_kind);
  int32_t (*consume_result)(int32_t type);
  void (*reset_consume)();
  // Cards the printer can still take.
  int32_t (*printer_capacity)();
  // The e-money charge with its dialogue (the PIN asked again past the
  // e-money limit, the waiting and the result messages), one at a time:
  // false when it cannot start. Stepped once a frame with the knobs'
  // direction (-1 left, 1 right) and START; kMemorialChargePending until
  // its window has closed, then kMemorialChargePaid, kMemorialChargeRefused
  // (the balance did not cover the price) or another failure. Ended once
  // its result is read, or when the purchase is dropped.
  bool (*start_emoney_charge)(int32_t type, int32_t sub_kind, int32_t priority);
  int32_t (*step_emoney_charge)(int32_t direction, bool start);
  void (*draw_emoney_charge)();
  void (*end_emoney_charge)();
};

// Null restores the defaults; a null member keeps its default.
void SetMemorialPaymentHooks(const MemorialPaymentHooks *hooks);
const MemorialPaymentHooks &MemorialPayment();

#endif
