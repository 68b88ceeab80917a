// Line headers and the shared time stamp cache. One process-wide text is
// refreshed at most once a second; a small lock keeps its 24 bytes whole
// while several threads refresh and copy it.
#include <cstring>
#include <mutex>

#include "kzm-printf.h"
#include "kzm-std-number.h"
#include "logger/logger.h"

namespace {

// Builds the text put before a log line: a time stamp, a level letter and the module name.
// logger_header_timed first brings the shared stamp up to date, while logger_header_plain uses it
// as it stands; both then copy it under the lock and format from the copy.
const char kDashes[] = "[----/--/-- --:--:--]";
const char kLevelLetters[] = "DFWIMA";

std::mutex g_stamp_lock;
char g_stamp[24] = "[----/--/-- --:--:--]";
uint32_t g_stamp_second;

void format_local_time(char *out, uint32_t t) {
  std_tm tm;
  std::memset(&tm, 0, sizeof tm);
  std_localtime(&tm, t);
  std_snprintf(out, 24, "[%04d/%02d/%02d %02d:%02d:%02d]", tm.year + 1900, tm.mon + 1, tm.mday,
               tm.hour, tm.min, tm.sec);
}

void refresh_stamp(uint32_t t) {
  uint32_t cached;
  {
    std::lock_guard<std::mutex> guard(g_stamp_lock);
    cached = g_stamp_second;
  }
  // A thread whose time was taken one second earlier must not set the stamp back: with 100 cached,
  // 99 keeps the text and 101 renews it.
  if (t == cached || t == cached - 1) return;
  char fresh[24];
  format_local_time(fresh, t);
  std::lock_guard<std::mutex> guard(g_stamp_lock);
  std::memcpy(g_stamp, fresh, sizeof g_stamp);
  g_stamp_second = t;
}

uint32_t header_text(char *buf, uint32_t capacity, uint32_t level, const char *module) {
  char stamp[24];
  {
    std::lock_guard<std::mutex> guard(g_stamp_lock);
    std::memcpy(stamp, g_stamp, sizeof stamp);
  }
  // logger_emit_dump depends on this limit, as its buffer has LOG_HEADER_MAX bytes for the header
  // whatever capacity it passes.
  if (capacity > LOG_HEADER_MAX) capacity = LOG_HEADER_MAX;
  char letter = level <= 5 ? kLevelLetters[level] : '?';
  int32_t n = std_snprintf(buf, (int32_t)capacity, "%s %c:%s: ", stamp, letter,
                           module ? module : "--");
  if (n < (int32_t)capacity) return (uint32_t)n;
  // A cut text still ends in a space: if std_snprintf reports 64 for a capacity of 64, index 62
  // becomes the space and the length is 63.
  buf[n - 2] = ' ';
  return (uint32_t)(n - 1);
}

}  // namespace

extern "C" {

uint32_t logger_header_plain(char *buf, uint32_t capacity, uint32_t, uint32_t level,
                             const char *module) {
  return header_text(buf, capacity, level, module);
}

uint32_t logger_header_timed(char *buf, uint32_t capacity, uint32_t time, uint32_t level,
                             const char *module) {
  refresh_stamp(time);
  return header_text(buf, capacity, level, module);
}

void logger_stamp_dashes(void) {
  std::lock_guard<std::mutex> guard(g_stamp_lock);
  std::memcpy(g_stamp, kDashes, sizeof kDashes);
}

void logger_stamp_restart(void) {
  std::lock_guard<std::mutex> guard(g_stamp_lock);
  g_stamp_second = 0;
}

}  // extern "C"
