// The call opcode: a method closure invoked with the receiver below the
// arguments, on a state of its own, inside the caller's run (so the one
// depth limit and the abandon of a script reach every nested method).
#include "ixa-abc-member.h"
#include "ixa-abc-ops.h"
#include "ixa-array.h"
#include "ixa-error.h"
#include "ixa-log.h"
#include "ixa-script-status.h"

static const char kModule[] = "ixa-abc-method";

// Called functions never run as their owner's frame script (kind 1),
// whose end carries out a pending goto.
enum { kNotFunction = -1006, kNoPosition = -1, kFunctionCall = 0 };

static bool is_closure(const ixa_variant *v) {
  return (v->tag == IXA_TAG_POINTER || v->tag == IXA_TAG_OBJECT) && v->sub == IXA_TYPE_FUNCTION && v->v.p;
}

// Runs the closure on a state of its own with the record's arguments; an
// abandon passes through once the state is released.
static int32_t run_closure(const ixa_closure *closure, const ixa_variant *receiver, void *class_object,
                           const ixa_native_call *call, int32_t kind, ixa_variant *result) {
  ixa_exec_state *state = ixa_function_object_new();
  if (!state) {
    ixa_log_error(kModule, "%s no state for method %d", "ixa_abc_call_value", closure->method_number);
    return IXA_SCRIPT_ABANDONED;
  }
  ixa_set_abc_method_body_data(state, receiver, closure, kNoPosition, kind);
  state->abc.class_object = class_object;
  int32_t status;
  try {
    status = ixa_abc_method_bind_arguments(state, closure, call);
    if (status == 0) status = ixa_abc_state_run(result, state);
  } catch (const ixa_abandoned &) {
    ixa_object_delete(&state->header);
    throw;
  }
  ixa_object_delete(&state->header);
  return status;
}

int32_t ixa_abc_invoke_method(const ixa_closure *closure, ixa_variant *receiver, void *class_object,
                              ixa_value_stack *stack, int32_t argc, int32_t kind, ixa_variant *result) {
  ixa_native_call call = ixa_native_call_over_stack(nullptr, stack, argc, nullptr);
  return run_closure(closure, receiver, class_object, &call, kind, result);
}

// Native code (list callbacks, replace functions) holds resources of its
// own across the call, so an abandoned script comes back as a status here
// instead of unwinding through it.
int32_t ixa_object_call_function(void *function, const ixa_variant *receiver, ixa_native_call *call,
                                 int32_t call_kind) {
  const auto *closure = (const ixa_closure *)function;
  return ixa_script_guarded([&] { return run_closure(closure, receiver, nullptr, call, call_kind, call->result); });
}

// A method value of a class runs that class's method on the receiver; one
// of the global object is a global function; a built-in class casts.
static int32_t call_native(const ixa_abc_block *block, ixa_exec_state *state, const ixa_variant *function,
                           const ixa_variant *receiver, ixa_value_stack *stack, int32_t argc, ixa_variant *result) {
  ixa_native_call call = ixa_native_call_over_stack(state, stack, argc, result);
  if (int32_t number = ixa_abc_class_number_of(function)) return ixa_abc_cast_call(&call, number);
  call.name_id = (uint16_t)(function->v.u >> 16);
  if ((function->v.u & 0xFFFF) == IXA_CLASS_GLOBAL) return ixa_abc_call_global(&call, block, 0, 0);
  return ixa_abc_callproperty_on(receiver, block, &call, 0, 0, true);
}

// A Vector class bound to an element type converts its argument; a script
// class casts it.
static bool call_class(const ixa_variant *function, ixa_exec_state *state, ixa_value_stack *stack, int32_t argc,
                       ixa_variant *result, int32_t *status) {
  ixa_native_call call = ixa_native_call_over_stack(state, stack, argc, result);
  if (const ixa_variant *type = ixa_vector_element_type_of(function)) {
    *status = ixa_vector_cast(&call, type);
    return true;
  }
  const ixa_abc_class *c = ixa_abc_class_of_value(function);
  if (!c) return false;
  ixa_variant undefined = {};
  const ixa_variant *value = argc >= 1 ? ixa_native_call_arg(&call, 0) : &undefined;
  *status = ixa_abc_cast_to_class(value, c, result);
  return true;
}

int32_t ixa_abc_call_value(const ixa_abc_block *block, ixa_exec_state *state, ixa_value_stack *stack,
                           int32_t argc) {
  ixa_variant *function = ixa_value_stack_at(stack, argc + 1);
  ixa_variant *receiver = ixa_value_stack_at(stack, argc);
  ixa_variant result = {};
  int32_t status;
  if (is_closure(function)) {
    status = ixa_abc_invoke_method((const ixa_closure *)function->v.p, receiver, nullptr, stack, argc, kFunctionCall,
                                   &result);
  } else if (function->tag == IXA_TAG_BUILTIN_METHOD || ixa_abc_class_number_of(function)) {
    status = call_native(block, state, function, receiver, stack, argc, &result);
  } else if (call_class(function, state, stack, argc, &result, &status)) {
  } else {
    ixa_log_error(kModule, "unknown call function=[%s] target=[%s].", ixa_variant_get_debug_string(function),
                  ixa_variant_get_debug_string(receiver));
    ixa_error_text_not_function(function, nullptr);
    status = kNotFunction;
  }
  ixa_value_stack_pop(stack, argc + 1);
  ixa_variant_move(ixa_value_stack_at(stack, 0), &result);
  return status;
}

void ixa_abcop_call(ixa_abc_frame *f) {
  int32_t argc = ixa_abc_read_u30(f);
  if (f->done || !ixa_abc_top(f, argc + 1)) return;
  ixa_abc_member_status(f, ixa_abc_call_value(f->block, f->state, &f->operands, argc));
}
