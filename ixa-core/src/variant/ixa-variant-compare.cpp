// The comparison behind the equality and relational operators of both
// engines: by kinds and numeric types, with objects compared by their
// values, nullish operands and unordered results.
#include <string.h>

#include "ixa-heap.h"
#include "ixa-str32.h"
#include "ixa-variant-arith.h"

// Orders two values for the equality and relational operators: the sign of the result goes to an
// out parameter and the return code tells whether the pair was unordered. Each value is loaded
// into an operand, objects are asked for their plain value, and the pair is then sent down a path
// for equal kinds, text against object, or mixed kinds. A shared comparison record carries the
// mode and an unordered flag that is set on the way but never cleared. Temporary values belong to
// the operands and are freed once the order is known.
enum { kKindObject = IXA_TAG_OBJECT, kKindText = IXA_TAG_STRING, kNameInfinity = 517 };

// The order given, by mode, when two values have no real order. No entry is 0, so such a pair
// never looks equal.
static const int32_t kDefaults[7] = {1, 1, 1, 1, -1, -1, 1};

static bool is_object(const ixa_variant *v) {
  return v->tag == IXA_TAG_POINTER || v->tag == IXA_TAG_OBJECT;
}
static bool nullish(const ixa_variant *v) {
  return v->tag == IXA_TAG_UNDEFINED || (is_object(v) && !v->v.p);
}
// Folds both object tags into one kind and both string tags into another. Number tags stay apart,
// so an integer and a double count as mixed kinds.
static int32_t kind_of(const ixa_variant *v) {
  if (v->tag == IXA_TAG_POINTER) return kKindObject;
  if (v->tag == IXA_TAG_CONST_STRING) return kKindText;
  return v->tag;
}
static bool is_infinity_text(const ixa_variant *v) {
  return v->tag == IXA_TAG_CONST_STRING && (uint16_t)v->sub == kNameInfinity;
}
// The constant text with id 517 counts as positive infinity; a finite value gives 0.
static int32_t infinity_sign(const ixa_variant *v) {
  if (v->tag == IXA_TAG_INFINITY) return ixa_variant_sign(v);
  return is_infinity_text(v) ? 1 : 0;
}

int32_t ixa_variant_compare_strings(const ixa_variant *a, const ixa_variant *b) {
  alignas(4) char first[32];
  alignas(4) char second[32];
  // Flag 1 asks for a heap block when the text does not fit in the 32 bytes, so a pointer other
  // than the local buffer has to be freed below.
  char *ta = ixa_variant_get_string_core(a, first, sizeof first, 1);
  char *tb = ixa_variant_get_string_core(b, second, sizeof second, 1);
  int32_t order = ixa_str32_compare(ta, tb);
  if (ta != first) ixa_free(ta);
  if (tb != second) ixa_free(tb);
  return order;
}

int32_t ixa_variant_numeric_text(ixa_variant *result, const ixa_variant *value) {
  // The null buffer forces a heap block. It goes to result when the text is numeric and is freed
  // otherwise, leaving result untouched.
  char *text = ixa_variant_get_string_core(value, nullptr, 0, 1);
  int32_t type = ixa_text_numeric_type(text);
  if (type != IXA_TAG_NAN) ixa_variant_set_string(result, text);
  else ixa_free(text);
  return type;
}

// One operand with what the comparison learns of it.
typedef struct operand {
  // Points at the caller's value until use_value redirects it to the member below; from then on
  // the operand must not be copied or moved.
  const ixa_variant *v;
  ixa_variant value;  // its value when it is an object (temporary)
  int32_t type;       // numeric type
  int32_t converted;  // numeric type of `value` (NaN when none)
  int32_t kind;
  bool nullish;
} operand;

static void take(operand *o, const ixa_variant *v) {
  o->v = v;
  o->type = variant_get_numeric_type(v);
  o->nullish = nullish(v);
  o->kind = kind_of(v);
  o->converted = IXA_TAG_NAN;
}

// Puts the plain value in place of the object. object_value must have filled value and converted
// before this.
static void use_value(operand *o) {
  o->v = &o->value;
  o->type = o->converted;
  o->kind = kind_of(&o->value);
  o->nullish = nullish(&o->value);
}

typedef struct comparison {
  // Must be 0 to 6, because it indexes kDefaults.
  int32_t mode;
  bool unordered;
} comparison;

static int32_t fallback(comparison *c, bool unordered) {
  c->unordered = c->unordered || unordered;
  return kDefaults[c->mode];
}

// Different kinds (step 7 of the rules).
static int32_t compare_mixed(comparison *c, operand *a, operand *b) {
  if (a->type == IXA_TAG_NAN && a->converted != IXA_TAG_NAN && a->kind == kKindObject) use_value(a);
  if (b->type == IXA_TAG_NAN && b->converted != IXA_TAG_NAN && b->kind == kKindObject) use_value(b);
  // The NaN value itself never counts as integer: it stays unordered.
  if (a->type == IXA_TAG_NAN && b->type != IXA_TAG_NAN) {
    if (!a->nullish && a->kind != IXA_TAG_NAN) a->type = IXA_TAG_INTEGER;
  } else if (a->type != IXA_TAG_NAN && !b->nullish && b->kind != IXA_TAG_NAN) {
    b->type = IXA_TAG_INTEGER;
  }
  if (a->type != IXA_TAG_NAN && b->type != IXA_TAG_NAN) {
    // Infinities are settled by sign, because the difference of two equal infinities is NaN.
    // Infinity against 5 gives 1, 5 against minus infinity gives 1, and infinity against the
    // constant text for it gives 0.
    bool ia = a->v->tag == IXA_TAG_INFINITY, ib = b->v->tag == IXA_TAG_INFINITY;
    if (ia && ib) return infinity_sign(a->v) - infinity_sign(b->v);
    if (ia) return is_infinity_text(b->v) && infinity_sign(a->v) > 0 ? 0 : infinity_sign(a->v);
    if (ib) return is_infinity_text(a->v) && infinity_sign(b->v) > 0 ? 0 : -infinity_sign(b->v);
    return ixa_variant_compare_numbers(a->v, b->v);
  }
  // Undefined against a null object has order 0 but is flagged, so modes 0 and 1 see the two as
  // equal while modes from 2 up get the unordered code.
  if (a->nullish && b->nullish) {
    c->unordered = true;
    return 0;
  }
  bool objects = a->kind == kKindObject || b->kind == kKindObject;
  bool unordered =
      (a->nullish && b->kind != kKindObject) || (b->nullish && a->kind != kKindObject) ||
      (!a->nullish && !b->nullish && !objects &&
       (a->type != IXA_TAG_NAN || b->type != IXA_TAG_NAN || a->kind == IXA_TAG_NAN ||
        b->kind == IXA_TAG_NAN));
  return fallback(c, unordered);
}

// Two objects (step 8).
static int32_t compare_objects(comparison *c, operand *a, operand *b) {
  if (a->nullish) return b->nullish ? 0 : fallback(c, b->converted != IXA_TAG_NAN);
  if (b->nullish) return fallback(c, a->converted != IXA_TAG_NAN);
  bool numeric = a->converted != IXA_TAG_NAN && b->converted != IXA_TAG_NAN;
  // Modes 0 and 1 skip this and go by identity: two distinct objects that both have the value 5
  // give 0 in mode 2 but 1 in mode 0.
  if (c->mode != 0 && c->mode != 1 && numeric) return ixa_variant_compare_numbers(&a->value, &b->value);
  if (a->v->v.p == b->v->v.p && a->v->sub == b->v->sub) return 0;
  if (c->mode <= 1) return fallback(c, false);
  // Zeroed so that both can be freed at the end even if ixa_variant_numeric_text stores nothing.
  ixa_variant ta = {}, tb = {};
  int32_t na = a->converted, nb = b->converted;
  // An object without a numeric value gets a second chance through its text. Only when neither
  // side yields a number are the texts themselves compared.
  if (na == IXA_TAG_NAN) na = ixa_variant_numeric_text(&ta, a->v);
  else ixa_variant_copy(&ta, &a->value, IXA_COPY_SHARE);
  if (nb == IXA_TAG_NAN) nb = ixa_variant_numeric_text(&tb, b->v);
  else ixa_variant_copy(&tb, &b->value, IXA_COPY_SHARE);
  int32_t r;
  if (na != IXA_TAG_NAN && nb != IXA_TAG_NAN) r = ixa_variant_compare_numbers(&ta, &tb);
  else if (na == IXA_TAG_NAN && nb == IXA_TAG_NAN) r = ixa_variant_compare_strings(a->v, b->v);
  else r = fallback(c, false);
  variant_object_free(&ta);
  variant_object_free(&tb);
  return r;
}

static int32_t compare_same_kind(comparison *c, operand *a, operand *b) {
  switch (a->kind) {
    case IXA_TAG_UNDEFINED: c->unordered = true; return 0;
    // The nonzero default keeps NaN from being equal to itself.
    case IXA_TAG_NAN: return fallback(c, true);
    case kKindText: return ixa_variant_compare_strings(a->v, b->v);
    // Plus against minus infinity gives 2, so callers may rely only on the sign of an order.
    case IXA_TAG_INFINITY: return infinity_sign(a->v) - infinity_sign(b->v);
    case kKindObject: return compare_objects(c, a, b);
  }
  return ixa_variant_compare_numbers(a->v, b->v);
}

static void object_value(operand *o, const operand *other, int32_t mode) {
  // Mode 1, used for strict equality, keeps objects as they are.
  if (mode == 1 || o->kind != kKindObject || o->nullish) return;
  ixa_variant_value_of(o->v, &o->value);
  o->converted = is_object(&o->value) ? IXA_TAG_NAN : variant_get_numeric_type(&o->value);
  // Against a nullish operand a numeric value replaces the object at once, which changes its kind
  // and thus the path taken in compare.
  if (o->converted != IXA_TAG_NAN && other->nullish) use_value(o);
}

static int32_t compare(comparison *c, operand *a, operand *b) {
  // Equal name ids mean equal texts, so none need building. Ids below IXA_NAME_FIRST are left out
  // because those constants carry texts of their own.
  if (a->v->tag == IXA_TAG_CONST_STRING && b->v->tag == IXA_TAG_CONST_STRING &&
      a->v->sub == b->v->sub && (uint16_t)a->v->sub >= IXA_NAME_FIRST)
    return 0;
  object_value(a, b, c->mode);
  object_value(b, a, c->mode);
  // Worked out only after both object_value calls, since they can change the kinds.
  bool text_object = (a->kind == kKindText && b->kind == kKindObject) ||
                     (a->kind == kKindObject && b->kind == kKindText);
  if (text_object) {
    const operand *object = a->kind == kKindObject ? a : b;
    // Without a numeric value the object is compared through its text; otherwise the pair is
    // compared by number, so text "5" equals an object whose value is 5.
    if (!object->nullish && object->converted == IXA_TAG_NAN)
      return ixa_variant_compare_strings(a->v, b->v);
    return compare_mixed(c, a, b);
  }
  if (a->kind == b->kind) return compare_same_kind(c, a, b);
  return compare_mixed(c, a, b);
}

int32_t ixa_variant_compare(int32_t *out, const ixa_variant *a, const ixa_variant *b, int32_t mode) {
  operand oa = {}, ob = {};
  ixa_variant na = {}, nb = {};
  // Mode 6 works on number conversions, with the NaN tag replaced by 0. The operands point at
  // these locals, so they are freed only after the comparison.
  if (mode == 6) {
    ixa_variant_to_number(&na, a);
    ixa_variant_to_number(&nb, b);
    if (na.tag == IXA_TAG_NAN) ixa_variant_set_integer(&na, 0);
    if (nb.tag == IXA_TAG_NAN) ixa_variant_set_integer(&nb, 0);
    a = &na;
    b = &nb;
  }
  take(&oa, a);
  take(&ob, b);
  // A mode out of range is treated as 0, which keeps the kDefaults index valid.
  comparison c = {mode < 0 || mode > 6 ? 0 : mode, false};
  *out = compare(&c, &oa, &ob);
  variant_object_free(&oa.value);
  variant_object_free(&ob.value);
  variant_object_free(&na);
  variant_object_free(&nb);
  // Modes 0 and 1 never report unordered; their callers go by the order alone.
  return c.unordered && c.mode >= 2 ? IXA_COMPARE_UNORDERED : 0;
}

bool ixa_variant_strict_equals(const ixa_variant *a, const ixa_variant *b) {
  // Different kinds are unequal unless both are numbers: integer 1 equals double 1.0, but
  // undefined does not equal a null object.
  bool same = kind_of(a) == kind_of(b) || (ixa_variant_is_number(a) && ixa_variant_is_number(b));
  if (!same) return false;
  int32_t order;
  ixa_variant_compare(&order, a, b, 1);
  return order == 0;
}
