// The event log (one line an event in "eventlog.txt": calendar
// milliseconds and the event), the service clock and the software text.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/library.h"

using namespace wbq;

namespace {

const char kSoftInfo[] = "WBQ 1.00.00";

uint64_t clock_ms(clockid_t id) {
  timespec now;
  clock_gettime(id, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000 + static_cast<uint64_t>(now.tv_nsec) / 1000000;
}

int log_event(const char *format, int kind = 0, int count = 0) {
  Library &l = library();
  std::lock_guard<std::mutex> lock(l.mutex);
  if (!l.active) return WBQ_ERR_INACTIVE;
  char line[128];
  int n = std::snprintf(line, sizeof line, "%llu ", static_cast<unsigned long long>(clock_ms(CLOCK_REALTIME)));
  n += std::snprintf(line + n, sizeof line - n, format, kind, count);
  line[n++] = '\n';
  std::string path = l.folder + "/eventlog.txt";
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return WBQ_ERR_IO;
  bool ok = write(fd, line, static_cast<size_t>(n)) == n;
  ok = close(fd) == 0 && ok;
  return ok ? WBQ_OK : WBQ_ERR_IO;
}

}  // namespace

extern "C" {

int wbq_eventlog_request_game_start(void) { return log_event("game_start"); }
int wbq_eventlog_request_game_end(void) { return log_event("game_end"); }
int wbq_eventlog_request_otdemo(void) { return log_event("otdemo"); }

int wbq_ov3_send_pp_event(int kind, int count) {
  if (kind < 0 || count < 0) return WBQ_ERR_ARGUMENT;
  return log_event("pp_event %d %d", kind, count);
}

int wbq_time_get_clock(int clock, uint64_t *milliseconds) {
  if (!milliseconds || clock < 0 || clock > 1) return WBQ_ERR_ARGUMENT;
  *milliseconds = clock_ms(clock == 0 ? CLOCK_MONOTONIC : CLOCK_REALTIME);
  return WBQ_OK;
}

int wbq_soft_info_get(int device, char *buffer, int size) {
  if (!buffer || size <= 0 || device != 1) return WBQ_ERR_ARGUMENT;
  std::snprintf(buffer, static_cast<size_t>(size), "%s", kSoftInfo);
  return WBQ_OK;
}

}  // extern "C"
