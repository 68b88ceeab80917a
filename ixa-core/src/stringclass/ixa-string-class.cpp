// String members by character position: length, substrings, case, index
// searches, single characters, concat and fromCharCode, and the String row
// of the native method lookup.
#include "ixa-string-class.h"

#include <string.h>

#include "ixa-class-methods.h"
#include "ixa-heap.h"
#include "ixa-mbstr.h"
#include "ixa-object.h"
#include "ixa-array.h"
#include "ixa-str32.h"

static const char kArgcClass[] = "string";

static const char *arg_class(void) { return ixa_class_text(IXA_CLASS_STRING); }

char *ixa_string_copy_bytes(const char *bytes, int32_t length) {
  int32_t size = ixa_str32_padded(length);
  auto *text = (char *)ixa_alloc(size);
  memcpy(text, bytes, (size_t)length);
  memset(text + length, 0, (size_t)(size - length));
  return text;
}

static void set_bytes(ixa_variant *result, const char *bytes, int32_t length) {
  ixa_variant_set_string(result, ixa_string_copy_bytes(bytes, length));
}

// The characters [s, e) of the text; nothing when e <= s.
static void set_substring(ixa_variant *result, const char *text, int32_t s, int32_t e) {
  const char *from = ixa_str_char_pointer(text, s);
  if (!from || e <= s) return set_bytes(result, "", 0);
  const char *to = ixa_str_char_pointer(from, e - s);
  set_bytes(result, from, to ? (int32_t)(to - from) : (int32_t)strlen(from));
}

static bool check_argc(ixa_native_call *call, int32_t least, int32_t most) {
  if (call->argc >= least && call->argc <= most) return true;
  ixa_report_method_argc_of(kArgcClass, call);
  return false;
}

// Argument i as an integer, or the fallback when it is missing.
static int32_t int_arg(const ixa_native_call *call, int32_t i, int32_t fallback) {
  const ixa_variant *v = ixa_native_call_arg(call, i);
  return v ? ixa_variant_get_integer(v) : fallback;
}

static int32_t from_end(int32_t value, int32_t n) {
  if (value >= 0) return value;
  return n + value > 0 ? n + value : 0;
}

static int32_t substr(const char *text, ixa_native_call *call, int32_t n) {
  int32_t s = from_end(int_arg(call, 0, 0), n);
  int32_t e = n;
  if (ixa_native_call_arg(call, 1)) {
    int32_t length = int_arg(call, 1, 0);
    if (length < 0) length = (int64_t)s + length < 0 ? length + n : 0;
    e = (int32_t)((int64_t)s + length > INT32_MAX ? INT32_MAX : s + length);
  }
  set_substring(call->result, text, s, e);
  return 0;
}

static int32_t substring(const char *text, ixa_native_call *call, int32_t n) {
  int32_t s = int_arg(call, 0, 0);
  int32_t e = int_arg(call, 1, n);
  if (s < 0) s = 0;
  if (e < 0) e = 0;
  if (e < s) {
    int32_t t = s;
    s = e;
    e = t;
  }
  set_substring(call->result, text, s, e);
  return 0;
}

static int32_t slice(const char *text, ixa_native_call *call, int32_t n) {
  int32_t s = from_end(int_arg(call, 0, 0), n);
  set_substring(call->result, text, s, from_end(int_arg(call, 1, n), n));
  return 0;
}

static int32_t change_case(const char *text, ixa_native_call *call, bool upper) {
  check_argc(call, 0, 0);
  int32_t size = ixa_str32_padded((int32_t)strlen(text));
  auto *out = (char *)ixa_alloc(size);
  ixa_str_copy_case(text, out, size, upper);
  ixa_variant_set_string(call->result, out);
  return 0;
}

// Argument i's text in a new block (null when missing).
static char *text_arg(const ixa_native_call *call, int32_t i) {
  const ixa_variant *v = ixa_native_call_arg(call, i);
  return v ? ixa_variant_get_string_core(v, nullptr, 0, 1) : nullptr;
}

static int32_t index_of(const char *text, ixa_native_call *call) {
  check_argc(call, 1, 2);
  int32_t found = -1;
  char *search = text_arg(call, 0);
  int32_t start = int_arg(call, 1, 0);
  const char *rest = ixa_str_char_pointer(text, start > 0 ? start : 0);
  if (search && rest) {
    ixa_str_index_of(&found, rest, search);
    if (found >= 0 && start > 0) found += start;
  }
  ixa_free(search);
  ixa_variant_set_integer(call->result, found);
  return 0;
}

static int32_t last_index_of(const char *text, ixa_native_call *call) {
  check_argc(call, 1, 2);
  int32_t found = -1;
  char *search = text_arg(call, 0);
  int32_t start = int_arg(call, 1, INT32_MAX);
  if (search && start >= 0) ixa_str_last_index_of(&found, text, search, start);
  ixa_free(search);
  ixa_variant_set_integer(call->result, found);
  return 0;
}

static void report_index(const ixa_native_call *call) {
  ixa_report_arg_error(arg_class(), ixa_native_call_member(call), "index",
                       ixa_native_call_arg(call, 0));
}

static int32_t char_at(const char *text, ixa_native_call *call) {
  check_argc(call, 0, 1);
  int32_t index = int_arg(call, 0, 0);
  const char *p = index >= 0 ? ixa_str_char_pointer(text, index) : nullptr;
  if (!p || !*p) {
    report_index(call);
    set_bytes(call->result, "", 0);
    return 0;
  }
  set_bytes(call->result, p, ixa_str_char_size(p));
  return 0;
}

static int32_t char_code_at(const char *text, ixa_native_call *call) {
  check_argc(call, 0, 1);
  int32_t index = int_arg(call, 0, 0);
  const char *p = index >= 0 ? ixa_str_char_pointer(text, index) : nullptr;
  uint32_t code = p ? ixa_str_char_code_at(p) : 0;
  if (!code) {
    report_index(call);
    ixa_variant_set_nan(call->result);
    return 0;
  }
  ixa_variant_set_integer(call->result, (int32_t)code);
  return 0;
}

static int32_t concat(const char *text, ixa_native_call *call) {
  int32_t length = (int32_t)strlen(text);
  char *joined = ixa_string_copy_bytes(text, length);
  for (int32_t i = 0; i < call->argc; i++) {
    char *part = text_arg(call, i);
    if (!part) continue;
    int32_t part_length = (int32_t)strlen(part);
    joined = (char *)ixa_realloc(joined, ixa_str32_padded(length + part_length));
    memcpy(joined + length, part, (size_t)part_length);
    length += part_length;
    memset(joined + length, 0, (size_t)(ixa_str32_padded(length) - length));
    ixa_free(part);
  }
  ixa_variant_set_string(call->result, joined);
  return 0;
}

int32_t ixa_string_method(const char *text, ixa_native_call *call) {
  if (!text) text = "";
  int32_t n = ixa_str_char_count(text);
  switch (call->name_id) {
    case IXA_NAME_SUBSTR: check_argc(call, 0, 2); return substr(text, call, n);
    case IXA_NAME_SUBSTRING: check_argc(call, 0, 2); return substring(text, call, n);
    case IXA_NAME_SLICE: check_argc(call, 0, 2); return slice(text, call, n);
    case IXA_NAME_TO_UPPER_CASE: return change_case(text, call, true);
    case IXA_NAME_TO_LOWER_CASE: return change_case(text, call, false);
    case IXA_NAME_INDEX_OF: return index_of(text, call);
    case IXA_NAME_LAST_INDEX_OF: return last_index_of(text, call);
    case IXA_NAME_CHAR_AT: return char_at(text, call);
    case IXA_NAME_CHAR_CODE_AT: return char_code_at(text, call);
    case IXA_NAME_CONCAT: return concat(text, call);
    default: return ixa_string_pattern_method(text, call);
  }
}

static bool is_string_object(const ixa_variant *v) {
  return (v->tag == IXA_TAG_OBJECT || v->tag == IXA_TAG_POINTER) && v->sub == IXA_TYPE_STRING &&
         v->v.p;
}

int32_t ixa_string_get_member(const ixa_variant *receiver, ixa_native_call *call) {
  if (call->name_id != IXA_NAME_LENGTH) return ixa_class_find_native_method(IXA_CLASS_STRING, call);
  if (is_string_object(receiver)) {
    ixa_name_key key = {nullptr, IXA_NAME_LENGTH, 0};
    return ixa_object_read_value((ixa_object *)receiver->v.p, &key, call->result, nullptr) ? 0 : -4;
  }
  const char *text = ixa_variant_get_text(receiver);
  ixa_variant_set_integer(call->result, ixa_str_char_count(text));
  return 0;
}

int32_t ixa_string_find_native_method(ixa_native_call *call) {
  switch (call->name_id) {
    case IXA_NAME_SUBSTR: case IXA_NAME_SUBSTRING: case IXA_NAME_TO_UPPER_CASE:
    case IXA_NAME_TO_LOWER_CASE: case IXA_NAME_INDEX_OF: case IXA_NAME_LAST_INDEX_OF:
    case IXA_NAME_CHAR_AT: case IXA_NAME_CHAR_CODE_AT: case IXA_NAME_SPLIT: case IXA_NAME_CONCAT:
    case IXA_NAME_SLICE:
      ixa_native_method_value(call->result, IXA_TYPE_STRING, call->name_id);
      return 0;
    default:
      return ixa_not_handled();
  }
}

int32_t ixa_string_static_get(ixa_native_call *call) {
  if (call->name_id != IXA_NAME_FROM_CHAR_CODE) return -4;
  ixa_native_method_value(call->result, IXA_CLASS_STRING, IXA_NAME_FROM_CHAR_CODE);
  return 0;
}

int32_t ixa_string_static(ixa_native_call *call) {
  if (call->name_id != IXA_NAME_FROM_CHAR_CODE) return -4;
  int32_t argc = call->argc > 0 ? call->argc : 0;
  // Room for the widest character of every code.
  int32_t size = ixa_str32_padded(4 * argc);
  auto *text = (char *)ixa_alloc(size);
  memset(text, 0, (size_t)size);
  int32_t at = 0;
  for (int32_t i = 0; i < argc; i++) {
    const ixa_variant *v = ixa_native_call_arg(call, i);
    if (v) at += ixa_str_encode_char((uint32_t)ixa_variant_get_integer(v), text + at, size - at);
  }
  ixa_variant_set_string(call->result, text);
  return 0;
}
