// The record path every log call takes, and log_ctl dispatch.
#include <unistd.h>

#include "kzm-thread.h"
#include "logger/logger.h"
#include "thread/thread-boot.h"

namespace {

// A caller that must never continue waits here for the process to end.
[[noreturn]] void wait_for_good() {
  for (;;) {
    if (kzm_thread_get_slot() < 0 || kzm_thread_sleep() < 0) sleep(1);
  }
}

bool thread_may_log() {
  if (logger_gate_open()) return true;
  if (kzm_thread_get_slot() >= 0) return true;
  logger_note_dropped();
  return false;
}

void fatal_gate() {
  int32_t fatal = logger_fatal_thread();
  if (fatal != 0 && fatal != kzm_thread_caller_id()) wait_for_good();
}

bool level_passes(log_logger_s *logger, uint32_t level) {
  log_appender *appender = logger->appender;
  if (!appender || level < 1) return false;
  return (int32_t)level <= appender->ctl(appender, LOG_APPENDER_CTL_GET_LEVEL, nullptr);
}

// The default logger's appender changes at start and at shutdown: a write
// holds the stage lock before the start (kGuardStage) or counts itself as a
// writer after it (kGuardWriter). Other loggers need neither.
enum { kGuardNone, kGuardStage, kGuardWriter };

int guard_default(log_logger_s *logger) {
  if (logger != &logger_default) return kGuardNone;
  for (;;) {
    if (logger_write_enter()) return kGuardWriter;
    if (logger_stage_hold()) return kGuardStage;
  }
}

void unguard(int guard) {
  if (guard == kGuardStage) logger_stage_release();
  if (guard == kGuardWriter) logger_write_leave();
}

}  // namespace

extern "C" {

void logger_park(void) { wait_for_good(); }

void logger_record(struct log_logger_s *logger, uint32_t level, const char *module,
                   const char *fmt, va_list ap) {
  if (level >= LOG_LEVEL_ALL || !fmt) return;
  if (!thread_may_log()) {
    if (level == LOG_LEVEL_FATAL) wait_for_good();
    return;
  }
  fatal_gate();
  if (!logger) logger = &logger_default;
  int guard = guard_default(logger);
  if (level_passes(logger, level)) logger_emit_message(logger, level, module, fmt, ap);
  unguard(guard);
  if (level == LOG_LEVEL_FATAL) logger_fatal_stop();
}

void logger_record_dump(struct log_logger_s *logger, uint32_t level, const char *module,
                        const void *data, uint32_t size) {
  if (level >= LOG_LEVEL_ALL || !data) return;
  if (!thread_may_log()) {
    if (level == LOG_LEVEL_FATAL) wait_for_good();
    return;
  }
  fatal_gate();
  if (!logger) logger = &logger_default;
  int guard = guard_default(logger);
  if (level_passes(logger, level)) logger_emit_dump(logger, level, module, data, size);
  unguard(guard);
  if (level == LOG_LEVEL_FATAL) logger_fatal_stop();
}

int32_t logger_ctl(struct log_logger_s *logger, int32_t command, va_list ap) {
  if (!logger) logger = &logger_default;
  log_appender *appender = logger->appender;
  if (command == LOG_CTL_SET_LEVEL) {
    uint32_t level = va_arg(ap, uint32_t);
    if (level > LOG_LEVEL_ALL) level = LOG_LEVEL_ALL;
    if (appender) appender->ctl(appender, LOG_APPENDER_CTL_SET_LEVEL, &level);
    return 0;
  }
  if (command == LOG_CTL_FLUSH) {
    if (appender) appender->ctl(appender, LOG_APPENDER_CTL_FLUSH, nullptr);
    return 0;
  }
  if (command < 0 || command > LOG_CTL_SET_NETLOG_FACTORY || logger != &logger_default) return -1;
  return logger_system_ctl(command, ap);
}

}  // extern "C"
