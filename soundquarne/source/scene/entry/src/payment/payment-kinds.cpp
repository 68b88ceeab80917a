// The payment rules. A partner payment goes out as the partner service's
// request 4 and its answer is polled through GetConsumeResult; a partner
// price of 0 is paid with one coin credit alone. A printed card from the
// coin credit (one pull) is priced and confirmed as its first sub-kind;
// by e-money it is payable while the card's session is checked in and
// e-money is not declined, and the service itself refuses a balance that
// does not cover the price.
#include "entry-payment.h"

#include "gamedata-manager.h"
#include "gamedata-music-records.h"
#include "gamedata-partner-player.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-charts.h"
#include "network-entry.h"
#include "partner-service.h"
#include "wbq.h"

namespace {

constexpr int32_t kGeneratorSubKinds = 5;
constexpr int32_t kGeneratorCreditKinds[kGeneratorSubKinds] = {8, 14, 15, 16, 17};
constexpr int32_t kGeneratorOvcoinFirstKind = 12;
constexpr uint8_t kSecondPriceClass = 4;

struct LastConsume {
  int32_t type;
  bool result;
  int32_t ovcoinCode;
};
LastConsume g_last = {};

bool IsPartnerPaymentOn() { return PartnerService_GetPaymentFlag() != 0; }

bool IsPartnerType(int32_t type) {
  return type == kPaymentStandardService || type == kPaymentBlasterService || type == kPaymentParadiseService;
}

// The partner's price number of a service type: the first of its pair,
// the second for a player of the second price class.
uint8_t PartnerPriceIndex(int32_t type) {
  const int32_t first = type - 3;
  CPlayerMirtInfo *player = GetPlayerMirtInfo();
  const bool second = player != nullptr && player->GetMessageBytes()[0] == kSecondPriceClass;
  return static_cast<uint8_t>(second ? first + 1 : first);
}

bool ConsumeByPartner(int32_t type) {
  if (!CreditConfirm(kCreditKindPlay) || !IsPartnerPaymentOn()) return false;
  const uint8_t index = PartnerPriceIndex(type);
  if (PartnerService_GetValue(index) == 0) {
    CreditConsume(kCreditKindPlay);
    return true;
  }
  CPlayerMirtInfo *player = GetPlayerMirtInfo();
  return PartnerService_StartRequest4(player != nullptr ? player->GetPlayerValue() : 0, index);
}

bool ConsumeGenerator(int32_t type, int32_t subKind) {
  if (subKind < 1 || subKind > kGeneratorSubKinds) return false;
  if (type == kPaymentGeneratorCredit) {
    const int32_t kind = kGeneratorCreditKinds[subKind - 1];
    if (!CreditConfirm(kind)) return false;
    CreditConsume(kind);
    return true;
  }
  g_last.ovcoinCode = IsOvcoinDeclined() == 0 ? WbqOvcoinConsume(kGeneratorOvcoinFirstKind + subKind - 1) : WBQ_ERR_STATE;
  return g_last.ovcoinCode == WBQ_OK;
}

bool Consume(int32_t type, int32_t subKind) {
  if (type == kPaymentLightCredit) {
    if (!CreditConfirm(kCreditKindPlay)) return false;
    CreditConsume(kCreditKindPlay);
    return true;
  }
  if (IsPartnerType(type)) return ConsumeByPartner(type);
  if (type == kPaymentGeneratorCredit || type == kPaymentGeneratorOvcoin) return ConsumeGenerator(type, subKind);
  return false;
}

int32_t PartnerConsumeResult() {
  switch (PartnerService_GetState4()) {
    case kPartnerServiceInFlight:
      return kConsumePending;
    case kPartnerServiceValid:
      break;
    default:
      return kConsumeFailed;
  }
  // The reply has come: a result of 0 ("not yet") will never change, so
  // it counts as a failed payment rather than one to wait for.
  switch (PartnerService_GetCoinResult(nullptr, nullptr)) {
    case 1:
      return kConsumePaid;
    case 2:
      return kConsumeRefused;
    default:
      return kConsumeFailed;
  }
}

bool IsOvcoinGeneratorPayable() { return IsOvcoinSessionActive() && IsOvcoinDeclined() == 0; }

// The e-money service's answer to the last e-money pull.
int32_t OvcoinConsumeResult() {
  if (g_last.ovcoinCode == WBQ_OK && g_last.result) return kConsumePaid;
  return g_last.ovcoinCode == WBQ_ERR_CREDIT ? kConsumeRefused : kConsumeFailed;
}

}  // namespace

int32_t GetGeneratorPullPrice(int32_t type, int32_t count) {
  if (count < 1 || count > kGeneratorSubKinds) return kPaymentPriceUnknown;
  if (type == kPaymentGeneratorCredit) return GetPriceByPaymentType(kGeneratorCreditKinds[count - 1]);
  if (type == kPaymentGeneratorOvcoin) return WbqOvcoinQueryPrice(kGeneratorOvcoinFirstKind + count - 1);
  return kPaymentPriceUnknown;
}

bool CanPayGeneratorPulls(int32_t type, int32_t count) {
  if (count < 1 || count > kGeneratorSubKinds) return false;
  if (type == kPaymentGeneratorCredit) return CreditConfirm(kGeneratorCreditKinds[count - 1]);
  return type == kPaymentGeneratorOvcoin;
}

int32_t GetPaymentClass(int32_t type) {
  if (type < 1 || type > kPaymentGeneratorOvcoin) return kPaymentClassNone;
  return type % 2 == 0 ? kPaymentClassService : kPaymentClassCredit;
}

bool IsPlayPaymentType(int32_t type) { return type == kPaymentLightCredit || IsPartnerType(type); }

bool IsPaymentKindAvailable(int32_t type) {
  if (type == kPaymentGeneratorCredit) return CreditConfirm(kGeneratorCreditKinds[0]);
  if (type == kPaymentGeneratorOvcoin) return IsOvcoinGeneratorPayable();
  if (IsPartnerType(type) && !IsPartnerPaymentOn()) return false;
  return IsPlayPaymentType(type) && CreditConfirm(kCreditKindPlay);
}

PaymentPriceInfo MakePaymentPrice(int32_t type) {
  PaymentPriceInfo info = {kPaymentNone, GetPaymentClass(type), kPaymentPriceUnknown};
  if (type == kPaymentLightCredit) {
    info.kind = type;
    info.price = GetPriceByPaymentType(kCreditKindPlay);
  } else if (IsPartnerType(type) && IsPartnerPaymentOn()) {
    info.kind = type;
    info.price = PartnerService_GetValue(PartnerPriceIndex(type));
  } else if (type == kPaymentGeneratorCredit) {
    info.kind = type;
    info.price = GetPriceByPaymentType(kGeneratorCreditKinds[0]);
  } else if (type == kPaymentGeneratorOvcoin && IsOvcoinGeneratorPayable()) {
    info.kind = type;
    info.price = WbqOvcoinQueryPrice(kGeneratorOvcoinFirstKind);
  }
  return info;
}

bool IsCardLoginPlayer() { return IsPlayerEntered(); }

PaymentAvailability GetPaymentAvailability(int32_t mode) {
  PaymentAvailability offered = {};
  if (IsFreeFirstPlayCredit() || IsFreePlayOrEventMode()) {
    if (mode == 0 || mode == 1 || mode == 3) offered.types[0] = kPaymentLightCredit;
    return offered;
  }
  const bool partner = IsPartnerPaymentOn() && IsCardLoginPlayer();
  switch (mode) {
    case 0:
    case 1:
      offered.types[0] = kPaymentLightCredit;
      if (partner) offered.types[1] = kPaymentStandardService;
      break;
    case 3:
      offered.types[0] = kPaymentLightCredit;
      break;
    case 4:
      if (partner) offered.types[0] = kPaymentBlasterService;
      break;
    case 5:
      if (partner) offered.types[0] = kPaymentParadiseService;
      break;
    default:
      break;
  }
  return offered;
}

bool ConsumeByPaymentType(int32_t type, int32_t subKind) {
  const bool result = Consume(type, subKind);
  g_last.type = type;
  g_last.result = result;
  return result;
}

int32_t GetConsumeResult(int32_t type) {
  if (type != g_last.type) return kConsumeNotCharged;
  if (type == kPaymentGeneratorOvcoin) return OvcoinConsumeResult();
  switch (GetPaymentClass(type)) {
    case kPaymentClassService:
      return PartnerConsumeResult();
    case kPaymentClassCredit:
      g_last.result = false;
      return kConsumePaid;
    default:
      return kConsumeNotCharged;
  }
}

void ResetConsumeRequest() {
  g_last.type = kPaymentNone;
  g_last.result = false;
}

int32_t GetLastOvcoinConsumeCode() { return g_last.ovcoinCode; }
