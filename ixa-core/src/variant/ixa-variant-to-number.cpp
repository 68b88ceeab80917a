// Texts and values turned into numbers: integers where the text is one,
// floats where single precision holds the value, doubles beyond.
#include <math.h>

#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-str32.h"
#include "ixa-util.h"
#include "ixa-variant-arith.h"
#include "kzm-std-number.h"

static void set_number_of(ixa_variant *result, const char *t, bool lenient) {
  if (!*t) return ixa_variant_set_integer(result, 0);
  if (ixa_text_integer_kind(t)) {
    int64_t v = (int64_t)std_strtoul(t, nullptr, 10);
    if (v >= INT32_MIN && v <= INT32_MAX) return ixa_variant_set_integer(result, (int32_t)v);
    return ixa_variant_set_s64(result, v);
  }
  if (!ixa_text_is_number(t, lenient)) return ixa_variant_set_nan(result);
  double d = std_strtod(t, nullptr);
  float f = (float)d;
  if (!isinf(f)) return ixa_variant_set_float(result, f);
  if (isinf(d)) {
    ixa_log_error("ixa-variant", "convert string[%s] to number is infinity.", t);
    return ixa_variant_set_infinity(result, d > 0 ? 1 : -1);
  }
  ixa_variant_set_double(result, d);
}

void ixa_variant_set_number_text(ixa_variant *result, const char *text) {
  if (!text) return ixa_variant_set_integer(result, 0);
  const char *t;
  bool trimmed = ixa_text_trim_spaces(text, &t);
  // The result may hold the text: work on a copy.
  char *copy = trimmed ? const_cast<char *>(t) : ixa_str32_dup(t);
  set_number_of(result, copy, trimmed);
  ixa_free(copy);
}

void ixa_variant_to_number(ixa_variant *result, const ixa_variant *value) {
  switch (value->tag) {
    case IXA_TAG_UNDEFINED: return ixa_variant_set_nan(result);
    case IXA_TAG_BOOLEAN: return ixa_variant_set_integer(result, value->v.b ? 1 : 0);
    case IXA_TAG_STRING: return ixa_variant_set_number_text(result, value->v.text);
    case IXA_TAG_CONST_STRING:
      if ((uint16_t)value->sub == IXA_NAME_EMPTY) return ixa_variant_set_integer(result, 0);
      if ((uint16_t)value->sub >= IXA_NAME_FIRST) return ixa_variant_set_nan(result);
      return ixa_variant_set_number_text(result, value->v.text);
    case IXA_TAG_POINTER:
    case IXA_TAG_OBJECT: {
      if (!value->v.p) return ixa_variant_set_integer(result, 0);
      ixa_variant inner = {};
      ixa_variant_value_of(value, &inner);
      if (inner.tag == IXA_TAG_POINTER || inner.tag == IXA_TAG_OBJECT) ixa_variant_set_nan(result);
      else ixa_variant_to_number(result, &inner);
      variant_object_free(&inner);
      return;
    }
  }
  if (value->tag > IXA_TAG_OBJECT) return ixa_variant_set_nan(result);
  if (result != value) ixa_variant_copy(result, const_cast<ixa_variant *>(value), IXA_COPY_SHARE);
}
