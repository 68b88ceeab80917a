/* Alarms: procedures run at given ticks (milliseconds, kzm_time_get_msec)
 * on the alarm service thread. Alarm ids are descriptors; failures are
 * negative error codes of module ALARM. */
#ifndef KZM_ALARM_H
#define KZM_ALARM_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct kzm_alarm kzm_alarm;

/* Runs on the alarm service thread with the tick of the pass; nonzero keeps
 * the alarm armed for another interval. */
typedef uint8_t (*kzm_alarm_proc)(void *arg, uint64_t now, kzm_alarm *alarm);

/* New, unarmed alarm id, or a negative error code. */
int32_t kzm_alarm_create(kzm_alarm_proc proc, void *arg);
int32_t kzm_alarm_destroy(int32_t aid);
/* Arms for now + msec and every msec after (0 cancels); 1 if it was armed. */
int32_t kzm_alarm_set(int32_t aid, uint64_t msec);
/* As kzm_alarm_set, but an armed alarm keeps its schedule (result 1). */
int32_t kzm_alarm_set_once(int32_t aid, uint64_t msec);
/* Runs proc once after msec; 1 when scheduled, else 0. */
int32_t kzm_alarm_create_proc(uint64_t msec, kzm_alarm_proc proc, void *arg);

#ifdef __cplusplus
}
#endif

#endif
