// The RegExp record and its script members: constructor, flag and source
// members, exec and test, and the text form.
#include <string.h>

#include "ixa-array.h"
#include "ixa-heap.h"
#include "ixa-object.h"
#include "ixa-regexp.h"
#include "ixa-script-status.h"
#include "ixa-str32.h"
#include "ixa-string-class.h"
#include "kzm-printf.h"

// Keeps the script-side RegExp record and carries script calls to the matcher and back.
// Construction turns the arguments into an owned source text and a word of flag bits, member reads
// answer from the record, and exec and test run a search and store the match bounds in it. A
// global expression takes its next starting point from there, so the outcome of one call decides
// where the following one begins. ixa_regexp_init registers the release function for the class.
enum { NAME_INDEX = 1894, NAME_INPUT = 1930, FLAG_TEXT_SIZE = 32 };

// Flag letters in the order the text form prints them.
static const struct {
  char letter;
  uint16_t flag;
} kFlagLetters[] = {{'g', IXA_REGEXP_GLOBAL},
                    {'i', IXA_REGEXP_IGNORE_CASE},
                    {'s', IXA_REGEXP_DOTALL},
                    {'m', IXA_REGEXP_MULTILINE},
                    {'x', IXA_REGEXP_EXTENDED}};

static int32_t release_record(void *record) { return ixa_regexp_release((ixa_regexp *)record); }

void ixa_regexp_init(void) { ixa_variant_set_class_release(IXA_TYPE_REGEXP, release_record); }

ixa_regexp *ixa_regexp_new(void) {
  auto *r = (ixa_regexp *)ixa_alloc(sizeof(ixa_regexp));
  memset(r, 0, sizeof *r);
  return r;
}

// Releasing a held record uses up one hold: with hold_count 2 the answers are -6, -6, then 0. On 0
// the source is freed and the fields are zeroed, but the record's own block is not freed here.
int32_t ixa_regexp_release(ixa_regexp *r) {
  if (r->hold_count > 0) {
    r->hold_count--;
    return -6;
  }
  ixa_free(r->source);
  memset(r, 0, sizeof *r);
  return 0;
}

ixa_regexp *ixa_regexp_of(const ixa_variant *v) {
  bool reference = v && (v->tag == IXA_TAG_OBJECT || v->tag == IXA_TAG_POINTER);
  return reference && v->sub == IXA_TYPE_REGEXP ? (ixa_regexp *)v->v.p : nullptr;
}

char *ixa_regexp_to_string(const ixa_regexp *r, char *buffer, int32_t size) {
  const char *source = r->source ? r->source : "";
  if (!buffer) {
    // Ten bytes cover the two slashes, up to five flag letters and the terminator, with two to
    // spare.
    size = ixa_str32_padded((int32_t)strlen(source) + 10);
    buffer = (char *)ixa_alloc(size);
  }
  char flags[8] = {};
  int32_t n = 0;
  for (const auto &f : kFlagLetters)
    if (r->flags & f.flag) flags[n++] = f.letter;
  int32_t length = std_snprintf(buffer, size, "/%s/%s", source, flags);
  if (length >= size) length = size - 1;
  // Writes at least one zero, then goes on to a multiple of 4: length 6 clears bytes 6 and 7,
  // length 8 clears 8 to 11 if size allows.
  for (int32_t at = length; at < size && (at == length || at % 4); at++) buffer[at] = 0;
  return buffer;
}

// Just the presence of a letter counts, so order, repeats and unknown letters change nothing:
// "gig" gives 0x3.
static uint16_t flags_of_text(const char *text) {
  uint16_t flags = 0;
  for (const auto &f : kFlagLetters)
    if (strchr(text, f.letter)) flags |= f.flag;
  return flags;
}

static void set_record_result(ixa_variant *result, void *record, int32_t type) {
  variant_object_free(result);
  result->tag = IXA_TAG_OBJECT;
  result->sub = (int16_t)type;
  result->v.p = record;
}

int32_t ixa_regexp_construct(ixa_native_call *call) {
  if (call->argc > 3) ixa_report_new_argc("RegExp", call->argc);
  ixa_regexp *r = ixa_regexp_new();
  ixa_variant *source = ixa_native_call_arg(call, 0);
  // The record owns this text and ixa_regexp_release frees it. Without the argument source stays
  // null, which the readers here treat as empty text.
  if (source) r->source = ixa_variant_get_string_core(source, nullptr, 0, 1);
  ixa_variant *flags = ixa_native_call_arg(call, 1);
  if (flags) {
    alignas(4) char text[FLAG_TEXT_SIZE];
    r->flags = flags_of_text(ixa_variant_get_string_core(flags, text, sizeof text, 0));
  }
  set_record_result(call->result, r, IXA_TYPE_REGEXP);
  return 0;
}

static int32_t flag_member(uint16_t name_id) {
  switch (name_id) {
    case IXA_NAME_GLOBAL: return IXA_REGEXP_GLOBAL;
    case IXA_NAME_IGNORE_CASE: return IXA_REGEXP_IGNORE_CASE;
    case IXA_NAME_DOTALL: return IXA_REGEXP_DOTALL;
    case IXA_NAME_MULTILINE: return IXA_REGEXP_MULTILINE;
    case IXA_NAME_EXTENDED: return IXA_REGEXP_EXTENDED;
    // No flag has the value 0, so 0 can mean that the name is not a flag.
    default: return 0;
  }
}

int32_t ixa_regexp_get_member(ixa_regexp *r, ixa_native_call *call) {
  if (call->name_id == IXA_NAME_SOURCE) {
    ixa_variant_set_text(call->result, r->source ? r->source : "");
  } else if (call->name_id == IXA_NAME_LAST_INDEX) {
    ixa_variant_set_integer(call->result, r->last_end);
  } else if (int32_t flag = flag_member(call->name_id)) {
    ixa_variant_set_boolean(call->result, (r->flags & flag) != 0);
  } else {
    return -4;
  }
  return 0;
}

static ixa_name_key key_of(uint16_t id) { return ixa_name_key{nullptr, id, 0}; }

// exec's answer: one element, the matched text, with index and input.
static int32_t exec_result(const char *subject, const int32_t pair[2], ixa_variant *result) {
  ixa_object *array = ixa_array_new(1);
  if (!array) return IXA_SCRIPT_ABANDONED;
  ixa_variant matched = {};
  ixa_variant_set_string(&matched, ixa_string_copy_bytes(subject + pair[0], pair[1] - pair[0]));
  int32_t status = ixa_array_set_element(array, 0, &matched);
  variant_object_free(&matched);
  ixa_name_key index = key_of(NAME_INDEX);
  ixa_name_key input = key_of(NAME_INPUT);
  // For a match of "bb" in "abbc" the pair is (1, 3): element 0 is "bb", index is 1 and input is
  // "abbc".
  ixa_object_set_integer(array, &index, pair[0]);
  ixa_object_set_string_copy(array, &input, subject);
  set_record_result(result, array, array->type);
  return status;
}

int32_t ixa_regexp_exec(ixa_regexp *r, ixa_native_call *call) {
  bool exec = call->name_id == IXA_NAME_EXEC;
  if (!exec && call->name_id != IXA_NAME_TEST) return -4;
  if (call->argc != 1) ixa_report_method_argc_of("Regexp", call);
  ixa_variant *argument = call->argc >= 1 ? ixa_native_call_arg(call, 0) : nullptr;
  if (!argument) {
    ixa_variant_set_null(call->result);
    return 0;
  }
  char *subject = ixa_variant_get_string_core(argument, nullptr, 0, 1);
  // The search starts at pair[1]. With /a/g on "aba" successive calls find (0, 1) and (2, 3), then
  // fail at 3 and reset last_end to 0, so the next call starts over.
  int32_t pair[2] = {0, (r->flags & IXA_REGEXP_GLOBAL) ? r->last_end : 0};
  int32_t status = 0;
  if (ixa_regexp_search(r, subject, pair, 0) != 0) {
    r->last_start = r->last_end = 0;
    if (exec) ixa_variant_set_null(call->result);
    else ixa_variant_set_boolean(call->result, 0);
  } else {
    r->last_start = pair[0];
    r->last_end = pair[1];
    if (exec) status = exec_result(subject, pair, call->result);
    else ixa_variant_set_boolean(call->result, 1);
  }
  ixa_free(subject);
  return status;
}
