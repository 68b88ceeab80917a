/* Internals of the logger: logger records, the process-wide stage state,
 * the appender kinds and their constructors, the block rings. */
#ifndef KZM_PRIVATE_LOGGER_H
#define KZM_PRIVATE_LOGGER_H

#include <stdarg.h>
#include <stdint.h>

#include "kzm-log.h"

#ifdef __cplusplus
extern "C" {
#endif

#define LOG_RECORD_SIZE 512u
#define LOG_HEADER_MAX 64u
#define LOG_NAME_MAX 8u
#define LOG_PREFIX_SIZE 256u

#define LOG_ERROR_INVALID ((int32_t)0x80000016)
#define LOG_ERROR_NOMEM ((int32_t)0x8000000c)

typedef uint32_t (*log_header_formatter)(char *buf, uint32_t capacity, uint32_t time,
                                         uint32_t level, const char *module);

struct log_logger_s {
  uint64_t name;
  log_header_formatter header;
  log_appender *appender;
  struct log_logger_s *prev;
  struct log_logger_s *next;
};

/* Constructor form of every configurable appender: own is null for the
 * default logger and the logger's node for a named one. A null result with
 * *error 0 means "not wanted". */
typedef log_appender *(*log_appender_ctor)(void *node, void *own, int32_t *error);

/* logger-formatter-header */
uint32_t logger_header_plain(char *buf, uint32_t capacity, uint32_t time, uint32_t level,
                             const char *module);
uint32_t logger_header_timed(char *buf, uint32_t capacity, uint32_t time, uint32_t level,
                             const char *module);
void logger_stamp_dashes(void);
void logger_stamp_restart(void);

/* logger-formatter-message-default, logger-formatter-message-dump */
void logger_emit_message(struct log_logger_s *logger, uint32_t level, const char *module,
                         const char *fmt, va_list ap);
void logger_emit_dump(struct log_logger_s *logger, uint32_t level, const char *module,
                      const void *data, uint32_t size);

/* logger-logger: the record path and log_ctl dispatch. */
void logger_record(struct log_logger_s *logger, uint32_t level, const char *module,
                   const char *fmt, va_list ap);
void logger_record_dump(struct log_logger_s *logger, uint32_t level, const char *module,
                        const void *data, uint32_t size);
int32_t logger_ctl(struct log_logger_s *logger, int32_t command, va_list ap);
void logger_park(void) __attribute__((noreturn));

/* logger-logger-system */
typedef struct log_system_config {
  uint8_t vexlo_enable;
  uint8_t file_enable;
  uint16_t wtrp_retry_count;
  uint32_t nr_shutdown_hook;
  uint32_t wtrp_szbuf;
  uint32_t wtrp_retry_time;
  char basename[LOG_PREFIX_SIZE];
} log_system_config;

extern struct log_logger_s logger_default;
uint32_t logger_time(void);
int logger_preboot_source(void);
int logger_gate_open(void);
int logger_stage_hold(void);
void logger_stage_release(void);
// True while the default logger has started, counting the caller as a
// writer of its appender until logger_write_leave; shutdown waits for them.
int logger_write_enter(void);
void logger_write_leave(void);
int32_t logger_fatal_thread(void);
void logger_fatal_stop(void) __attribute__((noreturn));
void logger_note_dropped(void);
uint32_t logger_dropped_count(void);
int32_t logger_mutex(void);
void logger_lock(void);
void logger_unlock(void);
const char *logger_prefix(void);
int32_t logger_set_prefix(const char *basename);
int logger_vexlo_allowed(void);
int logger_file_allowed(void);
void logger_set_outputs(int vexlo, int file);
log_writer logger_host_writer(void **context);
log_netlog_factory logger_netlog_factory(void);
int32_t logger_system_ctl(int32_t command, va_list ap);
int32_t logger_read_table(void *node, void *structure, const void *table);
void *logger_boot(void *node, log_writer writer, void *context, void *buffer, uint32_t size);
void *logger_start(void);
int32_t logger_shutdown(void);
log_logger logger_create(void *node);
log_logger logger_find(const char *name);
void logger_destroy(log_logger logger);
void logger_destroy_all(void);

/* logger-logger-name */
uint64_t logger_name_pack(const char *name);
void logger_name_unpack(uint64_t packed, char out[9]);
int32_t logger_own_name(void *own, char out[9]);

/* logger-logger-level */
int32_t logger_level_by_name(const char *name);
int32_t logger_level_read(void *node);

/* logger-logger-list */
void logger_list_reset(void);
int logger_list_append(struct log_logger_s *logger);
struct log_logger_s *logger_list_find(uint64_t name);
int logger_list_unlink(struct log_logger_s *logger);
struct log_logger_s *logger_list_take(void);
void logger_list_netlog(log_netlog_factory factory);

/* logger-shutdown-hook-list */
int32_t logger_hooks_create(uint32_t count);
void logger_hooks_free(void);
void logger_hooks_forget(void);
int32_t logger_hooks_add(log_shutdown_hook hook, void *arg);
int32_t logger_hooks_remove(int32_t handle);
void logger_hooks_run(void);

/* Appenders. logger_appender_release destroys and frees one. */
void logger_appender_release(log_appender *appender);
void logger_appender_disarm(log_appender *appender);

void logger_console_init(log_appender *appender, log_writer writer, void *context);
void logger_console_set_writer(log_appender *appender, log_writer writer, void *context);
log_appender *logger_console_create(void *node, void *own, int32_t *error);
log_appender *logger_console_early(void);

log_appender *logger_preboot_init(log_writer writer, void *context, void *buffer, uint32_t size);
log_appender *logger_preboot_go_direct(void);
uint32_t logger_preboot_used(const void **data);

log_appender *logger_multi_create(log_appender **members, uint32_t count);
log_appender *logger_dummy_create(void);
log_appender *logger_root_exclusive_create(log_appender *inner);
log_appender *logger_root_create(log_appender *inner);
log_appender *logger_root_configure(void *node, void *own, int32_t *error);
log_appender *logger_collect(const log_appender_ctor *ctors, uint32_t count, void *node,
                             void *own, int32_t *error);
int logger_buffer_size_valid(uint32_t sz_buf);
log_appender *logger_buffered_configure(void *node, void *own, int32_t *error);
log_appender *logger_buffered_create(log_appender *inner, uint32_t sz_buf, uint32_t delay);

/* File appender settings, as read from a logger's node. */
typedef struct log_file_keys {
  uint8_t enable;
  uint8_t rotate;
  uint8_t append;
  uint16_t gen;
  uint32_t max_file_size;
} log_file_keys;
log_appender *logger_file_create(void *node, void *own, int32_t *error);
log_appender *logger_file_open(const log_file_keys *keys, const char *name, int named,
                               int32_t *error);
void logger_file_name(char *out, const char *name, uint32_t generation);
log_appender *logger_vexlo_create(void *node, void *own, int32_t *error);
log_appender *logger_vexlo_open(const char *name, int named);

typedef struct log_netlog_keys {
  uint8_t enable;
  uint8_t history_keep;
  uint16_t nr_history;
  uint32_t sz_history;
  char logging_level[8];
  char trigger_level[8];
} log_netlog_keys;
log_appender *logger_netlog_forwarder_create(void *node, void *own, int32_t *error);
log_appender *logger_netlog_forwarder_make(const log_netlog_keys *keys, const char *name,
                                      int32_t *error);
const log_netlog_config *logger_netlog_forwarder_config(log_appender *forwarder);

/* logger-buffer: a ring of n blocks of 2^k bytes. */
enum {
  LOG_BLOCK_EMPTY = 0,
  LOG_BLOCK_FILLING = 1,
  LOG_BLOCK_FULL_FILLING = 2,
  LOG_BLOCK_OPEN = 3,
  LOG_BLOCK_CLOSED = 4,
  LOG_BLOCK_QUEUED = 5,
  LOG_BLOCK_WRITING = 6
};

typedef struct log_segment {
  const char *data;
  uint32_t size;
} log_segment;

typedef struct log_buffer log_buffer;
log_buffer *logger_buffer_create(uint16_t count, uint8_t exponent);
void logger_buffer_free(log_buffer *ring);
int32_t logger_buffer_write(log_buffer *ring, const log_segment *segments, uint32_t count,
                            int commit);
int32_t logger_buffer_commit(log_buffer *ring);
void logger_buffer_close(log_buffer *ring);
int32_t logger_buffer_collect(log_buffer *ring, log_segment *segments, uint32_t capacity);
void logger_buffer_done(log_buffer *ring, const log_segment *segments, uint32_t count);
uint32_t logger_buffer_block_state(log_buffer *ring, uint32_t index);
uint32_t logger_buffer_block_free(log_buffer *ring, uint32_t index);
int32_t logger_buffer_lock(log_buffer *ring);
void logger_buffer_unlock(log_buffer *ring);
void logger_buffer_wait_released(log_buffer *ring);
void logger_buffer_mark_released(log_buffer *ring);
int logger_buffer_is_drained(log_buffer *ring);
void logger_buffer_wait(log_buffer *ring, uint64_t msec);

/* logger-buffer-manager */
typedef struct log_buffer_record log_buffer_record;
int32_t logger_manager_start(void);
void logger_manager_stop(int destroy);
log_buffer_record *logger_manager_register(uint16_t count, uint8_t exponent, void *owner,
                                           log_appender *inner, void (*release)(void *owner));
void logger_manager_release(log_buffer_record *record);
void logger_manager_forget(log_buffer_record *record);
log_buffer *logger_manager_ring(log_buffer_record *record);
void logger_manager_signal(void);
void logger_manager_drain(log_buffer_record *record);
int logger_manager_running(void);
int logger_manager_is_writer(void);

#ifdef __cplusplus
}
#endif

#endif
