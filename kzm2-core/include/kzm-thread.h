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

#ifdef __cplusplus
}
#endif

#endif
