// Pre-boot appender: keeps the boot's lines in the boot's buffer until the
// configured appenders exist; after the shutdown it writes them directly.
#include <cstring>

#include "logger/logger.h"

namespace {

struct preboot_appender {
  log_appender ops;
  log_writer writer;
  void *context;
  char *buffer;
  uint32_t size;
  uint32_t used;
  uint32_t level;
  bool direct;
};

preboot_appender g_preboot;

void preboot_destroy(log_appender *) {}

void preboot_write(log_appender *self, uint32_t, uint32_t level, const void *data, uint32_t size) {
  preboot_appender *p = reinterpret_cast<preboot_appender *>(self);
  if (level > p->level) return;
  if (p->direct) {
    if (p->writer) p->writer(data, size, p->context);
    return;
  }
  uint32_t room = p->size - p->used;
  uint32_t n = size < room ? size : room;
  std::memcpy(p->buffer + p->used, data, n);
  p->used += n;
}

int32_t preboot_ctl(log_appender *self, int32_t command, void *arg) {
  preboot_appender *p = reinterpret_cast<preboot_appender *>(self);
  if (command == LOG_APPENDER_CTL_GET_LEVEL) return (int32_t)p->level;
  if (command == LOG_APPENDER_CTL_SET_LEVEL) return (int32_t)(p->level = *static_cast<uint32_t *>(arg));
  // The boot's buffer is gone once the shutdown has switched to direct mode.
  if (command == LOG_APPENDER_CTL_DUMP_KEPT && !p->direct && p->level >= 1 && p->writer)
    p->writer(p->buffer, p->used, p->context);
  return 0;
}

}  // namespace

extern "C" {

log_appender *logger_preboot_init(log_writer writer, void *context, void *buffer, uint32_t size) {
  preboot_appender *p = &g_preboot;
  p->ops.destroy = preboot_destroy;
  p->ops.write = preboot_write;
  p->ops.ctl = preboot_ctl;
  p->writer = writer;
  p->context = context;
  p->buffer = static_cast<char *>(buffer);
  p->size = buffer ? size : 0;
  p->used = 0;
  p->level = LOG_LEVEL_ALL;
  p->direct = false;
  return &p->ops;
}

log_appender *logger_preboot_go_direct(void) {
  g_preboot.direct = true;
  return &g_preboot.ops;
}

uint32_t logger_preboot_used(const void **data) {
  *data = g_preboot.buffer;
  return g_preboot.direct ? 0 : g_preboot.used;
}

}  // extern "C"
