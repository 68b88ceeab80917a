// The e-money extra value, the shop's and a player's logs and the
// operator password change. A request settles its outcome when it starts;
// its wait reports it after the configured busy polls. Passwords and PINs
// reach the call record as "****" only.
#include <ctime>

#include "core/library.h"

using namespace wbq;

namespace {

uint32_t log_now_seconds() { return static_cast<uint32_t>(std::time(nullptr)); }

// The outcome every e-money request shares before its own checks.
int service_outcome(const Library &l) {
  if (l.ovcoin_maintenance) return WBQ_OVCOIN_MAINTENANCE;
  if (l.ovcoin_status != 0) return WBQ_OVCOIN_UNUSABLE;
  return WBQ_OK;
}

const OperatorPassword &kept_password(const Library &l) {
  return l.state.password.set ? l.state.password : l.configured_password;
}

void start_request(LogRequest *request, int kind, int busy, int outcome) {
  request->kind = kind;
  request->busy_left = busy;
  request->outcome = outcome;
  request->record.clear();
}

// Busy while polls are left, else the outcome, with the record copied
// into out (size bytes) on success; the request ends then.
int wait_request(LogRequest *request, int kind, void *out, size_t size) {
  if (request->kind != kind) return WBQ_ERR_STATE;
  if (request->busy_left > 0) {
    --request->busy_left;
    return 1;
  }
  int outcome = request->outcome;
  if (outcome == WBQ_OK && out && request->record.size() == size)
    std::copy(request->record.begin(), request->record.end(), static_cast<uint8_t *>(out));
  *request = LogRequest{};
  return outcome;
}

template <typename Query>
int log_locked(Query &&ask) {
  Library &l = library();
  std::lock_guard<std::mutex> lock(l.mutex);
  return l.active ? ask(l) : WBQ_ERR_INACTIVE;
}

}  // namespace

extern "C" {

int wbq_ovcoin_query_extra(int slot) {
  return log_locked([slot](Library &l) -> int { return slot == 1 ? l.state.extra : WBQ_ERR_ARGUMENT; });
}

int wbq_ovcoin_query_supply_limit(void) {
  return log_locked([](Library &l) -> int { return l.supply_limit; });
}

int wbq_ovcoin_supply_extra(int slot, int value) {
  Library &l = library();
  std::lock_guard<std::mutex> lock(l.mutex);
  library_record_call(l, "wbq_ovcoin_supply_extra(%d, %d)", slot, value);
  if (slot != 1 || value < 0 || value > l.supply_limit) return WBQ_ERR_ARGUMENT;
  if (!l.active) return WBQ_ERR_INACTIVE;
  State next = l.state;
  next.extra = value;
  return library_commit(l, next);
}

int wbq_ovcoin_incomelog(const char *password) {
  Library &l = library();
  std::lock_guard<std::mutex> lock(l.mutex);
  library_record_call(l, "wbq_ovcoin_incomelog(****)");
  if (!password) return WBQ_ERR_ARGUMENT;
  if (!l.active) return WBQ_ERR_INACTIVE;
  int outcome = service_outcome(l);
  if (outcome == WBQ_OK && !password_matches(kept_password(l), password)) outcome = WBQ_OVCOIN_WRONG_SECRET;
  start_request(&l.log_request, kIncomeLogRequest, l.busy_polls, outcome);
  if (outcome == WBQ_OK) {
    l.log_request.record.resize(WBQ_OVCOIN_INCOMELOG_SIZE);
    incomelog_build(l.state, log_now_seconds(), l.log_request.record.data());
  }
  return WBQ_OK;
}

int wbq_ovcoin_incomelog_wait(struct wbq_ovcoin_incomelog_record *log) {
  return log_locked([log](Library &l) -> int {
    return wait_request(&l.log_request, kIncomeLogRequest, log, WBQ_OVCOIN_INCOMELOG_SIZE);
  });
}

int wbq_ovcoin_playerlog(const char *card_id, int card_type, const char *pin) {
  Library &l = library();
  std::lock_guard<std::mutex> lock(l.mutex);
  library_record_call(l, "wbq_ovcoin_playerlog(%d, ****)", card_type);
  if (!card_id || !pin) return WBQ_ERR_ARGUMENT;
  if (!l.active) return WBQ_ERR_INACTIVE;
  int outcome = service_outcome(l);
  const Card *card = card_id_valid(card_id) ? card_find(l.state.cards, card_id) : nullptr;
  if (outcome == WBQ_OK && !card) outcome = WBQ_OVCOIN_UNKNOWN_CARD;
  if (outcome == WBQ_OK && !card_pin_matches(*card, pin)) outcome = WBQ_OVCOIN_WRONG_SECRET;
  start_request(&l.log_request, kPlayerLogRequest, l.busy_polls, outcome);
  if (outcome == WBQ_OK) {
    l.log_request.record.resize(WBQ_OVCOIN_PLAYERLOG_SIZE);
    playerlog_build(l.state, *card, log_now_seconds(), l.log_request.record.data());
  }
  return WBQ_OK;
}

int wbq_ovcoin_playerlog_wait(struct wbq_ovcoin_playerlog_record *log) {
  return log_locked([log](Library &l) -> int {
    return wait_request(&l.log_request, kPlayerLogRequest, log, WBQ_OVCOIN_PLAYERLOG_SIZE);
  });
}

int wbq_ovcoin_opchpass(const char *old_password, const char *new_password) {
  Library &l = library();
  std::lock_guard<std::mutex> lock(l.mutex);
  library_record_call(l, "wbq_ovcoin_opchpass(****, ****)");
  if (!old_password || !password_valid(new_password)) return WBQ_ERR_ARGUMENT;
  if (!l.active) return WBQ_ERR_INACTIVE;
  int outcome = service_outcome(l);
  if (outcome == WBQ_OK && !password_matches(kept_password(l), old_password))
    outcome = WBQ_OVCOIN_WRONG_SECRET;
  if (outcome == WBQ_OK) {
    State next = l.state;
    outcome = password_make(new_password, &next.password) ? library_commit(l, next) : WBQ_ERR_IO;
  }
  start_request(&l.password_request, kPasswordRequest, l.busy_polls, outcome);
  return WBQ_OK;
}

int wbq_ovcoin_query_general_status(void) {
  return log_locked([](Library &l) -> int {
    return wait_request(&l.password_request, kPasswordRequest, nullptr, 0);
  });
}

}  // extern "C"
