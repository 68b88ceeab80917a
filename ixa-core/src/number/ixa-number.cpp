// Number: the text forms of a number (radix, fixed, exponential, precision)
// and the limits of Number, int and uint.
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "ixa-class-methods.h"
#include "ixa-number.h"
#include "ixa-str32.h"
#include "kzm-printf.h"

static const char kNumber[] = "Number";

enum { kTextSize = 64, kMaxFractionDigits = 20, kMaxPrecision = 36 };

static bool is_text_method(int32_t id) {
  return id == IXA_NAME_TO_STRING || (id >= IXA_NAME_TO_EXPONENTIAL && id <= IXA_NAME_TO_PRECISION);
}

int32_t ixa_number_get(const ixa_variant *, ixa_native_call *call) {
  if (!is_text_method(call->name_id)) return -4;
  ixa_native_method_value(call->result, IXA_TYPE_NUMBER, call->name_id);
  return 0;
}

// The digit count a method takes from its first argument: `fallback` when
// there is none, the first of the range when it lies outside it (reported
// under the argument's name).
static int32_t digits_argument(ixa_native_call *call, const char *name, int32_t first,
                               int32_t last, bool required) {
  ixa_variant *arg = call->argc >= 1 ? ixa_native_call_arg(call, 0) : nullptr;
  ixa_variant none = {};
  if (!arg && !required) return first;
  int32_t digits = arg ? ixa_variant_get_integer(arg) : first - 1;
  if (digits >= first && digits <= last) return digits;
  ixa_report_arg_error(kNumber, ixa_native_call_member(call), name, arg ? arg : &none);
  return first;
}

// NaN and the infinities have no digits to format: their plain names.
static const char *special_text(double value) {
  if (isnan(value)) return ixa_builtin_name_get(IXA_NAME_NAN);
  if (isinf(value)) return value > 0 ? ixa_builtin_name_get(517) : "-Infinity";
  return nullptr;
}

// Leading zeros of the exponent go; a zero exponent goes with its letter
// and sign.
static void trim_exponent(char *text) {
  char *e = strchr(text, 'e');
  if (!e || !e[1]) return;
  char *digits = e + 2;
  char *p = digits;
  while (*p == '0' && p[1]) p++;
  if (*p == '0') *e = 0;
  else memmove(digits, p, strlen(p) + 1);
}

// The C library prints these: the platform's formatter garbles the
// digits of large magnitudes.
static void print_with(char *text, char letter, int32_t decimals, double value) {
  char format[16];
  std_snprintf(format, sizeof format, "%%.%d%c", decimals, letter);
  snprintf(text, kTextSize, format, value);
}

static void to_fixed(ixa_native_call *call, double value, char *text) {
  if (call->argc > 1) ixa_report_method_argc_of(kNumber, call);
  print_with(text, 'f', digits_argument(call, "fractionDigits", 0, kMaxFractionDigits, false), value);
}

// One digit more than asked is printed and the last one cut, so the
// mantissa is cut rather than rounded at the asked digit.
static void to_exponential(ixa_native_call *call, double value, char *text) {
  if (call->argc > 1) ixa_report_method_argc_of(kNumber, call);
  int32_t digits = digits_argument(call, "fractionDigits", 0, kMaxFractionDigits, false);
  print_with(text, 'e', digits + 1, value);
  if (char *e = strchr(text, 'e')) {
    int32_t cut = digits == 0 ? 2 : 1;
    memmove(e - cut, e, strlen(e) + 1);
  }
  trim_exponent(text);
}

// Fixed while the precision covers the integer digits, else exponential.
// The magnitude decides, so a negative value takes the form its absolute
// value takes; a precision that would ask for fewer than no decimals (a
// power of ten with as many digits as asked) is exponential too.
static void to_precision(ixa_native_call *call, double value, char *text) {
  if (call->argc > 1) ixa_report_method_argc_of(kNumber, call);
  int32_t precision = digits_argument(call, "precision", 1, kMaxPrecision, true);
  float magnitude = fabsf((float)value);
  float g = magnitude > 0 ? log10f(magnitude) : 0;
  int32_t decimals = precision - (int32_t)floorf(g) - 1;
  if ((float)precision >= g && decimals >= 0) {
    print_with(text, 'f', decimals, value);
    return;
  }
  print_with(text, 'e', precision - 1, value);
  trim_exponent(text);
}

static void to_string(const ixa_variant *self, ixa_native_call *call) {
  if (call->argc > 1) ixa_report_method_argc_of(kNumber, call);
  int32_t radix = 10;
  if (ixa_variant *arg = call->argc >= 1 ? ixa_native_call_arg(call, 0) : nullptr) {
    radix = ixa_variant_get_integer(arg);
    if (radix < 2 || radix > 36) {
      ixa_report_arg_error(kNumber, ixa_native_call_member(call), "radix", arg);
      radix = 10;
    }
  }
  alignas(4) char digits[256];
  if (radix != 10 && ixa_variant_to_string_with_radix(self, digits, sizeof digits, radix))
    return ixa_variant_set_text(call->result, digits);
  ixa_variant_set_string(call->result, ixa_variant_get_string_core(self, nullptr, 0, 1));
}

int32_t ixa_number_call(const ixa_variant *self, ixa_native_call *call) {
  if (call->name_id == IXA_NAME_TO_STRING) {
    to_string(self, call);
    return 0;
  }
  if (!is_text_method(call->name_id)) return -4;
  double value = ixa_variant_get_dv(self);
  alignas(4) char text[kTextSize];
  if (const char *special = special_text(value)) {
    ixa_variant_set_text(call->result, special);
    return 0;
  }
  switch (call->name_id) {
    case IXA_NAME_TO_FIXED: to_fixed(call, value, text); break;
    case IXA_NAME_TO_EXPONENTIAL: to_exponential(call, value, text); break;
    default: to_precision(call, value, text); break;
  }
  ixa_variant_set_text(call->result, text);
  return 0;
}

int32_t ixa_number_class_get(ixa_native_call *call) {
  switch (call->name_id) {
    case IXA_NAME_NAN: ixa_variant_set_nan(call->result); return 0;
    case IXA_NAME_MAX_VALUE: ixa_variant_set_double(call->result, 1.7976931348623157e308); return 0;
    case IXA_NAME_MIN_VALUE: ixa_variant_set_double(call->result, 5e-324); return 0;
    case IXA_NAME_NEGATIVE_INFINITY: ixa_variant_set_infinity(call->result, -1); return 0;
    case IXA_NAME_POSITIVE_INFINITY: ixa_variant_set_infinity(call->result, 1); return 0;
    default: return -4;
  }
}

int32_t ixa_int_class_get(ixa_native_call *call) {
  switch (call->name_id) {
    case IXA_NAME_MAX_VALUE: ixa_variant_set_integer(call->result, INT32_MAX); return 0;
    case IXA_NAME_MIN_VALUE: ixa_variant_set_integer(call->result, INT32_MIN); return 0;
    default: return -4;
  }
}

int32_t ixa_uint_class_get(ixa_native_call *call) {
  switch (call->name_id) {
    case IXA_NAME_MAX_VALUE: ixa_variant_set_s64(call->result, UINT32_MAX); return 0;
    case IXA_NAME_MIN_VALUE: ixa_variant_set_integer(call->result, 0); return 0;
    default: return -4;
  }
}
