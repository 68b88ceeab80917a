/* Platform logger: leveled records with a module tag and a printf format,
 * named loggers, appender trees and the control call. */
#ifndef KZM_LOG_H
#define KZM_LOG_H

#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
  LOG_LEVEL_DISABLE = 0,
  LOG_LEVEL_FATAL = 1,
  LOG_LEVEL_WARNING = 2,
  LOG_LEVEL_INFO = 3,
  LOG_LEVEL_MISC = 4,
  LOG_LEVEL_ALL = 5
};

/* log_ctl commands. Commands 2 to 8 apply to the default logger only. */
enum {
  LOG_CTL_SET_LEVEL = 0,        /* (uint32_t level) */
  LOG_CTL_FLUSH = 1,            /* () */
  LOG_CTL_SET_FATAL_HANDLER = 2, /* (log_fatal_handler) */
  LOG_CTL_ADD_SHUTDOWN_HOOK = 3, /* (log_shutdown_hook, void *arg) -> handle */
  LOG_CTL_DEL_SHUTDOWN_HOOK = 4, /* (int32_t handle) */
  LOG_CTL_NETLOG_ATTACH = 5,    /* () */
  LOG_CTL_NETLOG_DETACH = 6,    /* () */
  LOG_CTL_GET_NETLOG_WTRP = 7,  /* (log_netlog_wtrp *) */
  LOG_CTL_SET_NETLOG_FACTORY = 8 /* (log_netlog_factory or NULL) */
};

/* Appender control commands. */
enum {
  LOG_APPENDER_CTL_DUMP_KEPT = -1,
  LOG_APPENDER_CTL_GET_LEVEL = 0,
  LOG_APPENDER_CTL_SET_LEVEL = 1, /* (uint32_t *) */
  LOG_APPENDER_CTL_FLUSH = 2,
  LOG_APPENDER_CTL_NETLOG = 3 /* (log_netlog_factory or NULL) */
};

/* Receives whole lines (or runs of whole lines); the text is not
 * zero-terminated. */
typedef void (*log_writer)(const void *data, uint32_t size, void *context);

typedef struct log_logger_s *log_logger;

/* An appender: three operations followed by the appender's own data. The
 * owner calls destroy and then frees the block with kzm_heap_free. */
typedef struct log_appender log_appender;
struct log_appender {
  void (*destroy)(log_appender *self);
  void (*write)(log_appender *self, uint32_t time, uint32_t level, const void *data,
                uint32_t size);
  int32_t (*ctl)(log_appender *self, int32_t command, void *arg);
};

/* Settings handed to the network log factory (layout shared with its
 * supplier: 20 bytes). */
typedef struct log_netlog_config {
  uint32_t sz_history;
  uint16_t nr_history;
  char name[9];
  uint8_t logging_level;
  uint8_t trigger_level;
  uint8_t history_keep;
} log_netlog_config;

/* Network log transport settings copied out by log_ctl command 7. */
typedef struct log_netlog_wtrp {
  uint32_t szbuf;
  uint32_t retry_time;
  uint16_t retry_count;
  uint16_t padding;
} log_netlog_wtrp;

typedef log_appender *(*log_netlog_factory)(const log_netlog_config *config);
typedef void (*log_fatal_handler)(void);
typedef void (*log_shutdown_hook)(void *arg);

void log_boot_early(log_writer writer, void *context, uint32_t level);
void *log_boot(void *node, log_writer writer, void *context, void *buffer, uint32_t size);
void *log_start(void);
int32_t log_shutdown(void);

log_logger log_logger_create(void *node);
log_logger log_logger_find(const char *name);
int32_t log_ctl(log_logger logger, int32_t command, ...);
void log_logger_destroy(log_logger logger);
void log_logger_destroy_all(void);

void log_logger_print(log_logger logger, uint32_t level, const char *module, const char *fmt, ...);
void log_logger_vprint(log_logger logger, uint32_t level, const char *module, const char *fmt,
                       va_list ap);
void log_logger_dump(log_logger logger, uint32_t level, const char *module, const void *data,
                     uint32_t size);
void log_vprint(uint32_t level, const char *module, const char *fmt, va_list ap);

void log_fatal(const char *module, const char *fmt, ...) __attribute__((noreturn));
void log_warning(const char *module, const char *fmt, ...);
void log_info(const char *module, const char *fmt, ...);
void log_misc(const char *module, const char *fmt, ...);
void log_assert(const char *file, int32_t line, const char *function) __attribute__((noreturn));

#ifdef __cplusplus
}
#endif

#endif
