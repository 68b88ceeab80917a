// Condition variables: a FIFO of waiting threads under the object's own
// host lock; the woken thread learns who woke it.
#include "kzm-desc.h"
#include "kzm-error.h"
#include "kzm-log.h"
#include "thread/thread.h"
#include "thread/thread-boot.h"

namespace {

struct kzm_cond {
  cond_queue queue;
};

constexpr int32_t kPerm = KZM_ERROR(KZM_EMOD_COND, KZM_SC_PERM);
constexpr int32_t kBadId = KZM_ERROR(KZM_EMOD_COND, KZM_SC_BADF);

object_pool g_pool;

kzm_cond *lookup(const char *from, int32_t cid) {
  return (kzm_cond *)sync_lookup("cond", "cid", KZM_DTYPE_COND, "KZM_DTYPE_COND", from, cid);
}

int32_t release(void *object) {
  kzm_cond *c = (kzm_cond *)object;
  cond_queue_delete(&c->queue);
  object_pool_give(&g_pool, c);
  return 0;
}

}  // namespace

extern "C" {

void *cond_pool_boot(void *memory, void *end, uint32_t count) {
  return object_pool_build(&g_pool, memory, end, sizeof(kzm_cond), count);
}

object_pool *cond_pool(void) { return &g_pool; }

int32_t kzm_cond_create(void) {
  kzm_cond *c = (kzm_cond *)object_pool_take(&g_pool);
  uint32_t cid = 0;
  if (c && cond_queue_init(&c->queue) == 0) {
    cid = kzm_desc_alloc(KZM_DTYPE_COND, release, c);
    if (cid == 0) cond_queue_delete(&c->queue);
  }
  if (cid == 0) {
    object_pool_give(&g_pool, c);
    log_warning("cond", "create: cannot create cond");
  }
  return (int32_t)cid;
}

int32_t kzm_cond_destroy(int32_t cid) {
  if (!lookup("destroy", cid)) return 0;
  return kzm_desc_free((uint32_t)cid);
}

int32_t kzm_cond_wait(int32_t cid, uint64_t msec) {
  kzm_cond *c = lookup("wait", cid);
  if (!c) return kBadId;
  thread_record *me = thread_get_self("wait", "cond");
  if (!me) return kPerm;
  sysdep_lock_enter(&c->queue.lock);
  uint32_t waker = cond_queue_wait(&c->queue, me, msec);
  sysdep_lock_leave(&c->queue.lock);
  return (int32_t)waker;
}

int32_t kzm_cond_signal(int32_t cid) {
  kzm_cond *c = lookup("signal", cid);
  if (!c) return kBadId;
  sysdep_lock_enter(&c->queue.lock);
  cond_queue_signal(&c->queue, (uint32_t)kzm_thread_caller_id());
  sysdep_lock_leave(&c->queue.lock);
  return 0;
}

int32_t kzm_cond_broadcast(int32_t cid) {
  kzm_cond *c = lookup("broadcast", cid);
  if (!c) return kBadId;
  sysdep_lock_enter(&c->queue.lock);
  cond_queue_broadcast(&c->queue, (uint32_t)kzm_thread_caller_id());
  sysdep_lock_leave(&c->queue.lock);
  return 0;
}

}  // extern "C"
