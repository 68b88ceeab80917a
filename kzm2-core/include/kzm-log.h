/* Platform logger: leveled records with a module tag and a printf format. */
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

/* Receives whole lines (or runs of whole lines); the text is not
 * zero-terminated. */
typedef void (*log_writer)(const void *data, uint32_t size, void *context);

typedef struct log_logger_s *log_logger;

void log_boot_early(log_writer writer, void *context, uint32_t level);
void *log_boot(void *node, log_writer writer, void *context, void *buffer, uint32_t size);
void log_start(void);
void log_shutdown(void);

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
