// Exported thread calls: create, destroy, join, exit, self id, delay,
// sleep/signal and attach.
#include "kzm-desc.h"
#include "kzm-error.h"
#include "kzm-log.h"
#include "thread/thread.h"
#include "thread/thread-boot.h"

namespace {

constexpr int32_t kPerm = KZM_ERROR(KZM_EMOD_THREAD, KZM_SC_PERM);
constexpr int32_t kBadId = KZM_ERROR(KZM_EMOD_THREAD, KZM_SC_BADF);
constexpr int32_t kNoMem = KZM_ERROR(KZM_EMOD_THREAD, KZM_SC_NOMEM);
constexpr int32_t kInval = KZM_ERROR(KZM_EMOD_THREAD, KZM_SC_INVAL);

int32_t check_create_args(kzm_thread_proc entry, uint32_t sz_stack, uint32_t priority) {
  if (!entry) {
    log_warning("thread", "create: proc==NULL");
    return kInval;
  }
  if (sz_stack == 0 || sz_stack % KZM_THREAD_STACK_UNIT != 0) {
    log_warning("thread", "create: bad sz_stack %d", (int)sz_stack);
    return kInval;
  }
  if (priority > KZM_THREAD_PRIORITY_LOWEST) {
    log_warning("thread", "create: bad priority %u", priority);
    return kInval;
  }
  return 0;
}

int32_t start_task(kzm_thread_proc entry, void *arg, uint32_t sz_stack, uint32_t priority) {
  thread_task *task = task_take();
  if (!task) return kNoMem;
  thread_pool *pool = thread_pool_get();
  thread_record *rec = pool ? thread_pool_acquire(pool, sz_stack, priority, 1) : nullptr;
  uint32_t tid = rec ? kzm_desc_alloc(KZM_DTYPE_THREAD, task_release, task) : 0;
  if (tid == 0) {
    if (rec) thread_pool_return(pool, rec);
    sysdep_lock_delete(&task->lock);
    task_give(task);
    return kNoMem;
  }
  task->id = (int32_t)tid;
  task->entry = entry;
  task->arg = arg;
  task->finalizers = finalizer_table();
  task->result = 0;
  task->state = TASK_CREATED;
  record_hand_over(rec, task);
  return (int32_t)tid;
}

// Takes the caller's record out of service after its task was finished.
void retire_self(thread_record *rec) {
  sysdep_lock_enter(&rec->state_lock);
  bool ran_created = rec->state == RECORD_BUSY;
  rec->state = RECORD_STOPPED;
  sysdep_lock_leave(&rec->state_lock);
  if (rec->pool) thread_pool_put_exited(rec->pool, rec, ran_created);
}

int32_t attach_self(void) {
  if (sysdep_tls_get()) return kPerm;
  thread_task *task = task_take();
  if (!task) return kNoMem;
  thread_pool *pool = thread_pool_get();
  thread_record *rec = pool ? thread_pool_acquire_foreign(pool) : nullptr;
  if (!rec) {
    sysdep_lock_delete(&task->lock);
    task_give(task);
    return kNoMem;
  }
  sysdep_lock_enter(&rec->state_lock);
  rec->task = task;
  rec->state = RECORD_ATTACHED;
  rec->priority = KZM_THREAD_PRIORITY_NORMAL;
  sysdep_lock_leave(&rec->state_lock);
  task->thread = rec;
  uint32_t tid = 0;
  if (sysdep_thread_register_self(&rec->host) == 0)
    tid = kzm_desc_alloc(KZM_DTYPE_THREAD, task_release_attached, task);
  if (tid == 0) {
    sysdep_lock_enter(&rec->state_lock);
    rec->state = RECORD_STOPPED;
    rec->task = nullptr;
    sysdep_lock_wake_all(&rec->state_lock);
    sysdep_lock_leave(&rec->state_lock);
    thread_pool_put_exited(pool, rec, 0);
    sysdep_lock_delete(&task->lock);
    task_give(task);
    return kNoMem;
  }
  task->id = (int32_t)tid;
  task->finalizers = finalizer_table();
  __atomic_store_n(&task->state, (uint8_t)TASK_BOUND, __ATOMIC_RELEASE);
  sysdep_tls_set(rec);
  return (int32_t)tid;
}

}  // namespace

extern "C" {

int32_t kzm_thread_create(kzm_thread_proc entry, void *arg, uint32_t sz_stack, uint32_t priority) {
  int32_t bad = check_create_args(entry, sz_stack, priority);
  if (bad != 0) return bad;
  int32_t tid = start_task(entry, arg, thread_clamp_stack("create", sz_stack), priority);
  if (tid < 0) log_warning("thread", "create: cannot create thread");
  return tid;
}

int32_t kzm_thread_destroy(int32_t tid) {
  if (!thread_lookup("destroy", tid)) return 0;
  return kzm_desc_free((uint32_t)tid);
}

int32_t kzm_thread_join(int32_t tid, intptr_t *result) {
  thread_task *task = thread_lookup("join", tid);
  if (!task) return kBadId;
  intptr_t value = task_join(task);
  if (result) *result = value;
  return 0;
}

// The native thread ends outside the exception guard, so that its unwinding
// is not reported as an exception.
void kzm_thread_exit(intptr_t result) {
  thread_record *rec = thread_get_self("exit", "thread");
  if (!rec) return;
  thread_task *task = rec->task;
  task_run_finalizers(task);
  retire_self(rec);
  task_complete(task, result);
  sysdep_thread_exit();
}

int32_t kzm_thread_selfid(void) {
  thread_record *rec = thread_get_self("selfid", "thread");
  if (!rec) return kPerm;
  return rec->task ? rec->task->id : kPerm;
}

int32_t kzm_thread_delay(uint64_t msec) {
  if (!thread_get_self("delay", "thread")) return kPerm;
  sysdep_thread_sleep(msec);
  return 0;
}

int32_t kzm_thread_sleep(void) {
  thread_record *rec = thread_get_self("sleep", "thread");
  if (!rec) return kPerm;
  sysdep_lock_enter(&rec->signal_lock);
  rec->signal_value = 0;
  while (rec->signal_value == 0) sysdep_lock_wait(&rec->signal_lock, 0);
  uint32_t value = rec->signal_value;
  sysdep_lock_leave(&rec->signal_lock);
  return (int32_t)value;
}

int32_t kzm_thread_signal(int32_t tid) {
  thread_task *task = thread_lookup("signal", tid);
  thread_record *rec = task ? task->thread : nullptr;
  if (!rec) return kBadId;
  sysdep_lock_enter(&rec->signal_lock);
  rec->signal_value = (uint32_t)kzm_thread_caller_id();
  sysdep_lock_wake_all(&rec->signal_lock);
  sysdep_lock_leave(&rec->signal_lock);
  return 0;
}

int32_t kzm_thread_attach(void) {
  return attach_self();
}

}  // extern "C"
