// Values of the member model (the global object, built-in class values)
// and the class lists shared by reads, stores and calls.
#include "ixa-abc-member.h"
#include "ixa-array.h"
#include "ixa-class-methods.h"
#include "ixa-class-table.h"
#include "ixa-error.h"
#include "ixa-object.h"
#include "ixa-script-status.h"
#include "ixa-str32.h"

// Classifies values by tag, class field and pointer, and decides which class ids may be read or
// stored through the generic member model. The global object and built-in class values are object
// values with a null pointer, told apart by the class field alone. Passing the object-value test
// therefore does not mean that the pointer can be followed.
void ixa_abc_set_global_object(ixa_variant *v) {
  variant_object_free(v);
  v->tag = IXA_TAG_POINTER;
  v->sub = (int16_t)IXA_CLASS_GLOBAL;
}

bool ixa_abc_is_global_object(const ixa_variant *v) {
  return ixa_abc_is_object_value(v) && v->sub == IXA_CLASS_GLOBAL && !v->v.p;
}

// A class base value carries its number directly and is not range-checked. An object value counts
// only with a null pointer, so an instance gives 0 even if its class field lies in the class
// range.
int32_t ixa_abc_class_number_of(const ixa_variant *v) {
  if (v->tag == IXA_TAG_CLASS_BASE) return v->v.i;
  if (ixa_abc_is_object_value(v) && !v->v.p && v->sub >= IXA_CLASS_OBJECT && v->sub <= IXA_CLASS_LAST_VALUE)
    return v->sub;
  return 0;
}

bool ixa_abc_is_object_value(const ixa_variant *v) {
  return v->tag == IXA_TAG_POINTER || v->tag == IXA_TAG_OBJECT;
}

// Goes by tag alone, so NaN and Infinity count as numbers, while a numeric string does not.
bool ixa_abc_is_number_value(const ixa_variant *v) {
  switch (v->tag) {
    case IXA_TAG_NAN: case IXA_TAG_INTEGER: case IXA_TAG_S64: case IXA_TAG_FLOAT: case IXA_TAG_DOUBLE:
    case IXA_TAG_INFINITY: case IXA_TAG_INT: case IXA_TAG_UINT:
      return true;
  }
  return false;
}

bool ixa_abc_is_string_value(const ixa_variant *v) {
  return v->tag == IXA_TAG_STRING || v->tag == IXA_TAG_CONST_STRING;
}

static bool listed(const int16_t *list, int32_t count, int32_t id) {
  for (int32_t i = 0; i < count; i++)
    if (list[i] == id) return true;
  return false;
}

static constexpr int16_t kObjectWork[] = {31, 39, 40, 41, 45, 47, 48, 49, 50, 52, 53, 54, 56, 58, 59, 60,
                                          62, 63, 64, 65, 66, 67, 68, 69, 72, 73, 74, 75, 76, 79, 82, 83,
                                          84, 85, 87, 88, 91, 92, 93, 94, 98, 108};
// Read-only families of the list above: their members are not stored.
static constexpr int16_t kNotStored[] = {45, 53, 63, 65, 66, 83, 84, 91, 98, 108, 110, 111, 115, 116, 118, 119};
enum { kFirstPhysics = 109, kLastPhysics = 125, kScriptClass = 57 };

// The range test covers ids 109 to 125 without listing them, so 110 is readable though it is
// absent from the list.
bool ixa_abc_object_work_get(int32_t id) {
  return (id >= kFirstPhysics && id <= kLastPhysics) ||
         listed(kObjectWork, sizeof kObjectWork / sizeof kObjectWork[0], id);
}

// Class 57 can be stored to although the read test refuses it, so stores are not a strict subset
// of reads. Otherwise an id must be readable and not excluded: 112 passes, while 45 and 110 are
// read-only.
bool ixa_abc_object_work_set(int32_t id) {
  if (id == kScriptClass) return true;
  return ixa_abc_object_work_get(id) && !listed(kNotStored, sizeof kNotStored / sizeof kNotStored[0], id);
}

ixa_name_key ixa_abc_call_key(const ixa_native_call *call) { return ixa_name_key{call->name, call->name_id, 0}; }

bool ixa_abc_generic_function(ixa_native_call *call) {
  if (!ixa_native_call_named(call, "toString") && !ixa_native_call_named(call, "valueOf")) return false;
  ixa_name_key key = ixa_abc_call_key(call);
  ixa_native_method_value(call->result, IXA_TYPE_OBJECT, ixa_name_key_canonical(&key).id);
  return true;
}

int32_t ixa_abc_null_reference(int32_t class_id, const ixa_native_call *call) {
  ixa_name_key key = ixa_abc_call_key(call);
  ixa_error_text_null(class_id, &key);
  return -1009;
}

// Only a run-time name can be an element index, as other names have no value. The index is not
// checked against the list's length or for being negative: an integer -1 returns true with -1, so
// callers must do the range check.
bool ixa_abc_element_index(const ixa_abc_name *name, const ixa_variant *object, int32_t *index) {
  const ixa_variant *v = name->value;
  if (!v || !ixa_abc_is_object_value(object) || !ixa_array_is_list((const ixa_object *)object->v.p)) return false;
  if (object->sub != IXA_TYPE_ARRAY && object->sub != IXA_TYPE_VECTOR) return false;
  switch (v->tag) {
    case IXA_TAG_INTEGER: case IXA_TAG_INT: case IXA_TAG_ARRAY_INDEX:
      *index = v->v.i;
      return true;
    case IXA_TAG_UINT:
      // An unsigned 2147483648 would turn negative when read as a signed index, so it is refused.
      if (v->v.u > INT32_MAX) return false;
      *index = v->v.i;
      return true;
  }
  return false;
}


// Abandonment bypasses ixa_abc_check_status: the status is written to the frame and the frame is
// ended directly.
void ixa_abc_member_status(ixa_abc_frame *f, int32_t status) {
  if (status != IXA_SCRIPT_ABANDONED) {
    ixa_abc_check_status(f, status);
    return;
  }
  f->status = status;
  f->done = true;
}

// Code of the newer dialect names its classes whatever movie is current.
int32_t ixa_abc_builtin_class_of_name(const ixa_native_call *call) {
  if (call->name_id < IXA_NAME_FIRST) return 0;
  int32_t number = ixa_built_in_class_find_by_name_id(call->name_id, true);
  if (!number) number = ixa_built_in_class_find_by_name_id(call->name_id, false);
  // Numbers outside the class value range become 0, the same answer as an unknown name: 355 is
  // kept, 356 is not.
  return number >= IXA_CLASS_OBJECT && number <= IXA_CLASS_LAST_VALUE ? number : 0;
}
