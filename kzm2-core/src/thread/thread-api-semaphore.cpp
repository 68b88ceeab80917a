// Counting semaphores: the host's counting semaphore under a descriptor id.
#include "kzm-desc.h"
#include "kzm-error.h"
#include "kzm-log.h"
#include "thread/thread.h"

namespace {

struct kzm_semaphore {
  sysdep_semaphore sem;
};

constexpr uint32_t kMaxCount = 0x7fffffff;
constexpr int32_t kBadId = KZM_ERROR(KZM_EMOD_MUTEX, KZM_SC_BADF);
constexpr int32_t kInval = KZM_ERROR(KZM_EMOD_MUTEX, KZM_SC_INVAL);
constexpr int32_t kNoMem = KZM_ERROR(KZM_EMOD_MUTEX, KZM_SC_NOMEM);

object_pool g_pool;

kzm_semaphore *lookup(const char *from, int32_t sid) {
  return (kzm_semaphore *)sync_lookup("semaphore", "sid", KZM_DTYPE_SEMAPHORE,
                                      "KZM_DTYPE_SEMAPHORE", from, sid);
}

int32_t release(void *object) {
  kzm_semaphore *s = (kzm_semaphore *)object;
  sysdep_semaphore_close(&s->sem);
  object_pool_give(&g_pool, s);
  return 0;
}

bool counts_valid(uint32_t init_count, uint32_t max_count) {
  if (init_count > kMaxCount) {
    log_warning("semaphore", "create: invalid init_count %u(max %u)", init_count, kMaxCount);
    return false;
  }
  if (max_count == 0) {
    log_warning("semaphore", "create: invalid max_count 0(min 1)");
    return false;
  }
  if (max_count > kMaxCount) {
    log_warning("semaphore", "create: invalid max_count %u(max %u)", max_count, kMaxCount);
    return false;
  }
  if (init_count > max_count) {
    log_warning("semaphore", "create: invalid init_count %u(> max_count %u)", init_count,
                max_count);
    return false;
  }
  return true;
}

}  // namespace

extern "C" {

void *semaphore_pool_boot(void *memory, void *end, uint32_t count) {
  return object_pool_build(&g_pool, memory, end, sizeof(kzm_semaphore), count);
}

object_pool *semaphore_pool(void) { return &g_pool; }

int32_t kzm_semaphore_create(uint32_t init_count, uint32_t max_count) {
  if (!counts_valid(init_count, max_count)) return kInval;
  kzm_semaphore *s = (kzm_semaphore *)object_pool_take(&g_pool);
  uint32_t sid = 0;
  if (s && sysdep_semaphore_create(&s->sem, init_count, max_count) == 0) {
    sid = kzm_desc_alloc(KZM_DTYPE_SEMAPHORE, release, s);
    if (sid == 0) sysdep_semaphore_close(&s->sem);
  }
  if (sid == 0) {
    object_pool_give(&g_pool, s);
    log_warning("semaphore", "create: cannot create semaphore");
    return kNoMem;
  }
  return (int32_t)sid;
}

int32_t kzm_semaphore_destroy(int32_t sid) {
  if (!lookup("destroy", sid)) return 0;
  return kzm_desc_free((uint32_t)sid);
}

int32_t kzm_semaphore_signal(int32_t sid) {
  kzm_semaphore *s = lookup("signal", sid);
  if (!s) return kBadId;
  sysdep_semaphore_release(&s->sem);
  return 0;
}

int32_t kzm_semaphore_wait(int32_t sid) {
  kzm_semaphore *s = lookup("wait", sid);
  if (!s) return kBadId;
  sysdep_semaphore_wait(&s->sem);
  return 0;
}

}  // extern "C"
