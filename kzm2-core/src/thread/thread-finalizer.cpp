// Finalizer table and exception hook, both written under the thread-system
// lock; finishing tasks read the table without it.
#include <cstring>

#include "kzm-error.h"
#include "thread/thread.h"

namespace {

sysdep_lock g_system_lock;
kzm_thread_finalizer g_finalizers[KZM_THREAD_NR_FINALIZER];

const int32_t kNoSlot = KZM_ERROR(KZM_EMOD_THREAD, KZM_SC_NOMEM);

}  // namespace

extern "C" {

int32_t finalizer_system_init(void) {
  std::memset(g_finalizers, 0, sizeof g_finalizers);
  return sysdep_lock_init(&g_system_lock);
}

void finalizer_system_finish(void) { sysdep_lock_delete(&g_system_lock); }

kzm_thread_finalizer *finalizer_table(void) { return g_finalizers; }

int32_t finalizer_add(kzm_thread_finalizer fn) {
  int32_t result = kNoSlot;
  sysdep_lock_enter(&g_system_lock);
  for (auto &slot : g_finalizers) {
    if (!slot || slot == fn) {
      __atomic_store_n(&slot, fn, __ATOMIC_RELEASE);
      result = 0;
      break;
    }
  }
  sysdep_lock_leave(&g_system_lock);
  return result;
}

int32_t finalizer_del(kzm_thread_finalizer fn) {
  int32_t result = kNoSlot;
  sysdep_lock_enter(&g_system_lock);
  for (auto &slot : g_finalizers) {
    if (slot == fn) {
      __atomic_store_n(&slot, (kzm_thread_finalizer) nullptr, __ATOMIC_RELEASE);
      result = 0;
      break;
    }
  }
  sysdep_lock_leave(&g_system_lock);
  return result;
}

void exception_hook_set(kzm_thread_exception_hook hook) {
  sysdep_lock_enter(&g_system_lock);
  sysdep_set_exception_hook(hook);
  sysdep_lock_leave(&g_system_lock);
}

}  // extern "C"
