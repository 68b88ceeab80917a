// applytype: the Vector class bound to an element type (Vector.<T>). The
// bound class value points at a value of its element type that lives as
// long as the class: a table for the built-in classes, a field of the
// class object for script classes.
#include "ixa-abc-member.h"
#include "ixa-abc-ops.h"
#include "ixa-array.h"
#include "ixa-log.h"

static const char kModule[] = "ixa-abc-method";

static ixa_variant builtin_types[(int)IXA_CLASS_LAST_VALUE - (int)IXA_CLASS_OBJECT + 1];

static bool is_null(const ixa_variant *v) { return ixa_abc_is_object_value(v) && !v->v.p && v->sub == 0; }

// The lasting value standing for the element type the argument names;
// null when it names none.
static const ixa_variant *element_type(const ixa_variant *argument) {
  if (int32_t number = ixa_abc_class_number_of(argument)) {
    ixa_variant *type = &builtin_types[number - IXA_CLASS_OBJECT];
    ixa_variant_set_class_value(type, number);
    return type;
  }
  if (ixa_abc_class *c = ixa_abc_class_of_value(argument)) {
    ixa_abc_class_to_variant(&c->as_element_type, c);
    return &c->as_element_type;
  }
  return nullptr;
}

int32_t ixa_abc_applytype(ixa_abc_frame *f, int32_t argc) {
  if (argc != 1) ixa_abandon(kModule, "abc code unknown 0x53 unknown nr(%d)", argc);
  ixa_variant *argument = ixa_abc_top(f, 0);
  ixa_variant *base = argument ? ixa_abc_top(f, 1) : nullptr;
  if (!base) return 0;
  const ixa_variant *type = element_type(argument);
  bool vector = ixa_abc_class_number_of(base) == IXA_CLASS_VECTOR;
  // Vector.<*> names no type: the untyped Vector class itself.
  if (vector && (type || is_null(argument))) {
    variant_object_free(base);
    base->tag = IXA_TAG_POINTER;
    base->sub = IXA_CLASS_VECTOR;
    base->v.p = const_cast<ixa_variant *>(type);
  } else {
    ixa_log_error(kModule, "abc code unknown 0x53 failed base(%s) sub(%s)", ixa_variant_get_debug_string(base),
                  ixa_variant_get_debug_string(argument));
    variant_object_free(base);
  }
  ixa_abc_pop(f, 1);
  return 0;
}

void ixa_abcop_applytype(ixa_abc_frame *f) {
  int32_t argc = ixa_abc_read_u30(f);
  if (!f->done) ixa_abc_check_status(f, ixa_abc_applytype(f, argc));
}
