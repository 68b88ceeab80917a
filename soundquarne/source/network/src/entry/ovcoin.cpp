// The e-money session of the entered card, its prices, and the play's
// declined flag. A price or balance the library does not answer with a
// positive amount reads as nothing.
#include "network-entry.h"
#include "wbq.h"

namespace {

int32_t g_declined;

// Negative results become zero: -5 gives 0, 250 stays 250.
int32_t positive_or_zero(int32_t value) { return value > 0 ? value : 0; }

}  // namespace

int32_t WbqOvcoinQueryPrice(int32_t kind) { return positive_or_zero(wbq_ovcoin_query_price(kind)); }

int32_t WbqOvcoinQueryBalance() { return positive_or_zero(wbq_ovcoin_query_balance()); }

int32_t WbqOvcoinQueryCheckinStatus(int32_t *out) { return wbq_ovcoin_query_checkin_status(out); }

int32_t WbqOvcoinQuerySessionState() { return wbq_ovcoin_query_session_state(); }

bool IsOvcoinSessionActive() { return WbqOvcoinQuerySessionState() == WBQ_SESSION_ACTIVE; }

// Callers need not check the session first: in any other state the library is not called.
void OvcoinCheckoutIfActive() {
  if (IsOvcoinSessionActive()) wbq_ovcoin_checkout();
}

int32_t WbqOvcoinCheckin(const char *card_id, int32_t card_type, const char *pin) {
  return wbq_ovcoin_checkin(card_id, card_type, pin);
}

int32_t WbqOvcoinConsume(int32_t kind) { return wbq_ovcoin_consume(kind); }

int32_t WbqOvcoinReauth(const char *pin) { return wbq_ovcoin_reauth(pin); }

int32_t WbqOvcoinQueryLastNotch() { return wbq_ovcoin_query_last_notch(); }

bool IsOvcoinReauthNeeded() { return wbq_ovcoin_query_reauth_need() > 0; }

bool IsOvcoinConsumeWithinLimit() { return wbq_ovcoin_query_consume_excess() != 1; }

// One number carries two things: the status after a successful query, otherwise the library's own
// result code.
int32_t WbqOvcoinGetStatus() {
  int status = 0;
  int result = wbq_ovcoin_get_status(&status);
  return result == WBQ_OK ? status : result;
}

// Kept as given, not reduced to 0 or 1. Nothing here resets it, so it lasts until the next call.
void SetOvcoinDeclined(int32_t value) { g_declined = value; }

int32_t IsOvcoinDeclined() { return g_declined; }

// Both ends belong to the range: 4 and 11 are payment kinds, 3 and 12 are not.
bool IsOvcoinPaymentKind(int32_t kind) { return kind >= 4 && kind <= 11; }
