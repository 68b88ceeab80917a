// Further argument values for the native call fixture, and a value told as
// "kind:value" so that tables can state a result's type and value at once.
#ifndef IXA_VALUE_DESCRIBE_H
#define IXA_VALUE_DESCRIBE_H

#include <cstdio>
#include <string>

#include "ixa-call-fixture.h"
#include "ixa-str32.h"

inline ixa_variant S64Arg(int64_t i) {
  ixa_variant v = {};
  ixa_variant_set_s64(&v, i);
  return v;
}
inline ixa_variant FloatArg(float f) {
  ixa_variant v = {};
  ixa_variant_set_float(&v, f);
  return v;
}
inline ixa_variant NanArg() {
  ixa_variant v = {};
  ixa_variant_set_nan(&v);
  return v;
}
inline ixa_variant InfArg(int32_t sign) {
  ixa_variant v = {};
  ixa_variant_set_infinity(&v, sign);
  return v;
}

// Numbers are formatted into a local buffer, which is copied into the returned string. The prefix
// keeps equal numbers of different types apart: 1 reads "int:1" or "uint:1".
inline std::string describe_value(const ixa_variant *v) {
  char text[128];
  switch (v->tag) {
    case IXA_TAG_UNDEFINED: return "undefined";
    case IXA_TAG_NAN: return "NaN";
    case IXA_TAG_INFINITY: return v->v.i < 0 ? "-Infinity" : "Infinity";
    case IXA_TAG_BOOLEAN: return v->v.b ? "bool:true" : "bool:false";
    case IXA_TAG_INTEGER: snprintf(text, sizeof text, "int:%d", v->v.i); return text;
    case IXA_TAG_S64: snprintf(text, sizeof text, "s64:%lld", (long long)v->v.s64); return text;
    // Eight digits hide float noise, so 0.1f prints as "float:0.1"; the 17 digits used for doubles
    // show it, and 0.1 prints as 0.10000000000000001.
    case IXA_TAG_FLOAT: snprintf(text, sizeof text, "float:%.8g", v->v.f); return text;
    case IXA_TAG_DOUBLE: snprintf(text, sizeof text, "double:%.17g", v->v.d); return text;
    case IXA_TAG_UINT: snprintf(text, sizeof text, "uint:%u", v->v.u); return text;
    // A null text pointer gives "text:", the same as an empty string.
    case IXA_TAG_STRING: return std::string("text:") + (v->v.text ? v->v.text : "");
    case IXA_TAG_CONST_STRING: return std::string("const:") + ixa_variant_get_text(v);
    // Two halves are packed in one word: the low 16 bits print as a number and the high 16 select
    // the name, so 0x00050002 gives "method:2." followed by name 5.
    case IXA_TAG_BUILTIN_METHOD:
      snprintf(text, sizeof text, "method:%u.%s", v->v.u & 0xFFFF,
               ixa_builtin_name_get((int32_t)(v->v.u >> 16)));
      return text;
    // Other tags still show their number, so a failed comparison tells which one came back.
    default: snprintf(text, sizeof text, "tag%d", v->tag); return text;
  }
}

#endif
