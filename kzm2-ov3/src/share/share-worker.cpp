// Worker pool: a bounded set of download threads, each with a stop bit the
// shutdown sets and every transfer asks about between its steps.
#include <cstring>

#include "kzm-thread.h"
#include "share.h"

namespace {

constexpr const char *kModule = "share-worker";
constexpr uint32_t kSlots = 30;
constexpr uint32_t kPriority = 4;
constexpr uint64_t kPauseStep = 20;
constexpr int kShutdownRounds = 8;
constexpr uint64_t kShutdownWait = 500;

struct worker_pool {
  int32_t mutex;
  int32_t slots[kSlots];  // thread ids, 0 free
  uint32_t running;
  uint32_t stop_mask;
};

worker_pool g_pool;

uint32_t used_bits_locked() {
  uint32_t bits = 0;
  for (uint32_t i = 0; i < kSlots; ++i)
    if (g_pool.slots[i]) bits |= 1u << i;
  return bits;
}

uint32_t used_bits() {
  kzm_mutex_lock(g_pool.mutex);
  uint32_t bits = used_bits_locked();
  kzm_mutex_unlock(g_pool.mutex);
  return bits;
}

// A stop bit for the calling thread; false for a thread not in the pool.
bool stopped() {
  int32_t self = kzm_thread_selfid();
  kzm_mutex_lock(g_pool.mutex);
  bool stop = false;
  for (uint32_t i = 0; i < kSlots; ++i)
    if (g_pool.slots[i] == self) stop = (g_pool.stop_mask >> i) & 1;
  kzm_mutex_unlock(g_pool.mutex);
  return stop;
}

}  // namespace

void share_worker_boot(void) {
  std::memset(&g_pool, 0, sizeof g_pool);
  g_pool.mutex = kzm_mutex_create();
  if (g_pool.mutex <= 0) log_fatal(kModule, "cannot create mutex");
}

void share_worker_shutdown(void *) {
  kzm_mutex_lock(g_pool.mutex);
  g_pool.stop_mask = ~0u;
  kzm_mutex_unlock(g_pool.mutex);
  for (int round = 0; round < kShutdownRounds; ++round) {
    uint32_t bits = used_bits();
    if (!bits) break;
    log_misc(kModule, "running worker ... %08x", bits);
    kzm_thread_delay(kShutdownWait);
  }
  if (used_bits()) {
    log_warning(kModule, "found leak");
    for (uint32_t i = 0; i < kSlots; ++i)
      if (g_pool.slots[i]) log_warning(kModule, "running worker ... %{desc}", g_pool.slots[i]);
  }
  kzm_mutex_destroy(g_pool.mutex);
  g_pool.mutex = 0;
}

int32_t share_worker_start(share_worker_entry entry, void *arg, uint32_t stack) {
  uint32_t limit = g_share.nr_worker < kSlots ? g_share.nr_worker : kSlots;
  kzm_mutex_lock(g_pool.mutex);
  int32_t result = SHARE_ERR(SC_NOSPC);
  if (g_pool.running < limit) {
    // The slot is filled before the lock drops, so the new thread finds it.
    int32_t tid = kzm_thread_create(entry, arg, stack, kPriority);
    for (uint32_t i = 0; tid > 0 && i < kSlots; ++i) {
      if (g_pool.slots[i]) continue;
      g_pool.slots[i] = tid;
      ++g_pool.running;
      result = tid;
      break;
    }
  }
  kzm_mutex_unlock(g_pool.mutex);
  return result;
}

int32_t share_worker_join(int32_t tid) {
  intptr_t result = 0;
  kzm_thread_join(tid, &result);
  kzm_thread_destroy(tid);
  kzm_mutex_lock(g_pool.mutex);
  for (uint32_t i = 0; i < kSlots; ++i) {
    if (g_pool.slots[i] != tid) continue;
    g_pool.slots[i] = 0;
    g_pool.stop_mask &= ~(1u << i);
  }
  if (g_pool.running) --g_pool.running;
  else log_warning(kModule, "worker count is illegal");
  kzm_mutex_unlock(g_pool.mutex);
  return (int32_t)(uint8_t)result;
}

int32_t share_worker_check(bool wait) {
  for (;;) {
    if (stopped()) return -1;
    int32_t paused = share_pause_query(false, SHARE_PAUSE_DOWNLOAD);
    if (paused <= 0 || !wait) return paused;
    kzm_thread_delay(kPauseStep);
  }
}
