// Multi appender: fans each line out to up to four members.
#include "kzm-heap.h"
#include "logger/logger.h"

namespace {

// Presents up to four appenders as one. logger_multi_create takes over the members and caches the
// highest of their levels; multi_write uses that cache to drop a line above all their levels and
// otherwise hands it to each in array order, leaving finer filtering to them. Control commands
// other than the level query are passed down the same way, and a level change recomputes the
// cache. Destruction releases the members.
constexpr uint32_t kMaxMembers = 4;

struct multi_appender {
  log_appender ops;
  uint8_t count;
  uint8_t level;
  log_appender *members[kMaxMembers];
};

void multi_destroy(log_appender *self) {
  multi_appender *m = reinterpret_cast<multi_appender *>(self);
  for (uint32_t i = 0; i < m->count; ++i) logger_appender_release(m->members[i]);
  m->count = 0;
}

void multi_write(log_appender *self, uint32_t time, uint32_t level, const void *data,
                 uint32_t size) {
  multi_appender *m = reinterpret_cast<multi_appender *>(self);
  if (level > m->level) return;
  for (uint32_t i = 0; i < m->count; ++i) m->members[i]->write(m->members[i], time, level, data, size);
}

int32_t multi_ctl(log_appender *self, int32_t command, void *arg) {
  multi_appender *m = reinterpret_cast<multi_appender *>(self);
  switch (command) {
    case LOG_APPENDER_CTL_GET_LEVEL:
      return m->level;
    // The highest answer becomes the gate in multi_write. A member may keep its own level, as the
    // network log forwarder does: with answers 2 and 5 the gate is 5, and a line of level 3 still
    // reaches the second member.
    case LOG_APPENDER_CTL_SET_LEVEL: {
      uint32_t highest = 0;
      for (uint32_t i = 0; i < m->count; ++i) {
        uint32_t r = (uint32_t)m->members[i]->ctl(m->members[i], command, arg);
        if (r > highest) highest = r;
      }
      m->level = (uint8_t)highest;
      return (int32_t)highest;
    }
    case LOG_APPENDER_CTL_FLUSH:
    case LOG_APPENDER_CTL_NETLOG:
      for (uint32_t i = 0; i < m->count; ++i) m->members[i]->ctl(m->members[i], command, arg);
      return 0;
    default:
      return 0;
  }
}

}  // namespace

extern "C" {

// Returns null for a count of 0 or above four and on a failed allocation; the caller then still
// owns the members.
log_appender *logger_multi_create(log_appender **members, uint32_t count) {
  if (count == 0 || count > kMaxMembers) return nullptr;
  multi_appender *m = static_cast<multi_appender *>(kzm_heap_alloc(nullptr, sizeof *m, 0));
  if (!m) return nullptr;
  m->ops.destroy = multi_destroy;
  m->ops.write = multi_write;
  m->ops.ctl = multi_ctl;
  m->count = (uint8_t)count;
  uint32_t highest = 0;
  for (uint32_t i = 0; i < count; ++i) {
    m->members[i] = members[i];
    uint32_t level = (uint32_t)members[i]->ctl(members[i], LOG_APPENDER_CTL_GET_LEVEL, nullptr);
    if (level > highest) highest = level;
  }
  m->level = (uint8_t)highest;
  return &m->ops;
}

void logger_appender_release(log_appender *appender) {
  if (!appender) return;
  appender->destroy(appender);
  kzm_heap_free(appender);
}

}  // extern "C"
