// Arithmetic, bit, comparison, type-test and conversion opcodes.
#include "ixa-abc-ops.h"
#include "ixa-action-compare.h"
#include "ixa-class-test.h"
#include "ixa-heap.h"
#include "ixa-script.h"
#include "ixa-variant-arith.h"

// Runs the opcodes that compute on the top of the operand stack. A handler starts with pc already
// past its opcode, which is why shared handlers read pc[-1] to learn which operation is meant.
// Most two-operand handlers overwrite the left value with the result and pop the right one, while
// one-operand handlers change the top value in place. When an operand is missing they return
// without popping. ixa_abc_convert_value holds conversions by code, which the convert opcodes
// reuse.
enum {
  kAdd = 92,
  kSubtract = 93,
  kMultiply = 94,
  kDivide = 95,
  kLshift = 97,
  kRshift = 98,
  kUrshift = 99,
  kBitand = 100,
  kBitor = 101,
  kEquals = 103,
  kStrictEquals = 104,
  kLessThan = 105,
  kLessEquals = 106,
  kGreaterThan = 107,
  kIstypelate = 109,
  kConvertS = 74,
  kEscXelem = 75,
  kConvertI = 77,
  kConvertU = 78,
  kConvertD = 79,
  kConvertB = 80,
  kClassNumber = 180,
  kClassInt = 303,
  kClassUint = 304,
  kIdString = 42,
  kClassObjects = 167
};

// The two top values: the left (deeper) one is where results go.
static bool operands(ixa_abc_frame *f, ixa_variant **left, ixa_variant **right) {
  *left = ixa_abc_top(f, 1);
  *right = *left ? ixa_abc_top(f, 0) : nullptr;
  return *right != nullptr;
}

void ixa_abcop_arith(ixa_abc_frame *f) {
  int32_t op = f->pc[-1];
  ixa_variant *a, *b;
  if (!operands(f, &a, &b)) return;
  switch (op) {
    case kAdd: ixa_variant_add2(a, a, b); break;
    case kSubtract: ixa_variant_subtract(a, a, b); break;
    case kMultiply: ixa_variant_multiply(a, a, b); break;
    case kDivide: ixa_variant_divide(a, a, b); break;
    // Every opcode without a case above is taken as modulo, so an opcode newly routed here needs
    // its own case.
    default: ixa_variant_modulo(a, a, b); break;
  }
  ixa_abc_pop(f, 1);
}

void ixa_abcop_negate(ixa_abc_frame *f) {
  if (ixa_variant *v = ixa_abc_top(f, 0)) ixa_variant_negate(v, v);
}

void ixa_abcop_increment(ixa_abc_frame *f) {
  if (ixa_variant *v = ixa_abc_top(f, 0)) ixa_variant_add_integer(v, 1);
}

void ixa_abcop_decrement(ixa_abc_frame *f) {
  if (ixa_variant *v = ixa_abc_top(f, 0)) ixa_variant_add_integer(v, -1);
}

void ixa_abcop_not(ixa_abc_frame *f) {
  if (ixa_variant *v = ixa_abc_top(f, 0)) ixa_variant_set_boolean(v, !ixa_variant_get_boolean(v));
}

void ixa_abcop_bitnot(ixa_abc_frame *f) {
  // For example 5 becomes -6.
  if (ixa_variant *v = ixa_abc_top(f, 0)) ixa_variant_set_integer(v, ~ixa_variant_to_int32(v));
}

// Integer operands, shift counts of 5 bits; urshift works unsigned and
// stores the bits as a signed integer.
void ixa_abcop_bits(ixa_abc_frame *f) {
  int32_t op = f->pc[-1];
  ixa_variant *a, *b;
  if (!operands(f, &a, &b)) return;
  // Both operands are converted before the left one is overwritten. Working unsigned keeps the
  // left shift defined: 1 << 33 uses 33 & 31 = 1 and gives 2. With -8 on the left, rshift by 1
  // gives -4, while urshift by 28 gives 15.
  uint32_t x = (uint32_t)ixa_variant_to_int32(a), y = (uint32_t)ixa_variant_to_int32(b);
  uint32_t result;
  switch (op) {
    case kLshift: result = x << (y & 31); break;
    case kRshift: result = (uint32_t)((int32_t)x >> (y & 31)); break;
    case kUrshift: result = x >> (y & 31); break;
    case kBitand: result = x & y; break;
    case kBitor: result = x | y; break;
    default: result = x ^ y; break;
  }
  ixa_variant_set_integer(a, (int32_t)result);
  ixa_abc_pop(f, 1);
}

// The plain numbers 3, 4 and 5 are comparison kinds that the compare-and-branch opcodes use too,
// so they must change together.
static int32_t compare_kind(int32_t op) {
  switch (op) {
    case kEquals: return IXA_CMP_EQUALS;
    case kStrictEquals: return IXA_CMP_STRICT;
    case kLessThan: return IXA_CMP_LESS;
    case kLessEquals: return 3;
    case kGreaterThan: return 4;
    default: return 5;
  }
}

void ixa_abcop_compare(ixa_abc_frame *f) {
  ixa_variant *a, *b;
  if (!operands(f, &a, &b)) return;
  // The argument order is result, right, left: a comes first as the target and again as the left
  // operand.
  ixa_action_compare(a, b, a, compare_kind(f->pc[-1]));
  ixa_abc_pop(f, 1);
}

void ixa_abcop_typeof(ixa_abc_frame *f) {
  if (ixa_abc_top(f, 0)) ixa_action_typeof(&f->operands);
}

void ixa_abcop_type_test(ixa_abc_frame *f) {
  ixa_variant *a, *b;
  // No pop follows here, because the helper gets the operand stack itself instead of the two
  // values.
  if (operands(f, &a, &b)) ixa_action_stack_type_test(&f->operands, f->pc[-1] == kIstypelate);
}

void ixa_abcop_astypelate(ixa_abc_frame *f) {
  ixa_variant *value, *class_value;
  if (!operands(f, &value, &class_value)) return;
  // The value stays as it is when it is an instance and turns into null otherwise; popping the
  // class then leaves it on top.
  if (!ixa_action_is_instance(value, class_value, true)) ixa_variant_set_null(value);
  ixa_abc_pop(f, 1);
}

void ixa_abc_to_string(ixa_variant *v) {
  char *text = ixa_variant_get_string_core(v, nullptr, 0, 0);
  // A text with a known name id is stored as a constant string by that id, other texts as text.
  // The buffer belongs to this function and is freed either way.
  int32_t id = ixa_script_name_id(text);
  if (id) ixa_variant_set_const_string(v, id);
  else ixa_variant_set_text(v, text);
  ixa_free(text);
}

static bool is_string(const ixa_variant *v) {
  return v->tag == IXA_TAG_STRING || v->tag == IXA_TAG_CONST_STRING;
}

static bool is_object(const ixa_variant *v) {
  return v->tag == IXA_TAG_POINTER || v->tag == IXA_TAG_OBJECT;
}

static bool is_string_object(const ixa_variant *v) { return is_object(v) && v->sub == kIdString; }

static bool is_null_object(const ixa_variant *v) { return is_object(v) && !v->v.p; }

// Codes 1 none, 2 number, 3 integer, 4 unsigned, 5 boolean, 6 string
// (null objects stay); with bit 0x80 the class casts to Number, int and
// uint, and the Boolean and String tests.
bool ixa_abc_convert_value(ixa_variant *v, int32_t code) {
  switch (code) {
    case 1: return true;
    case 2:
      if (!ixa_variant_is_number(v)) ixa_variant_to_number(v, v);
      return true;
    case 3:
      if (v->tag != IXA_TAG_INTEGER) ixa_variant_set_integer(v, ixa_variant_to_int32(v));
      return true;
    case 4:
      if (v->tag != IXA_TAG_UINT) {
        // The number has to be read first, since freeing the old content would lose what it is
        // computed from.
        uint32_t u = ixa_variant_to_uint32(v);
        variant_object_free(v);
        v->tag = IXA_TAG_UINT;
        v->v.u = u;
      }
      return true;
    case 5:
      if (v->tag != IXA_TAG_BOOLEAN) ixa_variant_set_boolean(v, ixa_variant_get_boolean(v));
      return true;
    case 6:
      if (!is_string(v) && !is_string_object(v) && !is_null_object(v)) ixa_abc_to_string(v);
      return true;
    case 0x82: ixa_variant_class_cast(v, kClassNumber); return true;
    case 0x83: ixa_variant_class_cast(v, kClassInt); return true;
    case 0x84: ixa_variant_class_cast(v, kClassUint); return true;
    case 0x85:
      // This tests and does not convert: an integer 1 becomes false here, where code 5 would take
      // its truth value.
      if (v->tag != IXA_TAG_BOOLEAN) ixa_variant_set_boolean(v, 0);
      return true;
    case 0x86:
      if (!is_string(v) && !is_string_object(v)) ixa_variant_set_null(v);
      return true;
  }
  // An unknown code leaves the value untouched and is reported to the caller.
  return false;
}

// Null objects stay null only when their sub is below 167; the rest become text. Unlike
// ixa_abc_to_string, this never stores a constant string id.
static void coerce_s(ixa_variant *v) {
  bool null_object = is_null_object(v) && v->sub < kClassObjects;
  if (null_object || is_string(v) || is_string_object(v)) return;
  char *text = ixa_variant_get_string_core(v, nullptr, 0, 0);
  ixa_variant_set_text(v, text);
  ixa_free(text);
}

void ixa_abcop_convert(ixa_abc_frame *f) {
  ixa_variant *v = ixa_abc_top(f, 0);
  if (!v) return;
  switch (f->pc[-1]) {
    case kConvertS: case kEscXelem:
      // Null objects are not spared as they are under code 6: unless their sub is 42, they turn
      // into text.
      if (!is_string(v) && !is_string_object(v)) ixa_abc_to_string(v);
      return;
    case kConvertI: ixa_abc_convert_value(v, 3); return;
    case kConvertU: ixa_abc_convert_value(v, 4); return;
    case kConvertD: ixa_abc_convert_value(v, 2); return;
    case kConvertB: ixa_abc_convert_value(v, 5); return;
    default: coerce_s(v);
  }
}

// The value is left unchanged, but the operand must still be read so that pc lands on the next
// opcode.
void ixa_abcop_coerce(ixa_abc_frame *f) { ixa_abc_read_u30(f); }
