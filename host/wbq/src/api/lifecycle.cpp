// Start-up: wbq_init reads the state and starts; the wbq_init_wait polls
// walk the configured answers over the whole run (a restart goes on where
// the walk stands). A failed answer sets the last error; the retry answers
// (2, 3, 5) ask the caller to start again.
#include "core/library.h"
#include "core/log.h"
#include "net/keepalive.h"

using namespace wbq;

extern "C" {

int wbq_init(int) {
  Library &l = library();
  std::lock_guard<std::mutex> lock(l.mutex);
  if (l.folder.empty()) {
    log_line(l.log, "no state folder configured");
    return WBQ_ERR_CONFIG;
  }
  if (l.fail_calls & WBQ_FAIL_INIT) return WBQ_ERR_IO;
  if (l.active || l.starting) return WBQ_OK;
  state_load(l.folder, &l.state, l.log);
  l.starting = true;
  return WBQ_OK;
}

int wbq_init_wait(void *) {
  Library &l = library();
  std::lock_guard<std::mutex> lock(l.mutex);
  if (l.active) return WBQ_INIT_READY;
  if (!l.starting) return WBQ_ERR_INACTIVE;
  size_t index = l.polls < l.init_answers.size() ? l.polls : l.init_answers.size() - 1;
  int answer = l.init_answers[index];
  l.polls++;
  if (answer == WBQ_INIT_READY) {
    l.starting = false;
    l.active = true;
  } else if (answer != WBQ_INIT_STARTING) {
    l.starting = false;
    if (answer == WBQ_INIT_FAILED) l.last_error = l.failure;
  }
  return answer;
}

bool wbq_is_active(void) {
  Library &l = library();
  std::lock_guard<std::mutex> lock(l.mutex);
  return l.active;
}

void wbq_term(void) {
  // No probe outlives the library's run.
  keepalive_stop();
  Library &l = library();
  std::lock_guard<std::mutex> lock(l.mutex);
  l.active = false;
  l.starting = false;
}

int wbq_get_last_error(wbq_error *error) {
  Library &l = library();
  std::lock_guard<std::mutex> lock(l.mutex);
  if (!error) return WBQ_ERR_ARGUMENT;
  *error = l.last_error;
  return WBQ_OK;
}

void wbq_init_error(void) {
  Library &l = library();
  std::lock_guard<std::mutex> lock(l.mutex);
  l.last_error = wbq_error{};
}

}  // extern "C"
