// The script error stack and its dump lines.
#include "ixa-error-stack.h"

#include <string.h>

#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-str32.h"
#include "kzm-printf.h"

// Tracks the running script frames in a fixed array, so that an error can be shown with its call
// path. Push and pop move depth, the source and line setters write to the top entry, and the dump
// and text functions format entries with the help of the installed describer.
static ixa_error_entry stack[IXA_ERROR_STACK_SIZE];
// Can exceed the array size: one push too many stores nothing but still counts, and its pop brings
// depth back to the last stored entry.
static int32_t depth;
static ixa_frame_describer describer;

void ixa_error_stack_set_describer(ixa_frame_describer d) { describer = d; }

bool ixa_error_stack_push(const void *frame, const void *code) {
  if (depth >= IXA_ERROR_STACK_SIZE) {
    depth++;  // counted, so that pops stay balanced
    return false;
  }
  stack[depth++] = {frame, code, nullptr, 0};
  return true;
}

void ixa_error_stack_pop(void) {
  if (depth > 0) depth--;
}

int32_t ixa_error_stack_depth(void) { return depth; }

void ixa_error_stack_clear(void) {
  memset(stack, 0, sizeof stack);
  depth = 0;
}

// Null for an empty stack and for one past its limit, so a source or line set in an uncounted-for
// deep frame can't overwrite the last stored entry.
static ixa_error_entry *top(void) {
  return depth >= 1 && depth <= IXA_ERROR_STACK_SIZE ? &stack[depth - 1] : nullptr;
}

void ixa_error_stack_set_source(const char *name) {
  if (ixa_error_entry *e = top()) e->source = name;
}

void ixa_error_stack_set_line(int32_t line) {
  if (ixa_error_entry *e = top()) e->line = line;
}

// Line i of the stack (i below 32).
static void entry_line(char *out, int size, int32_t i) {
  const ixa_error_entry *e = &stack[i];
  // These defaults are printed when no describer is set or the entry has no frame.
  ixa_frame_info info = {ixa_unknown_name_text(), 0, 0};
  if (describer && e->frame) describer(e->frame, &info);
  int n = std_snprintf(out, size, "%s in %s%d %#x", i == 0 ? "err" : "   ", info.description,
                       (int)info.type, info.flags);
  if (e->source && e->line > 0 && n < size)
    std_snprintf(out + n, size - n, "(%s:%d)", e->source, (int)(int16_t)e->line);
}

void ixa_error_stack_dump(const char *module, int32_t count) {
  if (!(ixa_log_effective_verbose() & IXA_VERBOSE_STACK)) return;
  // count comes from the caller, not from depth. The loop runs one step past the array to print
  // the closing "to deep" line when count is larger than the array.
  for (int32_t i = 0; i < count && i <= IXA_ERROR_STACK_SIZE; i++) {
    char name[64], line[IXA_LOG_TEXT_SIZE];
    std_snprintf(name, sizeof name, "%s-h%d", module, (int)i);
    if (i < IXA_ERROR_STACK_SIZE) entry_line(line, sizeof line, i);
    else std_snprintf(line, sizeof line, "    ... to deep to disp. err depth = %d/%d", (int)i, (int)count);
    ixa_log_send(2, name, line);
  }
}

// The caller owns the returned text, which is null for an empty stack.
char *ixa_error_stack_text(void) {
  int32_t n = depth < IXA_ERROR_STACK_SIZE ? depth : IXA_ERROR_STACK_SIZE;
  char *text = nullptr;
  int32_t length = 0;
  for (int32_t i = 0; i < n; i++) {
    char line[IXA_LOG_TEXT_SIZE];
    entry_line(line, sizeof line, i);
    // Later lines need one more byte for the newline: after a line of 10, a line of 12 adds 13 and
    // makes 23.
    int32_t add = (int32_t)strlen(line) + (i ? 1 : 0);
    char *grown = (char *)ixa_realloc(text, ixa_str32_padded(length + add));
    // If memory runs out, the lines gathered so far are still returned.
    if (!grown) break;
    text = grown;
    if (i) text[length++] = '\n';
    memcpy(text + length, line, strlen(line) + 1);
    length += (int32_t)strlen(line);
    ixa_str32_pad(text);
  }
  return text;
}
