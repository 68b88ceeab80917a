// Recursive mutexes owned by registered threads. The lock word is 0 free,
// 1 held, 2 held with possible waiters; the host event is used only when a
// thread actually waits.
#include "kzm-desc.h"
#include "kzm-error.h"
#include "kzm-log.h"
#include "thread/thread.h"

namespace {

struct kzm_mutex {
  thread_record *owner;
  sysdep_event event;
  uint32_t word;
  int32_t count;
};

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

thread_record *owner_of(kzm_mutex *m) { return __atomic_load_n(&m->owner, __ATOMIC_RELAXED); }

void take(kzm_mutex *m, thread_record *me) {
  __atomic_store_n(&m->owner, me, __ATOMIC_RELAXED);
  m->count = 1;
}

void lock(kzm_mutex *m, thread_record *me) {
  uint32_t expected = 0;
  if (__atomic_compare_exchange_n(&m->word, &expected, 1u, false, __ATOMIC_ACQUIRE,
                                  __ATOMIC_RELAXED)) {
    take(m, me);
  } else if (owner_of(m) == me) {
    m->count++;
  } else {
    while (__atomic_exchange_n(&m->word, 2u, __ATOMIC_ACQUIRE) != 0) sysdep_event_wait(&m->event, 0);
    take(m, me);
  }
  if (g_delay_msec) sysdep_thread_sleep(g_delay_msec);
}

void unlock(kzm_mutex *m) {
  if (--m->count > 0) return;
  __atomic_store_n(&m->owner, (thread_record *)nullptr, __ATOMIC_RELAXED);
  if (__atomic_exchange_n(&m->word, 0u, __ATOMIC_RELEASE) == 2) sysdep_event_set(&m->event);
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
  if (!me || owner_of(m) != me) {
    log_warning("mutex", "unlock: mid %08x is not held by the caller", (uint32_t)mid);
    return kPerm;
  }
  unlock(m);
  return 0;
}

}  // extern "C"
