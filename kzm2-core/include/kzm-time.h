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

/* Library-internal from here on. */

/* Installs func as wall clock `from` (0 to 2); null installs the default
 * wall clock. Returns the installed function, or null for a bad number. */
kzm_time_clock_func kzm_time_set_clock_func(uint32_t from, kzm_time_clock_func func);

/* Boot order: processor detection ("boot sysdep"), time-source boot
 * ("boot time"), then, after the thread system and its alarm service have
 * started, kzm_time_boot ("starting time"). debug_time_source is
 * "time/debug_time_source": 0 decide from the processor, 1 to 4 force
 * Invariant, Constant, Unreliable, DISABLED; anything else is fatal. */
void kzm_time_cpu_detect(uint32_t debug_time_source);
void kzm_time_source_boot(uint32_t debug_time_source);
void kzm_time_source_shutdown(void);

/* gmt_offset outside (-86400, 86400) (the default 0x7fffffff) keeps the
 * host's zone offset; debug_local_offset is in seconds. A config_file of
 * 264 characters or more is fatal. */
void kzm_time_boot(const char *config_file, int32_t gmt_offset, int32_t local_offset,
                   int32_t debug_local_offset);
void kzm_time_shutdown(void);

#ifdef __cplusplus
}
#endif

#endif
