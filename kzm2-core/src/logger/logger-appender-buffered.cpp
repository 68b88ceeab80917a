// Buffered appender: logging threads only copy their lines into a ring;
// the writer thread writes them to the leaves. A short delay lets lines
// that follow each other closely leave together.
#include "kzm-alarm.h"
#include "kzm-heap.h"
#include "logger/logger.h"

namespace {

constexpr uint16_t kBlocks = 4;

struct buffered_appender {
  log_appender ops;
  log_buffer_record *record;
  log_appender *inner;
  int32_t alarm;
  uint32_t chunk;
  uint32_t delay;
  uint32_t level;
};

uint8_t exponent_for(uint32_t sz_buf) {
  uint32_t quotient = sz_buf / kBlocks;
  uint8_t k = 0;
  while ((quotient >> (k + 1)) != 0) ++k;
  return k;
}

int32_t put(buffered_appender *b, const char *data, uint32_t size, int commit) {
  log_segment segment = {data, size};
  int32_t r = logger_buffer_write(logger_manager_ring(b->record), &segment, 1, commit);
  if (r > 0) logger_manager_signal();
  return r;
}

void write_immediate(log_appender *self, uint32_t, uint32_t level, const void *data,
                     uint32_t size) {
  buffered_appender *b = reinterpret_cast<buffered_appender *>(self);
  if (level > b->level) return;
  const char *p = static_cast<const char *>(data);
  while (size > 0) {
    uint32_t piece = size < b->chunk ? size : b->chunk;
    if (put(b, p, piece, 1) < 0) return;
    p += piece;
    size -= piece;
  }
}

void write_delayed(log_appender *self, uint32_t, uint32_t level, const void *data, uint32_t size) {
  buffered_appender *b = reinterpret_cast<buffered_appender *>(self);
  if (level > b->level) return;
  const char *p = static_cast<const char *>(data);
  while (size > b->chunk) {
    if (put(b, p, b->chunk, 1) < 0) return;
    p += b->chunk;
    size -= b->chunk;
  }
  if (put(b, p, size, 0) >= 0) kzm_alarm_set_once(b->alarm, b->delay);
}

uint8_t commit_ring(void *arg, uint64_t, kzm_alarm *) {
  buffered_appender *b = static_cast<buffered_appender *>(arg);
  if (logger_buffer_commit(logger_manager_ring(b->record)) > 0) logger_manager_signal();
  return 0;
}

void flush(buffered_appender *b) {
  if (b->delay) kzm_alarm_set(b->alarm, 0);
  if (logger_buffer_commit(logger_manager_ring(b->record)) > 0) logger_manager_signal();
  logger_manager_drain(b->record);
}

int32_t buffered_ctl(log_appender *self, int32_t command, void *arg) {
  buffered_appender *b = reinterpret_cast<buffered_appender *>(self);
  uint32_t all = LOG_LEVEL_ALL;
  switch (command) {
    case LOG_APPENDER_CTL_GET_LEVEL:
      return (int32_t)b->level;
    case LOG_APPENDER_CTL_SET_LEVEL:
      b->level = *static_cast<uint32_t *>(arg);
      b->inner->ctl(b->inner, LOG_APPENDER_CTL_SET_LEVEL, &all);
      return (int32_t)b->level;
    case LOG_APPENDER_CTL_FLUSH:
      flush(b);
      return 0;
    case LOG_APPENDER_CTL_NETLOG:
      return b->inner->ctl(b->inner, command, arg);
    default:
      return 0;
  }
}

void release_inner(void *owner) {
  buffered_appender *b = static_cast<buffered_appender *>(owner);
  logger_appender_release(b->inner);
  b->inner = nullptr;
}

void buffered_destroy(log_appender *self) {
  buffered_appender *b = reinterpret_cast<buffered_appender *>(self);
  if (!b->record) return;
  kzm_alarm_destroy(b->alarm);
  logger_manager_release(b->record);
  b->record = nullptr;
}

}  // namespace

// The inner appender stays the caller's on failure.
extern "C" log_appender *logger_buffered_create(log_appender *inner, uint32_t sz_buf,
                                                uint32_t delay) {
  buffered_appender *b = static_cast<buffered_appender *>(kzm_heap_alloc(nullptr, sizeof *b, 0));
  if (!b) return nullptr;
  b->ops.destroy = buffered_destroy;
  b->ops.write = delay ? write_delayed : write_immediate;
  b->ops.ctl = buffered_ctl;
  b->inner = inner;
  b->delay = delay;
  uint8_t k = exponent_for(sz_buf);
  b->chunk = (uint32_t)kBlocks << k;
  b->record = logger_manager_register(kBlocks, k, b, inner, release_inner);
  if (!b->record) {
    kzm_heap_free(b);
    return nullptr;
  }
  b->alarm = kzm_alarm_create(commit_ring, b);
  if (b->alarm <= 0) {
    // Released without its release function: the inner appender is the caller's.
    logger_manager_forget(b->record);
    kzm_heap_free(b);
    return nullptr;
  }
  b->level = LOG_LEVEL_ALL;
  uint32_t all = LOG_LEVEL_ALL;
  inner->ctl(inner, LOG_APPENDER_CTL_SET_LEVEL, &all);
  return &b->ops;
}
