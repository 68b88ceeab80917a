// Network log forwarder: keeps a logger's network log settings and passes
// its lines on to the network log appender the online-service client makes.
#include <cstring>

#include "kzm-heap.h"
#include "kzm-property.h"
#include "logger/logger.h"

namespace {

// Holds one logger's network log settings and a slot for the appender that takes its lines. The
// slot starts empty, and lines are dropped until LOG_APPENDER_CTL_NETLOG delivers a factory, which
// forwarder_ctl calls with the stored settings. A null factory empties the slot again, and so does
// destruction. The create function reads the node and the name, then leaves checking and
// normalising to the make function.
struct netlog_forwarder {
  log_appender ops;
  log_appender *netlog;
  log_netlog_config config;
};

#define AT(field) (uint16_t) offsetof(log_netlog_keys, field)
const psmap_row kNetlogTable[] = {
    {PSMAP_TYPE_BOOL, 1, AT(enable), 1, "enable_netlog", {.value = 1}},
    {PSMAP_TYPE_STR, 1, AT(logging_level), 8, "netlog_logging_level", {.address = "INFO"}},
    {PSMAP_TYPE_STR, 1, AT(trigger_level), 8, "netlog_trigger_level", {.address = "FATAL"}},
    {PSMAP_TYPE_U32, 1, AT(sz_history), 4, "netlog_sz_history", {.value = 1024}},
    {PSMAP_TYPE_U16, 1, AT(nr_history), 2, "netlog_nr_history", {.value = 1}},
    {PSMAP_TYPE_BOOL, 1, AT(history_keep), 1, "netlog_history_keep", {.value = 1}},
    {PSMAP_TYPE_END, 0, 0, 0, nullptr, {.value = 0}}};
#undef AT

void detach(netlog_forwarder *s) {
  if (!s->netlog) return;
  logger_appender_release(s->netlog);
  s->netlog = nullptr;
}

void forwarder_write(log_appender *self, uint32_t time, uint32_t level, const void *data,
                     uint32_t size) {
  netlog_forwarder *s = reinterpret_cast<netlog_forwarder *>(self);
  if (s->netlog && level <= s->config.logging_level)
    s->netlog->write(s->netlog, time, level, data, size);
}

int32_t forwarder_ctl(log_appender *self, int32_t command, void *arg) {
  netlog_forwarder *s = reinterpret_cast<netlog_forwarder *>(self);
  // SET_LEVEL ignores its argument, so the level stays as configured. A multi appender above
  // therefore keeps its gate at least this high.
  if (command == LOG_APPENDER_CTL_GET_LEVEL || command == LOG_APPENDER_CTL_SET_LEVEL)
    return s->config.logging_level;
  if (command != LOG_APPENDER_CTL_NETLOG) return 0;
  log_netlog_factory factory = reinterpret_cast<log_netlog_factory>(arg);
  // A factory that arrives while the slot is filled is ignored; the present appender stays until a
  // null factory detaches it.
  if (!factory) detach(s);
  else if (!s->netlog) s->netlog = factory(&s->config);
  return 0;
}

void forwarder_destroy(log_appender *self) { detach(reinterpret_cast<netlog_forwarder *>(self)); }

// Zero picks 1024, other sizes up to 512 become 512, and larger ones round up to a multiple of 8:
// 513 gives 520.
uint32_t history_size(uint32_t size) {
  if (size == 0) return 1024;
  if (size > 512) return (size + 7) & ~7u;
  return 512;
}

}  // namespace

extern "C" {

log_appender *logger_netlog_forwarder_make(const log_netlog_keys *keys, const char *name,
                                      int32_t *error) {
  *error = 0;
  int32_t logging = logger_level_by_name(keys->logging_level);
  int32_t trigger = logger_level_by_name(keys->trigger_level);
  // Checked before enable, so a bad level name is an error even when the network log is off.
  if (logging < 0 || trigger < 0) {
    *error = LOG_ERROR_INVALID;
    return nullptr;
  }
  // Lines above the logging level are not forwarded, so a higher trigger level is lowered to
  // match: logging 2 and trigger 4 give trigger 2.
  if (logging < trigger) trigger = logging;
  // Null with *error at 0 means switched off, and logger_collect skips it.
  if (!keys->enable) return nullptr;
  netlog_forwarder *s = static_cast<netlog_forwarder *>(kzm_heap_alloc(nullptr, sizeof *s, 0));
  if (!s) {
    *error = LOG_ERROR_NOMEM;
    return nullptr;
  }
  s->ops.destroy = forwarder_destroy;
  s->ops.write = forwarder_write;
  s->ops.ctl = forwarder_ctl;
  s->netlog = nullptr;
  std::memset(&s->config, 0, sizeof s->config);
  s->config.sz_history = history_size(keys->sz_history);
  s->config.nr_history = keys->nr_history ? keys->nr_history : 1;
  // Copies at most eight bytes and no terminator; behind a shorter name the zeros of the memset
  // remain.
  std::memcpy(s->config.name, name, std::strlen(name) < 8 ? std::strlen(name) : 8);
  s->config.logging_level = (uint8_t)logging;
  s->config.trigger_level = (uint8_t)trigger;
  s->config.history_keep = keys->history_keep;
  return &s->ops;
}

log_appender *logger_netlog_forwarder_create(void *node, void *own, int32_t *error) {
  log_netlog_keys keys;
  std::memset(&keys, 0, sizeof keys);
  if (logger_read_table(node, &keys, kNetlogTable) < 0) {
    *error = LOG_ERROR_INVALID;
    return nullptr;
  }
  char name[9];
  if (logger_own_name(own, name) < 0) {
    *error = LOG_ERROR_INVALID;
    return nullptr;
  }
  return logger_netlog_forwarder_make(&keys, name, error);
}

const log_netlog_config *logger_netlog_forwarder_config(log_appender *forwarder) {
  return &reinterpret_cast<netlog_forwarder *>(forwarder)->config;
}

}  // extern "C"
