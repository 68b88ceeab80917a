// The exported logging functions.
#include "boot/kzm-exception.h"
#include "logger/logger.h"

#define SOURCE_FILE "logger-api"

extern "C" {

void *log_boot(void *node, log_writer writer, void *context, void *buffer, uint32_t size) {
  KZM_API_TRY { return logger_boot(node, writer, context, buffer, size); }
  KZM_API_CATCH(SOURCE_FILE)
}

void *log_start(void) {
  KZM_API_TRY { return logger_start(); }
  KZM_API_CATCH(SOURCE_FILE)
}

int32_t log_shutdown(void) {
  KZM_API_TRY { return logger_shutdown(); }
  KZM_API_CATCH(SOURCE_FILE)
}

log_logger log_logger_create(void *node) {
  KZM_API_TRY { return logger_create(node); }
  KZM_API_CATCH(SOURCE_FILE)
}

log_logger log_logger_find(const char *name) {
  KZM_API_TRY { return logger_find(name); }
  KZM_API_CATCH(SOURCE_FILE)
}

void log_logger_destroy(log_logger logger) {
  KZM_API_TRY { logger_destroy(logger); }
  KZM_API_CATCH(SOURCE_FILE)
}

void log_logger_destroy_all(void) {
  KZM_API_TRY { logger_destroy_all(); }
  KZM_API_CATCH(SOURCE_FILE)
}

int32_t log_ctl(log_logger logger, int32_t command, ...) {
  KZM_API_TRY {
    va_list ap;
    va_start(ap, command);
    int32_t result = logger_ctl(logger, command, ap);
    va_end(ap);
    return result;
  }
  KZM_API_CATCH(SOURCE_FILE)
}

void log_logger_vprint(log_logger logger, uint32_t level, const char *module, const char *fmt,
                       va_list ap) {
  KZM_API_TRY { logger_record(logger, level, module, fmt, ap); }
  KZM_API_CATCH(SOURCE_FILE)
}

void log_logger_print(log_logger logger, uint32_t level, const char *module, const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  log_logger_vprint(logger, level, module, fmt, ap);
  va_end(ap);
}

void log_logger_dump(log_logger logger, uint32_t level, const char *module, const void *data,
                     uint32_t size) {
  KZM_API_TRY { logger_record_dump(logger, level, module, data, size); }
  KZM_API_CATCH(SOURCE_FILE)
}

void log_vprint(uint32_t level, const char *module, const char *fmt, va_list ap) {
  log_logger_vprint(nullptr, level, module, fmt, ap);
}

#define LOG_AT_LEVEL(level)            \
  va_list ap;                          \
  va_start(ap, fmt);                   \
  log_logger_vprint(nullptr, level, module, fmt, ap); \
  va_end(ap)

void log_fatal(const char *module, const char *fmt, ...) {
  LOG_AT_LEVEL(LOG_LEVEL_FATAL);
  logger_park();
}

void log_warning(const char *module, const char *fmt, ...) { LOG_AT_LEVEL(LOG_LEVEL_WARNING); }
void log_info(const char *module, const char *fmt, ...) { LOG_AT_LEVEL(LOG_LEVEL_INFO); }
void log_misc(const char *module, const char *fmt, ...) { LOG_AT_LEVEL(LOG_LEVEL_MISC); }

void log_assert(const char *file, int32_t line, const char *function) {
  log_fatal("assert", "%s:%d: function `%s'", file, (int)line, function);
}

}  // extern "C"
