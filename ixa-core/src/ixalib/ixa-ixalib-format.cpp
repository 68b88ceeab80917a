// Number formatting of the utility class: comma-grouped and fixed-decimal
// texts, digit counts, and a number drawn onto a row of digit clips.
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "ixa-ixalib.h"
#include "ixa-number.h"
#include "ixa-play-work.h"

// Fixed-decimal texts keep at most this many decimals.
static const int32_t kMaxDecimals = 20;

static const char *class_text() { return ixa_class_text(IXA_CLASS_IXALIB3); }

static bool is_integer_tag(int32_t tag) {
  return tag == IXA_TAG_INTEGER || tag == IXA_TAG_S64 || tag == IXA_TAG_INT || tag == IXA_TAG_UINT;
}

static bool is_number(const ixa_variant *v) {
  return v && (is_integer_tag(v->tag) || v->tag == IXA_TAG_FLOAT || v->tag == IXA_TAG_DOUBLE ||
               v->tag == IXA_TAG_NAN || v->tag == IXA_TAG_INFINITY);
}

static void report_num(const ixa_native_call *call, const ixa_variant *value) {
  ixa_report_member_arg_class(class_text(), ixa_native_call_member(call), "num", "Number", value);
}

// The floor of v + 0.5 takes ties upward: 2.5 gives 3 and -2.5 gives -2. Integer tags bypass the
// double, which cannot hold every 64-bit value exactly.
bool ixa_ixalib_rounded(const ixa_variant *v, int64_t *whole) {
  if (is_integer_tag(v->tag)) {
    *whole = ixa_variant_get_s64(v);
    return true;
  }
  double r = floor(ixa_variant_get_dv(v) + 0.5);
  // Written as a negated less-than so that NaN fails too; the cast below would be undefined for it
  // and for values past the range.
  if (!(fabs(r) < 9223372036854775808.0)) return false;
  *whole = (int64_t)r;
  return true;
}

// Subtracting from unsigned 0 also works for the lowest 64-bit value, whose magnitude has no
// signed form.
static uint64_t magnitude(int64_t v) { return v < 0 ? 0 - (uint64_t)v : (uint64_t)v; }

// Digits of a magnitude grouped in threes from the right, joined by ','.
static void group_digits(uint64_t value, char *out) {
  char digits[24];
  int32_t n = snprintf(digits, sizeof digits, "%llu", (unsigned long long)value);
  int32_t o = 0;
  for (int32_t i = 0; i < n; i++) {
    // A comma goes before a digit when the count of digits left is a multiple of 3: 1234567 gets
    // them at i 1 and 4, giving 1,234,567. Twenty digits need 26 characters and the terminator,
    // within the caller's 32.
    if (i > 0 && (n - i) % 3 == 0) out[o++] = ',';
    out[o++] = digits[i];
  }
  out[o] = '\0';
}

void ixa_ixalib_num2str_comma(ixa_native_call *call) {
  ixa_variant_set_text(call->result, "");
  ixa_variant *value = ixa_native_call_arg(call, 0);
  if (!value) return;
  if (!is_number(value)) return report_num(call, value);
  ixa_variant *sign_arg = ixa_native_call_arg(call, 1);
  bool with_sign = call->argc > 1 && sign_arg && ixa_variant_get_boolean(sign_arg);
  int64_t whole;
  if (!ixa_ixalib_rounded(value, &whole)) return;
  char grouped[32];
  group_digits(magnitude(whole), grouped);
  const char *sign = "";
  // With the flag the signs are fullwidth, and zero and positive numbers get one too, so 0 gives
  // ±0. Without it only a negative number has a sign, a plain '-'.
  if (whole < 0) sign = with_sign ? "－" : "-";
  else if (whole == 0) sign = with_sign ? "±" : "";
  else if (with_sign) sign = "＋";
  char text[48];
  snprintf(text, sizeof text, "%s%s", sign, grouped);
  ixa_variant_set_text(call->result, text);
}

// Cuts or pads the decimals after the '.' to exactly `decimals` (none:
// the '.' goes too).
static void fix_decimals(char *text, int32_t decimals) {
  char *dot = strchr(text, '.');
  if (!dot) {
    if (decimals <= 0) return;
    dot = text + strlen(text);
    *dot = '.';
    memset(dot + 1, '0', (size_t)decimals);
    dot[decimals + 1] = '\0';
    return;
  }
  if (decimals < 1) {
    *dot = '\0';
    return;
  }
  int32_t have = (int32_t)strlen(dot + 1);
  if (have < decimals) memset(dot + 1 + have, '0', (size_t)(decimals - have));
  dot[decimals + 1] = '\0';
}

static int32_t decimals_arg(const ixa_native_call *call) {
  ixa_variant *arg = ixa_native_call_arg(call, 1);
  int32_t d = arg ? ixa_variant_to_int32(arg) : 0;
  return d < 0 ? 0 : d > kMaxDecimals ? kMaxDecimals : d;
}

// Rounds a floating value by adding half a unit of the last wanted place and then cutting the
// text: 2.345 to 1 decimal becomes 2.395 and is cut to 2.3. Integers are only padded, so 5 to 2
// decimals gives 5.00.
void ixa_ixalib_num2str_period(ixa_native_call *call) {
  ixa_variant_set_text(call->result, "");
  ixa_variant *value = ixa_native_call_arg(call, 0);
  if (call->argc < 2 || !value) return;
  if (!is_number(value)) return report_num(call, value);
  int32_t decimals = decimals_arg(call);
  ixa_variant *small_arg = ixa_native_call_arg(call, 2);
  bool round_up_small = call->argc > 2 && small_arg && ixa_variant_get_boolean(small_arg);
  // Room for the largest double's digits and the decimals.
  char text[400];
  if (is_integer_tag(value->tag)) {
    snprintf(text, 64, "%lld", (long long)ixa_variant_get_s64(value));
  } else {
    double v = ixa_variant_get_dv(value);
    if (!isfinite(v)) {
      ixa_variant_get_string_core(value, text, sizeof text, 0);
      ixa_variant_set_text(call->result, text);
      return;
    }
    if (v != 0) {
      double g = copysign(0.5 * pow(10.0, -decimals), v);
      // Small means closer to zero than half a unit, which the cut would turn into zero. With the
      // flag a second half lifts it to the first step: 0.02 to 1 decimal goes to 0.07, then 0.12,
      // and is cut to 0.1. Zero itself never gets here.
      bool small = fabs(v) < fabs(g);
      v += g;
      if (round_up_small && small) v += g;
    }
    char format[16];
    // Prints two decimals more than wanted, so that the rounding done by snprintf happens further
    // right than the cut.
    snprintf(format, sizeof format, "%%.%df", decimals + 2);
    snprintf(text, 360, format, v);
  }
  fix_decimals(text, decimals);
  ixa_variant_set_text(call->result, text);
}

int32_t ixa_ixalib_decimal_digits(uint64_t v) {
  int32_t n = 1;
  while (v >= 10) {
    v /= 10;
    n++;
  }
  return n;
}

void ixa_ixalib_get_columns(ixa_native_call *call) {
  // Stands as the answer for null, non-numbers, NaN and the infinities.
  ixa_variant_set_integer(call->result, 1);
  ixa_variant *value = ixa_native_call_arg(call, 0);
  if (!value) return;
  if (!is_number(value)) return report_num(call, value);
  if (is_integer_tag(value->tag)) {
    ixa_variant_set_integer(call->result, ixa_ixalib_decimal_digits(magnitude(ixa_variant_get_s64(value))));
    return;
  }
  double a = fabs(ixa_variant_get_dv(value));
  if (!isfinite(a)) return;
  int32_t count = 0;
  // Counts the powers of ten up to the value, so a fraction does not matter: 1000.5 passes 1, 10,
  // 100 and 1000 and gives 4. Below 1 none pass, and the answer is raised to 1.
  for (double p = 1; p <= a; p *= 10) count++;
  ixa_variant_set_integer(call->result, count > 1 ? count : 1);
}
