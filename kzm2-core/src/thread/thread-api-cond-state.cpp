// Cond states: condition variables whose lock the caller takes and releases
// itself around wait, signal and broadcast.
#include "kzm-desc.h"
#include "kzm-error.h"
#include "kzm-log.h"
#include "thread/thread.h"
#include "thread/thread-boot.h"

namespace {

struct kzm_cond_state {
  cond_queue queue;
};

constexpr int32_t kPerm = KZM_ERROR(KZM_EMOD_COND_STATE, KZM_SC_PERM);
constexpr int32_t kBadId = KZM_ERROR(KZM_EMOD_COND_STATE, KZM_SC_BADF);
constexpr int32_t kNoMem = KZM_ERROR(KZM_EMOD_COND_STATE, KZM_SC_NOMEM);

object_pool g_pool;

kzm_cond_state *lookup(const char *from, int32_t csid) {
  return (kzm_cond_state *)sync_lookup("cond_state", "csid", KZM_DTYPE_COND_STATE,
                                       "KZM_DTYPE_COND_STATE", from, csid);
}

int32_t release(void *object) {
  kzm_cond_state *cs = (kzm_cond_state *)object;
  cond_queue_delete(&cs->queue);
  object_pool_give(&g_pool, cs);
  return 0;
}

}  // namespace

extern "C" {

void *cond_state_pool_boot(void *memory, void *end, uint32_t count) {
  return object_pool_build(&g_pool, memory, end, sizeof(kzm_cond_state), count);
}

object_pool *cond_state_pool(void) { return &g_pool; }

int32_t kzm_cond_state_create(void) {
  kzm_cond_state *cs = (kzm_cond_state *)object_pool_take(&g_pool);
  uint32_t csid = 0;
  if (cs && cond_queue_init(&cs->queue) == 0) {
    csid = kzm_desc_alloc(KZM_DTYPE_COND_STATE, release, cs);
    if (csid == 0) cond_queue_delete(&cs->queue);
  }
  if (csid == 0) {
    object_pool_give(&g_pool, cs);
    log_warning("cond_state", "create: cannot create cond_state");
    return kNoMem;
  }
  return (int32_t)csid;
}

int32_t kzm_cond_state_destroy(int32_t csid) {
  if (!lookup("destroy", csid)) return 0;
  return kzm_desc_free((uint32_t)csid);
}

int32_t kzm_cond_state_lock(int32_t csid) {
  kzm_cond_state *cs = lookup("lock", csid);
  if (!cs) return kBadId;
  sysdep_lock_enter(&cs->queue.lock);
  return 0;
}

int32_t kzm_cond_state_unlock(int32_t csid) {
  kzm_cond_state *cs = lookup("unlock", csid);
  if (!cs) return kBadId;
  sysdep_lock_leave(&cs->queue.lock);
  return 0;
}

int32_t kzm_cond_state_wait(int32_t csid, uint64_t msec) {
  kzm_cond_state *cs = lookup("wait", csid);
  if (!cs) return kBadId;
  thread_record *me = thread_get_self("wait", "cond_state");
  if (!me) return kPerm;
  return (int32_t)cond_queue_wait(&cs->queue, me, msec);
}

int32_t kzm_cond_state_signal(int32_t csid) {
  kzm_cond_state *cs = lookup("signal", csid);
  if (!cs) return kBadId;
  cond_queue_signal(&cs->queue, (uint32_t)kzm_thread_caller_id());
  return 0;
}

int32_t kzm_cond_state_broadcast(int32_t csid) {
  kzm_cond_state *cs = lookup("broadcast", csid);
  if (!cs) return kBadId;
  cond_queue_broadcast(&cs->queue, (uint32_t)kzm_thread_caller_id());
  return 0;
}

}  // extern "C"
