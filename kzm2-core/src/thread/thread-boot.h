/* Thread family boot settings, boot and shutdown, the service thread, and
 * the caller queries the library's own modules use. */
#ifndef KZM_PRIVATE_THREAD_BOOT_H
#define KZM_PRIVATE_THREAD_BOOT_H

#include <stddef.h>
#include <stdint.h>

#include "kzm-thread.h"

#ifdef __cplusplus
extern "C" {
#endif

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
 * Calls into thread/alarm.h: void *kzm_alarm_boot(void *memory, size_t size,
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
