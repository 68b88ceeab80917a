// Root of an unbuffered tree: one mutex serialises every line, so the
// leaves below never see two writers at once.
#include "kzm-heap.h"
#include "kzm-thread.h"
#include "logger/logger.h"

namespace {

// Guards the inner appender it owns with a mutex and caches the inner level. exclusive_write holds
// the mutex for the whole inner write, so a slow leaf holds up other writers. Level changes,
// flushes and network log commands take the same mutex and cannot overlap a write. Destruction
// empties the root under the mutex, then releases inner and destroys the mutex.
struct exclusive_root {
  log_appender ops;
  log_appender *inner;
  int32_t mutex;
  uint32_t level;
};

void exclusive_destroy(log_appender *self) {
  exclusive_root *r = reinterpret_cast<exclusive_root *>(self);
  kzm_mutex_lock(r->mutex);
  log_appender *inner = r->inner;
  if (!inner) {
    kzm_mutex_unlock(r->mutex);
    return;
  }
  logger_appender_disarm(self);
  // Detached under the mutex but released after the unlock, so the teardown of the leaves runs
  // without the mutex held.
  r->inner = nullptr;
  r->level = 0;
  kzm_mutex_unlock(r->mutex);
  logger_appender_release(inner);
  kzm_mutex_destroy(r->mutex);
}

void exclusive_write(log_appender *self, uint32_t time, uint32_t level, const void *data,
                     uint32_t size) {
  exclusive_root *r = reinterpret_cast<exclusive_root *>(self);
  kzm_mutex_lock(r->mutex);
  if (r->inner) r->inner->write(r->inner, time, level, data, size);
  kzm_mutex_unlock(r->mutex);
}

int32_t exclusive_ctl(log_appender *self, int32_t command, void *arg) {
  exclusive_root *r = reinterpret_cast<exclusive_root *>(self);
  // Answers from the cached level without the mutex, so the query does not wait for a write in
  // progress.
  if (command == LOG_APPENDER_CTL_GET_LEVEL) return (int32_t)r->level;
  if (command != LOG_APPENDER_CTL_SET_LEVEL && command != LOG_APPENDER_CTL_FLUSH &&
      command != LOG_APPENDER_CTL_NETLOG)
    return 0;
  kzm_mutex_lock(r->mutex);
  int32_t result = 0;
  if (r->inner) {
    result = r->inner->ctl(r->inner, command, arg);
    if (command == LOG_APPENDER_CTL_SET_LEVEL) r->level = (uint32_t)result;
    else result = 0;
  }
  kzm_mutex_unlock(r->mutex);
  return result;
}

}  // namespace

extern "C" log_appender *logger_root_exclusive_create(log_appender *inner) {
  exclusive_root *r = static_cast<exclusive_root *>(kzm_heap_alloc(nullptr, sizeof *r, 0));
  if (!r) return nullptr;
  r->mutex = kzm_mutex_create();
  // On failure inner stays with the caller; logger_root_configure then releases it.
  if (r->mutex <= 0) {
    kzm_heap_free(r);
    return nullptr;
  }
  r->ops.destroy = exclusive_destroy;
  r->ops.write = exclusive_write;
  r->ops.ctl = exclusive_ctl;
  r->inner = inner;
  r->level = (uint32_t)inner->ctl(inner, LOG_APPENDER_CTL_GET_LEVEL, nullptr);
  return &r->ops;
}
