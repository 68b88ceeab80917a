// The credit calls: each change is committed to the state file before it
// is answered.
#include "core/library.h"
#include "credit/credit.h"

using namespace wbq;

namespace {

// Runs change on a copy of the state and commits it.
template <typename Change>
int change_state(Change &&change) {
  Library &l = library();
  std::lock_guard<std::mutex> lock(l.mutex);
  if (!l.active) return WBQ_ERR_INACTIVE;
  State next = l.state;
  int rc = change(&next);
  return rc == WBQ_OK ? library_commit(l, next) : rc;
}

}  // namespace

extern "C" {

int wbq_credit_reset(void) {
  return change_state([](State *s) {
    credit_reset(s);
    return WBQ_OK;
  });
}

int wbq_credit_get_option_blocking(wbq_credit_options *options) {
  Library &l = library();
  std::lock_guard<std::mutex> lock(l.mutex);
  if (!options) return WBQ_ERR_ARGUMENT;
  if (!l.active) return WBQ_ERR_INACTIVE;
  *options = l.state.options;
  return WBQ_OK;
}

int wbq_credit_update_option_blocking(const wbq_credit_options *options) {
  if (!options) return WBQ_ERR_ARGUMENT;
  return change_state([options](State *s) {
    // Called under the library's lock.
    if (library().fail_calls & WBQ_FAIL_CREDIT_UPDATE) return WBQ_ERR_IO;
    s->options = *options;
    return WBQ_OK;
  });
}

int wbq_credit_coin_throw(int kind, int coins) {
  if (!credit_kind_valid(kind) || coins <= 0) return WBQ_ERR_ARGUMENT;
  return change_state([coins](State *s) {
    credit_add_coins(s, coins);
    return WBQ_OK;
  });
}

int wbq_credit_service(void) {
  return change_state([](State *s) {
    credit_add_service(s);
    return WBQ_OK;
  });
}

int wbq_credit_get_status(int kind, wbq_credit_status *status) {
  Library &l = library();
  std::lock_guard<std::mutex> lock(l.mutex);
  if (!status || !credit_kind_valid(kind)) return WBQ_ERR_ARGUMENT;
  if (!l.active) return WBQ_ERR_INACTIVE;
  *status = l.state.credit;
  return WBQ_OK;
}

int wbq_credit_confirm(int kind, int plays, int *shortfall) {
  Library &l = library();
  std::lock_guard<std::mutex> lock(l.mutex);
  if (!shortfall || !credit_kind_valid(kind) || plays < 0) return WBQ_ERR_ARGUMENT;
  if (!l.active) return WBQ_ERR_INACTIVE;
  *shortfall = credit_shortfall(l.state, kind, plays);
  return WBQ_OK;
}

int wbq_credit_consume(int kind, int, int) {
  if (!credit_kind_valid(kind)) return WBQ_ERR_ARGUMENT;
  return change_state([kind](State *s) { return credit_take_play(s, kind) ? WBQ_OK : WBQ_ERR_CREDIT; });
}

}  // extern "C"
