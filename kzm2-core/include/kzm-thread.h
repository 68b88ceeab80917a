/* Threads, synchronisation objects and the thread pool.
 *
 * Threads and objects are named by descriptor ids (positive int32_t);
 * failures are negative error codes (kzm-error.h). Time-outs are unsigned
 * 64-bit milliseconds, 0 meaning none. Priorities run 0 (most urgent) to 4. */
#ifndef KZM_THREAD_H
#define KZM_THREAD_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
  KZM_THREAD_PRIORITY_HIGHEST = 0,
  KZM_THREAD_PRIORITY_HIGH = 1,
  KZM_THREAD_PRIORITY_NORMAL = 2,
  KZM_THREAD_PRIORITY_LOW = 3,
  KZM_THREAD_PRIORITY_LOWEST = 4
};

/* Fixed thread ids: the alarm service thread, and the value that stands for
 * an unregistered caller in wake and signal values. */
#define KZM_THREAD_ID_ALARM ((int32_t)0x40003)
#define KZM_THREAD_ID_FOREIGN ((int32_t)0x40001)

/* kzm_thread_attr options. */
enum {
  KZM_THREAD_ATTR_NR_CPU = 0,          /* () -> processors in the affinity mask */
  KZM_THREAD_ATTR_GET_CPU = 1,         /* () -> caller's processor */
  KZM_THREAD_ATTR_SET_CPU = 2,         /* (tid, int32_t cpu) */
  KZM_THREAD_ATTR_SET_PRIORITY = 3,    /* (tid, uint32_t priority) */
  KZM_THREAD_ATTR_GET_PRIORITY = 4,    /* (tid) -> priority */
  KZM_THREAD_ATTR_ADD_FINALIZER = 5,   /* (kzm_thread_finalizer) */
  KZM_THREAD_ATTR_DEL_FINALIZER = 6,   /* (kzm_thread_finalizer) */
  KZM_THREAD_ATTR_EXCEPTION_HOOK = 7,  /* (kzm_thread_exception_hook or NULL) */
  KZM_THREAD_ATTR_GET_HANDLE = 8       /* (pointer to a handle variable) */
};

/* kzm_event_wait flags. */
enum {
  KZM_EVENT_WAIT_ANY = 0x1,   /* any of the bits, else all of them */
  KZM_EVENT_WAIT_CLEAR = 0x10 /* take every pending bit on success */
};

typedef intptr_t (*kzm_thread_proc)(void *arg);
typedef void (*kzm_thread_finalizer)(int32_t tid);
/* Returns 0 when the exception is handled (the native thread ends). */
typedef uint8_t (*kzm_thread_exception_hook)(void *exception_info);

/* Threads */
int32_t kzm_thread_print_stat(void);
int32_t kzm_thread_create(kzm_thread_proc entry, void *arg, uint32_t sz_stack, uint32_t priority);
int32_t kzm_thread_attr(uint32_t option, ...);
int32_t kzm_thread_destroy(int32_t tid);
int32_t kzm_thread_delay(uint64_t msec);
int32_t kzm_thread_sleep(void);
int32_t kzm_thread_signal(int32_t tid);
/* Does not return for a registered caller. */
void kzm_thread_exit(intptr_t result);
int32_t kzm_thread_join(int32_t tid, intptr_t *result);
int32_t kzm_thread_selfid(void);
int32_t kzm_thread_attach(void);

/* Mutexes: recursive, owned by a registered thread. */
int32_t kzm_mutex_create(void);
int32_t kzm_mutex_destroy(int32_t mid);
int32_t kzm_mutex_lock(int32_t mid);
int32_t kzm_mutex_unlock(int32_t mid);

/* Condition variables: FIFO wake-up; the wait returns the waker's id,
 * or 0 after the time-out. */
int32_t kzm_cond_create(void);
int32_t kzm_cond_destroy(int32_t cid);
int32_t kzm_cond_wait(int32_t cid, uint64_t msec);
int32_t kzm_cond_signal(int32_t cid);
int32_t kzm_cond_broadcast(int32_t cid);

/* Events: 32 pending bits. */
int32_t kzm_event_create(void);
int32_t kzm_event_destroy(int32_t eid);
int32_t kzm_event_signal(int32_t eid, uint32_t bits);
int32_t kzm_event_wait(int32_t eid, uint32_t bits, uint32_t flags, uint32_t *taken, uint64_t msec);

/* Counting semaphores. */
int32_t kzm_semaphore_create(uint32_t init_count, uint32_t max_count);
int32_t kzm_semaphore_destroy(int32_t sid);
int32_t kzm_semaphore_signal(int32_t sid);
int32_t kzm_semaphore_wait(int32_t sid);

/* Cond states: a condition variable whose lock the caller holds. */
int32_t kzm_cond_state_create(void);
int32_t kzm_cond_state_destroy(int32_t csid);
int32_t kzm_cond_state_lock(int32_t csid);
int32_t kzm_cond_state_unlock(int32_t csid);
int32_t kzm_cond_state_wait(int32_t csid, uint64_t msec);
int32_t kzm_cond_state_signal(int32_t csid);
int32_t kzm_cond_state_broadcast(int32_t csid);

/* ---- Internal to the library ---- */

/* Thread settings of the boot configuration, in the boot record's order. */
typedef struct kzm_thread_config {
  uint64_t pool_affinity_mask; /* "thread/pool/affinity_mask" */
  uint32_t pool_stack_size;    /* "thread/pool/stack_size" */
  uint32_t pool_expire_count;  /* "thread/pool/expire_count" */
  uint16_t pool_init_thread;   /* "thread/pool/init_thread" */
  uint32_t min_stack;          /* "thread/min_stack" */
  uint32_t max_stack;          /* "thread/max_stack" */
  uint16_t nr_thread;
  uint16_t nr_mutex;
  uint16_t nr_cond;
  uint16_t nr_event;
  uint16_t nr_semaphore;
  uint16_t nr_cond_state;
  uint16_t nr_alarm;
  uint16_t mutex_delay; /* "thread/mutex_delay" */
  uint32_t priority;    /* "thread/priority", the system thread's */
} kzm_thread_config;

/* Fills the defaults of the boot configuration. */
void kzm_thread_config_default(kzm_thread_config *config);

/* Builds the thread family's tables (tasks, pool records, object pools, then
 * the alarm service) in memory[0..size) and returns the first byte after
 * them. Failures are fatal. Needs the descriptor boot.
 * Calls into private/alarm.h: void *kzm_alarm_boot(void *memory, size_t size,
 * uint16_t nr_alarm) here, void kzm_alarm_shutdown(void) from the shutdown,
 * and void kzm_alarm_get_stat(uint32_t *total, uint32_t *in_use,
 * uint32_t *max_used) from kzm_thread_print_stat. */
void *kzm_thread_boot(void *memory, size_t size, const kzm_thread_config *config);
/* Registers the booting thread as the system thread (after the descriptor
 * start). Failures are fatal. */
void kzm_thread_start(uint32_t priority);
/* Stops the alarm service, the object pools and the thread pool. */
void kzm_thread_shutdown(void);

/* Caller's slot number for per-thread caches; -1 for an unregistered caller. */
int32_t kzm_thread_get_slot(void);
/* Caller's thread id, or KZM_THREAD_ID_FOREIGN; never logs. */
int32_t kzm_thread_caller_id(void);

/* The alarm service thread: a registered thread outside the pool with id
 * KZM_THREAD_ID_ALARM and slot 1 (stack 4096, priority 0, unbound), running
 * entry(arg) once. Returns 0, or KZM_THREAD_SERVICE_E* naming the failed
 * step. */
enum {
  KZM_THREAD_SERVICE_ETASK = 1,   /* task could not be initialised */
  KZM_THREAD_SERVICE_ERECORD = 2, /* thread record could not be initialised */
  KZM_THREAD_SERVICE_ESTART = 3   /* native thread could not be started */
};
int32_t kzm_thread_service_start(kzm_thread_proc entry, void *arg);
/* Waits for the service task to finish and its native thread to end, then
 * releases its task and record. */
void kzm_thread_service_stop(void);

#ifdef __cplusplus
}
#endif

#endif
