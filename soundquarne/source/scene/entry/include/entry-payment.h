// The payment types of a play and their rules: which types a play mode
// offers, what each costs, and the one dispatcher that charges a type by
// coin credit, through the partner operator's account or by e-money.
// Odd types are paid from the coin credit, even types through an account;
// 1 to 8 are the four play starts, 9 and 10 the generator pulls. Main
// thread only.
#ifndef ENTRY_PAYMENT_H
#define ENTRY_PAYMENT_H

#include <cstdint>

enum {
  kPaymentNone = 0,
  kPaymentLightCredit = 1,
  kPaymentLightService = 2,
  kPaymentStandardService = 4,
  kPaymentBlasterService = 6,
  kPaymentParadiseService = 8,
  kPaymentGeneratorCredit = 9,
  kPaymentGeneratorOvcoin = 10
};
enum { kPaymentClassNone = 0, kPaymentClassService = 1, kPaymentClassCredit = 2 };
// What GetConsumeResult reports of the last charge.
enum {
  kConsumeNotCharged = 0,
  kConsumePending = 1,
  kConsumePaid = 2,
  kConsumeRefused = 3,
  kConsumeMaintenance = 4,
  kConsumeFailed = 6
};
constexpr int32_t kPaymentPriceUnknown = 999999;
constexpr int32_t kPaymentSlots = 4;

struct PaymentPriceInfo {
  int32_t kind;  // the type when payable, else 0
  int32_t paymentClass;
  int32_t price;
};

struct PaymentAvailability {
  int32_t types[kPaymentSlots];
};

int32_t GetPaymentClass(int32_t type);
bool IsPlayPaymentType(int32_t type);
bool IsPaymentKindAvailable(int32_t type);
PaymentPriceInfo MakePaymentPrice(int32_t type);
PaymentAvailability GetPaymentAvailability(int32_t mode);
// Charges at once (credit, e-money) or sends the partner's payment request.
bool ConsumeByPaymentType(int32_t type, int32_t subKind);
int32_t GetConsumeResult(int32_t type);
void ResetConsumeRequest();
// The e-money service's answer to the last e-money charge.
int32_t GetLastOvcoinConsumeCode();

// A generator pull of `count` (1..5) cards by coin credit or e-money: its
// price (kPaymentPriceUnknown for another count or type) and whether it
// can be paid: the credits cover it, or any count by e-money.
int32_t GetGeneratorPullPrice(int32_t type, int32_t count);
bool CanPayGeneratorPulls(int32_t type, int32_t count);

// The card player's log-in, which the partner's payment needs.
bool IsCardLoginPlayer();

#endif
