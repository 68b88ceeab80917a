// The global functions both script dialects reach by name: number parsing
// and tests, the layer clock and the URL escapes.
#include <math.h>
#include <string.h>

#include "ixa-global.h"
#include "ixa-heap.h"
#include "ixa-movie-work.h"
#include "ixa-str32.h"
#include "ixa-variant-arith.h"
#include "kzm-std-number.h"
#include "kzm-time.h"

// Answers calls to global functions by switching on the call's name id and leaving the value in
// the call's result. For parseInt the text passes through three steps: sign and prefix are
// skipped, a radix is chosen if none is known yet, and the digits are read. isNaN and isFinite
// both read values through number_of, isNaN only when the tag does not settle the answer, and the
// URL functions share recode. Texts taken from a value as heap copies are given back before the
// function returns.
enum { kTextLimit = 256, kNoRadix = 0 };

// Value of a digit character (0..35), or -1.
static int32_t digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return -1;
}

// The second character is looked at only after a '0', so an empty text is not read past its end.
static bool hex_prefix(const char *t) { return t[0] == '0' && (t[1] == 'x' || t[1] == 'X'); }

// One sign and one "0x" prefix at most, in either order.
static const char *skip_sign_and_prefix(const char *t, bool *negative, int32_t *radix) {
  // The two flags allow each part once: "-0x1F" and "0x-1F" both stop at "1F" with the sign set
  // and radix 16, while "--5" stops at "-5", which then has no leading digit.
  bool signed_already = false, prefixed = false;
  while (true) {
    if (!signed_already && (*t == '+' || *t == '-')) {
      *negative = *t == '-';
      signed_already = true;
      t++;
    } else if (!prefixed && hex_prefix(t)) {
      // A radix given by the script wins, yet the prefix is skipped all the same: "0x10" with
      // radix 8 reads "10" and gives 8.
      if (*radix == kNoRadix) *radix = 16;
      prefixed = true;
      t += 2;
    } else {
      return t;
    }
  }
}

static bool octal_digits(const char *t) {
  // The whole rest of the text must be octal, so "017" reads as 15 but "018" falls back to decimal
  // 18.
  for (; *t; t++)
    if (*t < '0' || *t > '7') return false;
  return true;
}

// The digits accumulate in 64 bits; a value past the signed 64-bit range
// stays at its largest rather than wrapping to a wrong number.
static void parse_digits(ixa_variant *result, const char *t, int32_t radix, bool negative) {
  uint64_t value = 0;
  int32_t digits = 0;
  for (; *t; t++, digits++) {
    int32_t d = digit_value(*t);
    // This test also protects the division below: a zero or negative radix stops at the first
    // character. Trailing text simply ends the number, so "12px" gives 12.
    if (d < 0 || d >= radix) break;
    // The limit is tested before multiplying, because afterwards the product could already have
    // wrapped.
    value = value > ((uint64_t)INT64_MAX - (uint64_t)d) / (uint64_t)radix ? (uint64_t)INT64_MAX
                                                                          : value * (uint64_t)radix + (uint64_t)d;
  }
  if (!digits) return ixa_variant_set_nan(result);
  // The value is at most INT64_MAX, so negating it cannot overflow.
  int64_t signed_value = negative ? -(int64_t)value : (int64_t)value;
  // The magnitude decides, not the signed value: -2147483648 is therefore stored as a 64-bit
  // integer.
  if (value > 0x7FFFFFFFull) return ixa_variant_set_s64(result, signed_value);
  ixa_variant_set_integer(result, (int32_t)signed_value);
}

static int32_t parse_int(ixa_native_call *call) {
  if (call->argc < 1 || call->argc > 2) ixa_report_function_argc_of(call);
  ixa_variant *value = ixa_native_call_arg(call, 0);
  ixa_variant *radix_value = call->argc >= 2 ? ixa_native_call_arg(call, 1) : nullptr;
  if (!value) {
    ixa_variant_set_nan(call->result);
    return 0;
  }
  int32_t radix = radix_value ? ixa_variant_get_integer(radix_value) : kNoRadix;
  // An integer without a radix needs no text. With a radix it does: 10 with radix 16 is read as
  // the text "10" and gives 16. An explicit radix of 0 counts as none.
  if (radix == kNoRadix && (value->tag == IXA_TAG_INTEGER || value->tag == IXA_TAG_INT)) {
    ixa_variant_set_integer(call->result, value->v.i);
    return 0;
  }
  alignas(4) char buffer[kTextLimit];
  const char *text = ixa_variant_get_string_core(value, buffer, sizeof buffer, 0);
  bool negative = false;
  const char *t = skip_sign_and_prefix(text ? text : "", &negative, &radix);
  // Chosen only after the prefix was skipped, since that step may already have set 16.
  if (radix == kNoRadix) radix = t[0] == '0' && octal_digits(t) ? 8 : 10;
  parse_digits(call->result, t, radix, negative);
  // The text lies either in the local buffer or on the heap, and the pointer tells which. It is
  // released after parse_digits because t points into it.
  if (text != buffer) ixa_free(const_cast<char *>(text));
  return 0;
}

static bool float_start(const char *t) {
  if (*t == '+' || *t == '-') t++;
  if (*t == '.') t++;
  // A digit must follow the optional sign and point, so "+.5" is read while "." and "Infinity"
  // give NaN.
  return *t >= '0' && *t <= '9';
}

// A number keeps its value in double precision (a float would round large
// integers); a text is read as a double.
static int32_t parse_float(ixa_native_call *call) {
  if (call->argc != 1) ixa_report_function_argc_of(call);
  ixa_variant *value = ixa_native_call_arg(call, 0);
  if (!value) {
    ixa_variant_set_nan(call->result);
    return 0;
  }
  if (ixa_variant_is_number(value)) {
    ixa_variant_to_number(call->result, value);
    // NaN and infinity carry tags of their own and stay as they are; other numbers are stored
    // again as a double.
    if (call->result->tag != IXA_TAG_NAN && call->result->tag != IXA_TAG_INFINITY)
      ixa_variant_set_double(call->result, ixa_variant_get_dv(call->result));
    return 0;
  }
  char *text = ixa_variant_get_string_core(value, nullptr, 0, 1);
  if (text && float_start(text)) ixa_variant_set_double(call->result, std_strtod(text, nullptr));
  else ixa_variant_set_nan(call->result);
  ixa_free(text);
  return 0;
}

// The number a value reads as (a text as its number, or NaN).
static double number_of(const ixa_variant *value) {
  ixa_variant number = {};
  ixa_variant_to_number(&number, value);
  // An infinity keeps its sign in the integer field: negative means -INFINITY, anything else
  // +INFINITY.
  double d = number.tag == IXA_TAG_NAN        ? NAN
             : number.tag == IXA_TAG_INFINITY ? (number.v.i < 0 ? -INFINITY : INFINITY)
                                              : ixa_variant_get_dv(&number);
  variant_object_free(&number);
  return d;
}

static bool is_nan_value(const ixa_variant *value) {
  switch (value->tag) {
    case IXA_TAG_NAN: return true;
    case IXA_TAG_INFINITY: return false;
    case IXA_TAG_DOUBLE: return isnan(value->v.d);
    case IXA_TAG_FLOAT: return isnan(value->v.f);
  }
  // The number tags that can hold NaN were handled above, so the remaining ones need no
  // conversion.
  if (ixa_variant_is_number(value)) return false;
  return isnan(number_of(value));
}

static int32_t is_nan(ixa_native_call *call) {
  if (call->argc != 1) ixa_report_function_argc_of(call);
  ixa_variant *value = ixa_native_call_arg(call, 0);
  ixa_variant_set_boolean(call->result, !value || is_nan_value(value));
  return 0;
}

static int32_t is_finite(ixa_native_call *call) {
  if (call->argc != 1) ixa_report_function_argc_of(call);
  ixa_variant *value = ixa_native_call_arg(call, 0);
  ixa_variant_set_boolean(call->result, value && isfinite(number_of(value)));
  return 0;
}

static int32_t get_timer(ixa_native_call *call) {
  if (call->argc != 0) ixa_report_function_argc_of(call);
  ixa_movie_work *layer = ixa_layer_current();
  // The difference is taken in 64 bits before narrowing, so only the elapsed time has to fit the
  // result, not the clock's own value.
  int64_t elapsed = layer ? (int64_t)(kzm_time_clock_get(0) - layer->creation_time) : 0;
  ixa_variant_set_integer(call->result, (int32_t)elapsed);
  return 0;
}

// A new text made from the argument's text by a coder of the string module.
static int32_t recode(ixa_native_call *call, char *(*coder)(const char *)) {
  if (call->argc != 1) ixa_report_function_argc_of(call);
  ixa_variant *value = ixa_native_call_arg(call, 0);
  char *text = value ? ixa_variant_get_string_core(value, nullptr, 0, 1) : nullptr;
  char *coded = coder(text ? text : "");
  // The source text is released only after the coder has made its new one; that new text goes to
  // the result and is not freed here.
  ixa_free(text);
  if (coded) ixa_variant_set_string(call->result, coded);
  else ixa_variant_set_text(call->result, "");
  return 0;
}

int32_t ixa_global_shared_call(ixa_native_call *call) {
  switch (call->name_id) {
    case IXA_NAME_PARSE_INT: return parse_int(call);
    case IXA_NAME_PARSE_FLOAT: return parse_float(call);
    case IXA_NAME_IS_NAN: return is_nan(call);
    case IXA_NAME_IS_FINITE: return is_finite(call);
    case IXA_NAME_GET_TIMER: return get_timer(call);
    case IXA_NAME_ESCAPE: return recode(call, ixa_text_escape);
    case IXA_NAME_UNESCAPE: return recode(call, ixa_text_unescape);
    case IXA_NAME_ESCAPE_MULTI_BYTE:
    case IXA_NAME_ENCODE_URI: return recode(call, ixa_text_encode_uri);
    case IXA_NAME_ENCODE_URI_COMPONENT: return recode(call, ixa_text_encode_uri_component);
    case IXA_NAME_UNESCAPE_MULTI_BYTE:
    case IXA_NAME_DECODE_URI:
    case IXA_NAME_DECODE_URI_COMPONENT: return recode(call, ixa_text_unescape);
  }
  // The result is left untouched for a name that is not handled, so a caller can try elsewhere.
  return -4;
}
