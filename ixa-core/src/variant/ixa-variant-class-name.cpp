// Qualified class names of classes and values, and the check of a value
// against a list of accepted built-in names.
#include <string.h>

#include "ixa-class-table.h"
#include "ixa-error.h"
#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-str32.h"
#include "ixa-variant-arith.h"
#include "kzm-printf.h"

// Names the class of a value, or its super class, and checks a value against a list of accepted
// name ids. The value entry point picks by tag: plain values get fixed ids, while object
// references go through object_name, which turns a sub into a class index for the class entry
// point. A result has one of two forms: a null text with a name id, or a newly allocated text with
// id 1. Nothing here frees such a text, so it passes to whoever receives the name.
enum {
  kNameVoid = 1824,
  kNameNull = 523,
  kNameBoolean = 1059,
  kNameObject = 780,
  kNameInt = 806,
  kNameString = 774,
  kNameNumber = 782,
  kNameFunction = 794,
  kNameUndefined = 524,
  kShortFirst = 768,
  kShortLast = 963,
  kQualifiedShift = 2048
};

static const char kMethodClosure[] = "builtin.as$0::MethodClosure";

static void set_id(ixa_name_ref *name, int32_t id) {
  name->text = nullptr;
  name->id = (uint16_t)id;
}

// The text with its last "." made "::" (a new word-padded block).
static char *package_separated(const char *text) {
  // The text must contain a ".", since dot is used unchecked; the caller tests for one first.
  const char *dot = strrchr(text, '.');
  // Swapping "." for "::" adds one character, so this is the new length without its terminator:
  // "a.b.C" has 5 characters and "a.b::C" has 6.
  int32_t length = (int32_t)strlen(text) + 1;
  char *out = (char *)ixa_alloc(ixa_str32_padded(length));
  // Clearing the whole block keeps the padding after the terminator zero.
  memset(out, 0, ixa_str32_padded(length));
  memcpy(out, text, dot - text);
  memcpy(out + (dot - text), "::", 2);
  strcpy(out + (dot - text) + 2, dot + 1);
  return out;
}

// Returns 0 with the name set, or -4 with the name untouched when the class has no name id in the
// accepted range. With super set, a class without a super class is named by the null id.
int32_t ixa_class_get_qualified_name(int32_t n, bool super, ixa_name_ref *name) {
  if (super) {
    n = ixa_built_in_class_get_super_class(n);
    if (!n) {
      set_id(name, kNameNull);
      return 0;
    }
  }
  int32_t id = ixa_class_data_get_class_name_id(n);
  // 1059 lies outside the short range 768 to 963, so it has to be accepted before that check.
  if (id == kNameBoolean) {
    set_id(name, id);
    return 0;
  }
  if (id < kShortFirst || id > kShortLast) return -4;
  // A short id plus 2048 is the id of the qualified form, so 780 looks up 2828. Without a "." in
  // that form the short id is the answer.
  const char *qualified = ixa_builtin_name_get(id + kQualifiedShift);
  if (qualified && strchr(qualified, '.')) {
    name->text = package_separated(qualified);
    name->id = 1;
  } else {
    set_id(name, id);
  }
  return 0;
}

static void copy_text(ixa_name_ref *name, const char *text) {
  name->text = ixa_str32_dup(text);
  name->id = 1;
}

static int32_t object_name(const ixa_variant *value, bool super, ixa_name_ref *name) {
  int32_t id = value->sub;
  // Class references, with subs from 167 up, get past this test even with a null pointer.
  if (!value->v.p && id < 167) {
    set_id(name, kNameNull);
    return 0;
  }
  if (id >= 167 && id <= 355) return ixa_class_get_qualified_name(id, super, name);
  // 146 also falls in the 31 to 166 range handled below, so it must be picked out first.
  if (id == 146) {
    if (super) set_id(name, kNameFunction);
    else copy_text(name, kMethodClosure);
    return 0;
  }
  // Adding 136 turns an instance sub into its class index: 31 becomes 167 and 166 becomes 302.
  if (id >= 31 && id < 167 && id != 57) return ixa_class_get_qualified_name(id + 136, super, name);
  ixa_log_error("ixa-variant", "%s unknown variant type(%s)", "ixa_variant_get_qualified_class_name",
                ixa_variant_get_debug_string(value));
  set_id(name, kNameUndefined);
  return 0;
}

int32_t ixa_variant_get_qualified_class_name(const ixa_variant *value, bool super,
                                             ixa_name_ref *name) {
  switch (value->tag) {
    case IXA_TAG_UNDEFINED: set_id(name, super ? kNameNull : kNameVoid); return 0;
    case IXA_TAG_BOOLEAN: set_id(name, super ? kNameObject : kNameBoolean); return 0;
    case IXA_TAG_INTEGER:
    case IXA_TAG_INT: set_id(name, super ? kNameObject : kNameInt); return 0;
    case IXA_TAG_STRING:
    case IXA_TAG_CONST_STRING: set_id(name, super ? kNameObject : kNameString); return 0;
    case IXA_TAG_UINT:
      // From 0x80000000 up an unsigned value no longer fits a signed int, so its class is the
      // number one.
      set_id(name, super ? kNameObject : value->v.u >= 0x80000000u ? kNameNumber : kNameInt);
      return 0;
    case IXA_TAG_BUILTIN_METHOD:
    case IXA_TAG_BUILTIN_CLOSURE:
      if (super) set_id(name, kNameFunction);
      else copy_text(name, kMethodClosure);
      return 0;
    case IXA_TAG_ARRAY_INDEX:
      ixa_variant_report_tag("ixa_variant_get_qualified_class_name", value->tag);
      set_id(name, kNameUndefined);
      return 0;
    case IXA_TAG_POINTER:
    case IXA_TAG_OBJECT: return object_name(value, super, name);
  }
  // Tags without a case of their own, such as float and double, end up here.
  set_id(name, super ? kNameObject : kNameNumber);
  return 0;
}

// Returns the matching id, or sets a pending error and returns -2008.
int32_t ixa_variant_check_enum(const ixa_variant *value, const uint16_t *accepted, int32_t count,
                               int32_t parameter_id) {
  int32_t id = 0;
  if (value->tag == IXA_TAG_CONST_STRING) {
    // A constant string carries its name id in the low 16 bits of sub, so no lookup by text is
    // needed.
    id = (uint16_t)value->sub;
  } else if (value->tag == IXA_TAG_STRING && value->v.text) {
    id = ixa_builtin_name_find(value->v.text);
  }
  // Values that are not strings keep id 0 and fail here without a search of the list.
  if (id >= IXA_NAME_FIRST)
    for (int32_t i = 0; i < count; i++)
      if (accepted[i] == id) return id;
  char text[128];
  const char *parameter = ixa_builtin_name_get(parameter_id);
  std_snprintf(text, sizeof text, "Error #%d: Parameter %s must be one of the accepted values[%s].",
               2008, parameter ? parameter : "???", ixa_variant_get_debug_string(value));
  ixa_error_set_pending(text);
  return -2008;
}
