// Script values as text: the conversion to strings, texts in a radix, the
// type names and the debug text used in logs.
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "ixa-array.h"
#include "ixa-date.h"
#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-object.h"
#include "ixa-regexp.h"
#include "ixa-str32.h"
#include "ixa-variant.h"
#include "ixa-xml.h"
#include "kzm-log.h"
#include "kzm-printf.h"

// Turns values into text for scripts, for names and for logs. ixa_variant_get_string_core is the
// centre: it first asks lists and XML values for a text they build themselves, then falls back to
// value_text, and finally hands out a copy in the caller's buffer or on the heap. Debug texts
// instead come from a small ring of shared static buffers and are short-lived. Fixed texts are set
// up by ixa_variant_init, which has to run before conversions and is undone by ixa_variant_term.
static const char kModule[] = "ixa-variant";
static char *minus_infinity_text;
static char *function_text;
static char *method_closure_text;

// Call it once before each ixa_variant_term; a second call in a row would lose the earlier blocks.
void ixa_variant_init(void) {
  minus_infinity_text = ixa_str32_dup("-Infinity");
  function_text = ixa_str32_dup("function Function() {}");
  method_closure_text = ixa_str32_dup("builtin.as$0::MethodClosure");
}

void ixa_variant_term(void) {
  // value_text hands out these blocks directly, so no text borrowed from it may be in use any
  // more.
  ixa_free(minus_infinity_text);
  ixa_free(function_text);
  ixa_free(method_closure_text);
  minus_infinity_text = function_text = method_closure_text = nullptr;
}

// A text placed here lasts until the eighth later request, which lets one log call use several.
// Copy it to keep it longer. The counter may overflow freely, since its range is a multiple of 8.
char *ixa_variant_debug_buffer(void) {
  static char buffers[8][64];
  static unsigned next;
  return buffers[next++ % 8];
}

// Indexed by tag, so the order must follow the tag values up to IXA_TAG_LAST.
static const char *const kTagNames[] = {
    "undefined", "NaN",    "boolean",  "integer", "s64",    "float",          "double",
    "string",    "Infinity", "constString", "int", "uint",  "pointer",        "object",
    "int(arrayindex)", "builtInFunction", "builtInFunction", "activation", "catch", "ClassBase",
    "Point"};

// Indexed by sub for the values 0 to 30; ixa_variant_type_name checks that range before it reads
// the table.
static const char *const kSubtypeNames[] = {
    "undefined", "ixaText", "ixaRect", "ixaShape", "ixaDrag", "ixaMatrix", "ixaPoint",
    "ixaGetterSetterFunction", "ixaFunctionWithPrototype", "ixaColorTransform",
    "ixaEventListenerList", "ixaABCGetterSetterFunction", "ixaMatrix44", "ixaPoint4",
    "ixaPerspectiveProjection", "ixaColorMatrix", "ixaUserParams", "ixaEditText",
    "ixaActionStack", "ixaDropShadow", "ixaBevel", "ixaTextMaxData", "ixaBlur", "ixaBitmapInfo",
    "ixaGlow", "ixaGradientGlow", "ixaDisplacementMap", "ixaMatrix44Ext", "ixaFixed", "ixaSuper",
    "ixaAEPShape"};

// Class name of a class index (types 31 to 166 are class indexes 167 to 302).
static const char *class_name(int32_t class_index) {
  const char *name = ixa_object_type_class_name(class_index - IXA_CLASS_OFFSET);
  // A class index without a name still yields a printable text, so callers can format the result
  // unchecked.
  return name ? name : ixa_unknown_name_text();
}

const char *ixa_variant_type_name(int32_t tag, int32_t type) {
  // A ring buffer is used up even when a name from a table is returned.
  char *out = ixa_variant_debug_buffer();
  if (tag == IXA_TAG_POINTER || tag == IXA_TAG_OBJECT) {
    if (type >= 0 && type <= 30) return kSubtypeNames[type];
    char suffix = type <= 166 ? 'W' : type <= 355 ? 'C' : 'O';
    if (type >= 31 && type <= 358) {
      std_snprintf(out, 64, "%s_%c", class_name(type <= 166 ? type + IXA_CLASS_OFFSET : type), suffix);
      return out;
    }
  } else if (tag >= 0 && tag <= IXA_TAG_LAST) {
    return kTagNames[tag];
  }
  std_snprintf(out, 64, "(???:%d:%d)", (int)tag, (int)type);
  return out;
}

// "%g", or "%f" when that has an exponent; for doubles a "%f" text whose
// decimals are all zero ends before the point. The C library formats these:
// the platform formatter has no digits beyond single precision's range.
static void number_text(char *out, int size, double value, bool is_double) {
  snprintf(out, (size_t)size, "%g", value);
  if (!strchr(out, 'e')) return;
  // A double of 1000000 prints as "1e+06" at first, then as "1000000.000000", and is cut to
  // "1000000" below; a float keeps its zeros.
  snprintf(out, (size_t)size, "%f", value);
  char *point = strchr(out, '.');
  // snprintf stops at size, and a number with more digits than that leaves no point to find.
  if (!is_double || !point) return;
  if (strspn(point + 1, "0") == strlen(point + 1)) *point = 0;
}

// Types for which object_text gives a report and an empty text instead of "[object ...]".
static bool reported_empty(int32_t t) {
  switch (t) {
    case 38: case 43: case 44: case 71: case 78: case 79: case 80: case 86: case 90: case 95:
    case 97: case 114: case 115: case 129: case 130: case 135: case 154: case 156: case 157:
      return true;
    default:
      return (t >= 99 && t <= 107) || (t >= 118 && t <= 125);
  }
}

// Text of an object reference; null when it was reported as unknown.
static const char *object_text(const ixa_variant *v, char *work, int size) {
  int32_t t = v->sub;
  // Class references come before the null test, as they are named by sub alone and need no
  // pointer.
  if (t >= 167 && t <= 355) {
    std_snprintf(work, size, "[class %s]", class_name(t));
    return work;
  }
  if (!v->v.p && t < 167) return "null";
  if (t == IXA_TYPE_FUNCTION) return function_text;
  if (t == IXA_TYPE_DATE) return ixa_date_format((const ixa_date *)v->v.p, IXA_DATE_TEXT_VALUE, work, size);
  if (t == IXA_TYPE_REGEXP) return ixa_regexp_to_string((const ixa_regexp *)v->v.p, work, size);
  // The types with texts of their own have been answered above; what is left must be an instance
  // type that has a class index.
  if (t < 31 || t > 166 || reported_empty(t)) {
    ixa_variant_report_value("ixa_variant_get_string_core", v);
    return "";
  }
  std_snprintf(work, size, "[object %s]", class_name(t + IXA_CLASS_OFFSET));
  return work;
}

// Builds the text of a value in `work` or returns where it lives.
static const char *value_text(const ixa_variant *v, char *work, int size) {
  switch (v->tag) {
    case IXA_TAG_UNDEFINED: return ixa_builtin_name_get(524);
    case IXA_TAG_NAN: return ixa_builtin_name_get(516);
    case IXA_TAG_BOOLEAN: return ixa_builtin_name_get(v->v.b ? 656 : 657);
    case IXA_TAG_INTEGER: case IXA_TAG_INT: case IXA_TAG_ARRAY_INDEX:
      std_snprintf(work, size, "%d", v->v.i);
      return work;
    case IXA_TAG_S64:
      std_snprintf(work, size, "%ld", (long)v->v.s64);
      return work;
    case IXA_TAG_UINT:
      std_snprintf(work, size, "%u", v->v.u);
      return work;
    case IXA_TAG_FLOAT: number_text(work, size, v->v.f, false); return work;
    case IXA_TAG_DOUBLE: number_text(work, size, v->v.d, true); return work;
    case IXA_TAG_STRING: return v->v.text ? v->v.text : "";
    case IXA_TAG_INFINITY: return v->v.i < 0 ? minus_infinity_text : ixa_builtin_name_get(517);
    case IXA_TAG_CONST_STRING:
      // The constant's own text wins; the name table is asked only when there is none.
      return v->v.text ? v->v.text : ixa_builtin_name_get((uint16_t)v->sub);
    case IXA_TAG_POINTER: case IXA_TAG_OBJECT: return object_text(v, work, size);
    case IXA_TAG_BUILTIN_METHOD: case IXA_TAG_BUILTIN_CLOSURE: return function_text;
    default:
      ixa_variant_report_tag("ixa_variant_get_string_core", v->tag);
      return "";
  }
}

// Texts that their classes build in blocks of their own (lists and XML
// values can outgrow the work area).
static char *built_text(const ixa_variant *v) {
  // Null from both calls means the value is neither kind, and value_text takes over.
  char *text = ixa_array_text_of_value(v);
  return text ? text : ixa_xml_text_of_value(v);
}

// Flag bit 1 forbids cutting: a text that does not fit comes back as a heap block. Bit 2 logs a
// warning when a text is cut, and has no effect on an oversized text if bit 1 is set too. A null
// buffer always gives a heap block. The caller must free the result whenever it is not the buffer
// passed in.
char *ixa_variant_get_string_core(const ixa_variant *v, char *buffer, int32_t size, int32_t flags) {
  char work[256];
  char *built = built_text(v);
  const char *text = built ? built : value_text(v, work, sizeof work);
  int32_t padded = ixa_str32_padded((int32_t)strlen(text));
  // A built text is already a block of its own and is passed on without another copy.
  if (!buffer || ((flags & 1) && padded > size)) return built ? built : ixa_str32_dup(text);
  ixa_str32_copy(buffer, text, size, nullptr);
  if ((flags & 2) && padded > size)
    ixa_log_warning(kModule, "string is too long(%d/%d) to copy [%s]\n", padded, size, text);
  // text may point into built, so this has to come after the copy and the warning.
  ixa_free(built);
  return buffer;
}

// The radix must be from 2 to 36, the number of digits in the table. Tags without a number give
// null, and a null buffer gives a heap block.
char *ixa_variant_to_string_with_radix(const ixa_variant *v, char *buffer, int32_t size,
                                       int32_t radix) {
  bool negative;
  uint64_t magnitude;
  switch (v->tag) {
    case IXA_TAG_INTEGER: case IXA_TAG_INT:
      negative = v->v.i < 0;
      // Widening before the negation lets INT32_MIN become 2147483648 without overflow.
      magnitude = negative ? (uint64_t)(-(int64_t)v->v.i) : (uint64_t)v->v.i;
      break;
    case IXA_TAG_S64:
      negative = v->v.s64 < 0;
      // Unsigned subtraction gives the right magnitude even for INT64_MIN, which has no positive
      // int64 counterpart.
      magnitude = negative ? 0 - (uint64_t)v->v.s64 : (uint64_t)v->v.s64;
      break;
    case IXA_TAG_UINT:
      negative = false;
      magnitude = v->v.u;
      break;
    case IXA_TAG_FLOAT: case IXA_TAG_DOUBLE: {
      // Doubles are narrowed to float and the fraction is dropped, so -10.7 in radix 16 gives
      // "-a".
      float f = v->tag == IXA_TAG_FLOAT ? v->v.f : (float)v->v.d;
      negative = f < 0;
      float t = truncf(fabsf(f));
      // NaN and magnitudes from 2 to the power 64 up become 0, because the cast would be undefined
      // for them.
      magnitude = t >= 18446744073709551616.0f || isnan(t) ? 0 : (uint64_t)t;
      break;
    }
    default:
      return nullptr;
  }
  char digits[256];
  int n = 0;
  // Digits come out lowest first: 26 in radix 16 yields "a" and then "1", and the copy below
  // reverses them to "1a". Testing at the end makes zero print as "0".
  do {
    digits[n++] = "0123456789abcdefghijklmnopqrstuvwxyz"[magnitude % (uint64_t)radix];
    magnitude /= (uint64_t)radix;
  } while (magnitude && n < 254);
  char text[256];
  int length = 0;
  if (negative) text[length++] = '-';
  while (n) text[length++] = digits[--n];
  text[length] = 0;
  if (!buffer) return ixa_str32_dup(text);
  if (length + 1 > size)
    ixa_log_warning(kModule, "ixa_variant_to_string_with_radix work size error(%d/%d)", length + 1, size);
  ixa_str32_copy(buffer, text, size, nullptr);
  return buffer;
}

// The text is borrowed, not copied, and is null for values that are not strings.
const char *ixa_variant_get_text(const ixa_variant *v) {
  if (v->tag == IXA_TAG_STRING) return v->v.text;
  if (v->tag == IXA_TAG_CONST_STRING)
    return v->v.text ? v->v.text : ixa_builtin_name_get((uint16_t)v->sub);
  return nullptr;
}

void ixa_variant_get_name_ref(const ixa_variant *v, ixa_name_ref *name) {
  name->text = ixa_variant_get_text(v);
  // Id 0 means that the name is known by its text alone.
  name->id = v->tag == IXA_TAG_CONST_STRING ? (uint16_t)v->sub : 0;
}

void *ixa_variant_get_object(const ixa_variant *v) {
  if (v->tag != IXA_TAG_POINTER && v->tag != IXA_TAG_OBJECT) return nullptr;
  // Only subs 31 to 137 are handed out as objects; other references give null even if their
  // pointer is set.
  return v->sub >= 31 && v->sub <= 137 ? v->v.p : nullptr;
}

const char *ixa_object_debug_string(const ixa_object *o, int32_t tag, int32_t expected, char *out,
                                    int32_t size) {
  char mark = tag == IXA_TAG_POINTER ? 'P' : tag == IXA_TAG_OBJECT ? 'O' : '-';
  if (o->type != expected) {
    std_snprintf(out, size, "???%s(%c:%d:%p)", ixa_variant_type_name(IXA_TAG_OBJECT, o->type), mark,
                 (int)o->type, (const void *)o);
    return out;
  }
  const char *name = ixa_variant_type_name(IXA_TAG_OBJECT, o->type);
  // An object flagged this way is named after the class of its prototype, if that has a class
  // index.
  if ((o->object_flags & IXA_OBJ_PROTO_OBJECT) && o->proto) {
    const auto *proto = (const ixa_object *)(uintptr_t)o->proto;
    if (proto->class_index) name = class_name(proto->class_index);
  }
  std_snprintf(out, size, "%s(%c:%d:%p)", name, mark, (int)o->type, (const void *)o);
  return out;
}

const char *ixa_context_debug_string(const ixa_object *o) {
  if (!o) return "NullVariant";
  // The object's own type is passed as the expected one, so no mismatch can show, and tag 0 gives
  // the mark "-".
  return ixa_object_debug_string(o, 0, o->type, ixa_variant_debug_buffer(), 64);
}

static const char *object_debug_text(const ixa_variant *v, char *out) {
  int32_t t = v->sub;
  // Within this range, 96 aside, the pointer is read as an ixa_object, so it must really point at
  // one.
  if (v->v.p && t >= 31 && t <= 137 && t != 96)
    return ixa_object_debug_string((const ixa_object *)v->v.p, v->tag, t, out, 64);
  if (!t && !v->v.p) return "null";
  const char *name = ixa_variant_type_name(v->tag, t);
  if (!v->v.p && strncmp(name, "(???", 4) == 0) return "null";
  // Class references stand for no instance, so neither mark nor pointer is printed.
  if ((t >= 167 && t <= 362) || t == IXA_TYPE_CLASS) return name;
  std_snprintf(out, 64, "%s(%c:%d:%p)", name, v->tag == IXA_TAG_POINTER ? 'P' : 'O', (int)t, v->v.p);
  return out;
}

const char *ixa_variant_get_debug_string(const ixa_variant *v) {
  char *out = ixa_variant_debug_buffer();
  if (!v) return "NullVariant";
  switch (v->tag) {
    case IXA_TAG_POINTER: case IXA_TAG_OBJECT: return object_debug_text(v, out);
    case IXA_TAG_UNDEFINED: case IXA_TAG_NAN: return kTagNames[v->tag];
    case IXA_TAG_INFINITY:
      // An infinity without a sign leaves the switch and is printed by the general code at the
      // end.
      if (!v->v.i) break;
      std_snprintf(out, 64, "%s%s", v->v.i < 0 ? "-" : "", kTagNames[v->tag]);
      return out;
    case IXA_TAG_BUILTIN_METHOD:
      // One 32-bit word holds the type in its low half and the name id in its high half:
      // 0x02030021 is type 33 with name id 515.
      std_snprintf(out, 64, "%s.%s", ixa_variant_type_name(IXA_TAG_OBJECT, v->v.u & 0xFFFF),
                   ixa_builtin_name_get((int32_t)(v->v.u >> 16)));
      return out;
    case IXA_TAG_BUILTIN_CLOSURE: {
      const auto *bound = (const ixa_bound_method *)v->v.p;
      if (!bound) break;
      const char *object = bound->object ? ixa_context_debug_string((const ixa_object *)bound->object)
                                         : "NullVariant";
      std_snprintf(out, 64, "%s.%s.%s", object, ixa_variant_type_name(IXA_TAG_OBJECT, bound->type),
                   ixa_builtin_name_get(bound->name_id));
      return out;
    }
    case IXA_TAG_CLASS_BASE: {
      // With no sub set, the class index is taken from the low 16 bits of the value.
      int32_t index = v->sub ? v->sub : (int16_t)(v->v.u & 0xFFFF);
      if (index >= 167 && index <= 355)
        std_snprintf(out, 64, "%s(%s:%d)", "ClassBase", class_name(index), v->v.i);
      else std_snprintf(out, 64, "%s(???:%d)", "ClassBase", v->v.i);
      return out;
    }
    default:
      if (v->tag < 0 || v->tag > IXA_TAG_LAST) {
        std_snprintf(out, 64, "(???:%d:%d:%#x)", (int)v->tag, (int)v->sub, v->v.u);
        return out;
      }
  }
  // A second ring buffer is needed because out is the target of the final format. Flags 0 lets a
  // long text be cut without a warning; integer 5 gives "integer(5)".
  char *value = ixa_variant_debug_buffer();
  ixa_variant_get_string_core(v, value, 64, 0);
  std_snprintf(out, 64, "%s(%s)", kTagNames[v->tag], value);
  return out;
}

// Texts are handled in 4-byte words, so a buffer at any other alignment is treated as fatal.
static void require_word_aligned(const ixa_variant *v, const char *buffer) {
  if ((uintptr_t)buffer & 3)
    log_fatal(kModule, "%s %p", ixa_variant_get_debug_string(v), (const void *)buffer);
}

void ixa_variant_get_name(const ixa_variant *v, ixa_name_ref *name, char *buffer, int32_t size) {
  require_word_aligned(v, buffer);
  name->id = 0;
  // The name borrows the caller's buffer and is valid only as long as that is.
  name->text = buffer;
  if (v->tag == IXA_TAG_CONST_STRING) {
    name->id = (uint16_t)v->sub;
    if (v->v.text) ixa_str32_copy(buffer, v->v.text, size, nullptr);
    else name->text = nullptr;
  } else if (v->tag == IXA_TAG_STRING) {
    ixa_str32_copy(buffer, v->v.text ? v->v.text : "", size, nullptr);
  } else {
    ixa_variant_get_string_core(v, buffer, size, 0);
  }
}

// The text may end up outside the buffer, so use the returned pointer, which name->text shares.
// For values that are not strings, flags 3 makes a text that does not fit a heap block, to be
// freed by the caller.
char *ixa_variant_get_name_text(const ixa_variant *v, ixa_name_ref *name, char *buffer, int32_t size) {
  name->id = v->tag == IXA_TAG_CONST_STRING ? (uint16_t)v->sub : 0;
  char *place = buffer;
  if (v->tag == IXA_TAG_CONST_STRING || v->tag == IXA_TAG_STRING) {
    // Unlike ixa_variant_get_name, this fills in the built-in text of a constant that carries only
    // an id.
    const char *text = ixa_variant_get_text(v);
    ixa_str32_copy(buffer, text ? text : "", size, &place);
  } else {
    place = ixa_variant_get_string_core(v, buffer, size, 3);
  }
  name->text = place;
  return place;
}
