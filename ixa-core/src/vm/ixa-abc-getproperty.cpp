// Member reads of the newer dialect: by the value's type and class id to
// the class's handler, the generic member model or the global object; the
// getproperty and getsuper opcodes over it.
#include "ixa-abc-member.h"
#include "ixa-abc-native.h"
#include "ixa-abc-ops.h"
#include "ixa-array.h"
#include "ixa-class-methods.h"
#include "ixa-class-table.h"
#include "kzm-printf.h"
#include "ixa-loader.h"
#include "ixa-log.h"
#include "ixa-number.h"
#include "ixa-play-work.h"
#include "ixa-proxy.h"
#include "ixa-script-status.h"
#include "ixa-str32.h"
#include "ixa-string-class.h"

// Reads a member in steps: ixa_abc_getproperty resolves the name, read_named separates list
// indices from names, and read_value and read_object choose a reader by tag and then by sub id.
// Readers fill call->result and return 0, or return -4 when the member is not found, after which
// ixa_abc_getproperty_on tries ixa_abc_generic_function. ixa_abc_value_has_member runs some of the
// same readers on a scratch result to learn whether a member exists.
static const char kModule[] = "ixa-abc";

static const char *debug(const ixa_variant *v) { return ixa_variant_get_debug_string(v); }

static int32_t read_members(ixa_object *o, ixa_native_call *call) {
  ixa_property_request r = {ixa_abc_call_key(call), 0, nullptr, call->result};
  return ixa_object_abc_getproperty(o, &r);
}

static int32_t read_display(const ixa_variant *value, ixa_native_call *call) {
  // The loader's own members come first; when it does not know the name, the read goes on to the
  // common display members.
  if (value->sub == IXA_TYPE_LOADER && ixa_loader_get_member((ixa_play_work *)value->v.p, call) == 0) return 0;
  ixa_property_request r = {ixa_abc_call_key(call), call->name_flags, nullptr, call->result};
  int32_t status = ixa_play_work_get_member((ixa_play_work *)value->v.p, value->sub, &r);
  // Every failure becomes -4, so the caller can still try ixa_abc_generic_function.
  return status == 0 ? 0 : -4;
}

// Class library records with handlers, then (generic member model) the
// stored members and the class's native methods.
static int32_t read_record(const ixa_variant *value, ixa_native_call *call) {
  int32_t id = value->sub;
  void *record = value->v.p;
  int32_t status = ixa_abc_native_get(id, record, call);
  if (status != -4) return status;
  if (!ixa_abc_object_work_get(id)) return -4;
  // Stored members are read before native methods, so a script's own value hides a native method
  // here. call_record goes the other way round and tries the native method first.
  if (read_members((ixa_object *)record, call) == 0) return 0;
  // The method comes back as its class's method value, not bound to the
  // object: a bound record holds no reference, so one kept after the
  // object is gone would point at freed memory.
  if (call->name_id < IXA_NAME_FIRST) return -4;
  // Adding IXA_CLASS_OFFSET turns the type id of an instance into the number of its class.
  return ixa_class_find_native_method(id + IXA_CLASS_OFFSET, call);
}

// The global object knows the built-in classes and "undefined".
static int32_t read_global(ixa_native_call *call) {
  if (int32_t number = ixa_abc_builtin_class_of_name(call)) {
    ixa_variant_set_class_value(call->result, number);
    return 0;
  }
  // Nothing is written for undefined, because ixa_abc_getproperty_on has already emptied the
  // result.
  return ixa_native_call_named(call, "undefined") ? 0 : -4;
}

static int32_t read_object(ixa_native_call *call, const ixa_variant *value) {
  int32_t id = value->sub;
  if (id >= IXA_CLASS_OBJECT && id <= IXA_CLASS_LAST_VALUE)
    return ixa_abc_method_getproperty_builtin_class(call, id);
  if (id == IXA_CLASS_GLOBAL) return read_global(call);
  // The cases above work from the id alone; those below use the pointer, so null has to be caught
  // here.
  if (!value->v.p) return ixa_abc_null_reference(id, call);
  if (ixa_type_is_display(id)) return read_display(value, call);
  if (id == IXA_TYPE_CLASS) return ixa_abc_class_get_static((ixa_object *)value->v.p, call);
  if (id == IXA_TYPE_SCRIPT) return ixa_abc_script_get_trait((ixa_object *)value->v.p, call);
  if (ixa_abc_native_class_known(id) || ixa_abc_object_work_get(id)) return read_record(value, call);
  ixa_log_error(kModule, "unknown work type(%s) to ABC getproperty[%#x:%s]", debug(value), call->name_id,
                ixa_native_call_member(call));
  return -4;
}

static int32_t read_value(ixa_native_call *call, const ixa_variant *value) {
  switch (value->tag) {
    case IXA_TAG_UNDEFINED:
      return ixa_abc_null_reference(0, call);
    case IXA_TAG_POINTER: case IXA_TAG_OBJECT:
      return read_object(call, value);
    case IXA_TAG_CLASS_BASE:
      // Such a holder is what findproperty leaves for a built-in class, with the class number in
      // v.i.
      return ixa_abc_method_getproperty_builtin_class(call, value->v.i);
    case IXA_TAG_CATCH: case IXA_TAG_BUILTIN_METHOD: case IXA_TAG_BUILTIN_CLOSURE: case IXA_TAG_ACTIVATION:
      // These values have no reader here, and they return without the error log below.
      return -4;
  }
  if (ixa_abc_is_string_value(value)) return ixa_string_get_member(value, call);
  if (ixa_abc_is_number_value(value)) return ixa_number_get(value, call);
  // These two names are not logged as errors, since the -4 still lets ixa_abc_getproperty_on try
  // ixa_abc_generic_function.
  if (!ixa_native_call_named(call, "toString") && !ixa_native_call_named(call, "valueOf"))
    ixa_log_error(kModule, "no object(%s) to ABC getproperty[%#x:%s]", debug(value), call->name_id,
                  ixa_native_call_member(call));
  return -4;
}

int32_t ixa_abc_getproperty_on(ixa_native_call *call, const ixa_variant *value, int32_t) {
  variant_object_free(call->result);
  int32_t status = read_value(call, value);
  // Only -4 leads to the generic functions; another failure, such as a null reference status, is
  // passed on as it is.
  if (status == -4 && ixa_abc_generic_function(call)) return 0;
  return status;
}

bool ixa_abc_value_has_member(const ixa_variant *value, ixa_native_call *call) {
  // Numbers, strings and null hold no members for a scope lookup, so findproperty passes over
  // them.
  if (!ixa_abc_is_object_value(value) || !value->v.p) return false;
  ixa_variant scratch = {};
  ixa_variant *result = call->result;
  // The reader writes into a local value, so the caller's result is untouched. The pointer and the
  // flags are put back at the end, because find_value uses the same record again for the real
  // read.
  call->result = &scratch;
  int32_t id = value->sub;
  bool found = false;
  uint8_t flags = call->name_flags;
  call->name_flags |= IXA_PROXY_NOT_FORWARDED;
  if (ixa_type_is_display(id)) found = read_display(value, call) == 0;
  else if (ixa_abc_native_class_known(id) || ixa_abc_object_work_get(id)) found = read_record(value, call) == 0;
  variant_object_free(&scratch);
  call->result = result;
  call->name_flags = flags;
  return found;
}

static int32_t read_element(ixa_abc_name *name, const ixa_variant *object, int32_t index, ixa_variant *result) {
  auto *list = (ixa_object *)object->v.p;
  if (index >= 0 && index < ixa_array_length(list)) {
    ixa_variant_copy(result, ixa_array_slot(list, index), IXA_COPY_SHARE);
    return 0;
  }
  // An index outside the list leaves the result alone and puts a text for the warning into the
  // name: index 3 of an array of three becomes array(3).
  std_snprintf(name->shown, sizeof name->shown, object->sub == IXA_TYPE_VECTOR ? "vector(%d)" : "array(%d)", index);
  return -4;
}

static void report_unusable_name(ixa_abc_frame *f, const ixa_abc_name *name, const char *format) {
  char where[128];
  // Without a state there is no current method, and number 0 is described instead.
  ixa_abc_method_description(f->block, f->state ? f->state->abc.method : 0, where, sizeof where);
  ixa_log_error(kModule, format, ixa_abc_name_text(name), where);
}

// The member the resolved name gives on the object, into `result`.
static int32_t read_named(ixa_abc_frame *f, ixa_abc_name *name, const ixa_variant *object, int32_t multiname,
                          int32_t super_flag, ixa_variant *result) {
  int32_t index;
  // An index is read straight from the list's slots, so neither the super flag nor the generic
  // functions play a part in it.
  if (ixa_abc_element_index(name, object, &index)) return read_element(name, object, index, result);
  ixa_native_call call;
  ixa_abc_name_call(name, f, result, &call);
  call.name_flags |= super_flag ? IXA_CALL_SUPER : 0;
  if (super_flag) ixa_abc_get_class_from_method_id(object, f->block, f->state ? f->state->abc.method : 0);
  return ixa_abc_getproperty_on(&call, object, multiname);
}

int32_t ixa_abc_getproperty(ixa_abc_frame *f, int32_t multiname, int32_t super_flag) {
  ixa_abc_name name;
  ixa_abc_name_resolve(f, multiname, 0, &name);
  ixa_variant *object = ixa_abc_top(f, name.parts);
  if (!object) return ixa_abc_name_release(&name), 0;
  if (name.unusable) report_unusable_name(f, &name, "ABC getproperty [%s] in [%s]");
  ixa_variant result = {};
  int32_t status = read_named(f, &name, object, multiname, super_flag, &result);
  // An unusable name has already been logged above, so it gets no second message.
  if (status == -4 && !name.unusable)
    ixa_abc_set_pending_warning("ABC getproperty [%#x:%s] in [%s] failed", name.ref.id, ixa_abc_name_text(&name),
                                debug(object));
  ixa_abc_pop(f, name.parts);
  // The object's slot takes the result whatever the status, so the stack has the same depth after
  // a failed read.
  ixa_variant_move(ixa_value_stack_at(&f->operands, 0), &result);
  ixa_abc_name_release(&name);
  // A missing member is not an error for the script, which goes on with the empty value.
  return status == -4 ? 0 : status;
}

// Reads a member while other values lie on top of the name, and pops nothing; parts tells the
// caller how many name entries to remove. With two values above and one name part, the object is
// entry 3. Unlike ixa_abc_getproperty it hands -4 back to the caller.
int32_t ixa_abc_getproperty_below(ixa_abc_frame *f, int32_t multiname, int32_t above, ixa_variant *result,
                                  int32_t *parts) {
  ixa_abc_name name;
  ixa_abc_name_resolve(f, multiname, above, &name);
  *parts = name.parts;
  ixa_variant *object = ixa_abc_top(f, above + name.parts);
  // A stack too short to hold the object ends as an abandoned script, and the result is not
  // written.
  int32_t status = object ? read_named(f, &name, object, multiname, 0, result) : IXA_SCRIPT_ABANDONED;
  ixa_abc_name_release(&name);
  return status;
}

void ixa_abcop_getproperty(ixa_abc_frame *f) {
  int32_t multiname = ixa_abc_read_u30(f);
  if (!f->done) ixa_abc_member_status(f, ixa_abc_getproperty(f, multiname, 0));
}

void ixa_abcop_getsuper(ixa_abc_frame *f) {
  int32_t multiname = ixa_abc_read_u30(f);
  // The flag 1 makes read_named add IXA_CALL_SUPER to the record; getproperty passes 0.
  if (!f->done) ixa_abc_member_status(f, ixa_abc_getproperty(f, multiname, 1));
}
