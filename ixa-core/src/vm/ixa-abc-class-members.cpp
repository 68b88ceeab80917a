// Member access on the values of the class model: class objects, scripts
// and script-class instances, by the record's name.
#include "ixa-abc-member.h"

// Adapts the ixa_native_call record to overloads that take a name reference or a typed class or
// script pointer, and hands their status back unchanged. The pointer casts check nothing, so a
// caller must first have chosen the function by the value's sub id, as call_on_object and
// read_object do.
static ixa_name_ref name_of(const ixa_native_call *call) { return {call->name, call->name_id}; }

static ixa_abc_script *script_of(const ixa_variant *v) {
  return ixa_abc_is_object_value(v) && v->sub == IXA_TYPE_SCRIPT ? (ixa_abc_script *)v->v.p : nullptr;
}

int32_t ixa_abc_class_get_static(ixa_object *klass, ixa_native_call *call) {
  ixa_name_ref name = name_of(call);
  return ixa_abc_class_get_static((ixa_abc_class *)klass, &name, call->result);
}

int32_t ixa_abc_script_get_trait(ixa_object *script, ixa_native_call *call) {
  ixa_name_ref name = name_of(call);
  return ixa_abc_script_get_trait((ixa_abc_script *)script, &name, call->result);
}

// The value to store is in the record's result.
int32_t ixa_abc_script_set_trait(ixa_object *script, ixa_native_call *call) {
  ixa_name_ref name = name_of(call);
  return ixa_abc_script_set_trait((ixa_abc_script *)script, &name, call->result);
}

int32_t ixa_abc_script_call_trait(ixa_object *script, ixa_native_call *call) {
  // The cast selects the overload for ixa_abc_script; with the plain object pointer this function
  // would call itself.
  return ixa_abc_script_call_trait((ixa_abc_script *)script, call);
}

int32_t ixa_abc_get_definition_by_multiname(const ixa_abc_block *block, int32_t multiname, ixa_native_call *call) {
  return ixa_abc_get_definition_by_multiname(block, multiname, call->result);
}

int32_t ixa_abc_find_class_slot(const ixa_variant *instance, ixa_variant *result, int32_t slot) {
  ixa_abc_script *script = script_of(instance);
  // A value that is not a script gives -4, the same answer as a member that was not found.
  return script ? ixa_abc_find_class_slot(script, result, slot) : -4;
}

ixa_object *ixa_abc_get_class_from_method_id(const ixa_variant *instance, const ixa_abc_block *block,
                                             int32_t method) {
  // The pointer is cast to an object below, so other values and null are turned away first.
  if (!ixa_abc_is_object_value(instance) || !instance->v.p) return nullptr;
  ixa_abc_class *c = ixa_abc_get_class_from_method_id((ixa_object *)instance->v.p, block, method);
  return c ? &c->header : nullptr;
}
