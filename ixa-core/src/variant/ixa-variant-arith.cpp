// Arithmetic on script values by the set of the operands' numeric types:
// text (addition only), NaN, Infinity, then double, float, int64 and
// integer arithmetic.
#include "ixa-variant-arith.h"

#include <math.h>
#include <string.h>

#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-str32.h"
#include "kzm-printf.h"

// Implements the script operators by folding the numeric types of both operands into one bit set
// and testing it in a fixed order. NaN and infinity types are settled first, from tags and signs.
// Addition, subtraction and multiplication then share one routine driven by a table of functions,
// while division and modulo choose their own result types. kTypeText is an extra type number used
// only by addition, where one text operand turns the operation into a concatenation. Operands are
// read before the result is written, which is what lets the result be one of them.
enum { kTypeText = 7, kTextBuffer = 128 };

static uint32_t bit(int32_t type) { return 1u << type; }

// Text means either string tag, or an object with sub 42 that has a pointer; a null one is left to
// variant_get_numeric_type.
static bool is_text(const ixa_variant *v) {
  if (v->tag == IXA_TAG_STRING || v->tag == IXA_TAG_CONST_STRING) return true;
  return (v->tag == IXA_TAG_POINTER || v->tag == IXA_TAG_OBJECT) && v->v.p && v->sub == 42;
}

// Only addition passes true; for the other operators a text counts as whatever numeric type
// variant_get_numeric_type gives it.
static int32_t type_of(const ixa_variant *v, bool text_counts) {
  return text_counts && is_text(v) ? kTypeText : variant_get_numeric_type(v);
}

static void report_types(const char *operation, int32_t ta, int32_t tb) {
  ixa_log_error("ixa-variant", "%s unknown variant type(%d & %d)", operation, ta, tb);
}

// 2147483647 stays an integer, 2147483648 becomes an int64.
static void set_sized_integer(ixa_variant *result, int64_t r) {
  if (r >= INT32_MIN && r <= INT32_MAX) ixa_variant_set_integer(result, (int32_t)r);
  else ixa_variant_set_s64(result, r);
}

// The finite arithmetic of one operator.
typedef struct arith_ops {
  const char *name;
  double (*d)(double, double);
  float (*f)(float, float);
  // Wraps modulo 2^64 on overflow.
  int64_t (*s64)(int64_t, int64_t);
  // Receives 32-bit operands widened to 64 bits, so even -2147483648 * -2147483648 (2^62) is exact
  // and set_sized_integer can pick the size afterwards.
  int64_t (*i)(int64_t, int64_t);
} arith_ops;

// Returns false when the types are none of the finite kinds.
static bool finite_arith(const arith_ops *ops, ixa_variant *result, const ixa_variant *a,
                         const ixa_variant *b, uint32_t set) {
  // The order of the tests matters because the set holds both types: integer with float must reach
  // the float branch, and integer with int64 the int64 branch. Float with int64 goes to double,
  // since a float carries only 24 significant bits.
  if ((set & bit(IXA_TAG_DOUBLE)) || ((set & bit(IXA_TAG_FLOAT)) && (set & bit(IXA_TAG_S64)))) {
    ixa_variant_set_double(result, ops->d(ixa_variant_get_dv(a), ixa_variant_get_dv(b)));
  } else if (set & bit(IXA_TAG_FLOAT)) {
    ixa_variant_set_float(result, ops->f(ixa_variant_get_fv(a), ixa_variant_get_fv(b)));
  } else if (set & bit(IXA_TAG_S64)) {
    ixa_variant_set_s64(result, ops->s64(ixa_variant_get_s64(a), ixa_variant_get_s64(b)));
  } else if (set & bit(IXA_TAG_INTEGER)) {
    set_sized_integer(result, ops->i(ixa_variant_get_integer(a), ixa_variant_get_integer(b)));
  } else {
    return false;
  }
  return true;
}

// Signed overflow is undefined in C++, so the int64 operators compute on unsigned values, where it
// wraps.
static uint64_t wrap_add(int64_t x, int64_t y) { return (uint64_t)x + (uint64_t)y; }
static uint64_t wrap_sub(int64_t x, int64_t y) { return (uint64_t)x - (uint64_t)y; }
static uint64_t wrap_mul(int64_t x, int64_t y) { return (uint64_t)x * (uint64_t)y; }

static const arith_ops kAdd = {
    "ixa_variant_add2", [](double x, double y) { return x + y; },
    [](float x, float y) { return x + y; }, [](int64_t x, int64_t y) { return (int64_t)wrap_add(x, y); },
    [](int64_t x, int64_t y) { return x + y; }};
static const arith_ops kSubtract = {
    "ixa_variant_subtract", [](double x, double y) { return x - y; },
    [](float x, float y) { return x - y; }, [](int64_t x, int64_t y) { return (int64_t)wrap_sub(x, y); },
    [](int64_t x, int64_t y) { return x - y; }};
static const arith_ops kMultiply = {
    "ixa_variant_multiply", [](double x, double y) { return x * y; },
    [](float x, float y) { return x * y; }, [](int64_t x, int64_t y) { return (int64_t)wrap_mul(x, y); },
    [](int64_t x, int64_t y) { return x * y; }};

// On unknown types this only logs; the result keeps what it held before the call.
static void arith(const arith_ops *ops, ixa_variant *result, const ixa_variant *a,
                  const ixa_variant *b, uint32_t set, int32_t ta, int32_t tb) {
  if (!finite_arith(ops, result, a, b, set)) report_types(ops->name, ta, tb);
}

static bool is_infinity(const ixa_variant *v) { return v->tag == IXA_TAG_INFINITY; }

// Accepts a sign or a product of signs; 0 stands for the undefined case, such as 0 * Infinity.
static void set_infinity_or_nan(ixa_variant *result, int32_t sign) {
  if (sign == 0) ixa_variant_set_nan(result);
  else ixa_variant_set_infinity(result, sign > 0 ? 1 : -1);
}

void ixa_variant_concat(ixa_variant *result, const ixa_variant *a, const ixa_variant *b) {
  alignas(4) char first[kTextBuffer];
  alignas(4) char second[kTextBuffer];
  // Each text comes back either in the local buffer or as a separate block. Comparing the pointer
  // with the buffer tells which, and decides the frees at the end.
  char *ta = ixa_variant_get_string_core(a, first, sizeof first, 3);
  char *tb = ixa_variant_get_string_core(b, second, sizeof second, 3);
  int32_t length = (int32_t)(strlen(ta) + strlen(tb));
  // Appending in place needs the first text in its own buffer and a padded total below 128, or the
  // copy could overrun it. Otherwise a new block is built, even for short texts.
  if (ixa_str32_padded(length) >= kTextBuffer || ta != first) {
    int32_t size = ixa_str32_padded(length);
    char *joined = (char *)ixa_alloc(size);
    // Leaves the padding bytes after the terminator zero.
    memset(joined, 0, size);
    std_snprintf(joined, size, "%s%s", ta, tb);
    // The joined block passes to the result, so unlike ta and tb it is not freed here.
    ixa_variant_set_string(result, joined);
  } else {
    memcpy(first + strlen(first), tb, strlen(tb) + 1);
    ixa_variant_set_text(result, first);
  }
  if (ta != first) ixa_free(ta);
  if (tb != second) ixa_free(tb);
}

void ixa_variant_add2(ixa_variant *result, const ixa_variant *a, const ixa_variant *b) {
  int32_t ta = type_of(a, true), tb = type_of(b, true);
  uint32_t set = bit(ta) | bit(tb);
  // Tested before NaN and infinity: a text plus NaN is a concatenation, not NaN.
  if (set & bit(kTypeText)) return ixa_variant_concat(result, a, b);
  if (set & bit(IXA_TAG_NAN)) return ixa_variant_set_nan(result);
  if (set & bit(IXA_TAG_INFINITY)) {
    int32_t sa = ixa_variant_sign(a), sb = ixa_variant_sign(b);
    // Opposite infinities give NaN; otherwise the infinite operand decides, so 5 + -Infinity is
    // -Infinity.
    if (is_infinity(a) && is_infinity(b) && sa != sb) return ixa_variant_set_nan(result);
    return set_infinity_or_nan(result, is_infinity(a) ? sa : sb);
  }
  arith(&kAdd, result, a, b, set, ta, tb);
}

void ixa_variant_subtract(ixa_variant *result, const ixa_variant *a, const ixa_variant *b) {
  int32_t ta = type_of(a, false), tb = type_of(b, false);
  uint32_t set = bit(ta) | bit(tb);
  if (set & bit(IXA_TAG_NAN)) return ixa_variant_set_nan(result);
  if (set & bit(IXA_TAG_INFINITY)) {
    int32_t sa = ixa_variant_sign(a), sb = ixa_variant_sign(b);
    // Infinities of the same sign give NaN. When only b is infinite its sign flips: 5 - Infinity
    // is -Infinity.
    if (is_infinity(a)) {
      if (is_infinity(b) && sa == sb) return ixa_variant_set_nan(result);
      return set_infinity_or_nan(result, sa);
    }
    return set_infinity_or_nan(result, -sb);
  }
  arith(&kSubtract, result, a, b, set, ta, tb);
}

void ixa_variant_multiply(ixa_variant *result, const ixa_variant *a, const ixa_variant *b) {
  int32_t ta = type_of(a, false), tb = type_of(b, false);
  uint32_t set = bit(ta) | bit(tb);
  if (set & bit(IXA_TAG_NAN)) return ixa_variant_set_nan(result);
  // -2 * Infinity has the sign product -1 and gives -Infinity; 0 * Infinity has 0 and gives NaN.
  if (set & bit(IXA_TAG_INFINITY))
    return set_infinity_or_nan(result, ixa_variant_sign(a) * ixa_variant_sign(b));
  arith(&kMultiply, result, a, b, set, ta, tb);
}

// 0 / 0 is NaN, 5 / 0 is Infinity and -5 / 0 is -Infinity.
static void divide_by_zero(ixa_variant *result, bool a_zero, bool a_negative) {
  if (a_zero) ixa_variant_set_nan(result);
  else ixa_variant_set_infinity(result, a_negative ? -1 : 1);
}

static void divide_doubles(ixa_variant *result, double x, double y, bool as_float) {
  if (y == 0) {
    // NaN has to be caught here: x > 0 is false for it, so the next line would turn it into
    // -Infinity. Since y == 0 also holds for -0.0, the sign comes from x alone.
    if (x == 0 || isnan(x)) return ixa_variant_set_nan(result);
    return ixa_variant_set_infinity(result, x > 0 ? 1 : -1);
  }
  // Float operands arrive widened to double, which is exact, so narrowing them back loses nothing.
  if (as_float) ixa_variant_set_float(result, (float)x / (float)y);
  else ixa_variant_set_double(result, x / y);
}

// int64 -9223372036854775808 / -1 has no int64 quotient: the double.
static void divide_s64(ixa_variant *result, int64_t x, int64_t y) {
  if (y == 0) return divide_by_zero(result, x == 0, x < 0);
  // Must come before x % y, which is undefined for this same pair.
  if (x == INT64_MIN && y == -1) return ixa_variant_set_double(result, -(double)x);
  // An exact quotient stays an int64 (6 / 3 is 2), while 7 / 2 becomes the double 3.5.
  if (x % y == 0) return ixa_variant_set_s64(result, x / y);
  ixa_variant_set_double(result, (double)x / (double)y);
}

// Integer quotients are computed in 64 bits, so -2147483648 / -1 is the
// int64 2147483648.
static void divide_integers(ixa_variant *result, int64_t x, int64_t y) {
  if (y == 0) return divide_by_zero(result, x == 0, x < 0);
  if (x % y == 0) return set_sized_integer(result, x / y);
  int64_t q = x / y;
  // The limit is 4194304. 7 / 2 has q 3 and becomes the float 3.5; 20000001 / 2 has q 10000000 and
  // becomes the double 10000000.5, whose half a float could not hold.
  if (q < -0x400000 || q > 0x400000) ixa_variant_set_double(result, (double)x / (double)y);
  else ixa_variant_set_float(result, (float)x / (float)y);
}

void ixa_variant_divide(ixa_variant *result, const ixa_variant *a, const ixa_variant *b) {
  int32_t ta = type_of(a, false), tb = type_of(b, false);
  uint32_t set = bit(ta) | bit(tb);
  if (set & bit(IXA_TAG_NAN)) return ixa_variant_set_nan(result);
  if (set & bit(IXA_TAG_INFINITY)) {
    int32_t sa = ixa_variant_sign(a), sb = ixa_variant_sign(b);
    // With a zero divisor, a is the infinite operand and keeps its sign.
    if (sb == 0) return set_infinity_or_nan(result, sa);
    if (sa != 0 && is_infinity(a)) {
      if (is_infinity(b)) return ixa_variant_set_nan(result);
      return set_infinity_or_nan(result, sa * sb);
    }
    // Only b is infinite here, and a finite number over infinity is 0.
    return ixa_variant_set_integer(result, 0);
  }
  // The same type order as in finite_arith, so a mixed pair is promoted alike by all the
  // operators.
  if ((set & bit(IXA_TAG_DOUBLE)) || ((set & bit(IXA_TAG_FLOAT)) && (set & bit(IXA_TAG_S64))))
    return divide_doubles(result, ixa_variant_get_dv(a), ixa_variant_get_dv(b), false);
  if (set & bit(IXA_TAG_FLOAT))
    return divide_doubles(result, ixa_variant_get_fv(a), ixa_variant_get_fv(b), true);
  if (set & bit(IXA_TAG_S64))
    return divide_s64(result, ixa_variant_get_s64(a), ixa_variant_get_s64(b));
  if (set & bit(IXA_TAG_INTEGER))
    return divide_integers(result, ixa_variant_get_integer(a), ixa_variant_get_integer(b));
  report_types("ixa_variant_divide", ta, tb);
}

// Remainders of the overflowing quotients (x / -1) are 0.
static int64_t remainder_s64(int64_t x, int64_t y) { return y == -1 ? 0 : x % y; }

void ixa_variant_modulo(ixa_variant *result, const ixa_variant *a, const ixa_variant *b) {
  int32_t ta = type_of(a, false), tb = type_of(b, false);
  uint32_t set = bit(ta) | bit(tb);
  if (set & bit(IXA_TAG_NAN)) return ixa_variant_set_nan(result);
  if (set & bit(IXA_TAG_INFINITY)) {
    if (ixa_variant_sign(a) == 0) return ixa_variant_set_integer(result, 0);
    return ixa_variant_set_nan(result);
  }
  if ((set & bit(IXA_TAG_DOUBLE)) || ((set & bit(IXA_TAG_FLOAT)) && (set & bit(IXA_TAG_S64)))) {
    double y = ixa_variant_get_dv(b);
    if (y == 0) return ixa_variant_set_nan(result);
    // The remainder takes the sign of the dividend: -7.5 % 2 is -1.5.
    return ixa_variant_set_double(result, fmod(ixa_variant_get_dv(a), y));
  }
  if (set & bit(IXA_TAG_FLOAT)) {
    float y = ixa_variant_get_fv(b);
    if (y == 0) return ixa_variant_set_nan(result);
    return ixa_variant_set_float(result, fmodf(ixa_variant_get_fv(a), y));
  }
  if (set & (bit(IXA_TAG_S64) | bit(IXA_TAG_INTEGER))) {
    // One int64 operand makes both be read as int64. The remainder is sized afresh, so 10000000000
    // % 7 is the integer 4.
    bool wide = set & bit(IXA_TAG_S64);
    int64_t x = wide ? ixa_variant_get_s64(a) : ixa_variant_get_integer(a);
    int64_t y = wide ? ixa_variant_get_s64(b) : ixa_variant_get_integer(b);
    // Integer remainder by zero is undefined in C++, so this test has to come first.
    if (y == 0) return ixa_variant_set_nan(result);
    return set_sized_integer(result, remainder_s64(x, y));
  }
  report_types("ixa_variant_modulo", ta, tb);
}

void ixa_variant_negate(ixa_variant *result, const ixa_variant *a) {
  switch (int32_t t = variant_get_numeric_type(a)) {
    case IXA_TAG_NAN: return ixa_variant_set_nan(result);
    case IXA_TAG_INTEGER:
      // Unsigned subtraction wraps instead of overflowing: -2147483648 negates to itself and is
      // not widened to int64.
      return ixa_variant_set_integer(result, (int32_t)(0u - (uint32_t)ixa_variant_get_integer(a)));
    case IXA_TAG_S64:
      return ixa_variant_set_s64(result, (int64_t)(0ull - (uint64_t)ixa_variant_get_s64(a)));
    case IXA_TAG_FLOAT: return ixa_variant_set_float(result, -ixa_variant_get_fv(a));
    case IXA_TAG_DOUBLE: return ixa_variant_set_double(result, -ixa_variant_get_dv(a));
    case IXA_TAG_INFINITY: return ixa_variant_set_infinity(result, -ixa_variant_sign(a));
    default: ixa_log_error("ixa-variant", "%s unknown variant type(%d)", "ixa_variant_negate", t);
  }
}

void ixa_variant_add_integer(ixa_variant *value, int32_t n) {
  // Only the number is rewritten here, so int and uint values keep their tags. A sum outside 32
  // bits replaces the value with an int64: 2147483647 + 1 becomes 2147483648.
  if (value->tag == IXA_TAG_INTEGER || value->tag == IXA_TAG_INT || value->tag == IXA_TAG_UINT) {
    int64_t sum = (int64_t)value->v.i + n;
    if (sum >= INT32_MIN && sum <= INT32_MAX) value->v.i = (int32_t)sum;
    else ixa_variant_set_s64(value, sum);
    return;
  }
  switch (int32_t t = variant_get_numeric_type(value)) {
    case IXA_TAG_NAN: return ixa_variant_set_nan(value);
    // Reached by values that count as integers under some other tag; they are replaced by a plain
    // integer or int64.
    case IXA_TAG_INTEGER: return set_sized_integer(value, (int64_t)ixa_variant_get_integer(value) + n);
    case IXA_TAG_S64:
      return ixa_variant_set_s64(value, (int64_t)wrap_add(ixa_variant_get_s64(value), n));
    case IXA_TAG_FLOAT: return ixa_variant_set_float(value, ixa_variant_get_fv(value) + (float)n);
    case IXA_TAG_DOUBLE: return ixa_variant_set_double(value, ixa_variant_get_dv(value) + n);
    // Adding a finite n leaves an infinity as it is.
    case IXA_TAG_INFINITY: return;
    default:
      ixa_log_error("ixa-variant", "%s unknown variant type(%d)", "ixa_variant_add_integer", t);
  }
}
