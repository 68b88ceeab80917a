// Root of a buffered tree. Writes run in parallel; a change (level, network
// log, destruction) waits until no write is in progress and holds new writes
// back while it runs, so no write ever meets a half-changed tree and none is
// dropped. A thread already inside the tree (a network log factory that
// logs, a write that logs again) passes the gate instead of waiting for
// itself.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <new>

#include "kzm-heap.h"
#include "logger/logger.h"

namespace {

struct root_appender {
  log_appender ops;
  log_appender *inner;
  std::mutex lock;
  std::condition_variable quiet;
  int32_t users;
  int32_t waiting;  // writes held at the gate
  bool changing;
  std::atomic<uint32_t> level;
};

// The roots this thread is inside, innermost first.
struct inside_mark {
  const root_appender *root;
  inside_mark *outer;
};
thread_local inside_mark *t_inside;

bool thread_inside(const root_appender *r) {
  for (const inside_mark *m = t_inside; m; m = m->outer)
    if (m->root == r) return true;
  return false;
}

class inside_scope {
 public:
  explicit inside_scope(const root_appender *r) : mark_{r, t_inside} { t_inside = &mark_; }
  ~inside_scope() { t_inside = mark_.outer; }
  inside_scope(const inside_scope &) = delete;
  inside_scope &operator=(const inside_scope &) = delete;

 private:
  inside_mark mark_;
};

template <typename Body>
void run_as_user(root_appender *r, Body body) {
  {
    std::unique_lock<std::mutex> guard(r->lock);
    if (!thread_inside(r)) {
      ++r->waiting;
      r->quiet.wait(guard, [r] { return !r->changing; });
      --r->waiting;
    }
    ++r->users;
  }
  {
    inside_scope scope(r);
    if (r->inner) body();
  }
  std::lock_guard<std::mutex> guard(r->lock);
  if (--r->users == 0) r->quiet.notify_all();
}

// False, changing nothing, for a thread inside the tree: it would wait for
// its own write to end.
template <typename Change>
bool run_alone(root_appender *r, Change change) {
  if (thread_inside(r)) return false;
  std::unique_lock<std::mutex> guard(r->lock);
  r->quiet.wait(guard, [r] { return !r->changing; });
  r->changing = true;
  r->quiet.wait(guard, [r] { return r->users == 0; });
  guard.unlock();
  {
    inside_scope scope(r);
    if (r->inner) change();
  }
  guard.lock();
  r->changing = false;
  r->quiet.notify_all();
  return true;
}

void root_write(log_appender *self, uint32_t time, uint32_t level, const void *data,
                uint32_t size) {
  root_appender *r = reinterpret_cast<root_appender *>(self);
  run_as_user(r, [&] { r->inner->write(r->inner, time, level, data, size); });
}

int32_t root_ctl(log_appender *self, int32_t command, void *arg) {
  root_appender *r = reinterpret_cast<root_appender *>(self);
  switch (command) {
    case LOG_APPENDER_CTL_GET_LEVEL:
      return (int32_t)r->level.load();
    case LOG_APPENDER_CTL_SET_LEVEL:
      run_alone(r, [&] {
        r->level = (uint32_t)r->inner->ctl(r->inner, LOG_APPENDER_CTL_SET_LEVEL, arg);
      });
      return (int32_t)r->level.load();
    case LOG_APPENDER_CTL_NETLOG:
      return run_alone(r, [&] { r->inner->ctl(r->inner, LOG_APPENDER_CTL_NETLOG, arg); }) ? 0 : -1;
    case LOG_APPENDER_CTL_FLUSH:
      run_as_user(r, [&] { r->inner->ctl(r->inner, LOG_APPENDER_CTL_FLUSH, nullptr); });
      return 0;
    default:
      return 0;
  }
}

// The owner frees the block as soon as this returns: writes held at the gate
// meanwhile pass through the emptied tree and leave first. A write not yet
// at the gate is the caller's to prevent (the logger's shutdown lets its
// writers finish before it destroys).
void root_destroy(log_appender *self) {
  root_appender *r = reinterpret_cast<root_appender *>(self);
  logger_appender_disarm(&r->ops);
  run_alone(r, [r] {
    log_appender *inner = r->inner;
    r->inner = nullptr;
    r->level = 0;
    logger_appender_release(inner);
  });
  {
    std::unique_lock<std::mutex> guard(r->lock);
    r->quiet.wait(guard, [r] { return r->users == 0 && r->waiting == 0; });
  }
  r->quiet.~condition_variable();
  r->lock.~mutex();
}

}  // namespace

extern "C" log_appender *logger_root_create(log_appender *inner) {
  void *block = kzm_heap_alloc(nullptr, sizeof(root_appender), 0);
  if (!block) return nullptr;
  root_appender *r = new (block) root_appender;
  r->ops.destroy = root_destroy;
  r->ops.write = root_write;
  r->ops.ctl = root_ctl;
  r->inner = inner;
  r->users = 0;
  r->waiting = 0;
  r->changing = false;
  r->level = (uint32_t)inner->ctl(inner, LOG_APPENDER_CTL_GET_LEVEL, nullptr);
  return &r->ops;
}
