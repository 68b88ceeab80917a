// Members of error objects: name, message and errorID with their class
// defaults, toString, and the constructors new X(message, id).
#include <string.h>

#include "ixa-error.h"
#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-native-call.h"
#include "ixa-script.h"
#include "kzm-printf.h"

// Serves reads of an error object's name, message and errorID, renders it as text and builds error
// objects from script arguments. Members stored on the object win over the defaults, so a stored
// name changes both the read and the rendered text.
static ixa_name_key key_of(const char *name) {
  return ixa_name_key{nullptr, (uint16_t)ixa_script_name_id(name), 0};
}

static bool named(const ixa_native_call *call, const char *name) {
  return call->name_id == ixa_script_name_id(name);
}

// Reverses the subtraction made when the object was created from its class number.
static int32_t class_of_object(const ixa_object *o) { return o->type + IXA_CLASS_OFFSET; }

// The text of a member, or the fallback when the object has none.
static void member_text(ixa_object *o, const char *name, const char *fallback, char *out,
                        int32_t size) {
  ixa_name_key key = key_of(name);
  if (ixa_object_get_string(o, &key, out, size) != 0) std_snprintf(out, size, "%s", fallback);
}

int32_t ixa_error_get(ixa_object *o, ixa_native_call *call) {
  alignas(4) char text[IXA_LOG_TEXT_SIZE];
  if (named(call, "name")) {
    member_text(o, "name", ixa_error_class_name(class_of_object(o)), text, sizeof text);
  } else if (named(call, "message")) {
    member_text(o, "message", "", text, sizeof text);
  } else if (named(call, "errorID")) {
    ixa_name_key key = key_of("errorID");
    int32_t status = 0;
    // Looked up first, so an object without the member reads as 0.
    int32_t id = ixa_object_find_member(o, &key) ? ixa_object_get_integer(o, &key, &status) : 0;
    ixa_variant_set_integer(call->result, id);
    return 0;
  } else {
    return -4;
  }
  ixa_variant_set_text(call->result, text);
  return 0;
}

void ixa_error_to_string(ixa_object *o, ixa_variant *result) {
  alignas(4) char message[IXA_LOG_TEXT_SIZE];
  alignas(4) char name[IXA_LOG_TEXT_SIZE];
  member_text(o, "message", "", message, sizeof message);
  member_text(o, "name", ixa_error_class_name(class_of_object(o)), name, sizeof name);
  // Without a message the result is the bare name, with no colon.
  if (!message[0]) return ixa_variant_set_text(result, name);
  // The 8 covers the separator, the terminator and the rounding down to a multiple of 4: lengths 6
  // and 3 give 17, rounded to 16, where 12 are needed.
  int32_t size = (int32_t)(strlen(name) + strlen(message) + 8) & ~3;
  char *text = (char *)ixa_alloc(size);
  memset(text, 0, size);
  std_snprintf(text, size, "%s: %s", name, message);
  ixa_variant_set_string(result, text);
}

int32_t ixa_error_construct(int32_t class_id, ixa_native_call *call) {
  // Extra arguments are reported but do not stop the construction; only the first two are used.
  if (call->argc > 2) ixa_report_new_argc(ixa_class_text(class_id), call->argc);
  ixa_object *o = ixa_error_new(class_id);
  ixa_variant *message = ixa_native_call_arg(call, 0);
  // A message that is absent or undefined is not stored, so later reads give the empty default.
  if (message && message->tag != IXA_TAG_UNDEFINED) {
    char *text = ixa_variant_get_string_core(message, nullptr, 0, 1);
    ixa_name_key key = key_of("message");
    ixa_object_set_string_take(o, &key, text);
  }
  ixa_variant *id = ixa_native_call_arg(call, 1);
  ixa_name_key key = key_of("errorID");
  // Stored in either case, as 0 when no id was passed.
  ixa_object_set_integer(o, &key, id ? ixa_variant_get_integer(id) : 0);
  variant_object_free(call->result);
  call->result->tag = IXA_TAG_OBJECT;
  call->result->sub = o->type;
  // The result receives the new object directly, with no further reference taken here.
  call->result->v.p = o;
  return 0;
}
