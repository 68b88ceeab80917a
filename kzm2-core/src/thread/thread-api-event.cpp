// Events: 32 pending bits under a waiter queue. A wait takes any or all of
// the bits it names and its time-out is a deadline.
#include "kzm-desc.h"
#include "kzm-error.h"
#include "kzm-log.h"
#include "thread/thread.h"
#include "thread/thread-boot.h"

namespace {

struct kzm_event {
  cond_queue queue;
  uint32_t pending;
};

constexpr int32_t kPerm = KZM_ERROR(KZM_EMOD_EVENT, KZM_SC_PERM);
constexpr int32_t kBadId = KZM_ERROR(KZM_EMOD_EVENT, KZM_SC_BADF);
constexpr int32_t kTimedOut = KZM_ERROR(KZM_EMOD_EVENT, KZM_SC_TIMEDOUT);

object_pool g_pool;

kzm_event *lookup(const char *from, int32_t eid) {
  return (kzm_event *)sync_lookup("event", "eid", KZM_DTYPE_EVENT, "KZM_DTYPE_EVENT", from, eid);
}

int32_t release(void *object) {
  kzm_event *e = (kzm_event *)object;
  cond_queue_delete(&e->queue);
  object_pool_give(&g_pool, e);
  return 0;
}

// Called with the event's lock held; the bits taken, 0 when not satisfied.
uint32_t try_take(kzm_event *e, uint32_t bits, uint32_t flags) {
  uint32_t got = bits & e->pending;
  bool satisfied = (flags & KZM_EVENT_WAIT_ANY) ? got != 0 : (bits != 0 && got == bits);
  if (!satisfied) return 0;
  e->pending = (flags & KZM_EVENT_WAIT_CLEAR) ? 0 : e->pending & ~bits;
  return got;
}

uint32_t wait_bits(kzm_event *e, thread_record *me, uint32_t bits, uint32_t flags,
                   uint64_t msec) {
  uint64_t deadline = thread_deadline(msec);
  sysdep_lock_enter(&e->queue.lock);
  uint32_t got;
  while ((got = try_take(e, bits, flags)) == 0) {
    uint64_t wait = 0;
    if (deadline && (wait = thread_remaining(deadline)) == 0) break;
    cond_queue_wait(&e->queue, me, wait);
  }
  sysdep_lock_leave(&e->queue.lock);
  return got;
}

}  // namespace

extern "C" {

void *event_pool_boot(void *memory, void *end, uint32_t count) {
  return object_pool_build(&g_pool, memory, end, sizeof(kzm_event), count);
}

object_pool *event_pool(void) { return &g_pool; }

int32_t kzm_event_create(void) {
  kzm_event *e = (kzm_event *)object_pool_take(&g_pool);
  uint32_t eid = 0;
  if (e && cond_queue_init(&e->queue) == 0) {
    eid = kzm_desc_alloc(KZM_DTYPE_EVENT, release, e);
    if (eid == 0) cond_queue_delete(&e->queue);
  }
  if (eid == 0) {
    object_pool_give(&g_pool, e);
    log_warning("event", "create: cannot create event");
  }
  return (int32_t)eid;
}

int32_t kzm_event_destroy(int32_t eid) {
  if (!lookup("destroy", eid)) return 0;
  return kzm_desc_free((uint32_t)eid);
}

int32_t kzm_event_signal(int32_t eid, uint32_t bits) {
  kzm_event *e = lookup("signal", eid);
  if (!e) return kBadId;
  sysdep_lock_enter(&e->queue.lock);
  e->pending |= bits;
  cond_queue_broadcast(&e->queue, (uint32_t)kzm_thread_caller_id());
  sysdep_lock_leave(&e->queue.lock);
  return 0;
}

int32_t kzm_event_wait(int32_t eid, uint32_t bits, uint32_t flags, uint32_t *taken,
                       uint64_t msec) {
  kzm_event *e = lookup("wait", eid);
  if (!e) return kBadId;
  thread_record *me = thread_get_self("wait", "event");
  if (!me) return kPerm;
  uint32_t got = wait_bits(e, me, bits, flags, msec);
  if (taken) *taken = got;
  return got ? 0 : kTimedOut;
}

}  // extern "C"
