// Log front end: one 256-byte text per report, routed by level to the
// installed hook or to the platform logger with "%s".
#include "log/ixau-log.h"

#include <stdarg.h>

#include "kzm-log.h"
#include "kzm-printf.h"

namespace {

// Indexed by log level. A null slot sends that level to the platform logger.
ixau_log_hook log_hooks[IXAU_LOG_HOOKS];

void log_format(char *text, const char *format, va_list ap) {
  std_vsnprintf(text, IXAU_LOG_TEXT_SIZE, format, ap);
}

void log_send(int32_t level, const char *module, const char *text) {
  if (log_hooks[level]) {
    log_hooks[level](module, text);
    return;
  }
  switch (level) {
    case IXAU_LOG_WARNING:
      // The finished text is passed as an argument, not as the format, so a percent sign in it is
      // not interpreted again.
      log_warning(module, "%s", text);
      break;
    case IXAU_LOG_INFO:
      log_info(module, "%s", text);
      break;
    default:
      log_misc(module, "%s", text);
      break;
  }
}

}  // namespace

void ixau_log_fatal(const char *module, const char *format, ...) {
  char text[IXAU_LOG_TEXT_SIZE];
  va_list ap;
  va_start(ap, format);
  log_format(text, format, ap);
  va_end(ap);
  // The next line calls the hook without a test, so this relies on log_fatal not returning.
  if (!log_hooks[IXAU_LOG_FATAL]) log_fatal(module, "%s", text);
  log_hooks[IXAU_LOG_FATAL](module, text);
  // Reached when the hook returns; it keeps the promise that a fatal report never comes back to
  // its caller.
  log_assert(__FILE__, __LINE__, __func__);
}

// A macro because va_start must run inside the variadic function itself. It declares locals and
// expects a parameter called format, so it serves as the whole body of a function.
#define IXAU_LOG_AT(level)            \
  char text[IXAU_LOG_TEXT_SIZE];      \
  va_list ap;                         \
  va_start(ap, format);               \
  log_format(text, format, ap);       \
  va_end(ap);                         \
  log_send(level, module, text)

void ixau_log_warning(const char *module, const char *format, ...) { IXAU_LOG_AT(IXAU_LOG_WARNING); }
void ixau_log_info(const char *module, const char *format, ...) { IXAU_LOG_AT(IXAU_LOG_INFO); }
void ixau_log_misc(const char *module, const char *format, ...) { IXAU_LOG_AT(IXAU_LOG_MISC); }

#undef IXAU_LOG_AT

void ixauloc_set_log(uint32_t index, ixau_log_hook hook) {
  // Checked before the store, which would otherwise write outside the array. A null hook gives the
  // level back to the platform logger.
  IXAU_ASSERT(index < IXAU_LOG_HOOKS);
  log_hooks[index] = hook;
}

void ixau_log_reset(void) {
  for (auto &hook : log_hooks) hook = nullptr;
}

void ixau_assert_fail(const char *file, int32_t line, const char *function) {
  log_assert(file, line, function);
}
