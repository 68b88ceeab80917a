/* The command-coded doors of the online-service client: control, queries,
 * event reports (coin and play events by path under "/coin/") and the
 * bookkeeping of coin and service income. */
#ifndef OV3_CONTROL_H
#define OV3_CONTROL_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Bookkeeping: 0 counting on/off, 1 time offset (s), 2 enable (value,
 * force), 3 enable?, 4 clear, 5 roll, 6 income values (set, kind, int32_t
 * out[]), 7 add (set, count), 8 sum and average (set, kind, int32_t *sum,
 * int32_t *average), 9 times (kind, mask), 10 a finished play (s), 11 sum
 * of variables (mask), 12 set a variable (index, value). -1 for a bad
 * command or argument. */
int32_t ov3_bookkeeping_ctl(uint32_t cmd, ...);

/* 0 tag (text or null), 1 get tag (buffer, size), 2 status dump (property,
 * path), 3 services information (name, value), 4 wtrp_apply and 5
 * wtrp_apply_wait on the main client's context (their arguments), 6 service
 * URL (name, ov3_target * or null), 7 activity hook (callback, user). */
int32_t ov3_ctl(uint32_t cmd, ...);

/* 1..3 pos values of an event path, 4..10 facility values, 11, 12 services
 * bytes, 13 service on (1 byte), 14 soft id code pointer (8 bytes), 16..18
 * status words (12 bytes). Bytes written or -1. */
int32_t ov3_query(uint32_t cmd, const char *path, void *out, int32_t size);

/* type 1: the pos event at path, count times; type 2: a network reset at
 * shutdown. 0 or -1; a failed event report halts the library. */
int32_t ov3_report(uint32_t type, const char *path, int32_t count, intptr_t unused);
int32_t ov3_report_one(uint32_t type, const char *path);

#ifdef __cplusplus
}
#endif

#endif
