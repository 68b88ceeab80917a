// Math: its constants, its methods read as values, and the methods, which
// compute in single precision. A NaN argument gives NaN without a report;
// a value that is no number is reported under its argument's name.
#include <math.h>
#include <string.h>

#include "ixa-movie-work.h"
#include "ixa-class-methods.h"
#include "ixa-number.h"

// Dispatches a Math call by name id to a small function that classifies its arguments and writes
// the call's result. arg_at turns each argument into a math_arg, whose kind settles the special
// cases before a C library function sees the number. An unusable argument is reported and the
// result becomes NaN, while the call itself still returns 0. Rounding, absolute value and max/min
// go back to the double or the original value, so large integers keep their digits.
static const char kMath[] = "Math";

// The ids run without a gap from IXA_NAME_MATH_FIRST to IXA_NAME_MATH_LAST, so one range check
// covers them and the order here must not change.
enum {
  kCos = 1160, kSin, kSqrt, kAtan2, kLog, kAbs, kFloor, kCeil, kRound, kPow, kMax, kMin, kRandom,
  kAcos, kAsin, kAtan, kTan, kExp
};

static const float kHalfPi = 1.5707964f;

int32_t ixa_math_class_get(ixa_native_call *call) {
  static const float kConstants[] = {2.7182817f, 2.3025851f, 0.6931472f, 0.4342945f,
                                     1.442695f,  3.1415927f, 0.70710677f, 1.4142135f};
  int32_t id = call->name_id;
  if (id >= IXA_NAME_E && id <= IXA_NAME_SQRT2) {
    // The table follows the order of the ids: 1836 gives index 5, which is pi.
    ixa_variant_set_float(call->result, kConstants[id - IXA_NAME_E]);
    return 0;
  }
  if (id < IXA_NAME_MATH_FIRST || id > IXA_NAME_MATH_LAST) return -4;
  ixa_native_method_value(call->result, IXA_CLASS_MATH, id);
  return 0;
}

enum Kind { kFinite, kNaN, kPlusInfinity, kMinusInfinity, kNotNumber };

// Holds one argument in both precisions. The value pointer is borrowed and never null, because
// reports and keep read through it; f and d mean nothing when kind is kNotNumber.
typedef struct math_arg {
  Kind kind;
  float f;
  double d;
  const ixa_variant *value;
} math_arg;

static const ixa_variant kUndefined = {};

// The NaN and infinity tags decide by themselves, and d counts only for the numeric tags. An
// infinity carries its sign in v.i.
static Kind kind_of(const ixa_variant *v, double d) {
  switch (v->tag) {
    case IXA_TAG_NAN: return kNaN;
    case IXA_TAG_INFINITY: return v->v.i < 0 ? kMinusInfinity : kPlusInfinity;
    case IXA_TAG_INTEGER: case IXA_TAG_S64: case IXA_TAG_FLOAT: case IXA_TAG_DOUBLE:
    case IXA_TAG_INT: case IXA_TAG_UINT:
      if (isnan(d)) return kNaN;
      if (isinf(d)) return d > 0 ? kPlusInfinity : kMinusInfinity;
      return kFinite;
    default:
      return kNotNumber;
  }
}

static math_arg arg_at(ixa_native_call *call, int32_t i) {
  const ixa_variant *v = i < call->argc ? ixa_native_call_arg(call, i) : nullptr;
  if (!v) return {kNotNumber, 0, 0, &kUndefined};
  // The first kind_of call, with a dummy 0, looks only at the tag, so a string such as "5" is
  // refused here and never converted.
  if (kind_of(v, 0) == kNotNumber) return {kNotNumber, 0, 0, v};
  double d = ixa_variant_get_dv(v);
  return {kind_of(v, d), (float)d, d, v};
}

static void report(ixa_native_call *call, const char *name, const math_arg &a) {
  ixa_report_arg_error(kMath, ixa_native_call_member(call), name, a.value);
}

// A reported argument gives NaN.
static void fail(ixa_native_call *call, const char *name, const math_arg &a) {
  report(call, name, a);
  ixa_variant_set_nan(call->result);
}

// The argument itself as the result (numbers own nothing).
static void keep(ixa_native_call *call, const ixa_variant *v) {
  // The local copy is taken before the result is freed, so v may even point at the result itself.
  ixa_variant copy = *v;
  variant_object_free(call->result);
  *call->result = copy;
}

static bool is_fraction(float f) { return f != truncf(f); }
// fmodf keeps the sign, giving -1 for -3, hence the test against 0 and not 1.
static bool is_odd(float f) { return !is_fraction(f) && fmodf(f, 2.0f) != 0; }

static void trig(ixa_native_call *call, const math_arg &a) {
  if (a.kind == kNotNumber) return fail(call, "val", a);
  // NaN may be known from the tag alone, so it is put in explicitly and does not rely on a.f.
  float f = a.kind == kNaN ? NAN : a.f;
  float r = call->name_id == kCos ? cosf(f) : call->name_id == kSin ? sinf(f) : tanf(f);
  ixa_variant_set_float(call->result, r);
}

static void square_root(ixa_native_call *call, const math_arg &a) {
  if (a.kind == kNotNumber || a.kind == kMinusInfinity || (a.kind == kFinite && a.f < 0))
    return fail(call, "val", a);
  if (a.kind == kNaN) return ixa_variant_set_nan(call->result);
  if (a.kind == kPlusInfinity) return ixa_variant_set_infinity(call->result, 1);
  // A negative zero passes the check above and comes back as plain 0, where sqrtf would keep the
  // sign.
  ixa_variant_set_float(call->result, a.f == 0 ? 0.0f : sqrtf(a.f));
}

static void logarithm(ixa_native_call *call, const math_arg &a) {
  if (a.kind == kNotNumber || a.kind == kMinusInfinity || (a.kind == kFinite && a.f < 0))
    return fail(call, "val", a);
  if (a.kind == kNaN) return ixa_variant_set_nan(call->result);
  if (a.kind == kPlusInfinity) return ixa_variant_set_infinity(call->result, 1);
  // Zero of either sign is a limit and not an error, so it gives minus infinity without a report.
  if (a.f == 0) return ixa_variant_set_infinity(call->result, -1);
  ixa_variant_set_float(call->result, logf(a.f));
}

static void exponential(ixa_native_call *call, const math_arg &a) {
  switch (a.kind) {
    case kNotNumber: return fail(call, "val", a);
    case kNaN: return ixa_variant_set_nan(call->result);
    case kPlusInfinity: return ixa_variant_set_infinity(call->result, 1);
    case kMinusInfinity: return ixa_variant_set_float(call->result, 0);
    default: return ixa_variant_set_float(call->result, expf(a.f));
  }
}

// The magnitude in the value's own kind; the one integer whose magnitude
// its kind cannot hold moves to the next wider kind.
static void absolute(ixa_native_call *call, const math_arg &a) {
  if (a.kind == kNotNumber) return fail(call, "val", a);
  if (a.kind == kNaN) return ixa_variant_set_nan(call->result);
  if (a.kind != kFinite) return ixa_variant_set_infinity(call->result, 1);
  const ixa_variant *v = a.value;
  // Works on the original value because a float would lose digits: 16777217 would turn into
  // 16777216.
  switch (v->tag) {
    case IXA_TAG_INTEGER: case IXA_TAG_INT:
      // Negating the smallest integer would overflow, so this test must come before the negation.
      if (v->v.i == INT32_MIN) return ixa_variant_set_s64(call->result, 2147483648LL);
      return ixa_variant_set_integer(call->result, v->v.i < 0 ? -v->v.i : v->v.i);
    case IXA_TAG_S64:
      if (v->v.s64 == INT64_MIN) return ixa_variant_set_double(call->result, 9223372036854775808.0);
      return ixa_variant_set_s64(call->result, v->v.s64 < 0 ? -v->v.s64 : v->v.s64);
    case IXA_TAG_UINT: return keep(call, v);
    case IXA_TAG_FLOAT: return ixa_variant_set_float(call->result, fabsf(v->v.f));
    default: return ixa_variant_set_double(call->result, fabs(v->v.d));
  }
}

static bool is_integer_kind(int32_t tag) {
  return tag == IXA_TAG_INTEGER || tag == IXA_TAG_S64 || tag == IXA_TAG_INT || tag == IXA_TAG_UINT;
}

// Integers and the non-finite values come back unchanged; a fraction is
// rounded through a 64-bit integer (a value past its range is already whole
// and stays a double).
static void to_whole(ixa_native_call *call, const math_arg &a) {
  if (a.kind == kNotNumber) return fail(call, "val", a);
  if (a.kind == kNaN) return ixa_variant_set_nan(call->result);
  if (a.kind != kFinite) return ixa_variant_set_infinity(call->result, a.kind == kPlusInfinity ? 1 : -1);
  // Integers leave before any double arithmetic, which could not hold a 64-bit value above 2^53
  // exactly.
  if (is_integer_kind(a.value->tag)) return keep(call, a.value);
  // Rounding sends halves upward: 2.5 gives floor(3.0) = 3, but -2.5 gives floor(-2.0) = -2.
  double r = call->name_id == kFloor ? floor(a.d) : call->name_id == kCeil ? ceil(a.d) : floor(a.d + 0.5);
  // The range is checked before the cast, since converting a double outside the 64-bit range is
  // undefined.
  if (!(fabs(r) < 9223372036854775808.0)) return ixa_variant_set_double(call->result, r);
  int64_t whole = (int64_t)r;
  // The result takes the narrowest kind that holds it: 7.2 floors to the 32-bit 7, while
  // 3000000000.5 floors to a 64-bit value.
  if (whole >= INT32_MIN && whole <= INT32_MAX) ixa_variant_set_integer(call->result, (int32_t)whole);
  else ixa_variant_set_s64(call->result, whole);
}

static void arc(ixa_native_call *call, const math_arg &a) {
  if (a.kind == kNaN) return ixa_variant_set_nan(call->result);
  // Both infinities lie outside -1 to 1, so they are reported like any other value out of range.
  if (a.kind != kFinite || a.f < -1 || a.f > 1) return fail(call, "val", a);
  ixa_variant_set_float(call->result, call->name_id == kAcos ? acosf(a.f) : asinf(a.f));
}

static void arc_tangent(ixa_native_call *call, const math_arg &a) {
  switch (a.kind) {
    case kNotNumber: return fail(call, "val", a);
    case kNaN: return ixa_variant_set_nan(call->result);
    case kPlusInfinity: return ixa_variant_set_float(call->result, kHalfPi);
    case kMinusInfinity: return ixa_variant_set_float(call->result, -kHalfPi);
    default: return ixa_variant_set_float(call->result, atan2f(a.f, 1.0f));
  }
}

// Once either argument is infinite, finite ones shrink to 0 and infinite ones to their sign. For y
// infinite and x = 5 this gives atan2f(1, 0), half of pi; for two plus infinities it gives
// atan2f(1, 1), a quarter of pi.
static float sign_or_zero(const math_arg &a, bool any_infinite) {
  if (a.kind == kPlusInfinity) return 1;
  if (a.kind == kMinusInfinity) return -1;
  return any_infinite ? 0 : a.f;
}

static void arc_tangent2(ixa_native_call *call) {
  math_arg y = arg_at(call, 0), x = arg_at(call, 1);
  if (y.kind == kNotNumber) return fail(call, "y", y);
  if (x.kind == kNotNumber) return fail(call, "x", x);
  if (y.kind == kNaN || x.kind == kNaN) return ixa_variant_set_nan(call->result);
  bool infinite = y.kind != kFinite || x.kind != kFinite;
  float fy = sign_or_zero(y, infinite), fx = sign_or_zero(x, infinite);
  // Two zeros give 0 whatever their signs, whereas atan2f(0, -0) would give pi.
  ixa_variant_set_float(call->result, fy == 0 && fx == 0 ? 0.0f : atan2f(fy, fx));
}

// Power of an infinite base or exponent (the limits the player gives).
static void infinite_power(ixa_native_call *call, const math_arg &base, const math_arg &power) {
  // power has already dealt with NaN, a zero exponent and a zero base, so none of them reaches
  // this point.
  ixa_variant *r = call->result;
  if (base.kind == kPlusInfinity || base.kind == kMinusInfinity) {
    bool positive = power.kind == kPlusInfinity || (power.kind == kFinite && power.f > 0);
    if (!positive) return ixa_variant_set_float(r, 0);
    // Minus infinity stays negative for an odd or fractional exponent: power 3 or 0.5 gives minus
    // infinity, power 2 gives plus infinity.
    bool negative = base.kind == kMinusInfinity && power.kind == kFinite &&
                    (is_odd(power.f) || is_fraction(power.f));
    return ixa_variant_set_infinity(r, negative ? -1 : 1);
  }
  float magnitude = fabsf(base.f);
  if (magnitude == 1) return ixa_variant_set_nan(r);
  // A base above 1 grows towards plus infinity and one below 1 towards minus infinity: 2 to minus
  // infinity is 0, and 0.5 to minus infinity is infinite. The sign of the base plays no part.
  bool grows = (magnitude > 1) == (power.kind == kPlusInfinity);
  if (grows) ixa_variant_set_infinity(r, 1);
  else ixa_variant_set_float(r, 0);
}

static void power(ixa_native_call *call) {
  math_arg base = arg_at(call, 0), power = arg_at(call, 1);
  if (base.kind == kNotNumber) return fail(call, "base", base);
  if (power.kind == kNotNumber) return fail(call, "pow", power);
  ixa_variant *r = call->result;
  // This comes before the NaN test, so NaN to the power 0 is 1.
  if (power.kind == kFinite && power.f == 0) return ixa_variant_set_float(r, 1);
  if (base.kind == kNaN || power.kind == kNaN) return ixa_variant_set_nan(r);
  // A zero base is settled before infinite exponents are: 0 to the power -2 or minus infinity is
  // plus infinity, and any other exponent left here gives 0.
  if (base.kind == kFinite && base.f == 0) {
    bool negative = power.kind == kMinusInfinity || (power.kind == kFinite && power.f < 0);
    return negative ? ixa_variant_set_infinity(r, 1) : ixa_variant_set_float(r, 0);
  }
  if (base.kind != kFinite || power.kind != kFinite) return infinite_power(call, base, power);
  // A negative base with a fractional exponent has no real result; both arguments are reported,
  // base first, and the result is NaN.
  if (base.f < 0 && is_fraction(power.f)) {
    report(call, "base", base);
    return fail(call, "pow", power);
  }
  ixa_variant_set_float(r, powf(base.f, power.f));
}

// The first largest (max) or smallest (min) finite value, copied as it is;
// an infinity of the winning sign beats every finite value.
static void extreme(ixa_native_call *call, bool largest) {
  Kind winner = largest ? kPlusInfinity : kMinusInfinity;
  const ixa_variant *best = nullptr;
  double best_d = 0;
  bool infinite = false, nan = false;
  for (int32_t i = 0; i < call->argc; i++) {
    math_arg a = arg_at(call, i);
    if (a.kind == kNotNumber) return fail(call, "val", a);
    // NaN is only noted and the loop goes on, so a later argument that is no number is still
    // reported.
    nan = nan || a.kind == kNaN;
    infinite = infinite || a.kind == winner;
    // The strict comparison keeps the first of equal values, and with it that value's own kind.
    if (a.kind == kFinite && (!best || (largest ? a.d > best_d : a.d < best_d))) {
      best = a.value;
      best_d = a.d;
    }
  }
  if (nan) return ixa_variant_set_nan(call->result);
  // With no finite value and no winning infinity, the losing one is the answer: max of nothing or
  // of minus infinity alone has infinite false and largest true, so -1. For min both are false,
  // which gives plus infinity.
  if (infinite || !best) return ixa_variant_set_infinity(call->result, infinite == largest ? 1 : -1);
  keep(call, best);
}

static int32_t expected_argc(int32_t id) {
  switch (id) {
    case kAtan2: case kPow: return 2;
    case kRandom: return 0;
    default: return 1;
  }
}

static bool argc_fits(int32_t id, int32_t argc) {
  if (id == kMax || id == kMin) return argc >= 2;
  return argc == expected_argc(id);
}

int32_t ixa_math_call(ixa_native_call *call) {
  int32_t id = call->name_id;
  if (id < IXA_NAME_MATH_FIRST || id > IXA_NAME_MATH_LAST) return -4;
  // A wrong count is reported but does not stop the call; arg_at then supplies undefined for what
  // is absent, and surplus arguments are ignored except by max and min.
  if (!argc_fits(id, call->argc)) ixa_report_method_argc_of(kMath, call);
  math_arg a = arg_at(call, 0);
  switch (id) {
    case kCos: case kSin: case kTan: trig(call, a); break;
    case kSqrt: square_root(call, a); break;
    case kLog: logarithm(call, a); break;
    case kExp: exponential(call, a); break;
    case kAbs: absolute(call, a); break;
    case kFloor: case kCeil: case kRound: to_whole(call, a); break;
    case kAcos: case kAsin: arc(call, a); break;
    case kAtan: arc_tangent(call, a); break;
    case kAtan2: arc_tangent2(call); break;
    case kPow: power(call); break;
    case kMax: case kMin: extreme(call, id == kMax); break;
    // Only kRandom gets here, since the range check above and the cases cover the other ids.
    default: ixa_variant_set_float(call->result, ixa_layer_random()); break;
  }
  return 0;
}
