/* Internals of the thread family: tasks, thread records, object pools, the
 * thread pool and the waiter queues of the synchronisation objects. */
#ifndef KZM_PRIVATE_THREAD_H
#define KZM_PRIVATE_THREAD_H

#include <stddef.h>
#include <stdint.h>

#include "kzm-desc.h"
#include "kzm-thread.h"
#include "boot/desc-lookup.h"
#include "sysdep/sysdep.h"
#include "thread/thread-cpu-allocator.h"

#ifdef __cplusplus
extern "C" {
#endif

#define KZM_THREAD_NR_FINALIZER 4
#define KZM_THREAD_STACK_UNIT 4096u

enum {
  TASK_CREATED = 0,
  TASK_RUNNING = 1,
  TASK_FINISHED = 2,
  TASK_BOUND = 3 /* no entry: the system thread and attached threads */
};

enum {
  RECORD_STOPPED = 0,
  RECORD_IDLE = 1,
  RECORD_CLAIMED = 2,
  RECORD_BUSY = 3,
  RECORD_RESTART = 4,
  RECORD_ATTACHED = 5
};

typedef struct thread_record thread_record;
typedef struct thread_pool thread_pool;

typedef struct thread_task {
  thread_record *thread;
  kzm_thread_proc entry;
  void *arg;
  intptr_t result;
  kzm_thread_finalizer *finalizers;
  sysdep_lock lock; /* guards state and result */
  int32_t id;
  uint8_t state;
} thread_task;

struct thread_record {
  thread_pool *pool;
  thread_record *prev;
  thread_record *next;
  thread_task *task;
  sysdep_lock state_lock;  /* guards state, task, expire */
  sysdep_lock signal_lock; /* guards signal_value */
  sysdep_thread host;
  uint32_t wake_value;
  uint32_t signal_value;
  uint32_t slot;
  uint32_t stack_size;
  int32_t expire;
  int8_t cpu;
  uint8_t state;
  uint8_t priority;
};

/* ---- object pools (thread-object-pool) ---- */
typedef struct object_pool {
  sysdep_lock lock;
  uint32_t array; /* element pool descriptor */
  uint8_t ready;
} object_pool;

/* Builds an element pool of count elements of size bytes in [memory, end);
 * returns the first byte after it, or NULL when it does not fit or the lock,
 * the pool or its descriptor cannot be made. */
void *object_pool_build(object_pool *pool, void *memory, void *end, size_t size, uint32_t count);
/* A zero-filled element, or NULL when the pool is empty. */
void *object_pool_take(object_pool *pool);
void object_pool_give(object_pool *pool, void *element);
void object_pool_stat(object_pool *pool, uint32_t *in_use, uint32_t *total, uint32_t *max_used);
void object_pool_finish(object_pool *pool);

/* ---- tasks (thread-task) ---- */
void *task_pool_build(void *memory, void *end, uint32_t count);
void task_pool_finish(void);
void task_pool_stat(uint32_t *in_use, uint32_t *total, uint32_t *max_used);
/* Takes a task from the pool and initialises it; NULL when none. */
thread_task *task_take(void);
void task_give(thread_task *task);
int32_t task_init(thread_task *task);
/* Finishing a task: finalizers first, then the result and the joiners. */
void task_finish(thread_task *task, intptr_t result);
void task_run_finalizers(thread_task *task);
void task_complete(thread_task *task, intptr_t result);
intptr_t task_join(thread_task *task);
/* Release of a created thread's id (descriptor destructor). */
int32_t task_release(void *object);
/* Release of an attached thread's id. */
int32_t task_release_attached(void *object);

/* ---- thread records (thread-thread) ---- */
int32_t record_init(thread_record *rec, thread_pool *pool, uint32_t slot);
void record_delete(thread_record *rec);
/* Starts the record's native thread running the worker loop. 0 or
 * 0x8001000c (the record is left stopped). */
int32_t record_start(thread_record *rec, uint32_t stack_size, uint32_t priority, int32_t cpu,
                     int32_t expire);
/* Tells the native thread to end with the given state (0, 4) and waits. */
void record_stop(thread_record *rec, uint8_t state);
/* Waits for an ended native thread, or lets go of a foreign one. */
void record_reap(thread_record *rec);
void record_apply_priority(thread_record *rec, uint32_t priority);
/* Hands a task to a claimed record (state 3) and wakes its thread. */
void record_hand_over(thread_record *rec, thread_task *task);
/* Logs the statistics and the unknown-native-thread warning under module;
 * NULL. */
thread_record *thread_unregistered(const char *from, const char *module);
/* The caller's record; logs the statistics and a warning under module
 * when the caller is unregistered. Inline: every lock and wait asks. */
inline thread_record *thread_get_self(const char *from, const char *module) {
  thread_record *rec = (thread_record *)sysdep_tls_get();
  return rec ? rec : thread_unregistered(from, module);
}
/* The caller's slot, -1 for an unregistered caller. Inline: every heap
 * request asks. */
inline int32_t thread_caller_slot(void) {
  thread_record *rec = (thread_record *)sysdep_tls_get();
  return rec ? (int32_t)rec->slot : -1;
}
/* Task of a live thread id; logs the lookup warnings with from. */
thread_task *thread_lookup(const char *from, int32_t tid);
const char *thread_priority_name(uint32_t priority);

/* ---- boot settings (thread-api-sys) ---- */
/* Clamps a stack size into [min_stack, max_stack] with the raise/reduce
 * warnings naming from. */
uint32_t thread_clamp_stack(const char *from, uint32_t size);

/* ---- finalizers and exception hook (thread-finalizer) ---- */
int32_t finalizer_system_init(void);
void finalizer_system_finish(void);
kzm_thread_finalizer *finalizer_table(void);
int32_t finalizer_add(kzm_thread_finalizer fn);
int32_t finalizer_del(kzm_thread_finalizer fn);
void exception_hook_set(kzm_thread_exception_hook hook);

/* ---- thread pool (thread-thread-pool) ---- */
typedef struct thread_pool_config {
  uint64_t cpu_mask;
  uint32_t nr_thread;
  uint32_t init_thread;
  int32_t expire;
  uint32_t stack_size;
  uint32_t priority;
} thread_pool_config;

typedef struct thread_stat_row {
  int32_t tid;
  uint8_t state;
  uint8_t priority;
  int8_t cpu;
  int32_t host_priority;
  sysdep_thread_handle handle;
  kzm_thread_proc entry;
  void *arg;
} thread_stat_row;

thread_pool *thread_pool_build(void *memory, void *end, const thread_pool_config *config,
                               void **next);
thread_record *thread_pool_acquire(thread_pool *pool, uint32_t stack_size, uint32_t priority,
                                   int32_t expire);
thread_record *thread_pool_acquire_foreign(thread_pool *pool);
/* Puts a record that was acquired but never handed a task back in service. */
void thread_pool_return(thread_pool *pool, thread_record *rec);
void thread_pool_put_idle(thread_pool *pool, thread_record *rec);
void thread_pool_put_exited(thread_pool *pool, thread_record *rec, int release_cpu);
void thread_pool_move_cpu(thread_pool *pool, int32_t old_cpu, int32_t new_cpu);
/* Rows of records [start, start + n) clipped to the pool; returns the
 * number filled. */
uint32_t thread_pool_snapshot(thread_pool *pool, uint32_t start, thread_stat_row *rows,
                              uint32_t n);
void thread_pool_shutdown(thread_pool *pool);
thread_pool *thread_pool_get(void);

/* ---- waiter queues (thread-cond) ---- */
typedef struct cond_queue {
  thread_record *first;
  thread_record *last;
  sysdep_lock lock;
} cond_queue;

int32_t cond_queue_init(cond_queue *q);
void cond_queue_delete(cond_queue *q);
/* Called with q->lock held. The waker's id, or 0 after msec (0 = none). */
uint32_t cond_queue_wait(cond_queue *q, thread_record *me, uint64_t msec);
void cond_queue_signal(cond_queue *q, uint32_t caller_id);
void cond_queue_broadcast(cond_queue *q, uint32_t caller_id);

/* Logs the id-check warning under module that fits id: "%s: <kind> %08x
 * != <dtype>" or "%s: invalid <kind> %08x"; NULL. */
void *sync_lookup_failed(const char *module, const char *kind, uint32_t type, const char *dtype,
                         const char *from, int32_t id);
/* Object behind an id of the given type, or NULL. Inline: every lock and
 * unlock asks. */
inline void *sync_find(uint32_t type, int32_t id) {
  void *object = nullptr;
  if (KZM_DESC_TYPE(id) == type && desc_lookup((uint32_t)id, &object)) return object;
  return nullptr;
}
/* As sync_find, with the id-check warning for NULL. */
inline void *sync_lookup(const char *module, const char *kind, uint32_t type, const char *dtype,
                         const char *from, int32_t id) {
  void *object = sync_find(type, id);
  return object ? object : sync_lookup_failed(module, kind, type, dtype, from, id);
}

/* Milliseconds of the monotonic clock. */
uint64_t thread_clock_msec(void);
/* Deadline msec from now (saturating); 0 for no time-out. */
uint64_t thread_deadline(uint64_t msec);
/* Milliseconds to wait for one round before the deadline, 0 when it has
 * passed; rounds are capped so the host's time arithmetic cannot overflow. */
uint64_t thread_remaining(uint64_t deadline);

/* ---- pools of the synchronisation objects ---- */
void *mutex_pool_boot(void *memory, void *end, uint32_t count, uint32_t delay);
void *cond_pool_boot(void *memory, void *end, uint32_t count);
void *event_pool_boot(void *memory, void *end, uint32_t count);
void *semaphore_pool_boot(void *memory, void *end, uint32_t count);
void *cond_state_pool_boot(void *memory, void *end, uint32_t count);
object_pool *mutex_pool(void);
object_pool *cond_pool(void);
object_pool *event_pool(void);
object_pool *semaphore_pool(void);
object_pool *cond_state_pool(void);

#ifdef __cplusplus
}
#endif

#endif
