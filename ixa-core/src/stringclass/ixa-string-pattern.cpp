// String members that take a separator or pattern, as text or as a RegExp:
// split, match, replace and search.
#include <string.h>

#include "ixa-abc-vm.h"
#include "ixa-array.h"
#include "ixa-error.h"
#include "ixa-heap.h"
#include "ixa-mbstr.h"
#include "ixa-regexp.h"
#include "ixa-script-status.h"
#include "ixa-str32.h"
#include "ixa-string-class.h"

enum { TYPE_FUNCTION = 146, kNotFunction = -1006, kCallKindCall = 6 };

typedef struct part_walk {
  ixa_string_part_fn part;
  void *user;
  int32_t left;  // parts still allowed
} part_walk;

static int32_t emit(part_walk *w, const char *bytes, int32_t length) {
  if (w->left == 0) return 1;
  w->left--;
  return w->part(w->user, bytes, length);
}

static int32_t split_characters(part_walk *w, const char *text) {
  for (const char *p = text; *p; p += ixa_str_char_size(p))
    if (int32_t stop = emit(w, p, ixa_str_char_size(p))) return stop;
  return 0;
}

static int32_t split_at_text(part_walk *w, const char *text, const char *separator) {
  if (!separator[0]) return split_characters(w, text);
  size_t separator_length = strlen(separator);
  const char *from = text;
  for (const char *at; (at = strstr(from, separator)); from = at + separator_length)
    if (int32_t stop = emit(w, from, (int32_t)(at - from))) return stop;
  return emit(w, from, (int32_t)strlen(from));
}

// A source wrapped in one pair of parentheses puts the separator it
// matched between the parts.
static bool keeps_separator(const ixa_regexp *r) {
  const char *source = r->source;
  size_t length = source ? strlen(source) : 0;
  return length >= 2 && source[0] == '(' && source[length - 1] == ')';
}

static int32_t split_at_regexp(part_walk *w, const char *text, const ixa_regexp *r) {
  bool keep = keeps_separator(r);
  int32_t pair[2] = {0, 0};
  int32_t copied = 0;
  int32_t budget = IXA_REGEXP_STEP_BUDGET;
  int32_t length = (int32_t)strlen(text);
  while (ixa_regexp_search_within(r, text, length, pair, 0, &budget) == 0) {
    if (pair[0] == pair[1]) return split_characters(w, text);
    if (int32_t stop = emit(w, text + copied, pair[0] - copied)) return stop;
    if (keep)
      if (int32_t stop = emit(w, text + pair[0], pair[1] - pair[0])) return stop;
    copied = pair[1];
  }
  return emit(w, text + copied, (int32_t)strlen(text + copied));
}

int32_t ixa_string_split_parts(const char *text, const ixa_variant *separator, int32_t limit,
                               ixa_string_part_fn part, void *user) {
  part_walk w = {part, user, limit};
  int32_t stop = 0;
  if (const ixa_regexp *r = ixa_regexp_of(separator)) {
    stop = split_at_regexp(&w, text, r);
  } else {
    char *separator_text = ixa_variant_get_string_core(separator, nullptr, 0, 1);
    stop = split_at_text(&w, text, separator_text);
    ixa_free(separator_text);
  }
  return stop == 1 ? 0 : stop;  // 1: the limit ended the walk
}

int32_t ixa_string_match_parts(const char *text, const ixa_variant *pattern,
                               ixa_string_part_fn part, void *user) {
  const ixa_regexp *r = ixa_regexp_of(pattern);
  if (!r) {
    char *search = ixa_variant_get_string_core(pattern, nullptr, 0, 1);
    int32_t status = strstr(text, search) ? part(user, search, (int32_t)strlen(search)) : -4;
    ixa_free(search);
    return status;
  }
  int32_t pair[2] = {0, 0};
  int32_t found = 0;
  int32_t budget = IXA_REGEXP_STEP_BUDGET;
  int32_t length = (int32_t)strlen(text);
  while (ixa_regexp_search_within(r, text, length, pair, 0, &budget) == 0) {
    found++;
    if (int32_t stop = part(user, text + pair[0], pair[1] - pair[0])) return stop;
    if (pair[0] == pair[1] || !(r->flags & IXA_REGEXP_GLOBAL)) break;
  }
  return found ? 0 : -4;
}

// Parts collected into a new Array.
typedef struct array_sink {
  ixa_object *array;
  int32_t count;
} array_sink;

static int32_t make_array(array_sink *sink) {
  if (!sink->array) sink->array = ixa_array_new(0);
  return sink->array ? 0 : IXA_SCRIPT_ABANDONED;
}

static int32_t add_to_array(void *user, const char *bytes, int32_t length) {
  auto *sink = (array_sink *)user;
  if (int32_t status = make_array(sink)) return status;
  ixa_variant element = {};
  ixa_variant_set_string(&element, ixa_string_copy_bytes(bytes, length));
  int32_t status = ixa_array_set_element(sink->array, sink->count++, &element);
  variant_object_free(&element);
  return status;
}

static void set_array_result(ixa_variant *result, ixa_object *array) {
  variant_object_free(result);
  result->tag = IXA_TAG_OBJECT;
  result->sub = array->type;
  result->v.p = array;
}

// The array stays the result's even when a part was refused.
static int32_t finish_array(array_sink *sink, int32_t status, ixa_variant *result) {
  if (sink->array) set_array_result(result, sink->array);
  return status;
}

static int32_t split(const char *text, ixa_native_call *call) {
  if (call->argc < 1 || call->argc > 2) ixa_report_method_argc_of("string", call);
  const ixa_variant *separator = ixa_native_call_arg(call, 0);
  const ixa_variant *limit = ixa_native_call_arg(call, 1);
  int32_t most = limit ? ixa_variant_get_integer(limit) : -1;
  if (limit && most < 0) most = 0;
  array_sink sink = {nullptr, 0};
  int32_t status = 0;
  if (separator) status = ixa_string_split_parts(text, separator, most, add_to_array, &sink);
  if (!status) status = make_array(&sink);
  return finish_array(&sink, status, call->result);
}

static int32_t match(const char *text, ixa_native_call *call) {
  if (call->argc > 1) ixa_report_method_argc_of("string", call);
  const ixa_variant *pattern = ixa_native_call_arg(call, 0);
  array_sink sink = {nullptr, 0};
  int32_t status = pattern ? ixa_string_match_parts(text, pattern, add_to_array, &sink) : -4;
  if (status == -4) {
    ixa_variant_set_null(call->result);
    return 0;
  }
  return finish_array(&sink, status, call->result);
}

static bool is_function(const ixa_variant *v) {
  return v->tag == IXA_TAG_BUILTIN_METHOD || v->tag == IXA_TAG_BUILTIN_CLOSURE ||
         ((v->tag == IXA_TAG_OBJECT || v->tag == IXA_TAG_POINTER) && v->sub == TYPE_FUNCTION);
}

// A replacement function gets the matched text; only script functions can
// be run from here.
static int32_t call_replacement(const ixa_variant *function, ixa_variant *matched, ixa_variant *answer) {
  if (function->tag != IXA_TAG_OBJECT && function->tag != IXA_TAG_POINTER) {
    ixa_error_text_not_function(function, nullptr);
    return kNotFunction;
  }
  ixa_value_stack arguments;
  ixa_value_stack_init(&arguments, 1);
  ixa_value_stack_push(&arguments, 1);
  ixa_variant_move(ixa_value_stack_at(&arguments, 0), matched);
  ixa_native_call call = ixa_native_call_over_stack(nullptr, &arguments, 1, answer);
  int32_t status = ixa_object_call_function(function->v.p, nullptr, &call, kCallKindCall);
  ixa_value_stack_release(&arguments);
  return status;
}

// The replacement of each match: the argument's text ("undefined" when
// missing), or what a replacement function answers for the matched text.
// A function that fails leaves its thrown value in `failure`.
typedef struct replacement {
  const ixa_variant *value;
  char *text;
  ixa_variant *failure;
} replacement;

static int32_t replace_match(void *user, const char *matched, int32_t length, const char **with) {
  auto *rep = (replacement *)user;
  if (!rep->text && !rep->value) rep->text = ixa_str32_dup("undefined");
  if (!rep->text && !is_function(rep->value))
    rep->text = ixa_variant_get_string_core(rep->value, nullptr, 0, 1);
  if (rep->value && is_function(rep->value)) {
    ixa_free(rep->text);
    rep->text = nullptr;
    ixa_variant argument = {}, answer = {};
    ixa_variant_set_string(&argument, ixa_string_copy_bytes(matched, length));
    int32_t status = call_replacement(rep->value, &argument, &answer);
    if (!status) rep->text = ixa_variant_get_string_core(&answer, nullptr, 0, 1);
    else ixa_variant_move(rep->failure, &answer);
    variant_object_free(&argument);
    variant_object_free(&answer);
    if (status) return status;
  }
  *with = rep->text;
  return 0;
}

// The text with the first occurrence of the search text replaced.
static int32_t replace_first_text(const char *text, const char *search, replacement *rep,
                                  char **out) {
  const char *at = strstr(text, search);
  int32_t search_length = (int32_t)strlen(search);
  const char *with = "";
  int32_t status = at ? replace_match(rep, at, search_length, &with) : 0;
  if (!at || status) {
    *out = ixa_str32_dup(text);
    return status;
  }
  size_t before = (size_t)(at - text), with_length = strlen(with);
  size_t after = strlen(at + search_length);
  int32_t length = (int32_t)(before + with_length + after);
  auto *joined = (char *)ixa_alloc(ixa_str32_padded(length));
  memcpy(joined, text, before);
  memcpy(joined + before, with, with_length);
  memcpy(joined + before + with_length, at + search_length, after);
  memset(joined + length, 0, (size_t)(ixa_str32_padded(length) - length));
  *out = joined;
  return 0;
}

static int32_t replace(const char *text, ixa_native_call *call) {
  if (call->argc > 2) ixa_report_method_argc_of("string", call);
  const ixa_variant *pattern = ixa_native_call_arg(call, 0);
  if (!pattern) {
    ixa_variant_set_text(call->result, text);
    return 0;
  }
  replacement rep = {ixa_native_call_arg(call, 1), nullptr, call->result};
  char *out = nullptr;
  int32_t status;
  if (const ixa_regexp *r = ixa_regexp_of(pattern)) {
    status = ixa_regexp_replace_each(r, text, replace_match, &rep, &out);
  } else {
    char *search = ixa_variant_get_string_core(pattern, nullptr, 0, 1);
    status = replace_first_text(text, search, &rep, &out);
    ixa_free(search);
  }
  ixa_free(rep.text);
  if (status) ixa_free(out);
  else ixa_variant_set_string(call->result, out);
  return status;
}

static bool is_text_pattern(const ixa_variant *v) {
  return v->tag == IXA_TAG_STRING || v->tag == IXA_TAG_CONST_STRING ||
         ((v->tag == IXA_TAG_OBJECT || v->tag == IXA_TAG_POINTER) && v->sub == IXA_TYPE_STRING);
}

static int32_t search(const char *text, ixa_native_call *call) {
  if (call->argc != 1) ixa_report_method_argc_of("string", call);
  const ixa_variant *pattern = ixa_native_call_arg(call, 0);
  const ixa_regexp *r = pattern ? ixa_regexp_of(pattern) : nullptr;
  int32_t offset = -1;
  if (r) {
    int32_t pair[2] = {0, 0};
    if (ixa_regexp_search(r, text, pair, 0) == 0) offset = pair[0];
  } else if (pattern && is_text_pattern(pattern)) {
    char *search = ixa_variant_get_string_core(pattern, nullptr, 0, 1);
    const char *at = strstr(text, search);
    if (at) offset = (int32_t)(at - text);
    ixa_free(search);
  } else {
    ixa_report_arg_error(ixa_class_text(IXA_CLASS_STRING), "search", "pattern", pattern);
  }
  ixa_variant_set_integer(call->result, offset);
  return 0;
}

int32_t ixa_string_pattern_method(const char *text, ixa_native_call *call) {
  switch (call->name_id) {
    case IXA_NAME_SPLIT: return split(text, call);
    case IXA_NAME_MATCH: return match(text, call);
    case IXA_NAME_REPLACE: return replace(text, call);
    case IXA_NAME_SEARCH: return search(text, call);
    default: return -4;
  }
}
