/* Clocks: a millisecond tick, microsecond and nanosecond counters since
 * boot, three selectable wall clocks in milliseconds since 1970-01-01 UTC,
 * and the cabinet's time-zone offset and clock adjustment. Local civil time
 * is UTC + gmt_offset (command 0), never the host's zone. */
#ifndef KZM_TIME_H
#define KZM_TIME_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* kzm_time_ctrl commands. */
enum {
  KZM_TIME_CTRL_GET_GMT_OFFSET = 0,   /* () -> gmt_offset */
  KZM_TIME_CTRL_SET_GMT_OFFSET = 1,   /* (int32_t sec) -> previous gmt_offset */
  KZM_TIME_CTRL_GET_LOCAL_OFFSET = 2, /* () -> local_offset */
  KZM_TIME_CTRL_SET_LOCAL_OFFSET = 3, /* (int32_t sec) -> previous local_offset */
  KZM_TIME_CTRL_SAVE = 4,             /* () -> 0 or negative: write the settings file */
  KZM_TIME_CTRL_LOAD = 5,             /* () -> 0 or -1: read the settings file */
  KZM_TIME_CTRL_RESET = 6,            /* () -> 0: back to the boot offsets */
  KZM_TIME_CTRL_GET_RTC_DEBUG = 7,    /* (uint64_t *ms) -> 0: host time + debug offset */
  KZM_TIME_CTRL_GET_RTC = 8           /* (uint64_t *ms) -> 0: host time */
};

/* gmt_offset is always inside this open range of seconds. */
#define KZM_TIME_GMT_OFFSET_LIMIT 86400

#define KZM_TIME_DEFAULT_CONFIG_FILE "/dev/nvram/clock.xml"
#define KZM_TIME_CONFIG_FILE_MAX 263

/* Wall-clock function: milliseconds since 1970-01-01 00:00:00 UTC. */
typedef uint64_t (*kzm_time_clock_func)(void);

/* Exported (ordinals 43 to 47). */
int32_t kzm_time_ctrl(uint32_t cmd, ...);
uint64_t kzm_time_clock_get(uint32_t from);
uint64_t kzm_time_get_msec(void);
uint64_t kzm_time_get_nsec(void);
uint64_t kzm_time_get_usec(void);

#ifdef __cplusplus
}
#endif

#endif
