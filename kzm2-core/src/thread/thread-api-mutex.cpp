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

// The one swap of an uncontended lock; on failure word is the holder's.
bool swap_in(kzm_mutex *m, uintptr_t self, uintptr_t *word) {
  *word = 0;
  return __atomic_compare_exchange_n(&m->word, word, self, false, __ATOMIC_ACQUIRE,
                                     __ATOMIC_RELAXED);
}

// The one swap of an uncontended last unlock; it proves the holder too, as
// reading the word just before would cost as much as the swap itself. On
// failure word is what the lock word holds.
bool swap_out(kzm_mutex *m, uintptr_t self, uintptr_t *word) {
  *word = self;
  return __atomic_compare_exchange_n(&m->word, word, (uintptr_t)0, false, __ATOMIC_RELEASE,
                                     __ATOMIC_RELAXED);
}

// A lock whose swap lost against word (0: none was tried): a nested lock of
// the holder or a wait. The delay setting is read before the swap: no load
// after it has to wait for the swap to finish.
void lock(kzm_mutex *m, uintptr_t self, uintptr_t word) {
  uint32_t delay = g_delay_msec;
  if (word || !swap_in(m, self, &word)) {
    if (holder_of(word) == self) set_depth(m, depth_of(m) + 1);
    else wait_and_take(m, self);
  }
  if (delay) sysdep_thread_sleep(delay);
}

// False when the caller does not hold the mutex; word is what a lost last
// swap found (self: none was tried).
bool unlock(kzm_mutex *m, uintptr_t self, uintptr_t word) {
  if (depth_of(m) > 0) {
    if (holder_of(__atomic_load_n(&m->word, __ATOMIC_RELAXED)) != self) return false;
    set_depth(m, depth_of(m) - 1);
    return true;
  }
  if (word == self && swap_out(m, self, &word)) return true;
  if (holder_of(word) != self) return false;
  __atomic_store_n(&m->word, (uintptr_t)0, __ATOMIC_RELEASE);
  sysdep_event_set(&m->event);
  return true;
}

// Everything but the uncontended swap, out of line: the exported functions
// then save no register on their way through. word: as lock and unlock.
[[gnu::noinline]] int32_t lock_slow(int32_t mid, uintptr_t word) {
  kzm_mutex *m = lookup("lock", mid);
  if (!m) return kBadId;
  thread_record *me = thread_get_self("lock", "mutex");
  if (!me) return kPerm;
  lock(m, (uintptr_t)me, word);
  return 0;
}

// Only the holder may unlock: anything else would release a mutex that
// another thread holds, or drive the count below zero.
[[gnu::noinline]] int32_t unlock_slow(int32_t mid, uintptr_t word) {
  kzm_mutex *m = lookup("unlock", mid);
  if (!m) return kBadId;
  uintptr_t self = (uintptr_t)sysdep_tls_get();
  if (self && unlock(m, self, word ? word : self)) return 0;
  log_warning("mutex", "unlock: mid %08x is not held by the caller", (uint32_t)mid);
  return kPerm;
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
  kzm_mutex *m = (kzm_mutex *)sync_find(KZM_DTYPE_MUTEX, mid);
  uintptr_t self = (uintptr_t)sysdep_tls_get(), word = 0;
  if (m && self && !g_delay_msec && swap_in(m, self, &word)) return 0;
  return lock_slow(mid, word);
}

int32_t kzm_mutex_unlock(int32_t mid) {
  kzm_mutex *m = (kzm_mutex *)sync_find(KZM_DTYPE_MUTEX, mid);
  uintptr_t self = (uintptr_t)sysdep_tls_get(), word = 0;
  if (m && self && depth_of(m) == 0 && swap_out(m, self, &word)) return 0;
  return unlock_slow(mid, word);
}

}  // extern "C"
