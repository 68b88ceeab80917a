// Script functions called by list methods (iteration callbacks and sort
// compare functions).
#include "ixa-array-callback.h"

#include "ixa-abc-vm.h"
#include "ixa-object.h"

// Lets a list method call one script function many times with a single receiver, argument stack
// and call record. Prepare must come first; the caller then fills the argument slots and runs the
// call as often as it needs, and finish releases what was held. The record points at the result
// and stack inside the same struct, so a prepared callback must stay at its address.
ixa_closure *ixa_array_function_of(const ixa_variant *v) {
  bool object = v && (v->tag == IXA_TAG_POINTER || v->tag == IXA_TAG_OBJECT);
  return object && v->sub == IXA_TYPE_FUNCTION ? (ixa_closure *)v->v.p : nullptr;
}

void ixa_array_callback_prepare(ixa_array_callback *c, ixa_closure *function,
                                const ixa_variant *this_object, int32_t argc,
                                const ixa_native_call *call, int32_t call_kind) {
  *c = {};
  c->function = function;
  c->call_kind = call_kind;
  // A bound function, or a call without a given object, uses the function's own receiver.
  if (this_object && !(function->flags & IXA_CLOSURE_BOUND))
    ixa_variant_copy(&c->receiver, const_cast<ixa_variant *>(this_object), IXA_COPY_SHARE);
  else if (function->receiver)
    ixa_variant_set_pointer(&c->receiver, function->receiver, function->receiver->type);
  ixa_value_stack_init(&c->arguments, argc);
  ixa_value_stack_push(&c->arguments, argc);
  c->record.result = &c->result;
  c->record.stack = &c->arguments;
  c->record.state = call->state;
  c->record.argc = argc;
  c->record.mode = call->mode;
  c->record.in_order = 1;
}

ixa_variant *ixa_array_callback_arg(ixa_array_callback *c, int32_t i) {
  return ixa_native_call_arg(&c->record, i);
}

int32_t ixa_array_callback_run(ixa_array_callback *c) {
  variant_object_free(&c->result);
  return ixa_object_call_function(c->function, &c->receiver, &c->record, c->call_kind);
}

void ixa_array_callback_finish(ixa_array_callback *c) {
  variant_object_free(&c->result);
  variant_object_free(&c->receiver);
  ixa_value_stack_release(&c->arguments);
}
