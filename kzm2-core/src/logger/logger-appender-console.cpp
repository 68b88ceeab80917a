// Console appender: lines straight to the host writer.
#include "kzm-heap.h"
#include "kzm-property.h"
#include "logger/logger.h"

namespace {

struct console_appender {
  log_appender ops;
  log_writer writer;
  void *context;
  uint32_t level;
};

console_appender g_early;

void null_writer(const void *, uint32_t, void *) {}

void console_destroy(log_appender *) {}

void console_write(log_appender *self, uint32_t, uint32_t level, const void *data, uint32_t size) {
  console_appender *c = reinterpret_cast<console_appender *>(self);
  if (level <= c->level) c->writer(data, size, c->context);
}

int32_t console_ctl(log_appender *self, int32_t command, void *arg) {
  console_appender *c = reinterpret_cast<console_appender *>(self);
  if (command == LOG_APPENDER_CTL_GET_LEVEL) return (int32_t)c->level;
  if (command == LOG_APPENDER_CTL_SET_LEVEL) return (int32_t)(c->level = *static_cast<uint32_t *>(arg));
  return 0;
}

struct console_keys {
  uint8_t enable;
};

}  // namespace

extern "C" {

void logger_console_init(log_appender *appender, log_writer writer, void *context) {
  console_appender *c = reinterpret_cast<console_appender *>(appender);
  c->ops.destroy = console_destroy;
  c->ops.write = console_write;
  c->ops.ctl = console_ctl;
  c->writer = writer ? writer : null_writer;
  c->context = context;
  c->level = LOG_LEVEL_ALL;
}

void logger_console_set_writer(log_appender *appender, log_writer writer, void *context) {
  console_appender *c = reinterpret_cast<console_appender *>(appender);
  uint32_t level = c->ops.ctl ? c->level : (uint32_t)LOG_LEVEL_ALL;
  logger_console_init(appender, writer, context);
  c->level = level;
}

log_appender *logger_console_early(void) { return &g_early.ops; }

log_appender *logger_console_create(void *node, void *own, int32_t *error) {
  void *context;
  log_writer writer = logger_host_writer(&context);
  *error = 0;
  if (!writer) return nullptr;
  console_keys keys;
  const psmap_row table[] = {
      {PSMAP_TYPE_BOOL, 1, 0, 1, "enable_console", {.value = own ? 0u : 1u}},
      {PSMAP_TYPE_END, 0, 0, 0, nullptr, {.value = 0}}};
  if (logger_read_table(node, &keys, table) < 0) {
    *error = LOG_ERROR_INVALID;
    return nullptr;
  }
  if (!keys.enable) return nullptr;
  console_appender *c =
      static_cast<console_appender *>(kzm_heap_alloc(nullptr, sizeof(console_appender), 0));
  if (!c) {
    *error = LOG_ERROR_NOMEM;
    return nullptr;
  }
  logger_console_init(&c->ops, writer, context);
  return &c->ops;
}

}  // extern "C"
