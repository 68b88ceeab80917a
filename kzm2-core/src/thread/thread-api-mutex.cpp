// Recursive mutexes owned by registered threads. The lock word is the
// holder's record, its lowest bit set when threads may be waiting, 0 when
// free: an uncontended lock is one compare-and-swap and its unlock one
// exchange, with nothing else stored. The host event is used only when a
// thread actually waits.
#include <stdint.h>

#include "kzm-desc.h"
#include "kzm-error.h"
#include "kzm-log.h"
#include "thread/thread.h"

namespace {

struct kzm_mutex {
  sysdep_event event;
  uintptr_t word;
  int32_t depth;  // recursive locks beyond the first; written by the holder alone
};

constexpr uintptr_t kWaiters = 1;

constexpr int32_t kPerm = KZM_ERROR(KZM_EMOD_MUTEX, KZM_SC_PERM);
constexpr int32_t kBadId = KZM_ERROR(KZM_EMOD_MUTEX, KZM_SC_BADF);

object_pool g_pool;
uint32_t g_delay_msec;

kzm_mutex *lookup(const char *from, int32_t mid) {
  return (kzm_mutex *)sync_lookup("mutex", "mid", KZM_DTYPE_MUTEX, "KZM_DTYPE_MUTEX", from, mid);
}

int32_t release(void *object) {
  kzm_mutex *m = (kzm_mutex *)object;
  sysdep_event_close(&m->event);
  object_pool_give(&g_pool, m);
  return 0;
}

uintptr_t holder_of(uintptr_t word) { return word & ~kWaiters; }

int32_t depth_of(kzm_mutex *m) { return __atomic_load_n(&m->depth, __ATOMIC_RELAXED); }

void set_depth(kzm_mutex *m, int32_t depth) {
  __atomic_store_n(&m->depth, depth, __ATOMIC_RELAXED);
}

// Whoever wins the word after waiting keeps the waiters bit: others may
// still wait, and its unlock then wakes one.
void wait_and_take(kzm_mutex *m, uintptr_t me) {
  for (;;) {
    uintptr_t word = __atomic_load_n(&m->word, __ATOMIC_RELAXED);
    if (word == 0) {
      if (__atomic_compare_exchange_n(&m->word, &word, me | kWaiters, false, __ATOMIC_ACQUIRE,
                                      __ATOMIC_RELAXED))
        return;
      continue;
    }
    if (!(word & kWaiters) &&
        !__atomic_compare_exchange_n(&m->word, &word, word | kWaiters, false, __ATOMIC_RELAXED,
                                     __ATOMIC_RELAXED))
      continue;
    sysdep_event_wait(&m->event, 0);
  }
}

// The delay setting is read before the swap: no load after it has to wait
// for the swap to finish.
void lock(kzm_mutex *m, thread_record *me) {
  uint32_t delay = g_delay_msec;
  uintptr_t word = 0;
  uintptr_t self = (uintptr_t)me;
  if (!__atomic_compare_exchange_n(&m->word, &word, self, false, __ATOMIC_ACQUIRE,
                                   __ATOMIC_RELAXED)) {
    if (holder_of(word) == self) set_depth(m, depth_of(m) + 1);
    else wait_and_take(m, self);
  }
  if (delay) sysdep_thread_sleep(delay);
}

// False when the caller does not hold the mutex. The last unlock proves
// the holder with its compare-and-swap: reading the word just before would
// cost as much as the swap itself.
bool unlock(kzm_mutex *m, thread_record *me) {
  uintptr_t self = (uintptr_t)me;
  if (depth_of(m) > 0) {
    if (holder_of(__atomic_load_n(&m->word, __ATOMIC_RELAXED)) != self) return false;
    set_depth(m, depth_of(m) - 1);
    return true;
  }
  uintptr_t word = self;
  if (__atomic_compare_exchange_n(&m->word, &word, (uintptr_t)0, false, __ATOMIC_RELEASE,
                                  __ATOMIC_RELAXED))
    return true;
  if (holder_of(word) != self) return false;
  __atomic_store_n(&m->word, (uintptr_t)0, __ATOMIC_RELEASE);
  sysdep_event_set(&m->event);
  return true;
}

}  // namespace

extern "C" {

void *mutex_pool_boot(void *memory, void *end, uint32_t count, uint32_t delay) {
  g_delay_msec = delay;
  return object_pool_build(&g_pool, memory, end, sizeof(kzm_mutex), count);
}

object_pool *mutex_pool(void) { return &g_pool; }

int32_t kzm_mutex_create(void) {
  kzm_mutex *m = (kzm_mutex *)object_pool_take(&g_pool);
  uint32_t mid = 0;
  if (m) {
    m->word = 0;
    m->depth = 0;
  }
  if (m && sysdep_event_create(&m->event) == 0) {
    mid = kzm_desc_alloc(KZM_DTYPE_MUTEX, release, m);
    if (mid == 0) sysdep_event_close(&m->event);
  }
  if (mid == 0) {
    object_pool_give(&g_pool, m);
    log_warning("mutex", "create: cannot create mutex");
  }
  return (int32_t)mid;
}

int32_t kzm_mutex_destroy(int32_t mid) {
  if (!lookup("destroy", mid)) return 0;
  return kzm_desc_free((uint32_t)mid);
}

int32_t kzm_mutex_lock(int32_t mid) {
  kzm_mutex *m = lookup("lock", mid);
  if (!m) return kBadId;
  thread_record *me = thread_get_self("lock", "mutex");
  if (!me) return kPerm;
  lock(m, me);
  return 0;
}

// Only the holder may unlock: anything else would release a mutex that
// another thread holds, or drive the count below zero.
int32_t kzm_mutex_unlock(int32_t mid) {
  kzm_mutex *m = lookup("unlock", mid);
  if (!m) return kBadId;
  thread_record *me = (thread_record *)sysdep_tls_get();
  if (me && unlock(m, me)) return 0;
  log_warning("mutex", "unlock: mid %08x is not held by the caller", (uint32_t)mid);
  return kPerm;
}

}  // extern "C"
