// Error ids, error objects and the pending message of the script engines.
#include "ixa-error.h"

#include <string.h>

#include "ixa-error-stack.h"
#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-script.h"
#include "ixa-str32.h"
#include "kzm-printf.h"

// Turns negative error ids into script error objects and keeps one pending message with its stack
// trace. The text helpers fill that pair; making an error object copies the text into its message,
// and reporting logs it with the trace. Neither step clears the pair, which stays until it is
// cleared or replaced, so the text must be set for the error at hand before either runs.
static const char kModule[] = "ixa-error";

enum { kMessageSize = 128 };

static char pending_text[kMessageSize];
// Heap text owned here, or null.
static char *pending_trace;

static int32_t class_of(int32_t id) {
  switch (id) {
    case -2090: case -2089: case -2088: return IXA_CLASS_ILLEGAL_OPERATION_ERROR;
    case -2030: return IXA_CLASS_EOF_ERROR;
    case -2008: case -1063: return IXA_CLASS_ARGUMENT_ERROR;
    case -1065: case -1014: return IXA_CLASS_REFERENCE_ERROR;
    case -1009: case -1006: return IXA_CLASS_TYPE_ERROR;
  }
  // 0 marks an unknown id. Making an error then gives the script up, while reporting falls back to
  // the plain class name.
  return 0;
}

int32_t ixa_err_id_get_err_class(int32_t id) {
  if (int32_t class_id = class_of(id)) return class_id;
  ixa_abandon(kModule, "%s unknown error id(%d).", "ixa_err_id_get_err_class", id);
}

const char *ixa_error_class_name(int32_t class_id) {
  switch (class_id) {
    case IXA_CLASS_REFERENCE_ERROR: return "ReferenceError";
    case IXA_CLASS_TYPE_ERROR: return "TypeError";
    case IXA_CLASS_ARGUMENT_ERROR: return "ArgumentError";
  }
  // Classes without a case, such as the end-of-file one, are named plain Error.
  return "Error";
}

void ixa_error_clear_pending(void) {
  pending_text[0] = 0;
  ixa_free(pending_trace);
  // Reset so that the next clear does not free the same text again.
  pending_trace = nullptr;
}

void ixa_error_set_pending(const char *text) {
  // Empties the buffer first, so text must not be the pending text itself.
  ixa_error_clear_pending();
  std_snprintf(pending_text, sizeof pending_text, "%s", text);
  // Captured now, while the stack still shows where the error arose.
  pending_trace = ixa_error_stack_text();
}

const char *ixa_error_pending_text(void) { return pending_text; }
const char *ixa_error_pending_trace(void) { return pending_trace; }

static ixa_name_key member_key(const char *name) {
  return ixa_name_key{nullptr, (uint16_t)ixa_script_name_id(name), 0};
}

ixa_object *ixa_error_new(int32_t class_id) {
  ixa_object *o = ixa_object_new((int16_t)(class_id - IXA_CLASS_OFFSET));
  if (!o) ixa_abandon(kModule, "%s unknown error [id=%d:class=%d].", "ixa_error_new", 0, class_id);
  ixa_variant trace = {};
  // A missing trace is stored as empty text, so the member is added either way.
  if (char *text = ixa_error_stack_text()) ixa_variant_set_string(&trace, text);
  else ixa_variant_set_text(&trace, "");
  ixa_object_add_key_value(o, IXA_ERROR_TRACE_KEY, &trace, IXA_COPY_TRANSFER, true);
  variant_object_free(&trace);
  return o;
}

int32_t ixa_err_id_make_error(int32_t id, ixa_variant *out) {
  // Done before an object is made, because an unknown id does not return.
  int32_t class_id = ixa_err_id_get_err_class(id);
  ixa_object *o = ixa_error_new(class_id);
  ixa_name_key error_id = member_key("errorID");
  // Ids are negative inside the engine and positive for scripts: -1009 is stored as 1009.
  ixa_object_set_integer(o, &error_id, -id);
  // Without pending text the member stays unset and reads as its empty default.
  if (pending_text[0]) {
    ixa_name_key message = member_key("message");
    ixa_object_set_string_copy(o, &message, pending_text);
  }
  variant_object_free(out);
  out->tag = IXA_TAG_OBJECT;
  out->sub = o->type;
  out->v.p = o;
  return 0;
}

static const char *member_text(const ixa_name_key *member) {
  // A non-empty text wins, then the built-in name of an id in range, then the question marks.
  if (member && member->text && member->text[0]) return member->text;
  bool named = member && member->id >= IXA_NAME_FIRST;
  const char *text = named ? ixa_builtin_name_get(member->id) : nullptr;
  return text ? text : "???";
}

static void set_pending_format(const char *format, ...) __attribute__((format(printf, 1, 2)));
static void set_pending_format(const char *format, ...) {
  // Longer messages are cut to 127 characters and the terminator.
  char text[kMessageSize];
  va_list ap;
  va_start(ap, format);
  std_vsnprintf(text, sizeof text, format, ap);
  va_end(ap);
  ixa_error_set_pending(text);
}

void ixa_error_text_undefined(const ixa_name_key *member) {
  set_pending_format("Error #%d: undefined has no properties(%s).", 1010, member_text(member));
}

void ixa_error_text_null(int32_t class_id, const ixa_name_key *member) {
  set_pending_format("Error #%d: null(%s) has no properties(%s).", 1009,
                     ixa_variant_type_name(IXA_TAG_OBJECT, class_id), member_text(member));
}

void ixa_error_text_not_function(const ixa_variant *value, const ixa_name_key *member) {
  set_pending_format("Error #%d: Call attempted on an object that(%s.%s) is not a function.", 1006,
                     ixa_variant_get_debug_string(value), member_text(member));
}

void ixa_error_report(int32_t id, const ixa_variant *value) {
  char *text;
  // For this id the text comes from the value itself and the pending message is not used; the
  // trace still is.
  if (id == -17) {
    text = ixa_variant_get_string_core(value, nullptr, 0, 1);
  } else {
    text = (char *)ixa_alloc(IXA_LOG_TEXT_SIZE);
    // The lenient lookup is used here, so an id without a class can still be reported.
    std_snprintf(text, IXA_LOG_TEXT_SIZE, "%s: %s",
                 ixa_error_class_name(class_of(id)), pending_text);
  }
  ixa_log_throw(text, pending_trace);
  // Both branches leave a heap text owned here, so one release serves them.
  ixa_free(text);
}
