// The conversion constructors of the value classes, object values made by
// the class library, built-in classes found by name, and the ixalib
// method that marks the layer complete.
#include <string.h>

#include "ixa-class-table.h"
#include "ixa-global.h"
#include "ixa-heap.h"
#include "ixa-movie-work.h"
#include "ixa-number.h"
#include "ixa-str32.h"
#include "ixa-variant-arith.h"

// Values are turned into the basic classes here, both for a constructor call and for a class
// called as a function, and names are turned into class numbers. ixa_convert_class decides which
// classes ixa_convert_value may be asked for, so the two must change together. Results are written
// straight into the caller's variant, so a caller whose result may share a slot with the argument
// has to pass a copy.
enum { kString = 178, kBoolean = 179 };

// The value takes over the caller's reference and adds none. A null object becomes a null pointer
// that still carries the class id, and the returned tag tells which form was stored.
int32_t ixa_variant_set_counted_object(ixa_variant *v, ixa_object *object, int32_t class_id) {
  if (!object) {
    ixa_variant_set_pointer(v, nullptr, class_id);
    return IXA_TAG_POINTER;
  }
  variant_object_free(v);
  v->tag = IXA_TAG_OBJECT;
  v->sub = (int16_t)class_id;
  v->v.p = object;
  return IXA_TAG_OBJECT;
}

void ixa_variant_set_class_value(ixa_variant *v, int32_t class_number) {
  // A class value holds no object: it is a null pointer that carries the class number.
  ixa_variant_set_pointer(v, nullptr, class_number);
}

static bool is_null_object(const ixa_variant *v) {
  return (v->tag == IXA_TAG_POINTER || v->tag == IXA_TAG_OBJECT) && !v->v.p;
}

static void object_of(const ixa_variant *value, ixa_variant *result) {
  // An existing object or plain value is shared as it is; missing, undefined and null values get a
  // new empty object.
  if (value && value->tag != IXA_TAG_UNDEFINED && !is_null_object(value)) {
    ixa_variant_copy(result, const_cast<ixa_variant *>(value), IXA_COPY_SHARE);
    return;
  }
  ixa_variant_set_counted_object(result, ixa_object_new(IXA_TYPE_OBJECT), IXA_TYPE_OBJECT);
}

static void set_uint(ixa_variant *v, uint32_t u) {
  variant_object_free(v);
  v->tag = IXA_TAG_UINT;
  v->sub = 0;
  v->v.bits = u;
}

bool ixa_convert_class(int32_t class_number) {
  return class_number == kString || class_number == kBoolean || class_number == IXA_CLASS_NUMBER ||
         class_number == IXA_CLASS_INT || class_number == IXA_CLASS_UINT || class_number == IXA_CLASS_NUMBER_OBJECT;
}

void ixa_convert_value(int32_t class_number, const ixa_variant *value, ixa_variant *result) {
  switch (class_number) {
    case kString: {
      char *text = value ? ixa_variant_get_string_core(value, nullptr, 0, 1) : nullptr;
      // The converted text passes to the result, which is why it is not freed here.
      if (text) ixa_variant_set_string(result, text);
      else ixa_variant_set_text(result, "");
      return;
    }
    case kBoolean: return ixa_variant_set_boolean(result, value && ixa_variant_get_boolean(value));
    case IXA_CLASS_NUMBER:
      if (value) return ixa_variant_to_number(result, value);
      return ixa_variant_set_integer(result, 0);
    case IXA_CLASS_INT: return ixa_variant_set_integer(result, value ? ixa_variant_to_int32(value) : 0);
    case IXA_CLASS_UINT: return set_uint(result, value ? ixa_variant_to_uint32(value) : 0);
  }
  // Only the Object class is left once the cases above have returned, provided the caller asked
  // ixa_convert_class first.
  object_of(value, result);
}

int32_t ixa_convert_construct(int32_t class_number, ixa_native_call *call) {
  if (!ixa_convert_class(class_number)) return -4;
  if (call->argc > 1) ixa_report_new_argc(ixa_class_text(class_number), call->argc);
  ixa_variant *value = call->argc >= 1 ? ixa_native_call_arg(call, 0) : nullptr;
  ixa_variant copy = {};
  // The result may be the argument's own slot: convert from a copy.
  if (value) ixa_variant_copy(&copy, value, IXA_COPY_SHARE);
  ixa_convert_value(class_number, value ? &copy : nullptr, call->result);
  variant_object_free(&copy);
  return 0;
}

// The name's text with its first "::" made "." (so a qualified name of a
// script reads as the built-in qualified name); null when it has none at
// its first ":".
static char *dotted(const char *text) {
  const char *colon = strchr(text, ':');
  if (!colon || colon[1] != ':') return nullptr;
  char *copy = ixa_str32_dup(text);
  if (!copy) return nullptr;
  size_t at = (size_t)(colon - text);
  copy[at] = '.';
  // The tail moves one place left with its terminator: in "a.b::C" the colon at 3 becomes a dot
  // and "C" moves from 5 to 4, giving "a.b.C". The regions overlap, so memmove is needed.
  memmove(copy + at + 1, copy + at + 2, strlen(copy + at + 2) + 1);
  return copy;
}

static int32_t class_of_name_id(int32_t name_id) {
  // Boolean is answered before the kind of movie is asked, so its number is the same for both
  // tables.
  if (name_id == IXA_NAME_BOOLEAN) return IXA_CLASS_NUMBER_BOOLEAN;
  if (ixa_class_as3_movie()) return ixa_built_in_class_find_by_name_id(name_id, true);
  return ixa_library_class_of_name(name_id);
}

int32_t ixa_class_find_by_name(int32_t name_id, const char *text, bool use_text) {
  int32_t n = class_of_name_id(name_id);
  // The text is tried only when the id found no class, so a plain name costs no copy.
  if (n || !use_text || !text) return n;
  char *copy = dotted(text);
  if (!copy) return 0;
  n = class_of_name_id(ixa_builtin_name_find(copy));
  ixa_free(copy);
  return n;
}

int32_t ixa_class_value_of_name(ixa_native_call *call) {
  int32_t n = ixa_class_find_by_name(call->name_id, call->name, call->name != nullptr);
  if (!n) return -4;
  ixa_variant_set_class_value(call->result, n);
  return 0;
}

int32_t ixa_ixalib_complete(ixa_native_call *call) {
  if (call->argc != 1) ixa_report_function_argc_of(call);
  ixa_variant *level = ixa_native_call_arg(call, 0);
  if (!level) return 0;
  alignas(4) char buffer[64];
  ixa_name_ref name;
  char *text = ixa_variant_get_name_text(level, &name, buffer, sizeof buffer);
  const char *instruction = name.text ? name.text : ixa_builtin_name_get(name.id);
  ixa_set_complete(instruction);
  // The instruction may point into this text, so it is released only after ixa_set_complete has
  // returned.
  if (text && text != buffer) ixa_free(text);
  return 0;
}
