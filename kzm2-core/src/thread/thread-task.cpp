// Tasks: the objects behind thread ids. A task carries an entry, its
// argument and, once finished, its result, which any number of joiners read
// until the id is destroyed.
#include "kzm-log.h"
#include "thread/thread.h"

namespace {

object_pool g_task_pool;

uint8_t task_state(const thread_task *task) { return __atomic_load_n(&task->state, __ATOMIC_ACQUIRE); }

void task_dispose(thread_task *task) {
  sysdep_lock_delete(&task->lock);
  task_give(task);
}

}  // namespace

extern "C" {

void task_run_finalizers(thread_task *task) {
  sysdep_lock_enter(&task->lock);
  kzm_thread_finalizer *table = task->finalizers;
  task->finalizers = nullptr;
  sysdep_lock_leave(&task->lock);
  if (!table) return;
  for (int i = 0; i < KZM_THREAD_NR_FINALIZER; ++i) {
    kzm_thread_finalizer fn = __atomic_load_n(&table[i], __ATOMIC_ACQUIRE);
    if (fn) fn(task->id);
  }
}

void *task_pool_build(void *memory, void *end, uint32_t count) {
  return object_pool_build(&g_task_pool, memory, end, sizeof(thread_task), count);
}

void task_pool_finish(void) { object_pool_finish(&g_task_pool); }

void task_pool_stat(uint32_t *in_use, uint32_t *total, uint32_t *max_used) {
  object_pool_stat(&g_task_pool, in_use, total, max_used);
}

int32_t task_init(thread_task *task) {
  *task = thread_task{};
  return sysdep_lock_init_cond(&task->lock);
}

thread_task *task_take(void) {
  thread_task *task = (thread_task *)object_pool_take(&g_task_pool);
  if (task && task_init(task) != 0) {
    object_pool_give(&g_task_pool, task);
    return nullptr;
  }
  return task;
}

void task_give(thread_task *task) { object_pool_give(&g_task_pool, task); }

void task_finish(thread_task *task, intptr_t result) {
  task_run_finalizers(task);
  task_complete(task, result);
}

void task_complete(thread_task *task, intptr_t result) {
  sysdep_lock_enter(&task->lock);
  task->result = result;
  __atomic_store_n(&task->state, (uint8_t)TASK_FINISHED, __ATOMIC_RELEASE);
  sysdep_lock_wake_all(&task->lock);
  sysdep_lock_leave(&task->lock);
}

intptr_t task_join(thread_task *task) {
  sysdep_lock_enter(&task->lock);
  while (task_state(task) < TASK_FINISHED) sysdep_lock_wait(&task->lock, 0);
  intptr_t result = task->result;
  sysdep_lock_leave(&task->lock);
  return result;
}

int32_t task_release(void *object) {
  thread_task *task = (thread_task *)object;
  if (task_state(task) != TASK_FINISHED) {
    log_warning("thread", "destroy: the thread has not terminated yet.");
    task_join(task);
  }
  task_dispose(task);
  return 0;
}

int32_t task_release_attached(void *object) {
  thread_task *task = (thread_task *)object;
  thread_record *rec = task->thread;
  if (task_state(task) != TASK_FINISHED) task_finish(task, 0);
  task_join(task);
  bool detach = false;
  sysdep_lock_enter(&rec->state_lock);
  if (rec->task == task && rec->state == RECORD_ATTACHED) {
    rec->state = RECORD_STOPPED;
    rec->task = nullptr;
    sysdep_lock_wake_all(&rec->state_lock);
    detach = true;
  }
  sysdep_lock_leave(&rec->state_lock);
  if (detach) {
    // The foreign thread is no longer registered once its id is gone.
    if (sysdep_tls_get() == rec) sysdep_tls_set(nullptr);
    thread_pool_put_exited(rec->pool, rec, 0);
  }
  task_dispose(task);
  return 0;
}

}  // extern "C"
