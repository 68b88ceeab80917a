// Thread records: one per native thread slot. A started record runs the
// worker loop, which waits for tasks handed to it and runs them.
#include <cstring>

#include "kzm-desc.h"
#include "kzm-error.h"
#include "kzm-log.h"
#include "thread/thread.h"
#include "thread/thread-boot.h"

namespace {

const char *const kPriorityNames[] = {"HIGHEST", "HIGH", "NORMAL", "LOW", "LOWEST"};

// Waits under the state lock until the record has work or must end; returns
// the task to run, or null when the native thread is to end.
thread_task *wait_for_work(thread_record *rec) {
  sysdep_lock_enter(&rec->state_lock);
  for (;;) {
    switch (rec->state) {
      case RECORD_STOPPED:
        sysdep_lock_leave(&rec->state_lock);
        if (rec->pool) thread_pool_put_exited(rec->pool, rec, 1);
        return nullptr;
      case RECORD_IDLE:
      case RECORD_CLAIMED:
        sysdep_lock_wait(&rec->state_lock, 0);
        break;
      case RECORD_BUSY: {
        thread_task *task = rec->task;
        sysdep_lock_leave(&rec->state_lock);
        return task;
      }
      default:  // taken for a restart or an attach: leave the pool alone
        sysdep_lock_leave(&rec->state_lock);
        return nullptr;
    }
  }
}

// An unprivileged process cannot raise a thread's priority again, so a
// pooled thread lowered for a task would serve every later task too low.
bool stays_lowered(const thread_record *rec) {
  return rec->pool && rec->priority > KZM_THREAD_PRIORITY_NORMAL;
}

// After a task, before its joiners are woken, so that a joiner that creates
// a thread at once finds this record back in the pool: serve the next task,
// or stop when the expire count ran out or the thread was lowered. False
// when the native thread ends.
bool after_task(thread_record *rec) {
  bool idle = false, stop = false;
  sysdep_lock_enter(&rec->state_lock);
  if (rec->state == RECORD_BUSY) {
    bool expired = rec->expire != 0 && rec->expire-- == 1;
    if (expired || stays_lowered(rec)) {
      rec->state = RECORD_STOPPED;
      stop = true;
    } else {
      rec->state = RECORD_IDLE;
      idle = true;
    }
  }
  sysdep_lock_leave(&rec->state_lock);
  if (rec->pool && idle) thread_pool_put_idle(rec->pool, rec);
  if (rec->pool && stop) thread_pool_put_exited(rec->pool, rec, 1);
  return !stop;
}

void thread_body(void *arg) {
  thread_record *rec = (thread_record *)arg;
  sysdep_tls_set(rec);
  while (thread_task *task = wait_for_work(rec)) {
    __atomic_store_n(&task->state, (uint8_t)TASK_RUNNING, __ATOMIC_RELEASE);
    intptr_t result = task->entry(task->arg);
    task_run_finalizers(task);
    bool serve_on = after_task(rec);
    task_complete(task, result);
    if (!serve_on) return;
  }
}

}  // namespace

extern "C" {

const char *thread_priority_name(uint32_t priority) {
  return priority < 5 ? kPriorityNames[priority] : "unknown";
}

int32_t record_init(thread_record *rec, thread_pool *pool, uint32_t slot) {
  std::memset(rec, 0, sizeof *rec);
  if (sysdep_lock_init_cond(&rec->state_lock) != 0) return -1;
  if (sysdep_lock_init_cond(&rec->signal_lock) != 0) {
    sysdep_lock_delete(&rec->state_lock);
    return -1;
  }
  rec->pool = pool;
  rec->slot = slot;
  rec->state = RECORD_STOPPED;
  return 0;
}

void record_delete(thread_record *rec) {
  sysdep_lock_delete(&rec->signal_lock);
  sysdep_lock_delete(&rec->state_lock);
}

int32_t record_start(thread_record *rec, uint32_t stack_size, uint32_t priority, int32_t cpu,
                     int32_t expire) {
  rec->stack_size = stack_size;
  rec->priority = (uint8_t)priority;
  rec->cpu = (int8_t)cpu;
  rec->expire = expire;
  rec->state = RECORD_IDLE;
  if (sysdep_thread_start(&rec->host, thread_body, rec, stack_size, priority, cpu) != 0) {
    rec->state = RECORD_STOPPED;
    return KZM_ERROR(KZM_EMOD_THREAD, KZM_SC_NOMEM);
  }
  return 0;
}

void record_reap(thread_record *rec) {
  if (rec->host.joinable) {
    sysdep_thread_join(&rec->host);
  } else if (rec->host.valid) {
    sysdep_thread_close(&rec->host);
  }
}

void record_stop(thread_record *rec, uint8_t state) {
  sysdep_lock_enter(&rec->state_lock);
  rec->state = state;
  sysdep_lock_wake_all(&rec->state_lock);
  sysdep_lock_leave(&rec->state_lock);
  record_reap(rec);
}

void record_apply_priority(thread_record *rec, uint32_t priority) {
  if (rec->priority == priority) return;
  rec->priority = (uint8_t)priority;
  sysdep_thread_set_priority(&rec->host, priority);
}

void record_hand_over(thread_record *rec, thread_task *task) {
  sysdep_lock_enter(&rec->state_lock);
  task->thread = rec;
  rec->task = task;
  rec->state = RECORD_BUSY;
  sysdep_lock_wake_all(&rec->state_lock);
  sysdep_lock_leave(&rec->state_lock);
}

thread_record *thread_unregistered(const char *from, const char *module) {
  kzm_thread_print_stat();
  log_warning(module, "thread_get_self(from %s): unknown native thread, HANDLE=%p", from,
              (void *)sysdep_thread_current());
  return nullptr;
}

thread_task *thread_lookup(const char *from, int32_t tid) {
  if (KZM_DESC_TYPE(tid) != KZM_DTYPE_THREAD) {
    log_warning("thread", "%s: tid %08x != KZM_DTYPE_THREAD", from, (uint32_t)tid);
    return nullptr;
  }
  void *object = nullptr;
  if (!kzm_desc_lookup((uint32_t)tid, &object) || !object) {
    log_warning("thread", "%s: invalid tid %08x", from, (uint32_t)tid);
    return nullptr;
  }
  return (thread_task *)object;
}

int32_t kzm_thread_get_slot(void) { return thread_caller_slot(); }

int32_t kzm_thread_caller_id(void) {
  thread_record *rec = (thread_record *)sysdep_tls_get();
  if (!rec || !rec->task) return KZM_THREAD_ID_FOREIGN;
  return rec->task->id;
}

}  // extern "C"
