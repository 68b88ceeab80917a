// Share boot and shutdown: the parts of the file share start in a fixed
// order, each adding its shutdown hook, and stop in reverse.
#include <cstring>

#include "balancer.h"
#include "kzm-finalize-hook.h"
#include "kzm-thread.h"
#include "ov3-core.h"
#include "pkglist.h"
#include "share.h"

namespace {

constexpr const char *kModule = "ov3-share";
constexpr uint32_t kHooks = 16;
constexpr uint32_t kHookBuffer = 272;
constexpr uint64_t kBatchPoll = 10;

int32_t g_dump_mutex;
finalize_hook_list *g_hooks;
uint8_t g_shutting_down;
uint32_t g_batches;  // batches running on callers' threads

void add_hook(void (*func)(void *)) {
  if (finalize_hook_add(g_hooks, func, nullptr) < 0) log_fatal(kModule, "cannot add finalizer");
}

void nothing_to_undo(void *) {}

}  // namespace

void share_dump_lock(void) {
  if (g_dump_mutex > 0) kzm_mutex_lock(g_dump_mutex);
}

void share_dump_unlock(void) {
  if (g_dump_mutex > 0) kzm_mutex_unlock(g_dump_mutex);
}

bool share_shutting_down(void) { return __atomic_load_n(&g_shutting_down, __ATOMIC_SEQ_CST) != 0; }

bool share_batch_enter(void) {
  __atomic_add_fetch(&g_batches, 1u, __ATOMIC_SEQ_CST);
  if (!share_shutting_down()) return true;
  share_batch_leave();
  return false;
}

void share_batch_leave(void) { __atomic_sub_fetch(&g_batches, 1u, __ATOMIC_SEQ_CST); }

extern "C" {

void share_boot(ov3_client *client, const char *config_file, property_node debug) {
  OV3_API_TRY {
    g_shutting_down = 0;
    g_dump_mutex = kzm_mutex_create();
    if (g_dump_mutex <= 0) log_fatal(kModule, "can't create mutex");
    alignas(8) char buffer[kHookBuffer];
    g_hooks = finalize_hook_init(buffer, sizeof buffer, kHooks);
    if (!g_hooks) log_fatal(kModule, "cannot create finalizer");
    share_config_load(config_file, debug);
    share_fscache_pool_boot();
    add_hook(share_fscache_pool_shutdown);
    share_worker_boot();
    add_hook(share_worker_shutdown);
    share_fscache_entry_boot();
    add_hook(share_fscache_entry_shutdown);
    share_fscache_load();
    add_hook(nothing_to_undo);
    share_ctrl_boot();
    add_hook(share_ctrl_shutdown);
    share_fscache_commander_boot();
    add_hook(share_fscache_commander_shutdown);
    // The server asks the peer selection whether a caller is allowed, so
    // the selection comes up before the server and goes after it.
    share_fscache_comm_boot();
    add_hook(share_fscache_comm_shutdown);
    share_fscache_server_reset();
    add_hook(share_fscache_server_shutdown);
    if (g_share.enable_server) share_fscache_server_boot();
    share_pkglist_boot(client);
    add_hook(share_pkglist_shutdown);
    finalize_hook_list *moved = finalize_hook_move(g_hooks);
    if (!moved) log_fatal(kModule, "finalizer_fix failed.");
    g_hooks = moved;
  }
  OV3_API_CATCH("ov3-share")
}

void share_finalize(void *) {
  OV3_API_TRY {
    if (!g_hooks) return;
    __atomic_store_n(&g_shutting_down, (uint8_t)1, __ATOMIC_SEQ_CST);
    // A batch sees the flag within its next wait step and leaves.
    while (__atomic_load_n(&g_batches, __ATOMIC_SEQ_CST)) kzm_thread_delay(kBatchPoll);
    // The commander and its workers read the announcements, which stop
    // before the commander's own hook runs.
    share_fscache_commander_stop();
    finalize_hook_run(g_hooks);
    g_hooks = nullptr;
    if (g_dump_mutex > 0) kzm_mutex_destroy(g_dump_mutex);
    g_dump_mutex = 0;
  }
  OV3_API_CATCH("ov3-share")
}

void share_discard_cache(void) {
  OV3_API_TRY {
    if (g_hooks) share_fscache_pool_rebuild();
  }
  OV3_API_CATCH("ov3-share")
}

void share_balancer_seed(const char *pcbid) {
  OV3_API_TRY { ov3_balancer2_seed_store(ov3_balancer2_digest_word(pcbid ? pcbid : "")); }
  OV3_API_CATCH("ov3-share")
}

}  // extern "C"
