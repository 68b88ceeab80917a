// The exported logging functions.
#include "logger/logger.h"

extern "C" {

void *log_boot(void *node, log_writer writer, void *context, void *buffer, uint32_t size) {
  return logger_boot(node, writer, context, buffer, size);
}

void *log_start(void) {
  return logger_start();
}

int32_t log_shutdown(void) {
  return logger_shutdown();
}

log_logger log_logger_create(void *node) {
  return logger_create(node);
}

log_logger log_logger_find(const char *name) {
  return logger_find(name);
}

void log_logger_destroy(log_logger logger) {
  logger_destroy(logger);
}

void log_logger_destroy_all(void) {
  logger_destroy_all();
}

int32_t log_ctl(log_logger logger, int32_t command, ...) {
  va_list ap;
  va_start(ap, command);
  int32_t result = logger_ctl(logger, command, ap);
  va_end(ap);
  return result;
}

void log_logger_vprint(log_logger logger, uint32_t level, const char *module, const char *fmt,
                       va_list ap) {
  logger_record(logger, level, module, fmt, ap);
}

void log_logger_print(log_logger logger, uint32_t level, const char *module, const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  log_logger_vprint(logger, level, module, fmt, ap);
  va_end(ap);
}

void log_logger_dump(log_logger logger, uint32_t level, const char *module, const void *data,
                     uint32_t size) {
  logger_record_dump(logger, level, module, data, size);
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
