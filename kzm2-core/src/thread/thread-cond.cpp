// Waiter queues of condition variables, cond states and events: a FIFO of
// thread records under the object's host lock. A signal hands the waker's
// id to the first waiter; a waiter returns only when it was handed a value
// or its time-out passed.
#include <ctime>

#include "kzm-desc.h"
#include "kzm-log.h"
#include "thread/thread.h"

namespace {

void append(cond_queue *q, thread_record *rec) {
  rec->next = nullptr;
  rec->prev = q->last;
  if (q->last) {
    q->last->next = rec;
  } else {
    q->first = rec;
  }
  q->last = rec;
}

void unlink(cond_queue *q, thread_record *rec) {
  if (rec->prev) {
    rec->prev->next = rec->next;
  } else {
    q->first = rec->next;
  }
  if (rec->next) {
    rec->next->prev = rec->prev;
  } else {
    q->last = rec->prev;
  }
  rec->prev = rec->next = nullptr;
}

}  // namespace

extern "C" {

uint64_t thread_clock_msec(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (uint64_t)ts.tv_sec * 1000u + (uint64_t)ts.tv_nsec / 1000000u;
}

void *sync_lookup_failed(const char *module, const char *kind, uint32_t type, const char *dtype,
                         const char *from, int32_t id) {
  if (KZM_DESC_TYPE(id) != type)
    log_warning(module, "%s: %s %08x != %s", from, kind, (uint32_t)id, dtype);
  else
    log_warning(module, "%s: invalid %s %08x", from, kind, (uint32_t)id);
  return nullptr;
}

uint64_t thread_deadline(uint64_t msec) {
  if (msec == 0) return 0;
  uint64_t now = thread_clock_msec();
  return msec > UINT64_MAX - now ? UINT64_MAX : now + msec;
}

uint64_t thread_remaining(uint64_t deadline) {
  const uint64_t kMaxRound = 0x7fffffff;
  uint64_t now = thread_clock_msec();
  if (now >= deadline) return 0;
  return deadline - now < kMaxRound ? deadline - now : kMaxRound;
}

int32_t cond_queue_init(cond_queue *q) {
  q->first = q->last = nullptr;
  return sysdep_lock_init_cond(&q->lock);
}

void cond_queue_delete(cond_queue *q) { sysdep_lock_delete(&q->lock); }

// The host wakes every waiter and each checks its own wake value, so the
// record taken from the queue is the one that returns. The time-out is a
// deadline: wake-ups meant for other waiters do not extend it.
uint32_t cond_queue_wait(cond_queue *q, thread_record *me, uint64_t msec) {
  me->wake_value = 0;
  append(q, me);
  uint64_t deadline = thread_deadline(msec);
  for (;;) {
    uint64_t wait = 0;
    if (deadline && (wait = thread_remaining(deadline)) == 0) break;
    sysdep_lock_wait(&q->lock, wait);
    if (me->wake_value) return me->wake_value;
  }
  unlink(q, me);
  return 0;
}

void cond_queue_signal(cond_queue *q, uint32_t caller_id) {
  thread_record *rec = q->first;
  if (!rec) return;
  unlink(q, rec);
  rec->wake_value = caller_id;
  sysdep_lock_wake_all(&q->lock);
}

void cond_queue_broadcast(cond_queue *q, uint32_t caller_id) {
  if (!q->first) return;
  while (thread_record *rec = q->first) {
    unlink(q, rec);
    rec->wake_value = caller_id;
  }
  sysdep_lock_wake_all(&q->lock);
}

}  // extern "C"
