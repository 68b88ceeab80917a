// Root of a buffered tree. Writes run in parallel without the mutex; level
// and network-log changes and the destruction are recorded as a pending
// command and carried out by a caller that finds no write in progress.
#include <unistd.h>

#include <atomic>

#include "kzm-heap.h"
#include "kzm-thread.h"
#include "logger/logger.h"

namespace {

struct pending_command {
  void *arg;
  uint8_t level_plus_one;
  uint8_t netlog;
  uint8_t closing;
};

struct root_appender {
  log_appender ops;
  log_appender *inner;
  pending_command pending;
  int32_t mutex;
  int32_t users;
  uint32_t level;
  std::atomic<bool> gone;
};

bool take_pending(root_appender *r, pending_command *out) {
  if (r->users != 0) return false;
  *out = r->pending;
  r->pending.arg = nullptr;
  r->pending.level_plus_one = 0;
  r->pending.netlog = 0;
  return true;
}

void destroy_inner(root_appender *r) {
  log_appender *inner = r->inner;
  r->inner = nullptr;
  logger_appender_disarm(&r->ops);
  r->level = 0;
  logger_appender_release(inner);
  kzm_mutex_destroy(r->mutex);
  r->gone = true;
}

// Returns false when the command destroyed the inner appender.
bool apply(root_appender *r, const pending_command *c) {
  if (c->closing) {
    destroy_inner(r);
    return false;
  }
  if (c->netlog) r->inner->ctl(r->inner, LOG_APPENDER_CTL_NETLOG, c->arg);
  if (c->level_plus_one) {
    uint32_t level = c->level_plus_one - 1u;
    r->level = (uint32_t)r->inner->ctl(r->inner, LOG_APPENDER_CTL_SET_LEVEL, &level);
  }
  return true;
}

// Under the mutex; true when the inner appender must now be destroyed.
bool leave(root_appender *r) {
  --r->users;
  if (r->pending.closing && r->users == 0) {
    r->pending.arg = nullptr;
    r->pending.level_plus_one = r->pending.netlog = 0;
    return true;
  }
  return false;
}

// Enters with the mutex held and a command taken; runs it and the body.
template <typename Body>
bool run_entered(root_appender *r, const pending_command *taken, Body body) {
  ++r->users;
  kzm_mutex_unlock(r->mutex);
  if (!apply(r, taken)) return false;
  body();
  kzm_mutex_lock(r->mutex);
  bool destroy = leave(r);
  kzm_mutex_unlock(r->mutex);
  if (destroy) {
    destroy_inner(r);
    return false;
  }
  return true;
}

void root_write(log_appender *self, uint32_t time, uint32_t level, const void *data,
                uint32_t size) {
  root_appender *r = reinterpret_cast<root_appender *>(self);
  pending_command taken{};
  kzm_mutex_lock(r->mutex);
  take_pending(r, &taken);
  run_entered(r, &taken, [&] { r->inner->write(r->inner, time, level, data, size); });
}

int32_t root_change(root_appender *r, int32_t command, void *arg) {
  kzm_mutex_lock(r->mutex);
  if (!r->pending.closing) {
    if (command == LOG_APPENDER_CTL_SET_LEVEL) {
      r->pending.level_plus_one = (uint8_t)(*static_cast<uint32_t *>(arg) + 1);
    } else {
      r->pending.netlog = 1;
      r->pending.arg = arg;
    }
  }
  pending_command taken;
  if (!take_pending(r, &taken)) {
    kzm_mutex_unlock(r->mutex);
    return LOG_LEVEL_ALL;
  }
  if (!run_entered(r, &taken, [] {})) return 0;
  return (int32_t)r->level;
}

int32_t root_ctl(log_appender *self, int32_t command, void *arg) {
  root_appender *r = reinterpret_cast<root_appender *>(self);
  switch (command) {
    case LOG_APPENDER_CTL_GET_LEVEL:
      return (int32_t)r->level;
    case LOG_APPENDER_CTL_SET_LEVEL:
    case LOG_APPENDER_CTL_NETLOG:
      return root_change(r, command, arg);
    case LOG_APPENDER_CTL_FLUSH: {
      pending_command taken{};
      kzm_mutex_lock(r->mutex);
      take_pending(r, &taken);
      run_entered(r, &taken, [&] { r->inner->ctl(r->inner, LOG_APPENDER_CTL_FLUSH, nullptr); });
      return 0;
    }
    default:
      return 0;
  }
}

void root_destroy(log_appender *self) {
  root_appender *r = reinterpret_cast<root_appender *>(self);
  kzm_mutex_lock(r->mutex);
  r->pending.closing = 1;
  pending_command taken;
  if (!take_pending(r, &taken)) {
    // The last write to leave destroys the inner tree; the caller frees
    // this appender as soon as we return, so wait for that write.
    kzm_mutex_unlock(r->mutex);
    while (!r->gone.load()) usleep(1000);
    return;
  }
  ++r->users;
  kzm_mutex_unlock(r->mutex);
  apply(r, &taken);
}

}  // namespace

extern "C" log_appender *logger_root_create(log_appender *inner) {
  root_appender *r = static_cast<root_appender *>(kzm_heap_alloc(nullptr, sizeof *r, 0));
  if (!r) return nullptr;
  r->mutex = kzm_mutex_create();
  if (r->mutex <= 0) {
    kzm_heap_free(r);
    return nullptr;
  }
  r->ops.destroy = root_destroy;
  r->ops.write = root_write;
  r->ops.ctl = root_ctl;
  r->inner = inner;
  r->pending = pending_command{};
  r->users = 0;
  r->level = (uint32_t)inner->ctl(inner, LOG_APPENDER_CTL_GET_LEVEL, nullptr);
  r->gone = false;
  return &r->ops;
}
