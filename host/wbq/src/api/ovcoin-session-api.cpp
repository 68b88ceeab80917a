// E-money sessions: a check-in settles its outcome at once and the status
// polls report it after the configured busy polls; charges take the
// price from the card's balance in the state file.
#include <algorithm>
#include <ctime>

#include "core/library.h"

using namespace wbq;

namespace {

const int kPriceKinds = 15;
const int kFirstPriceByte = 4;

int price_of(const Library &l, int kind) {
  int at = kind == 1 ? kFirstPriceByte : 8 + 2 * kind;
  return l.state.ovcoin.bytes[at] | l.state.ovcoin.bytes[at + 1] << 8;
}

int checkin_outcome(Library &l, const char *card_id, const char *pin) {
  if (l.ovcoin_maintenance) return WBQ_OVCOIN_MAINTENANCE;
  const Card *card = card_find(l.state.cards, card_id);
  if (l.ovcoin_status != 0 || !card || !card_pin_matches(*card, pin)) return WBQ_OVCOIN_DENIED;
  return WBQ_OK;
}

// The card of the checked-in session, NULL when none; the lock is held.
Card *session_card(Library &l) {
  return l.session.state == WBQ_SESSION_ACTIVE ? card_find(l.state.cards, l.session.card) : nullptr;
}

// Runs query on the library when it is active; the lock is held for it.
template <typename Query>
int query(Query &&ask) {
  Library &l = library();
  std::lock_guard<std::mutex> lock(l.mutex);
  return l.active ? ask(l) : WBQ_ERR_INACTIVE;
}

}  // namespace

extern "C" {

int wbq_ovcoin_checkin(const char *card_id, int card_type, const char *pin) {
  Library &l = library();
  std::lock_guard<std::mutex> lock(l.mutex);
  library_record_call(l, "wbq_ovcoin_checkin(%d, ****)", card_type);
  if (!card_id_valid(card_id) || (card_type != 1 && card_type != 2) || !pin) return WBQ_ERR_ARGUMENT;
  if (!l.active) return WBQ_ERR_INACTIVE;
  if (l.session.state != WBQ_SESSION_NONE) return WBQ_REFUSED;
  session_clear(&l.session);
  l.session.state = WBQ_SESSION_CHECKING_IN;
  l.session.busy_left = l.busy_polls;
  l.session.outcome = checkin_outcome(l, card_id, pin);
  std::copy(card_id, card_id + kCardIdLength + 1, l.session.card);
  return WBQ_OK;
}

int wbq_ovcoin_query_checkin_status(int *out) {
  return query([out](Library &l) -> int {
    if (out) *out = 0;
    Session &s = l.session;
    if (s.state == WBQ_SESSION_CHECKING_IN) {
      if (s.busy_left > 0) {
        --s.busy_left;
        return 1;
      }
      s.state = s.outcome == WBQ_OK ? WBQ_SESSION_ACTIVE : WBQ_SESSION_NONE;
    }
    const Card *card = session_card(l);
    if (out && card) *out = card->balance;
    return s.outcome;
  });
}

int wbq_ovcoin_checkout(void) {
  Library &l = library();
  std::lock_guard<std::mutex> lock(l.mutex);
  library_record_call(l, "wbq_ovcoin_checkout()");
  if (!l.active) return WBQ_ERR_INACTIVE;
  if (l.session.state == WBQ_SESSION_NONE) return WBQ_ERR_STATE;
  session_clear(&l.session);
  return WBQ_OK;
}

int wbq_ovcoin_consume(int kind) {
  Library &l = library();
  std::lock_guard<std::mutex> lock(l.mutex);
  library_record_call(l, "wbq_ovcoin_consume(%d)", kind);
  if (kind < 1 || kind > kPriceKinds) return WBQ_ERR_ARGUMENT;
  if (!l.active) return WBQ_ERR_INACTIVE;
  if (!session_card(l)) return WBQ_ERR_STATE;
  int price = price_of(l, kind);
  State next = l.state;
  Card *card = card_find(next.cards, l.session.card);
  if (card->balance < price) return WBQ_ERR_CREDIT;
  card->balance -= price;
  LogRow row{static_cast<uint32_t>(std::time(nullptr)), price, -1, {}};
  std::copy(card->id, card->id + kCardIdLength + 1, row.card);
  log_add_row(&next, row);
  int rc = library_commit(l, next);
  if (rc == WBQ_OK) l.session.total += price;
  return rc;
}

int wbq_ovcoin_reauth(const char *pin) {
  Library &l = library();
  std::lock_guard<std::mutex> lock(l.mutex);
  library_record_call(l, "wbq_ovcoin_reauth(****)");
  if (!pin) return WBQ_ERR_ARGUMENT;
  if (!l.active) return WBQ_ERR_INACTIVE;
  const Card *card = session_card(l);
  if (!card) return WBQ_ERR_STATE;
  if (!card_pin_matches(*card, pin)) return WBQ_OVCOIN_DENIED;
  l.session.reauth = reauth_notch(l.notches, l.session.total);
  return WBQ_OK;
}

int wbq_ovcoin_query_price(int kind) {
  if (kind < 1 || kind > kPriceKinds) return WBQ_ERR_ARGUMENT;
  return query([kind](Library &l) -> int { return price_of(l, kind); });
}

int wbq_ovcoin_query_balance(void) {
  return query([](Library &l) -> int {
    const Card *card = session_card(l);
    return card ? card->balance : WBQ_ERR_STATE;
  });
}

int wbq_ovcoin_query_session_state(void) {
  return query([](Library &l) -> int { return l.session.state; });
}

int wbq_ovcoin_query_reauth_need(void) {
  return query([](Library &l) -> int {
    return session_card(l) && reauth_needed(l.notches, l.session.total, l.session.reauth) ? 1 : 0;
  });
}

int wbq_ovcoin_query_consume_excess(void) {
  return query([](Library &l) -> int { return session_card(l) && consume_excess(l.notches, l.session.total) ? 1 : 0; });
}

int wbq_ovcoin_query_last_notch(void) {
  return query([](Library &l) -> int { return last_notch(l.notches, l.session.total); });
}

}  // extern "C"
