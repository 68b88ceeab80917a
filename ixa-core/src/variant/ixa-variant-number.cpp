// Script values read as integers, floating point numbers and booleans.
#include <math.h>
#include <string.h>

#include "ixa-heap.h"
#include "ixa-object.h"
#include "ixa-str32.h"
#include "ixa-util.h"
#include "ixa-variant.h"
#include "kzm-std-number.h"

// Reads a value as an integer, a floating point number or a boolean, and tells its numeric type,
// its sign and whether it is valid as a number. The readers switch on the tag; texts are first
// classed as integer text, number text or neither, and only then parsed. The text helpers differ
// in whether they trim and in what they give for a text that is no number: 0, NaN, or the bits of
// a NaN held in an integer. Casts from floating point to integer are range-checked first, because
// C++ leaves an out-of-range cast undefined.
static const uint64_t kNanBits = 0x7FF8000000000000ull;

static bool is_integer_text(const char *t) { return ixa_text_integer_kind(t) != 0; }
static bool is_number_text(const char *t) { return ixa_text_is_number(t, false); }

// Null or non-numeric text gives the NaN tag. "2147483647" is an integer, "2147483648" needs the
// s64 type and "1.5" is a double; the float type is never given for a text.
int32_t ixa_text_numeric_type(const char *text) {
  if (!text) return IXA_TAG_NAN;
  if (is_integer_text(text)) {
    int64_t v = (int64_t)std_strtoul(text, nullptr, 10);
    return v >= INT32_MIN && v <= INT32_MAX ? IXA_TAG_INTEGER : IXA_TAG_S64;
  }
  return is_number_text(text) ? IXA_TAG_DOUBLE : IXA_TAG_NAN;
}

// The text of a tag-7 value or of a tag-9 value with an id below 256.
static const char *own_text(const ixa_variant *v) { return v->v.text; }
// Ids from IXA_NAME_FIRST up stand for built-in names; a lower id means the value carries its own
// text.
static bool const_named(const ixa_variant *v) { return (uint16_t)v->sub >= IXA_NAME_FIRST; }

int32_t ixa_truncate_to_int32(double d) {
  // The lower bound is one below INT32_MIN because -2147483648.9 still truncates into range. NaN
  // fails both comparisons, so the negated test sends it to INT32_MIN as well.
  if (!(d > -2147483649.0 && d < 2147483648.0)) return INT32_MIN;
  return (int32_t)d;
}

static int64_t truncate_to_int64(double d) {
  // The upper bound is exclusive: 2 to the power 63 is exact as a double but one too large for
  // int64.
  if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) return INT64_MIN;
  return (int64_t)d;
}

// Rule (d): trimmed; integer text by std_strtol, number text by std_strtod.
static int32_t text_to_integer(const char *text) {
  if (!text) return 0;
  const char *t;
  // Trimming may return a new block, and the flag says whether t has to be freed below.
  bool copied = ixa_text_trim_spaces(text, &t);
  int32_t r = 0;
  if (is_integer_text(t)) {
    r = std_strtol(t, nullptr, 10);
  } else if (is_number_text(t)) {
    double d = std_strtod(t, nullptr);
    // The detour through int64 keeps the low 32 bits, so "4294967297.5" gives 1. Magnitudes from 2
    // to the power 63 up give 0.
    r = fabs(d) >= 9223372036854775808.0 || isnan(d) ? 0 : (int32_t)(int64_t)d;
  }
  if (copied) ixa_free(const_cast<char *>(t));
  return r;
}

// Rule (e): untrimmed.
static int64_t text_to_s64(const char *text) {
  if (text && is_integer_text(text)) return (int64_t)std_strtoul(text, nullptr, 10);
  // The number is rounded to float before it is truncated, so "16777217.5" gives 16777218.
  if (text && is_number_text(text)) return truncate_to_int64((float)std_strtod(text, nullptr));
  // Text that is no number yields the bits of a NaN double, a large positive integer whose low 32
  // bits are zero.
  return (int64_t)kNanBits;
}

// Rule (f): trimmed.
static float text_to_float(const char *text) {
  if (!text) return NAN;
  const char *t;
  bool copied = ixa_text_trim_spaces(text, &t);
  float r = NAN;
  // Integer text is tested first here and in the other helpers, so whole numbers go through the
  // integer parser.
  if (is_integer_text(t)) r = (float)std_strtol(t, nullptr, 10);
  else if (is_number_text(t)) r = (float)std_strtod(t, nullptr);
  if (copied) ixa_free(const_cast<char *>(t));
  return r;
}

// Rule (g): untrimmed.
static double text_to_double(const char *text) {
  if (text && is_integer_text(text)) return (double)(int64_t)std_strtoul(text, nullptr, 10);
  if (text && is_number_text(text)) return std_strtod(text, nullptr);
  return NAN;
}

static bool is_null_value(const ixa_variant *v) {
  // A class reference, with a sub from 167 up, is not null even when its pointer is.
  return !v->v.p && ((uint16_t)v->sub < 167);
}

int32_t ixa_variant_get_integer(const ixa_variant *v) {
  static const char kOp[] = "ixa_variant_get_integer";
  switch (v->tag) {
    case IXA_TAG_UNDEFINED: case IXA_TAG_NAN: case IXA_TAG_INFINITY: return 0;
    case IXA_TAG_BOOLEAN: return v->v.b;
    case IXA_TAG_INTEGER: case IXA_TAG_INT: return v->v.i;
    // Only the low 32 bits survive: 4294967301 reads as 5.
    case IXA_TAG_S64: return (int32_t)v->v.s64;
    case IXA_TAG_FLOAT: {
      uint32_t bits;
      memcpy(&bits, &v->v.f, 4);
      // This one NaN pattern reads as 0; a float outside the int32 range reads as INT32_MIN.
      return bits == 0x7FC00000u ? 0 : ixa_truncate_to_int32(v->v.f);
    }
    case IXA_TAG_DOUBLE:
      if (isnan(v->v.d) || fabs(v->v.d) >= 9223372036854775808.0) return 0;
      // Doubles wrap where floats do not: 4294967301.0 gives 5.
      return (int32_t)(int64_t)v->v.d;
    case IXA_TAG_STRING: return text_to_integer(own_text(v));
    case IXA_TAG_CONST_STRING: return const_named(v) ? 0 : text_to_integer(own_text(v));
    case IXA_TAG_UINT: return (int32_t)v->v.u;
    case IXA_TAG_POINTER: case IXA_TAG_OBJECT:
      // Null reads as 0 silently; a real object also gives 0 but is reported.
      if (v->v.p) ixa_variant_report_value(kOp, v);
      return 0;
    default:
      ixa_variant_report_tag(kOp, v->tag);
      return 0;
  }
}

int64_t ixa_variant_get_s64(const ixa_variant *v) {
  static const char kOp[] = "ixa_variant_get_s64";
  switch (v->tag) {
    case IXA_TAG_UNDEFINED: case IXA_TAG_POINTER: case IXA_TAG_OBJECT: return 0;
    case IXA_TAG_BOOLEAN: return v->v.b;
    case IXA_TAG_INTEGER: case IXA_TAG_INT: return v->v.i;
    case IXA_TAG_S64: return v->v.s64;
    case IXA_TAG_FLOAT: return truncate_to_int64(v->v.f);
    case IXA_TAG_DOUBLE: return truncate_to_int64(v->v.d);
    case IXA_TAG_STRING: return text_to_s64(own_text(v));
    case IXA_TAG_CONST_STRING: return const_named(v) ? (int64_t)kNanBits : text_to_s64(own_text(v));
    case IXA_TAG_UINT: return (int64_t)v->v.u;
    // The NaN and infinity tags land here too. ixa_variant_to_uint32 answers both itself before it
    // calls this method.
    default:
      ixa_variant_report_tag(kOp, v->tag);
      return 0;
  }
}

float ixa_variant_get_fv(const ixa_variant *v) {
  switch (v->tag) {
    case IXA_TAG_UNDEFINED: return 0;
    case IXA_TAG_BOOLEAN: return v->v.b ? 1.0f : 0.0f;
    case IXA_TAG_INTEGER: case IXA_TAG_INT: return (float)v->v.i;
    case IXA_TAG_S64: return (float)v->v.s64;
    case IXA_TAG_FLOAT: return v->v.f;
    case IXA_TAG_DOUBLE: return (float)v->v.d;
    case IXA_TAG_STRING: return text_to_float(own_text(v));
    case IXA_TAG_INFINITY: return INFINITY;
    case IXA_TAG_CONST_STRING: return const_named(v) ? NAN : text_to_float(own_text(v));
    case IXA_TAG_UINT: return (float)v->v.u;
    case IXA_TAG_POINTER: case IXA_TAG_OBJECT:
      if (v->v.p) ixa_variant_report_value("ixa_variant_get_fv", v);
      return 0;
    // The NaN tag and tags without a case give NaN with no report, unlike in ixa_variant_get_dv.
    default:
      return NAN;
  }
}

// The widest of the readers: ixa_variant_compare_numbers and most of ixa_variant_to_int32 rest on
// it. An s64 beyond 2 to the power 53 may be rounded.
double ixa_variant_get_dv(const ixa_variant *v) {
  static const char kOp[] = "ixa_variant_get_dv";
  switch (v->tag) {
    case IXA_TAG_UNDEFINED: return 0;
    case IXA_TAG_NAN: return NAN;
    case IXA_TAG_BOOLEAN: return v->v.b ? 1.0 : 0.0;
    case IXA_TAG_INTEGER: case IXA_TAG_INT: case IXA_TAG_ARRAY_INDEX: return v->v.i;
    case IXA_TAG_S64: return (double)v->v.s64;
    case IXA_TAG_FLOAT: return v->v.f;
    case IXA_TAG_DOUBLE: return v->v.d;
    case IXA_TAG_STRING: return text_to_double(own_text(v));
    // The sign of an infinity is kept in the integer member.
    case IXA_TAG_INFINITY: return v->v.i < 0 ? -INFINITY : INFINITY;
    case IXA_TAG_CONST_STRING: return const_named(v) ? NAN : text_to_double(own_text(v));
    case IXA_TAG_UINT: return v->v.u;
    case IXA_TAG_POINTER: case IXA_TAG_OBJECT:
      if (v->v.p) ixa_variant_report_value(kOp, v);
      return 0;
    default:
      ixa_variant_report_tag(kOp, v->tag);
      return NAN;
  }
}

bool ixa_variant_get_boolean(const ixa_variant *v) {
  switch (v->tag) {
    case IXA_TAG_UNDEFINED: case IXA_TAG_NAN: return false;
    case IXA_TAG_BOOLEAN: return v->v.b != 0;
    case IXA_TAG_INTEGER: case IXA_TAG_INT: return v->v.i != 0;
    case IXA_TAG_S64: return v->v.s64 != 0;
    case IXA_TAG_FLOAT: return v->v.f != 0 && !isnan(v->v.f);
    case IXA_TAG_DOUBLE: return v->v.d != 0 && !isnan(v->v.d);
    // Only emptiness counts, so the texts "0" and "false" are both true.
    case IXA_TAG_STRING: return v->v.text && v->v.text[0];
    case IXA_TAG_INFINITY: return true;
    case IXA_TAG_CONST_STRING:
      // The empty name is settled first, because the next line takes a named constant as true.
      if (v->sub == IXA_NAME_EMPTY) return false;
      return const_named(v) || (v->v.text && v->v.text[0]);
    case IXA_TAG_UINT: return v->v.u != 0;
    case IXA_TAG_POINTER: case IXA_TAG_OBJECT: return !is_null_value(v);
    case IXA_TAG_BUILTIN_METHOD: case IXA_TAG_BUILTIN_CLOSURE: case IXA_TAG_ACTIVATION:
    case IXA_TAG_CATCH:
      return true;
    default:
      ixa_variant_report_tag("ixa_variant_get_boolean", v->tag);
      return false;
  }
}

// Integer tags wrap to their low 32 bits, while floating point numbers outside the range become
// INT32_MIN. A double of 4294967301.0 therefore gives INT32_MIN here but 5 in
// ixa_variant_get_integer, and the text "abc" gives INT32_MIN by way of NaN.
int32_t ixa_variant_to_int32(const ixa_variant *v) {
  switch (v->tag) {
    case IXA_TAG_UNDEFINED: case IXA_TAG_NAN: case IXA_TAG_INFINITY: return 0;
    case IXA_TAG_BOOLEAN: return v->v.b;
    case IXA_TAG_INTEGER: case IXA_TAG_S64: case IXA_TAG_INT: case IXA_TAG_UINT:
      return (int32_t)(uint32_t)v->v.bits;
    case IXA_TAG_FLOAT: return ixa_truncate_to_int32(v->v.f);
    default: return ixa_truncate_to_int32(ixa_variant_get_dv(v));
  }
}

uint32_t ixa_variant_to_uint32(const ixa_variant *v) {
  switch (v->tag) {
    case IXA_TAG_UNDEFINED: case IXA_TAG_NAN: case IXA_TAG_INFINITY: return 0;
    case IXA_TAG_BOOLEAN: return v->v.b;
    case IXA_TAG_INTEGER: case IXA_TAG_S64: case IXA_TAG_INT: case IXA_TAG_UINT:
      return (uint32_t)v->v.bits;
    default: return (uint32_t)ixa_variant_get_s64(v);
  }
}

// NaN fails both comparisons and has sign 0.
static int32_t sign_of(double d) { return d > 0 ? 1 : d < 0 ? -1 : 0; }

static int32_t text_sign(const char *text) {
  if (text && is_integer_text(text)) return sign_of((double)(int64_t)std_strtoul(text, nullptr, 10));
  if (text && is_number_text(text)) return sign_of((float)std_strtod(text, nullptr));
  return 0;
}

int32_t ixa_variant_sign(const ixa_variant *v) {
  switch (v->tag) {
    case IXA_TAG_BOOLEAN: return v->v.b ? 1 : 0;
    case IXA_TAG_INTEGER: case IXA_TAG_INT: return sign_of(v->v.i);
    case IXA_TAG_FLOAT: return isnan(v->v.f) ? 0 : sign_of(v->v.f);
    case IXA_TAG_DOUBLE: return isnan(v->v.d) ? 0 : sign_of(v->v.d);
    case IXA_TAG_STRING: return text_sign(v->v.text);
    case IXA_TAG_INFINITY: return sign_of(v->v.i);
    case IXA_TAG_CONST_STRING: return const_named(v) ? 0 : text_sign(v->v.text);
    case IXA_TAG_UINT: return v->v.u ? 1 : 0;
    default: return 0;
  }
}

int32_t ixa_variant_compare_numbers(const ixa_variant *a, const ixa_variant *b) {
  // Both sides are read as doubles, so integer 2 against the text "2.5" gives a difference of -0.5
  // and the result -1.
  double d = ixa_variant_get_dv(a) - ixa_variant_get_dv(b);
  return d > 0 ? 1 : d < 0 ? -1 : 0;
}

// Folds the tags into the few types that comparisons tell apart; booleans and small integer tags
// count as integer.
int32_t variant_get_numeric_type(const ixa_variant *v) {
  switch (v->tag) {
    case IXA_TAG_BOOLEAN: case IXA_TAG_INT: case IXA_TAG_ARRAY_INDEX: return IXA_TAG_INTEGER;
    case IXA_TAG_INTEGER: case IXA_TAG_S64: case IXA_TAG_FLOAT: case IXA_TAG_DOUBLE: return v->tag;
    case IXA_TAG_STRING: return ixa_text_numeric_type(v->v.text);
    case IXA_TAG_CONST_STRING: return const_named(v) ? IXA_TAG_NAN : ixa_text_numeric_type(v->v.text);
    case IXA_TAG_INFINITY: return IXA_TAG_INFINITY;
    // From 0x80000000 up the value would be negative as an int32, so it is typed as s64.
    case IXA_TAG_UINT: return v->v.u >= 0x80000000u ? IXA_TAG_S64 : IXA_TAG_INTEGER;
    default:
      // Undefined, objects and other known tags are simply not numeric; only a tag outside the
      // known range is reported.
      if (v->tag < 0 || v->tag > IXA_TAG_CATCH) ixa_variant_report_tag("variant_get_numeric_type", v->tag);
      return IXA_TAG_NAN;
  }
}

// Goes by tag, not content: numeric text and booleans are no numbers. ixa_variant_strict_equals
// depends on this to keep true and 1 apart.
bool ixa_variant_is_number(const ixa_variant *v) {
  switch (v->tag) {
    case IXA_TAG_INTEGER: case IXA_TAG_S64: case IXA_TAG_FLOAT: case IXA_TAG_DOUBLE:
    case IXA_TAG_INT: case IXA_TAG_UINT:
      return true;
    default:
      if (v->tag == IXA_TAG_ARRAY_INDEX || v->tag < 0 || v->tag > IXA_TAG_LAST)
        ixa_variant_report_tag("ixa_variant_is_number", v->tag);
      return false;
  }
}

static bool empty_or(const char *text, bool (*test)(const char *)) {
  // Missing and empty texts pass before the test is run.
  return !text || !text[0] || test(text);
}

static bool integer_or_number(const char *t) { return is_integer_text(t) || is_number_text(t); }

bool ixa_variant_is_valid_for_integer(const ixa_variant *v) {
  switch (v->tag) {
    case IXA_TAG_BOOLEAN: case IXA_TAG_INTEGER: case IXA_TAG_S64: case IXA_TAG_INT: case IXA_TAG_UINT:
      return true;
    // Floating point tags are refused whatever they hold, so a double of 5.0 is not valid as an
    // integer.
    case IXA_TAG_UNDEFINED: case IXA_TAG_NAN: case IXA_TAG_FLOAT: case IXA_TAG_DOUBLE:
    case IXA_TAG_INFINITY: case IXA_TAG_POINTER: case IXA_TAG_OBJECT:
      return false;
    case IXA_TAG_STRING: return empty_or(v->v.text, is_integer_text);
    case IXA_TAG_CONST_STRING:
      if (v->sub == IXA_NAME_EMPTY) return true;
      return !const_named(v) && empty_or(v->v.text, is_integer_text);
    default:
      ixa_variant_report_tag("ixa_variant_is_valid_for_integer", v->tag);
      return false;
  }
}

bool ixa_variant_is_valid_for_number(const ixa_variant *v) {
  switch (v->tag) {
    case IXA_TAG_BOOLEAN: case IXA_TAG_INTEGER: case IXA_TAG_S64: case IXA_TAG_FLOAT:
    case IXA_TAG_DOUBLE: case IXA_TAG_INT: case IXA_TAG_UINT:
      return true;
    case IXA_TAG_UNDEFINED: case IXA_TAG_NAN: case IXA_TAG_INFINITY: return false;
    case IXA_TAG_STRING: return empty_or(v->v.text, integer_or_number);
    case IXA_TAG_CONST_STRING: return v->sub == IXA_NAME_EMPTY;
    // A null reference passes, in step with ixa_variant_get_dv reading it as 0.
    case IXA_TAG_POINTER: case IXA_TAG_OBJECT: return !v->v.p;
    default:
      ixa_variant_report_tag("ixa_variant_is_valid_for_number", v->tag);
      return false;
  }
}
