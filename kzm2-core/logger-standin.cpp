// Minimal record path used until the configured logger exists: it writes the
// system's line format straight to the host writer, one write per line.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>

#include "kzm-log.h"

namespace {

constexpr size_t kRecordSize = 512;
constexpr size_t kHeaderMax = 64;
const char kLevelLetters[] = "DFWIMA";

log_writer g_writer;
void *g_writer_context;
uint32_t g_level = LOG_LEVEL_ALL;
bool g_started;
std::mutex g_fatal_lock;

void null_writer(const void *, uint32_t, void *) {}

// Named conversions are printed by the platform's own formatter; until it
// exists the error-code conversion falls back to plain hexadecimal and any
// other named conversion to its raw argument.
std::string host_format(const char *fmt) {
  std::string out;
  for (const char *p = fmt; *p; ++p) {
    if (p[0] == '%' && p[1] == '{') {
      const char *end = std::strchr(p, '}');
      if (end) {
        out += "%08x";
        p = end;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

void time_stamp(char *text, size_t size) {
  if (!g_started) {
    std::snprintf(text, size, "[----/--/-- --:--:--]");
    return;
  }
  time_t now = std::time(nullptr);
  struct tm tm;
  localtime_r(&now, &tm);
  std::snprintf(text, size, "[%04d/%02d/%02d %02d:%02d:%02d]", tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

size_t make_header(char *buf, uint32_t level, const char *module) {
  char stamp[24];
  time_stamp(stamp, sizeof stamp);
  char letter = level <= 5 ? kLevelLetters[level] : '?';
  int n = std::snprintf(buf, kHeaderMax, "%s %c:%s: ", stamp, letter, module ? module : "--");
  if (n < 0) return 0;
  if ((size_t)n < kHeaderMax) return (size_t)n;
  buf[kHeaderMax - 2] = ' ';
  return kHeaderMax - 1;
}

void emit_lines(const char *header, size_t h, const char *text) {
  log_writer writer = g_writer ? g_writer : null_writer;
  char line[kRecordSize + 1];
  const char *p = text;
  do {
    const char *nl = std::strchr(p, '\n');
    size_t l = nl ? (size_t)(nl - p) : std::strlen(p);
    std::memcpy(line, header, h);
    std::memcpy(line + h, p, l);
    line[h + l] = '\n';
    writer(line, (uint32_t)(h + l + 1), g_writer_context);
    p = nl ? nl + 1 : p + l;
  } while (*p);
}

[[noreturn]] void fatal_stop() {
  std::lock_guard<std::mutex> guard(g_fatal_lock);
  std::abort();
}

}  // namespace

extern "C" {

void log_boot_early(log_writer writer, void *context, uint32_t level) {
  g_writer = writer;
  g_writer_context = context;
  g_level = level;
  g_started = false;
}

void *log_boot(void *node, log_writer writer, void *context, void *, uint32_t) {
  log_boot_early(writer, context, LOG_LEVEL_ALL);
  return node;
}

void log_start(void) { g_started = true; }

void log_shutdown(void) { g_started = false; }

void log_logger_vprint(log_logger, uint32_t level, const char *module, const char *fmt,
                       va_list ap) {
  if (level >= 5 || !fmt) return;
  if (level >= 1 && level <= g_level) {
    char header[kHeaderMax];
    size_t h = make_header(header, level, module);
    char text[kRecordSize];
    std::string host = host_format(fmt);
    int n = std::vsnprintf(text, kRecordSize - h, host.c_str(), ap);
    if (n > 0) {
      size_t len = std::strlen(text);
      if (len > 0 && text[len - 1] == '\n') text[len - 1] = 0;
    }
    emit_lines(header, h, text);
  }
  if (level == LOG_LEVEL_FATAL) fatal_stop();
}

void log_logger_print(log_logger logger, uint32_t level, const char *module, const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  log_logger_vprint(logger, level, module, fmt, ap);
  va_end(ap);
}

void log_logger_dump(log_logger logger, uint32_t level, const char *module, const void *data,
                     uint32_t size) {
  if (level >= 5 || !data) return;
  const unsigned char *bytes = static_cast<const unsigned char *>(data);
  for (uint32_t off = 0; off < size || off == 0; off += 16) {
    char row[100];
    int n = std::snprintf(row, sizeof row, "0x%016llx ", (unsigned long long)(uintptr_t)(bytes + off));
    for (uint32_t k = 0; k < 16 && off + k < size; ++k)
      n += std::snprintf(row + n, sizeof row - n, "%02x ", bytes[off + k]);
    log_logger_print(logger, level == 1 ? 2 : level, module, "%s", row);
    if (size == 0) break;
  }
  if (level == LOG_LEVEL_FATAL) fatal_stop();
}

void log_vprint(uint32_t level, const char *module, const char *fmt, va_list ap) {
  log_logger_vprint(nullptr, level, module, fmt, ap);
}

#define KZM_LOG_AT(level)            \
  va_list ap;                        \
  va_start(ap, fmt);                 \
  log_vprint(level, module, fmt, ap); \
  va_end(ap)

void log_fatal(const char *module, const char *fmt, ...) {
  KZM_LOG_AT(LOG_LEVEL_FATAL);
  fatal_stop();
}

void log_warning(const char *module, const char *fmt, ...) { KZM_LOG_AT(LOG_LEVEL_WARNING); }
void log_info(const char *module, const char *fmt, ...) { KZM_LOG_AT(LOG_LEVEL_INFO); }
void log_misc(const char *module, const char *fmt, ...) { KZM_LOG_AT(LOG_LEVEL_MISC); }

void log_assert(const char *file, int32_t line, const char *function) {
  log_fatal("assert", "%s:%d: function `%s'", file, (int)line, function);
}

}  // extern "C"
