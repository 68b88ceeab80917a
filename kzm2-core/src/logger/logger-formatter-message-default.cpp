// Message records: one formatting pass into a 512-byte stack buffer, then
// the header is moved next to each line in place instead of being rebuilt.
#include <cstring>

#include "kzm-printf.h"
#include "kzm-std.h"
#include "logger/logger.h"

namespace {

struct message_state {
  char buf[LOG_RECORD_SIZE];
  uint32_t time;
  uint16_t level;
  uint16_t header_start;
  uint16_t header_length;
  uint16_t scan;
};

// Finds the next line; returns its length (header included) or 0 when none.
uint32_t next_line(message_state *m, const char **line) {
  uint32_t a = m->scan;
  if (a >= LOG_RECORD_SIZE) return 0;
  uint32_t i = a;
  while (i < LOG_RECORD_SIZE - 1 && m->buf[i] != '\n' && m->buf[i] != 0) ++i;
  if (m->buf[i] == 0 || i == LOG_RECORD_SIZE - 1) {
    m->buf[i] = '\n';
    m->scan = LOG_RECORD_SIZE;
  } else {
    m->scan = (uint16_t)(i + 1);
  }
  uint32_t l = i + 1 - a;
  uint32_t s = m->header_start, h = m->header_length;
  if (s + h != a) {
    if (h >= l) {
      std_memmove(m->buf + s + h, m->buf + a, (int32_t)l);
    } else {
      std_memmove(m->buf + a - h, m->buf + s, (int32_t)h);
      m->header_start = (uint16_t)(a - h);
    }
  }
  *line = m->buf + m->header_start;
  return m->header_length + l;
}

}  // namespace

extern "C" void logger_emit_message(struct log_logger_s *logger, uint32_t level,
                                    const char *module, const char *fmt, va_list ap) {
  message_state m;
  m.time = logger_time();
  m.level = (uint16_t)level;
  uint32_t h = logger->header(m.buf, LOG_RECORD_SIZE, m.time, level, module);
  m.header_start = 0;
  m.header_length = (uint16_t)h;
  m.scan = (uint16_t)h;
  int32_t room = (int32_t)(LOG_RECORD_SIZE - h);
  int32_t n = std_vsnprintf(m.buf + h, room, fmt, ap);
  if (n == room || (n > 0 && m.buf[h + n - 1] == '\n')) m.buf[h + n - 1] = 0;
  if (n < 0) m.buf[h] = 0;
  log_appender *appender = logger->appender;
  const char *line;
  for (uint32_t len; (len = next_line(&m, &line)) != 0;)
    appender->write(appender, m.time, level, line, len);
}
