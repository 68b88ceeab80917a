// Lists reached by the interpreter: members by name (elements, length,
// fixed), construction from arguments, the arguments array's callee, the
// cast to a Vector type and the sort constants of the Array class.
#include <string.h>

#include "ixa-array.h"
#include "ixa-class-methods.h"
#include "ixa-log.h"
#include "ixa-str32.h"
#include "ixa-variant-arith.h"

// Resolves names the interpreter uses on a list and builds lists from arguments or casts. Reading
// and writing both try the name as an element index first, then as length or a Vector's fixed
// flag, and last as an ordinary member; only reading goes on to native methods. A read leaves its
// value in call->result, while a write finds the value to store there. The status -4 stands for a
// member that could not be found or stored.
static const char kModule[] = "ixa-array";

enum {
  kNameLength = 476,
  kNameCallee = 504,
  kNameFixed = 1825,
  kNameCaseInsensitive = 1568,
  kNameNumeric = 1572
};

static ixa_name_key key_of(const ixa_native_call *call) {
  return ixa_name_key{call->name, call->name_id, 0};
}

// The built-in name id of the member, also when the caller gave only its
// text.
static uint16_t name_id_of(const ixa_native_call *call) {
  ixa_name_key key = key_of(call);
  return ixa_name_key_canonical(&key).id;
}

// Decimal names (optional sign, digits, no leading zero but "0" itself)
// address elements.
static bool index_of_name(const char *name, int32_t *index) {
  if (!name) return false;
  // The comparison adds 0 or 1, so p skips at most one sign.
  const char *p = name + (name[0] == '-' || name[0] == '+');
  size_t digits = strspn(p, "0123456789");
  // With at most 10 digits the sum below fits 64 bits, and the range check then refuses names such
  // as "4294967295". "-3" gives -3, while "007" and "1.5" are not indices.
  if (digits == 0 || p[digits] || (p[0] == '0' && digits > 1) || digits > 10) return false;
  int64_t value = 0;
  for (size_t i = 0; i < digits; i++) value = value * 10 + (p[i] - '0');
  if (name[0] == '-') value = -value;
  if (value < INT32_MIN || value > INT32_MAX) return false;
  *index = (int32_t)value;
  return true;
}

static const char *name_text(const ixa_native_call *call) {
  return call->name && call->name[0] ? call->name : nullptr;
}

// Other names: the list's own members, then the native methods of its
// class (read as method values).
static int32_t other_member(ixa_object *list, ixa_native_call *call) {
  ixa_name_key key = key_of(call);
  if (ixa_object_read_value(list, &key, call->result, nullptr)) return 0;
  // Only ids from IXA_NAME_FIRST on are looked up among the native methods.
  if (call->name_id < IXA_NAME_FIRST) return -4;
  return ixa_class_find_native_method(list->class_index, call);
}

static int32_t get_member(ixa_object *list, ixa_native_call *call) {
  int32_t index;
  // A failed element read is not final: the same decimal name is tried again as an ordinary
  // member.
  if (index_of_name(name_text(call), &index) &&
      ixa_array_get_array_member(list, call->result, index) == 0)
    return 0;
  uint16_t id = name_id_of(call);
  if (id == kNameLength) {
    ixa_variant_set_integer(call->result, ixa_array_length(list));
    return 0;
  }
  // On an Array, fixed has no special meaning and is read like any other member.
  if (list->type == IXA_TYPE_VECTOR && id == kNameFixed) {
    ixa_variant_set_boolean(call->result, ixa_vector_is_fixed(list));
    return 0;
  }
  return other_member(list, call);
}

int32_t ixa_array_get_member(ixa_object *array, ixa_native_call *call) { return get_member(array, call); }
int32_t ixa_vector_get_member(ixa_object *vector, ixa_native_call *call) { return get_member(vector, call); }

static void set_length(ixa_object *list, ixa_native_call *call) {
  int32_t length = ixa_variant_get_integer(call->result);
  // A negative length is reported and leaves the list as it was; set_member still returns 0 for
  // it.
  if (length < 0) return ixa_report_value_error_of(ixa_object_type_class_name(list->type), call);
  if (list->type == IXA_TYPE_VECTOR) ixa_vector_set_length(list, length);
  else ixa_array_set_length(list, length);
}

static int32_t set_member(ixa_object *list, ixa_native_call *call) {
  int32_t index;
  if (index_of_name(name_text(call), &index)) {
    int32_t status = list->type == IXA_TYPE_VECTOR ? ixa_vector_set_element(list, index, call->result)
                                                   : ixa_array_set_element(list, index, call->result);
    // A refused element store goes on to the named members, just as a failed read does in
    // get_member.
    if (status == 0) return 0;
  }
  uint16_t id = name_id_of(call);
  if (id == kNameLength) {
    set_length(list, call);
    return 0;
  }
  if (list->type == IXA_TYPE_VECTOR && id == kNameFixed) {
    auto *vector = (ixa_vector *)list;
    if (ixa_variant_get_boolean(call->result)) vector->flags |= IXA_VECTOR_FIXED;
    else vector->flags &= ~(uint32_t)IXA_VECTOR_FIXED;
    return 0;
  }
  ixa_name_key key = key_of(call);
  return ixa_object_store_member(list, &key, call->result, IXA_COPY_TRANSFER, true,
                                 IXA_MEMBER_ABC_STORED, 0)
             ? 0
             : -4;
}

int32_t ixa_array_set_member(ixa_object *array, ixa_native_call *call) { return set_member(array, call); }
int32_t ixa_vector_set_member(ixa_object *vector, ixa_native_call *call) { return set_member(vector, call); }

// A length argument of a constructor: negative lengths are reported and
// give an empty list.
static int32_t constructor_length(const char *constructor, const ixa_variant *value) {
  int32_t length = ixa_variant_get_integer(value);
  if (length >= 0) return length;
  ixa_report_construct_arg_error(constructor, "length", value);
  return 0;
}

void ixa_array_init_from_args(ixa_object *array, ixa_native_call *call, bool literal) {
  ixa_variant *first = ixa_native_call_arg(call, 0);
  // A single number is a length: new Array(3) gives length 3, whereas the literal [3] and new
  // Array(3, 4) store their arguments as elements.
  if (!literal && call->argc == 1 && first && ixa_variant_is_number(first)) {
    ixa_array_set_length(array, constructor_length("Array", first));
    return;
  }
  // The length is set before the loop because ixa_array_store_slot writes to slots that must
  // already exist. If it is refused, no argument is stored.
  if (call->argc <= 0 || ixa_array_set_length(array, call->argc) != 0) return;
  for (int32_t i = 0; i < call->argc; i++)
    if (ixa_variant *value = ixa_native_call_arg(call, i))
      ixa_array_store_slot(array, i, value, IXA_COPY_SHARE);
}

int32_t ixa_array_construct(ixa_native_call *call) {
  ixa_object *array = ixa_array_new(0);
  ixa_array_init_from_args(array, call, false);
  ixa_array_set_value(call->result, array);
  return 0;
}

int32_t ixa_vector_construct(ixa_native_call *call, const ixa_variant *element_type) {
  // Too many arguments are reported, yet the Vector is still built from the first two.
  if (call->argc > 2) ixa_report_new_argc("Vector", call->argc);
  ixa_variant *length = ixa_native_call_arg(call, 0);
  ixa_variant *fixed = ixa_native_call_arg(call, 1);
  ixa_object *vector =
      ixa_vector_new_typed(element_type, length ? constructor_length("Vector", length) : 0,
                           fixed && ixa_variant_get_boolean(fixed));
  ixa_array_set_value(call->result, vector);
  return 0;
}

void ixa_array_set_callee(ixa_object *arguments, void *function) {
  ixa_name_key key = {nullptr, kNameCallee, 0};
  ixa_member *m = ixa_object_add_member(arguments, &key, true);
  if (!m) return;
  ixa_variant_set_pointer(&m->value, function, IXA_TYPE_FUNCTION);
  // Keeps callee out of a script's enumeration of the arguments array.
  m->member_flags |= IXA_MEMBER_NOT_ENUMERABLE;
}

const ixa_variant *ixa_vector_element_type_of(const ixa_variant *value) {
  bool object = value->tag == IXA_TAG_POINTER || value->tag == IXA_TAG_OBJECT;
  // A Vector class value carries its element type as a variant behind v.p; other values give null.
  return object && value->sub == IXA_CLASS_VECTOR ? (const ixa_variant *)value->v.p : nullptr;
}

bool ixa_vector_has_element_type(const ixa_object *vector, const ixa_variant *type) {
  const ixa_variant *own = ixa_vector_element_type(vector);
  // When a type is missing on either side, the two match only if it is missing on both.
  if (!own || !type) return !own && !type;
  // Types are equal when both the kind and the pointer agree; the pointed-to data is not compared.
  return own->sub == type->sub && own->v.p == type->v.p;
}

static ixa_object *converted(ixa_object *source, const ixa_variant *element_type) {
  int32_t length = ixa_array_length(source);
  ixa_object *vector = ixa_vector_new_typed(element_type, length, false);
  for (int32_t i = 0; i < length; i++) {
    ixa_array_store_slot(vector, i, ixa_array_slot(source, i), IXA_COPY_SHARE);
    // Coercion works on the new Vector's slot after the copy, so the slots of the source list are
    // not the ones converted.
    ixa_vector_coerce(vector, ixa_array_slot(vector, i));
  }
  return vector;
}

int32_t ixa_vector_cast(ixa_native_call *call, const ixa_variant *element_type) {
  const char *type_text = ixa_variant_get_debug_string(element_type);
  // A wrong count is only logged. Without an argument the cast then ends with the result
  // untouched; extra arguments are ignored.
  if (call->argc != 1)
    ixa_log_error(kModule, "cast to Vector.<%s> vnr error(%d != 1)", type_text, call->argc);
  ixa_variant *source = ixa_native_call_arg(call, 0);
  if (!source) return 0;
  ixa_object *list = ixa_array_of_value(source);
  if (!list) list = ixa_vector_of_value(source);
  if (!list) {
    ixa_log_error(kModule, "cast to Vector.<%s> unknown src type[%s]", type_text,
                  ixa_variant_get_debug_string(source));
    return 0;
  }
  // A Vector that already has the wanted element type is answered itself, not rebuilt, so a script
  // sees the same list under both references. Any other list is converted into a new Vector that
  // is not fixed.
  if (list->type == IXA_TYPE_VECTOR && ixa_vector_has_element_type(list, element_type)) {
    ixa_variant_copy(call->result, source, IXA_COPY_SHARE);
    return 0;
  }
  ixa_array_set_value(call->result, converted(list, element_type));
  return 0;
}

int32_t ixa_array_static_get(ixa_native_call *call) {
  if (call->name_id < kNameCaseInsensitive || call->name_id > kNameNumeric) return -4;
  // Five consecutive ids become single bits: 1568 gives 1 << 0 = 1, 1570 gives 4 and 1572 gives 1
  // << 4 = 16, so scripts can combine them.
  ixa_variant_set_integer(call->result, 1 << (call->name_id - kNameCaseInsensitive));
  return 0;
}
