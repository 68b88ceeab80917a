/* Internals of the time interface: the settings file record and its I/O. */
#ifndef KZM_PRIVATE_TIME_API_H
#define KZM_PRIVATE_TIME_API_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The record the settings file maps: "/opt/clock/gmt_offset" at offset 0,
 * "/opt/clock/local_offset" at offset 4, both s32 defaulting to 0. */
typedef struct kzm_time_settings {
  int32_t gmt_offset;
  int32_t local_offset;
} kzm_time_settings;

/* Writes the record to path as a compact binary document (flags 14).
 * Returns 0 or more on success; negative: -1 when the document cannot be
 * built, else the file layer's error code. */
int32_t kzm_time_settings_write(const char *path, const kzm_time_settings *settings);
/* Reads path (any encoding, 1024-byte document) into the record. Returns 0,
 * or -1 when the file cannot be read or mapped (record unchanged). */
int32_t kzm_time_settings_read(const char *path, kzm_time_settings *settings);

#ifdef __cplusplus
}
#endif

#endif
