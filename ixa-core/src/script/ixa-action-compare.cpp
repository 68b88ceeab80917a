// Comparison results as booleans, typeof names and the class tests of
// values that are not objects.
#include "ixa-action-compare.h"

#include <math.h>

#include "ixa-log.h"
#include "ixa-variant-arith.h"

static const char kModule[] = "ixa-action";

// Turns a three-way order into the truth of one comparison kind. The order is negative when the
// first operand is the smaller, so -1 makes kinds 2 and 3 true and 4, 5 and 6 false.
static bool holds(int32_t order, int32_t kind) {
  switch (kind) {
    case 2: return order < 0;
    case 3: return order <= 0;
    case 4: return order > 0;
    case 5: return order >= 0;
    case 6: return order == 0;
  }
  ixa_log_fatal(kModule, "unknown cmp type(%d)", kind);
}

// NaN is equal to nothing and in no order with anything, also where the
// numeric equality reads it as 0.
static bool is_nan(const ixa_variant *v) {
  if (v->tag == IXA_TAG_NAN) return true;
  if (v->tag == IXA_TAG_FLOAT) return isnan(v->v.f);
  return v->tag == IXA_TAG_DOUBLE && isnan(v->v.d);
}

void ixa_action_compare(ixa_variant *result, const ixa_variant *second, const ixa_variant *first,
                        int32_t kind) {
  bool truth;
  // Strict equality skips the NaN test and the kind check below; its answer is that of
  // ixa_variant_strict_equals alone.
  if (kind == IXA_CMP_STRICT) {
    truth = ixa_variant_strict_equals(first, second);
  } else {
    // Checked before the NaN test, so that an unknown kind is fatal whatever the operands are.
    if (kind < 2 || kind > 6) ixa_log_fatal(kModule, "unknown cmp type(%d)", kind);
    if (is_nan(first) || is_nan(second)) return ixa_variant_set_boolean(result, 0);
    int32_t order;
    // Operands without an order make every kind false, equality included, and order is not read
    // then.
    bool unordered = ixa_variant_compare(&order, first, second, kind) == IXA_COMPARE_UNORDERED;
    truth = !unordered && holds(order, kind);
  }
  // Written only after both operands have been read, because the stack form passes the first
  // operand as the result too.
  ixa_variant_set_boolean(result, truth);
}

void ixa_action_compare_on_stack(ixa_value_stack *stack, int32_t kind) {
  if (stack->count < 2) ixa_value_stack_set_depth(stack, 2);
  // The top of the stack is the second operand. For 3 < 5 the 3 lies at depth 1 and the 5 at depth
  // 0; the truth overwrites the 3 and the pop removes the 5, so two values become one.
  ixa_variant *first = ixa_value_stack_at(stack, 1);
  ixa_action_compare(first, ixa_value_stack_at(stack, 0), first, kind);
  ixa_value_stack_pop(stack, 1);
}

void ixa_action_strict_equals_on_stack(ixa_value_stack *stack) {
  ixa_action_compare_on_stack(stack, IXA_CMP_STRICT);
}

// Built-in name ids of the texts typeof answers with; the value on the stack becomes a constant
// string of one of them.
enum {
  kNameNumber = 518,
  kNameBoolean = 519,
  kNameString = 520,
  kNameObject = 521,
  kNameUndefined = 524,
  kNameFunction = 525,
  kNameXml = 564
};

static int32_t object_type_name(const ixa_variant *v) {
  int32_t id = v->sub;
  // The null test comes first, so a class value, which has a class number but no object, is an
  // object here whatever its number. It also keeps such values away from the error below.
  if (!v->v.p || (id >= 167 && id <= 355)) return kNameObject;
  if ((id >= 31 && id <= 34) || (id >= 37 && id <= 44) || (id >= 46 && id <= 49) || id == 126 ||
      id == 128 || id == 133 || (id >= 138 && id <= 141) || id == 144 || id == 162)
    return kNameObject;
  if (id == 35 || id == 36 || id == 145) return kNameXml;
  if (id == 45 || id == 146) return kNameFunction;
  // A type in none of the lists is logged but still answered as an object, so the script goes on.
  ixa_log_error(kModule, "%s value(%s) is not supported.", "ixa_action_typeof",
                ixa_variant_get_debug_string(v));
  return kNameObject;
}

static int32_t type_name(const ixa_variant *v) {
  switch (v->tag) {
    case IXA_TAG_UNDEFINED: return kNameUndefined;
    case IXA_TAG_BOOLEAN: return kNameBoolean;
    case IXA_TAG_STRING: case IXA_TAG_CONST_STRING: return kNameString;
    case IXA_TAG_BUILTIN_METHOD: return kNameFunction;
    case IXA_TAG_POINTER: case IXA_TAG_OBJECT: return object_type_name(v);
  }
  // Only tags outside the known range are errors. A tag within it that the switch does not name
  // falls through to number.
  if (v->tag > IXA_TAG_BUILTIN_METHOD || v->tag < 0) {
    ixa_log_error(kModule, "%s value(%s) is not supported.", "ixa_action_typeof",
                  ixa_variant_get_debug_string(v));
    return kNameUndefined;
  }
  return kNameNumber;
}

void ixa_action_typeof(ixa_value_stack *stack) {
  if (stack->count == 0) ixa_value_stack_push(stack, 1);
  ixa_variant *top = ixa_value_stack_at(stack, 0);
  // The type is worked out from the old value before the name replaces it in the same slot.
  ixa_variant_set_const_string(top, type_name(top));
}

static bool numeric_tag(int32_t tag) {
  return tag == IXA_TAG_NAN || tag == IXA_TAG_INTEGER || tag == IXA_TAG_S64 ||
         tag == IXA_TAG_FLOAT || tag == IXA_TAG_DOUBLE || tag == IXA_TAG_INFINITY ||
         tag == IXA_TAG_INT || tag == IXA_TAG_UINT;
}

static bool whole_in_single(const ixa_variant *v, bool unsigned_only) {
  // The tag decides first: a string or a boolean is refused here, whatever number it might convert
  // to.
  if (v->tag != IXA_TAG_INTEGER && v->tag != IXA_TAG_S64 && v->tag != IXA_TAG_FLOAT &&
      v->tag != IXA_TAG_DOUBLE && v->tag != IXA_TAG_INT && v->tag != IXA_TAG_UINT)
    return false;
  float f = ixa_variant_get_fv(v);
  // The value is judged as a float. A double such as 16777216.5 has lost its fraction by then and
  // counts as whole.
  if (!isfinite(f) || truncf(f) != f) return false;
  return !unsigned_only || f >= 0;
}

bool ixa_primitive_is_class(int32_t class_number, const ixa_variant *value) {
  int32_t tag = value->tag;
  // Tags outside 0 to 31 belong to no class, not even to 167, which would otherwise accept them.
  if (tag < 0 || tag >= 32) return false;
  switch (class_number) {
    case 167: return tag != IXA_TAG_UNDEFINED && tag != IXA_TAG_ARRAY_INDEX;
    case 178: return tag == IXA_TAG_STRING || tag == IXA_TAG_CONST_STRING;
    case 179: return tag == IXA_TAG_BOOLEAN;
    case 180: return numeric_tag(tag);
    // A value can belong to several classes: 3.0 passes 180, 303 and 304, -3 passes 180 and 303,
    // and 3.5 passes only 180 of these. All three also pass 167.
    case 303: return whole_in_single(value, false);
    case 304: return whole_in_single(value, true);
  }
  return false;
}
