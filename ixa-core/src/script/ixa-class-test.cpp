// Class tests against the built-in class table, and against the class
// objects of script classes (their class chain and interfaces).
#include "ixa-class-test.h"

#include "ixa-abc-script.h"
#include "ixa-action-compare.h"
#include "ixa-array.h"
#include "ixa-class-table.h"
#include "ixa-log.h"

// Decides whether a value belongs to a class by comparing class numbers. The value's sub field is
// mapped to a number and the built-in table settles ancestry, while script classes are checked
// through their own record. The instanceof path sorts out the class operand first, then undefined,
// null and primitive values, and leaves the remaining objects to the Vector test or the table. The
// stack form replaces two operands with one boolean.
enum {
  kClassFunction = 282,
  kClassClass = 193,
  kClassVector = 168,
  kClassXml = 171,
  kClassXmlNode = 172,
  kClassInt = 303,
  kClassUint = 304,
  kIdObject = 31,
  kIdClassStub = 46,
  kIdConstructor = 45,
  kIdScriptClass = 57,
  kFirstClassObject = 167,
  kLastClassObject = 355,
  kLastKind = 358
};

static bool is_object(const ixa_variant *v) {
  return v->tag == IXA_TAG_POINTER || v->tag == IXA_TAG_OBJECT;
}

int32_t ixa_value_class_info(const ixa_variant *value, ixa_class_info *info) {
  // Set first, because an object whose sub lies outside the ranges below still returns 0, with
  // class number 0.
  info->script_class = nullptr;
  info->class_id = 0;
  if (value->tag == IXA_TAG_BUILTIN_METHOD) {
    info->class_id = kClassFunction;
    return 0;
  }
  if (!is_object(value)) return -18;
  int32_t id = value->sub;
  // Subs 31 to 166 are instances and map to classes 167 to 302 by adding 136; the stub 46 counts
  // as 31 and gives 167, not 182. Subs 167 to 355 are class objects and share one class, and 356
  // to 358 already are class numbers.
  if (id >= kIdObject && id < kFirstClassObject)
    info->class_id = (uint16_t)((id == kIdClassStub ? kIdObject : id) + 136);
  else if (id >= kFirstClassObject && id <= kLastClassObject) info->class_id = kClassClass;
  else if (id > kLastClassObject && id <= kLastKind) info->class_id = (uint16_t)id;
  return 0;
}

bool ixa_class_is_a(const ixa_class_info *test, const ixa_class_info *info) {
  // Script classes are not in the table, so a test class that is one never matches here.
  if (test->script_class) return false;
  return test->class_id != 0 && ixa_built_in_class_is_a(test->class_id, info->class_id);
}

bool ixa_value_is_script_class(const ixa_variant *value, const void *script_class) {
  return script_class && ixa_abc_value_is_instance(value, (const ixa_abc_class *)script_class);
}

bool ixa_value_is_class_id(const ixa_variant *value, int32_t class_number) {
  ixa_class_info info;
  // A value without class information is a primitive for this purpose and has its own test.
  if (ixa_value_class_info(value, &info) != 0) return ixa_primitive_is_class(class_number, value);
  ixa_class_info test = {(uint16_t)class_number, nullptr};
  return ixa_class_is_a(&test, &info);
}

// A Vector of the element type the class value is bound to (none: an
// untyped Vector).
static bool is_vector_of(const ixa_variant *value, const ixa_variant *type) {
  const ixa_object *vector = ixa_vector_of_value(value);
  return vector && ixa_vector_has_element_type(vector, type);
}

int32_t ixa_action_instanceof(const ixa_variant *value, const ixa_variant *class_value,
                              bool strict) {
  // A class operand that is no object gets 0, which falls outside the range below and is logged as
  // unknown.
  int32_t id = is_object(class_value) ? class_value->sub : 0;
  if (id == kIdScriptClass) return ixa_value_is_script_class(value, class_value->v.p) ? 1 : 0;
  if (id == kIdConstructor) return 0;
  if (id < kFirstClassObject || id > kLastKind) {
    ixa_log_error("ixa-action", "ActionInstanceof classConstructor unknown type(%s)",
                  ixa_variant_get_debug_string(class_value));
    return 0;
  }
  if (value->tag == IXA_TAG_UNDEFINED) return 0;
  // A null instance belongs to no class. Class objects, from 167 up, are let through without a
  // pointer.
  if (is_object(value) && !value->v.p && value->sub < kFirstClassObject) return 0;
  if (!is_object(value)) {
    bool is = ixa_primitive_is_class(id, value);
    // Without strict, a primitive never matches these two classes: 5 tested against int gives 0.
    // With strict, the primitive test decides.
    if (!strict && (id == kClassInt || id == kClassUint)) return 0;
    return is ? 1 : 0;
  }
  // The class number alone would not tell Vectors of different element types apart.
  if (id == kClassVector) return is_vector_of(value, ixa_vector_element_type_of(class_value)) ? 1 : 0;
  return ixa_value_is_class_id(value, id) ? 1 : 0;
}

bool ixa_action_is_instance(const ixa_variant *value, const ixa_variant *class_value, bool strict) {
  if (ixa_action_instanceof(value, class_value, strict)) return true;
  if (!is_object(class_value) || class_value->sub != kClassXml) return false;
  // A plain struct copy with only the sub changed; it borrows the payload, so it is not released.
  ixa_variant node = *class_value;
  node.sub = kClassXmlNode;
  return ixa_action_instanceof(value, &node, strict);
}

void ixa_action_stack_type_test(ixa_value_stack *stack, bool strict) {
  // Missing operands are filled in so that both slots exist.
  if (stack->count < 2) ixa_value_stack_set_depth(stack, 2);
  ixa_variant *value = ixa_value_stack_at(stack, 1);
  ixa_variant *class_value = ixa_value_stack_at(stack, 0);
  // The result replaces the lower operand, so popping the class leaves it on top.
  ixa_variant_set_boolean(value, ixa_action_is_instance(value, class_value, strict));
  ixa_value_stack_pop(stack, 1);
}
