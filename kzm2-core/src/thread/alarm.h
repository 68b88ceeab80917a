/* Alarm service internals: alarms without descriptors for the library's own
 * modules, and the service's boot, shutdown and counters for the thread
 * family. */
#ifndef KZM_PRIVATE_ALARM_H
#define KZM_PRIVATE_ALARM_H

#include <stddef.h>
#include <stdint.h>

#include "kzm-alarm.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Unarmed alarm, or null when the pool is empty. A run-once alarm is freed
 * by the service after the pass that ran it. */
kzm_alarm *kzm_alarm_new(kzm_alarm_proc proc, void *arg, uint8_t run_once);
/* Arms for now + msec (msec nonzero) unless keep_if_armed is set and the
 * alarm is armed; returns whether it was armed. */
uint8_t kzm_alarm_arm(kzm_alarm *alarm, uint64_t msec, uint8_t keep_if_armed);
/* Disarms; returns whether it was armed. */
uint8_t kzm_alarm_cancel(kzm_alarm *alarm);
/* Returns the record to the pool; safe from procedures and during a pass. */
void kzm_alarm_free(kzm_alarm *alarm);

/* Builds the pool in memory[0..size) and starts the service thread through
 * kzm_thread_service_start; returns the first byte after the pool.
 * Failures are fatal. */
void *kzm_alarm_boot(void *memory, size_t size, uint16_t nr_alarm);
/* Stops the service thread; armed alarms never fire again. */
void kzm_alarm_shutdown(void);
/* Pool counters, read under the service lock. */
void kzm_alarm_get_stat(uint32_t *total, uint32_t *in_use, uint32_t *max_used);

#ifdef __cplusplus
}
#endif

#endif
