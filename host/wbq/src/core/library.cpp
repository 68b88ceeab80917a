#include "core/library.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/log.h"

namespace wbq {

namespace {

const int kDefaultInitAnswers[] = {WBQ_INIT_STARTING, WBQ_INIT_READY};
const int kDefaultNotchAmount = 3000;
const int kDefaultNotchCount = 3;

}  // namespace

Library &library() {
  static Library *instance = [] {
    Library *l = new Library();
    library_reset(*l);
    return l;
  }();
  return *instance;
}

void library_reset(Library &l) {
  l.folder.clear();
  l.init_answers.assign(std::begin(kDefaultInitAnswers), std::end(kDefaultInitAnswers));
  l.failure = wbq_error{};
  std::strcpy(l.failure.name, "COMSERV");
  l.log = nullptr;
  l.ovcoin_status = 0;
  l.fail_calls = 0;
  l.net_source = wbq_net_property{};
  l.net = wbq_net_property{};
  l.update_pending = 0;
  l.update_state = 0;
  l.update_percent = 0;
  l.abort_busy_queries = 0;
  l.ov3_state = 0;
  l.ov3_service_status = 0;
  l.busy_polls = 0;
  l.unusable_cards.clear();
  l.ovcoin_maintenance = false;
  l.ovcoin_start_balance = 0;
  l.notches = Notches{kDefaultNotchAmount, kDefaultNotchCount};
  l.supply_limit = 0;
  l.configured_password = OperatorPassword{};
  l.log_request = LogRequest{};
  l.password_request = LogRequest{};
  l.calls.clear();
  l.calls_trace.clear();
  l.calls_trace_failed = false;
  l.abort_busy_left = 0;
  l.starting = false;
  l.active = false;
  l.polls = 0;
  l.last_error = wbq_error{};
  state_default(&l.state);
  l.cardmng = CardManager{};
  session_clear(&l.session);
}

int library_commit(Library &l, const State &next) {
  int rc = state_save(l.folder, next);
  if (rc == WBQ_OK) l.state = next;
  return rc;
}

// A menu asks for the update status every frame: the record keeps only its
// newest lines once it grows past this.
constexpr size_t kCallRecordBytes = 64 * 1024;

namespace {

void trace_call(Library &l, const char *line) {
  if (l.calls_trace.empty()) return;
  FILE *file = std::fopen(l.calls_trace.c_str(), "a");
  bool written = file && std::fprintf(file, "%s\n", line) > 0;
  if (file && std::fclose(file) != 0) written = false;
  if (written || l.calls_trace_failed) return;
  l.calls_trace_failed = true;
  log_line(l.log, "the call trace %s cannot be written", l.calls_trace.c_str());
}

}  // namespace

void library_record_call(Library &l, const char *format, ...) {
  char line[128];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  l.calls += line;
  l.calls += '\n';
  trace_call(l, line);
  if (l.calls.size() <= kCallRecordBytes) return;
  size_t cut = l.calls.find('\n', l.calls.size() - kCallRecordBytes / 2);
  l.calls.erase(0, cut + 1);
}

}  // namespace wbq
