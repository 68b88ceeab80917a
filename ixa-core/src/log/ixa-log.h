// Player logging: 256-byte messages with the current context, a repeat
// filter for warnings, per-level host hooks, and the fatal stop.
#ifndef IXA_LOG_H
#define IXA_LOG_H

#include <stdint.h>

#include "ixa-system.h"

enum {
  IXA_LOG_TEXT_SIZE = 256,
  IXA_LOG_REPEAT_SLOTS = 16,
  IXA_VERBOSE_TRACE = 0x10,
  IXA_VERBOSE_WARNINGS = 0x40,
  IXA_VERBOSE_STACK = 0x80,
  IXA_VERBOSE_DEFAULT = 0xC0
};

void ixa_log_init(void);
void ixa_log_info(const char *module, const char *format, ...)
    __attribute__((format(printf, 2, 3)));
void ixa_log_warning(const char *module, const char *format, ...)
    __attribute__((format(printf, 2, 3)));
void ixa_log_warning_direct(const char *module, const char *format, ...)
    __attribute__((format(printf, 2, 3)));
// The ordinary error report: never stops anything.
void ixa_log_error(const char *module, const char *format, ...)
    __attribute__((format(printf, 2, 3)));
// A broken host contract or invariant: logged at level 1, then the
// platform's fatal stop.
[[noreturn]] void ixa_log_fatal(const char *module, const char *format, ...)
    __attribute__((format(printf, 2, 3)));
[[noreturn]] void ixa_log_assert(const char *file, int32_t line, const char *text);
void ixa_log_warning_filtered(const char *module, char *text, int32_t size);
void ixa_log_trace(const char *text);
// Sends a finished text at a level: the level's hook, else its platform
// function; no filter, no context.
void ixa_log_send(int32_t level, const char *module, const char *text);
void ixa_log_throw(const char *message, const char *details);

// Level 0 to 4; any other level: -3 and nothing stored.
int32_t ixa_log_set_hook(int32_t level, ixa_log_hook hook);
void ixa_log_set_verbose(uint32_t mask, uint32_t value);
uint32_t ixa_log_apply_layer_verbose(uint32_t layer_state);
uint32_t ixa_log_verbose(void);
uint32_t ixa_log_effective_verbose(void);

void ixa_log_repeat_reset(void);
int32_t ixa_log_repeat_check(void);
void ixa_log_repeat_dump(void);

// Formats into a 256-byte buffer, cuts an incomplete UTF-8 character at the
// end of a text that did not fit, and pads the last word.
void ixa_log_format(char *text, const char *format, __builtin_va_list ap);

// A fault that animation data, a script inside it or a name it supplies can
// reach: reported at error level, then the work is abandoned by unwinding to
// the innermost guard (an exported function or the script boundary).
[[noreturn]] void ixa_abandon(const char *module, const char *format, ...)
    __attribute__((format(printf, 2, 3)));

// Runs work(); an abandon inside it ends it and yields `refused` instead.
template <typename T, typename Work>
T ixa_guard(T refused, Work work);

#include "ixa-log-guard.h"

#endif
