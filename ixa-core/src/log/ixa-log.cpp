// Player log front end: formatting, context, levels and the repeat filter.
#include "ixa-log.h"

#include <stdarg.h>
#include <string.h>

#include "ixa-error-stack.h"
#include "ixa-heap.h"
#include "ixa-str32.h"
#include "ixa-sys.h"
#include "kzm-log.h"
#include "kzm-printf.h"

// Turns each report into a text of at most 255 bytes and hands it to the level's host hook or,
// without one, to the platform function. Warnings first pass a filter that compares them with up
// to 16 remembered texts, kept as heap copies in a ring. ixa_abandon reports like an error and
// then throws to the running guard, while the fatal path ends in log_fatal. ixa_log_init has to
// run first, because the platform functions are null until then.
typedef void (*platform_log)(const char *module, const char *format, ...);

static struct {
  uint32_t verbose;
  int32_t repeat_index;
  ixa_log_hook hooks[5];
  platform_log defaults[5];
  char *repeat[IXA_LOG_REPEAT_SLOTS];
} state;

// Formats the variadic arguments behind `format` into a local 256-byte text.
#define FORMAT_TEXT(text, format)       \
  char text[IXA_LOG_TEXT_SIZE];         \
  do {                                  \
    va_list ap;                         \
    va_start(ap, format);               \
    ixa_log_format(text, format, ap);   \
    va_end(ap);                         \
  } while (0)

static uint32_t effective_verbose = IXA_VERBOSE_DEFAULT;
int32_t ixa_guard_depth;

void ixa_log_init(void) {
  state = {};
  ixa_error_stack_clear();
  state.defaults[1] = log_fatal;
  state.defaults[2] = log_warning;
  state.defaults[3] = log_info;
  state.defaults[4] = log_misc;
  state.verbose = IXA_VERBOSE_DEFAULT;
  effective_verbose = IXA_VERBOSE_DEFAULT;
}

// The level indexes both arrays unchecked, so it must be 0 to 4. Level 0 gets no default, so
// without a hook its text is dropped. The "%s" keeps percent signs in a finished text from being
// read as a format.
void ixa_log_send(int32_t level, const char *module, const char *text) {
  if (state.hooks[level]) state.hooks[level](module, text);
  else if (state.defaults[level]) state.defaults[level](module, "%s", text);
}

static void send(int level, const char *module, const char *text) { ixa_log_send(level, module, text); }

// The script error stack before a report, while the verbose state asks.
static void dump_stack(const char *module) { ixa_error_stack_dump(module, ixa_error_stack_depth()); }

static void cut_utf8(char *text) {
  const int last = IXA_LOG_TEXT_SIZE - 2;
  if ((uint8_t)text[last] < 0x80) return;
  int lead = last;
  while (lead >= 0 && ((uint8_t)text[lead] & 0xC0) == 0x80) lead--;
  if (lead < 0 || (uint8_t)text[lead] < 0xC0) return;
  uint8_t l = (uint8_t)text[lead];
  int length = !(l & 0x20) ? 2 : !(l & 0x10) ? 3 : 4;
  // A three-byte lead at 253 would need byte 255, past the last text byte 254, so the text ends
  // there instead; a two-byte lead at 253 fits and stays.
  if (lead + length - 1 > last) text[lead] = 0;
}

void ixa_log_format(char *text, const char *format, va_list ap) {
  int n = std_vsnprintf(text, IXA_LOG_TEXT_SIZE, format, ap);
  text[IXA_LOG_TEXT_SIZE - 1] = 0;
  // The return value is the untruncated length, so 256 or more means the end was cut, perhaps
  // inside a character.
  if (n >= IXA_LOG_TEXT_SIZE) cut_utf8(text);
  ixa_str32_pad(text);
}

static void append_context(char *text, int32_t size) {
  const char *context = ixa_sys_context_text();
  if (!context) return;
  size_t used = strlen(text);
  if ((int32_t)used < size - 1) std_snprintf(text + used, size - (int)used, " in %s", context);
}

void ixa_log_info(const char *module, const char *format, ...) {
  FORMAT_TEXT(text, format);
  send(3, module, text);
}

void ixa_log_warning_direct(const char *module, const char *format, ...) {
  if (!(effective_verbose & IXA_VERBOSE_WARNINGS)) return;
  FORMAT_TEXT(text, format);
  send(2, module, text);
}

void ixa_log_warning(const char *module, const char *format, ...) {
  if (!(effective_verbose & IXA_VERBOSE_WARNINGS)) return;
  FORMAT_TEXT(text, format);
  ixa_log_warning_filtered(module, text, sizeof text);
}

static bool remembered(const char *text) {
  for (char *stored : state.repeat)
    if (stored && ixa_str32_compare(stored, text) == 0) return true;
  return false;
}

void ixa_log_warning_filtered(const char *module, char *text, int32_t size) {
  if (!text || !(effective_verbose & IXA_VERBOSE_WARNINGS)) return;
  // The context goes in before the lookup, so the same warning from another context counts as new.
  append_context(text, size);
  int32_t padded = ixa_str32_pad(text);
  if (remembered(text)) return;
  dump_stack(module);
  char **slot = &state.repeat[state.repeat_index];
  ixa_free(*slot);
  *slot = (char *)ixa_heap_alloc_raw(padded);
  if (*slot) {
    memcpy(*slot, text, (size_t)padded);
    // Moves on only after a copy was stored, and wraps from 15 to 0 so that the oldest text is
    // replaced next. If the allocation fails, the warning is still sent but not remembered.
    state.repeat_index = (state.repeat_index + 1) % IXA_LOG_REPEAT_SLOTS;
  }
  send(2, module, text);
}

void ixa_log_error(const char *module, const char *format, ...) {
  FORMAT_TEXT(text, format);
  // Tolerant mode turns the error into a warning, with its repeat filter and its 0x40 check.
  if (ixa_sys_tolerant_errors()) {
    ixa_log_warning_filtered(module, text, sizeof text);
    return;
  }
  dump_stack(module);
  append_context(text, sizeof text);
  // Without a hook this calls log_warning rather than send, whose level 1 default is log_fatal and
  // would stop the program.
  if (state.hooks[1]) state.hooks[1](module, text);
  else log_warning(module, "%s", text);
}

[[noreturn]] static void fatal_text(const char *module, char *text) {
  dump_stack(module);
  append_context(text, IXA_LOG_TEXT_SIZE);
  send(1, module, text);
  // Reached when a level 1 hook took the text and returned; the stop must still follow.
  log_fatal(module, "%s", text);
}

void ixa_log_fatal(const char *module, const char *format, ...) {
  FORMAT_TEXT(text, format);
  fatal_text(module, text);
}

void ixa_abandon(const char *module, const char *format, ...) {
  FORMAT_TEXT(text, format);
  // Without a running guard nothing here would catch the throw, so the report becomes fatal.
  if (ixa_guard_depth <= 0) fatal_text(module, text);
  ixa_log_error(module, "%s", text);
  throw ixa_abandoned{};
}

void ixa_log_assert(const char *file, int32_t line, const char *text) {
  alignas(4) char module[64];
  ixa_str32_basename(module, sizeof module, file);
  ixa_log_warning_direct(module, "%s", "");
  log_assert(file, line, text);
}

void ixa_log_trace(const char *text) {
  if (text) send(3, "ixa-trace", text);
}

void ixa_log_throw(const char *message, const char *details) {
  if (!message) return;
  char text[IXA_LOG_TEXT_SIZE];
  for (const char *line = details; line && *line;) {
    const char *end = strchr(line, '\n');
    size_t n = end ? (size_t)(end - line) : strlen(line);
    if (n > IXA_LOG_TEXT_SIZE - 1) n = IXA_LOG_TEXT_SIZE - 1;
    memcpy(text, line, n);
    text[n] = 0;
    send(2, "ixa-throw", text);
    line = end ? end + 1 : nullptr;
  }
  std_snprintf(text, sizeof text, "%s", message);
  append_context(text, sizeof text);
  send(3, "ixa-throw", text);
}

int32_t ixa_log_set_hook(int32_t level, ixa_log_hook hook) {
  if (level < 0 || level > 4) return IXA_E_ARG;
  state.hooks[level] = hook;
  return IXA_OK;
}

void ixa_log_set_verbose(uint32_t mask, uint32_t value) {
  // Bits in mask are replaced and the others kept: 0xC0 with mask 0x40 and value 0 gives 0x80.
  // Layer bits drop out until a layer is applied again.
  state.verbose = value | (state.verbose & ~mask);
  effective_verbose = state.verbose;
}

uint32_t ixa_log_apply_layer_verbose(uint32_t layer_state) {
  // Starts from the stored bits, so a layer can add bits but not clear them, and bits of earlier
  // layers do not pile up.
  effective_verbose = layer_state | state.verbose;
  return effective_verbose;
}

uint32_t ixa_log_verbose(void) { return state.verbose; }
uint32_t ixa_log_effective_verbose(void) { return effective_verbose; }

void ixa_log_repeat_reset(void) {
  for (char *&stored : state.repeat) {
    ixa_free(stored);
    stored = nullptr;
  }
  state.repeat_index = 0;
}

int32_t ixa_log_repeat_check(void) {
  int32_t status = IXA_OK;
  for (char *stored : state.repeat) {
    if (!stored) continue;
    // Sent direct, since the filtered path would write into the slots being walked.
    ixa_log_warning_direct("ixa-log", "log warning remain(%s)", stored);
    status = IXA_E_WARNINGS;
  }
  ixa_log_repeat_reset();
  return status;
}

void ixa_log_repeat_dump(void) {
  for (char *stored : state.repeat)
    if (stored) ixa_log_info("ixa-mem-dbg", "log %p", (void *)stored);
}
