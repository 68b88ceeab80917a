// The card manager's calls. The outcome of a request is settled when it
// starts; the wait hands it over once the configured busy polls are used.
#include <cstring>

#include "core/library.h"
#include "core/log.h"

using namespace wbq;

namespace {

// The status the host gave an unusable card, 0 for any other card.
int unusable_status(const Library &l, const char *id) {
  for (const auto &card : l.unusable_cards) {
    if (card.first == id) return card.second;
  }
  return 0;
}

bool card_type_valid(int type) { return type == 1 || type == 2; }

// WBQ_OK when a request may start; the library lock is held.
int may_start(const Library &l) {
  if (!l.active) return WBQ_ERR_INACTIVE;
  if (l.cardmng.pending != kCardNone) return WBQ_REFUSED;
  return WBQ_OK;
}

void begin(Library &l, CardRequest kind, int status) {
  l.cardmng.pending = kind;
  l.cardmng.busy_left = l.busy_polls;
  l.cardmng.status = status;
}

Card *slot_card(Library &l) { return l.cardmng.slot[0] ? card_find(l.state.cards, l.cardmng.slot) : nullptr; }

int settle_inquiry(Library &l, const char *id, int type) {
  std::strcpy(l.cardmng.slot, id);
  l.cardmng.logged_in = false;
  l.cardmng.info = wbq_card_info{0, type, 0};
  if (int blocked = unusable_status(l, id)) {
    l.cardmng.slot[0] = 0;
    return blocked;
  }
  if (!slot_card(l)) return WBQ_CARD_NEW;
  l.cardmng.info.registered = 1;
  l.cardmng.info.ovcoin_state = l.ovcoin_status == 0 ? 1 : 0;
  return WBQ_CARD_OK;
}

int settle_activation(Library &l, const char *id, const char *pin) {
  if (unusable_status(l, id) || card_find(l.state.cards, id)) return WBQ_CARD_REFUSED;
  State next = l.state;
  Card card;
  if (next.cards.size() >= kMaxCards || !card_make(id, pin, l.ovcoin_start_balance, &card)) {
    log_line(l.log, "a new card cannot be registered: %s",
             next.cards.size() >= kMaxCards ? "the card list is full" : "no random source");
    return WBQ_CARD_REFUSED;
  }
  next.cards.push_back(card);
  if (library_commit(l, next) != WBQ_OK) {
    log_line(l.log, "a new card cannot be registered: the state file is not written");
    return WBQ_CARD_REFUSED;
  }
  std::strcpy(l.cardmng.slot, id);
  return WBQ_CARD_OK;
}

int wait(CardRequest kind, int *status, wbq_card_info *info) {
  Library &l = library();
  std::lock_guard<std::mutex> lock(l.mutex);
  if (!status) return WBQ_ERR_ARGUMENT;
  if (!l.active) return WBQ_ERR_INACTIVE;
  if (l.cardmng.pending != kind) return WBQ_ERR_STATE;
  if (l.cardmng.busy_left > 0) {
    --l.cardmng.busy_left;
    return WBQ_WAIT_BUSY;
  }
  *status = l.cardmng.status;
  if (info) *info = l.cardmng.info;
  l.cardmng.pending = kCardNone;
  return WBQ_WAIT_DONE;
}

}  // namespace

extern "C" {

int wbq_cardmng_inquire(const char *card_id, int card_type, int flags) {
  Library &l = library();
  std::lock_guard<std::mutex> lock(l.mutex);
  library_record_call(l, "wbq_cardmng_inquire(%d, %d)", card_type, flags);
  if (!card_id_valid(card_id) || !card_type_valid(card_type)) return WBQ_ERR_ARGUMENT;
  int rc = may_start(l);
  if (rc == WBQ_OK) begin(l, kCardInquire, settle_inquiry(l, card_id, card_type));
  return rc;
}

int wbq_cardmng_inquire_wait(int *status, wbq_card_info *info) { return wait(kCardInquire, status, info); }

int wbq_cardmng_cardactivate(const char *card_id, int card_type, int reserved, const char *pin) {
  Library &l = library();
  std::lock_guard<std::mutex> lock(l.mutex);
  library_record_call(l, "wbq_cardmng_cardactivate(%d, %d, ****)", card_type, reserved);
  if (!card_id_valid(card_id) || !card_type_valid(card_type) || !pin_valid(pin)) return WBQ_ERR_ARGUMENT;
  int rc = may_start(l);
  if (rc == WBQ_OK) begin(l, kCardActivate, settle_activation(l, card_id, pin));
  return rc;
}

int wbq_cardmng_cardactivate_wait(int *status) { return wait(kCardActivate, status, nullptr); }

int wbq_cardmng_playerlogin(const char *pin) {
  Library &l = library();
  std::lock_guard<std::mutex> lock(l.mutex);
  library_record_call(l, "wbq_cardmng_playerlogin(****)");
  if (!pin) return WBQ_ERR_ARGUMENT;
  int rc = may_start(l);
  if (rc != WBQ_OK) return rc;
  const Card *card = slot_card(l);
  if (!card) return WBQ_REFUSED;
  l.cardmng.logged_in = card_pin_matches(*card, pin);
  begin(l, kCardLogin, l.cardmng.logged_in ? WBQ_CARD_OK : WBQ_CARD_REFUSED);
  return WBQ_OK;
}

int wbq_cardmng_playerlogin_wait(int *status) { return wait(kCardLogin, status, nullptr); }

int wbq_cardmng_playerlogout(void) {
  Library &l = library();
  std::lock_guard<std::mutex> lock(l.mutex);
  library_record_call(l, "wbq_cardmng_playerlogout()");
  int rc = may_start(l);
  if (rc != WBQ_OK) return rc;
  l.cardmng.slot[0] = 0;
  l.cardmng.logged_in = false;
  begin(l, kCardLogout, WBQ_CARD_OK);
  return WBQ_OK;
}

int wbq_cardmng_playerlogout_wait(int *status) { return wait(kCardLogout, status, nullptr); }

int wbq_cardmng_bindmodel(int model) {
  Library &l = library();
  std::lock_guard<std::mutex> lock(l.mutex);
  library_record_call(l, "wbq_cardmng_bindmodel(%d)", model);
  int rc = may_start(l);
  if (rc != WBQ_OK) return rc;
  if (!l.cardmng.logged_in) return WBQ_REFUSED;
  begin(l, kCardBind, WBQ_CARD_OK);
  return WBQ_OK;
}

int wbq_cardmng_bindmodel_wait(int *status) { return wait(kCardBind, status, nullptr); }

int wbq_cardmng_get_refid(int slot, char *refid) {
  Library &l = library();
  std::lock_guard<std::mutex> lock(l.mutex);
  if (!refid) return WBQ_ERR_ARGUMENT;
  refid[0] = 0;
  if (slot != WBQ_CARD_SLOT) return WBQ_ERR_ARGUMENT;
  if (!l.active) return WBQ_ERR_INACTIVE;
  const Card *card = slot_card(l);
  if (!card) return WBQ_ERR_STATE;
  std::memcpy(refid, card->refid, WBQ_REFID_SIZE);
  return WBQ_OK;
}

}  // extern "C"
