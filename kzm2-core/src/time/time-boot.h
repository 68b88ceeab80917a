/* Time boot steps and the wall-clock hook the time client installs. */
#ifndef KZM_PRIVATE_TIME_BOOT_H
#define KZM_PRIVATE_TIME_BOOT_H

#include <stdint.h>

#include "kzm-time.h"

#ifdef __cplusplus
extern "C" {
#endif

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
