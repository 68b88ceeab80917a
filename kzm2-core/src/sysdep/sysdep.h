/* Host primitives under the thread family: thread-local slot, native
 * threads, locks with condition variables, counting semaphores and
 * auto-reset events. Waits time out on the monotonic clock; a time-out
 * of 0 milliseconds means none. */
#ifndef KZM_PRIVATE_SYSDEP_H
#define KZM_PRIVATE_SYSDEP_H

#include <pthread.h>
#include <stdbool.h>
#include <stdint.h>
#include <time.h>

#include "kzm-fs.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Thread priority types, 0 the most urgent. */
enum {
  SYSDEP_PRIORITY_HIGHEST = 0,
  SYSDEP_PRIORITY_HIGH = 1,
  SYSDEP_PRIORITY_NORMAL = 2,
  SYSDEP_PRIORITY_LOW = 3,
  SYSDEP_PRIORITY_LOWEST = 4
};

/* Host priority value recorded when a start was given an unknown type. */
#define SYSDEP_PRIORITY_UNSET 0x7fffffff

/* Process-wide state. */
uint32_t kzm_sysdep_get_nr_cpu(void);
void sysdep_thread_system_start(void);
void sysdep_thread_system_end(void);
uint32_t sysdep_lock_spin_count(void);
void sysdep_tls_set(void *value);

/* The thread-local slot is the compiler's, stamped with the thread system
 * start that set it: a value set before an end reads as NULL after the next
 * start, as a freed and reallocated host slot would. Read inline and from
 * static TLS because every lock and wait asks for the caller's record. */
typedef struct sysdep_tls_slot {
  void *value;
  uint32_t start;
} sysdep_tls_slot;
#define SYSDEP_TLS_HIDDEN __attribute__((visibility("hidden"), tls_model("initial-exec")))
extern __thread sysdep_tls_slot sysdep_tls_of_thread SYSDEP_TLS_HIDDEN;
/* The current start's stamp, 0 outside start..end. */
extern uint32_t sysdep_tls_start __attribute__((visibility("hidden")));

static inline void *sysdep_tls_get(void) {
  uint32_t start = __atomic_load_n(&sysdep_tls_start, __ATOMIC_ACQUIRE);
  return start != 0 && sysdep_tls_of_thread.start == start ? sysdep_tls_of_thread.value : NULL;
}

/* CLOCK_MONOTONIC time msec from now; far time-outs saturate. */
void sysdep_deadline_after(uint64_t msec, struct timespec *deadline);

/* Raises a breakpoint trap. */
void sysdep_debug_break(void);

/* Exception hook: called with the exception (a std::exception_ptr *) that
 * reached the bottom of a native thread; 0 ends the thread quietly, any
 * other result lets the exception go on. Null restores the default (1). */
typedef uint8_t (*sysdep_exception_hook)(void *info);
void sysdep_set_exception_hook(sysdep_exception_hook hook);

/* Native thread, embedded in the thread layer's record. */
typedef void (*sysdep_thread_entry)(void *arg);
typedef pthread_t sysdep_thread_handle;

typedef struct sysdep_thread {
  sysdep_thread_handle handle;
  int32_t tid;        /* host thread id, for priorities */
  int32_t priority;   /* applied host priority value, -2 to 2 */
  uint8_t valid;      /* handle refers to a thread */
  uint8_t joinable;   /* started here and neither joined nor closed */
  sysdep_thread_entry entry;
  void *arg;
} sysdep_thread;

/* Starts entry(arg) on a new native thread. Stacks below the host minimum
 * are rounded up. cpu < 0 leaves the thread unbound. 0 or -1. */
int32_t sysdep_thread_start(sysdep_thread *t, sysdep_thread_entry entry, void *arg,
                            uint32_t stack_size, uint32_t priority_type, int32_t cpu);
/* Fills t with the calling thread (priority value 0); it cannot be
 * joined. 0 or -1. */
int32_t sysdep_thread_register_self(sysdep_thread *t);
/* Releases the handle without waiting; the thread runs on. */
void sysdep_thread_close(sysdep_thread *t);
/* Waits for a started thread to end and releases its handle. 0 or -1. */
int32_t sysdep_thread_join(sysdep_thread *t);
/* 0, or 0x80010016 for a type above 4. Raising above normal is best effort. */
int32_t sysdep_thread_set_priority(sysdep_thread *t, uint32_t priority_type);
/* Binds to processor (cpu mod 64). 0 or a negative error code. */
int32_t sysdep_thread_set_cpu(sysdep_thread *t, int32_t cpu);
sysdep_thread_handle sysdep_thread_current(void);
/* 0 yields the rest of the time slice. */
void sysdep_thread_sleep(uint64_t msec);
/* Ends the calling native thread (exit code 0). */
void sysdep_thread_exit(void) __attribute__((noreturn));

/* Host lock, optionally with a condition variable bound to it. */
typedef struct sysdep_lock {
  pthread_mutex_t mutex;
  pthread_cond_t cond;
  uint8_t has_cond;
} sysdep_lock;

int32_t sysdep_lock_init(sysdep_lock *lock);
int32_t sysdep_lock_init_cond(sysdep_lock *lock);
void sysdep_lock_enter(sysdep_lock *lock);
void sysdep_lock_leave(sysdep_lock *lock);
void sysdep_lock_delete(sysdep_lock *lock);
/* Called with the lock held; true unless the wait timed out or failed. */
bool sysdep_lock_wait(sysdep_lock *lock, uint64_t msec);
void sysdep_lock_wake_one(sysdep_lock *lock);
void sysdep_lock_wake_all(sysdep_lock *lock);

/* Counting semaphore; a release beyond the maximum changes nothing. */
typedef struct sysdep_semaphore {
  pthread_mutex_t mutex;
  pthread_cond_t cond;
  uint32_t count;
  uint32_t max_count;
  uint32_t waiters; /* threads asleep in a wait; a release wakes only then */
} sysdep_semaphore;

/* 0 or 0x8001000c. */
int32_t sysdep_semaphore_create(sysdep_semaphore *sem, uint32_t init_count, uint32_t max_count);
void sysdep_semaphore_wait(sysdep_semaphore *sem);
void sysdep_semaphore_release(sysdep_semaphore *sem);
void sysdep_semaphore_close(sysdep_semaphore *sem);

/* Auto-reset event, created non-signalled: a set releases exactly one
 * waiter, or stays set until the next wait when none waits. */
typedef struct sysdep_event {
  pthread_mutex_t mutex;
  pthread_cond_t cond;
  uint8_t signalled;
} sysdep_event;

/* 0 or 0x8002000c. */
int32_t sysdep_event_create(sysdep_event *event);
void sysdep_event_set(sysdep_event *event);
/* True when the event was taken, false when the time-out passed. */
bool sysdep_event_wait(sysdep_event *event, uint64_t msec);
void sysdep_event_close(sysdep_event *event);

/* Standard stream driver (never registered by name). */
const kzm_filesys *kzm_sysdep_get_stdio_driver(void);

#ifdef __cplusplus
}
#endif

#endif
