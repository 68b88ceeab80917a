// The check of a method's result against its declared return type.
#include <string.h>

#include "ixa-abc-method.h"
#include "ixa-abc-names.h"
#include "ixa-abc-script.h"
#include "ixa-abc-vm.h"
#include "ixa-class-table.h"
#include "ixa-class-test.h"
#include "ixa-log.h"
#include "ixa-variant-arith.h"

// Fits a method's result to its declared return type, in place. No declared type leaves the result
// alone, void releases it, a built-in class casts it, and other names are tested as script
// classes. A result that does not fit is logged and becomes null, while an unknown flag byte or
// script class abandons the script.
static const char kModule[] = "ixa-abc-method";

enum { kClassXml = 171, kClassXmlNode = 172 };

// Only the listed values pass, not every mix of bits: 9 is accepted, 10 is not.
static bool known_flag_byte(int32_t flags) {
  switch (flags) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9: case 12: case 13:
    case 19: case 23: case 35: case 39: case 43: case 47: case 59: case 63:
      return true;
  }
  return false;
}

static void refuse(ixa_variant *result, const char *type) {
  // The message shows the result, so it must be written before the value is overwritten.
  ixa_log_error(kModule, "return type error [%s] can not cast to [%s]", ixa_variant_get_debug_string(result), type);
  ixa_variant_set_null(result);
}

// A script class type takes null and its instances; undefined becomes null.
static void check_script_class(const ixa_abc_block *block, int32_t type, ixa_variant *result, const char *text) {
  ixa_abc_class *c = ixa_abc_find_class_by_multiname(block, type);
  if (!c) ixa_abandon(kModule, "unknown return type(%s).", text);
  if (result->tag == IXA_TAG_UNDEFINED) return ixa_variant_set_null(result);
  // Null is let through before the instance test, which would otherwise decide on it.
  bool null = (result->tag == IXA_TAG_POINTER || result->tag == IXA_TAG_OBJECT) && !result->v.p;
  if (!null && !ixa_abc_value_is_instance(result, c)) refuse(result, text);
}

void ixa_abc_method_check_return_type(ixa_exec_state *state, ixa_variant *result, int32_t method) {
  const ixa_abc_block *block = state->abc.block;
  const uint8_t *info = block ? ixa_abc_method_info(block, method) : nullptr;
  if (!info) return;
  if (!known_flag_byte(info[0]))
    ixa_abandon(kModule, "unknown method info eflags(%#x) to check return type.", info[0]);
  int32_t type = ixa_abc_method_return_type(block, info);
  // Type 0 means nothing was declared, so any result passes unchanged.
  if (type == 0) return;
  ixa_name_ref name;
  ixa_abc_multiname_name(block, type, &name);
  const char *text = ixa_abc_get_string_text(block, ixa_abc_multiname_name_index(block, type));
  if (strcmp(text, "void") == 0) return variant_object_free(result);
  // A name without an id cannot be built-in; it gives 0 and goes to the script classes.
  int32_t class_number = name.id ? ixa_built_in_class_find_by_name_id(name.id, true) : 0;
  if (class_number == 0) return check_script_class(block, type, result, text);
  // An XML node is accepted where XML is declared and skips the cast.
  if (class_number == kClassXml && ixa_value_is_class_id(result, kClassXmlNode)) return;
  if (ixa_variant_class_cast(result, class_number) != 0) refuse(result, text);
}
