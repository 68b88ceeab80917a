// The members "call", "apply" and "length" of functions. The newer
// dialect's method closures run with their own receiver and its built-in
// method values through the interpreter's call; the older dialect's
// functions are built-in method values that run as that method of thisArg.
#include "ixa-abc-method.h"
#include "ixa-abc-vm.h"
#include "ixa-array.h"
#include "ixa-class-methods.h"
#include "ixa-global.h"
#include "ixa-member-access.h"

enum { kArrayClassId = 34, kFunctionClassId = 45 };

static bool is_closure(const ixa_variant *v) {
  return (v->tag == IXA_TAG_POINTER || v->tag == IXA_TAG_OBJECT) && v->sub == IXA_TYPE_FUNCTION && v->v.p;
}

static bool is_null_or_undefined(const ixa_variant *v) {
  return v->tag == IXA_TAG_UNDEFINED || ((v->tag == IXA_TAG_POINTER || v->tag == IXA_TAG_OBJECT) && !v->v.p);
}

static void push_copy(ixa_value_stack *stack, ixa_variant *value) {
  ixa_value_stack_push(stack, 1);
  ixa_variant_copy(ixa_value_stack_at(stack, 0), value, IXA_COPY_SHARE);
}

// The arguments of the call after the first.
static void push_call_arguments(ixa_value_stack *stack, ixa_native_call *call) {
  for (int32_t i = 1; i < call->argc; i++) push_copy(stack, ixa_native_call_arg(call, i));
}

// The elements of argArray: none for undefined or null, every element of
// an Array, and none (reported) for anything else.
static void push_apply_arguments(ixa_value_stack *stack, ixa_native_call *call) {
  if (call->argc < 1 || call->argc > 2)
    ixa_report_method_argc("function_W", ixa_native_call_member(call), call->name_id, call->argc);
  ixa_variant *list = call->argc >= 2 ? ixa_native_call_arg(call, 1) : nullptr;
  if (!list || is_null_or_undefined(list)) return;
  ixa_object *array = list->sub == kArrayClassId ? ixa_array_of_value(list) : nullptr;
  if (!array) {
    ixa_report_member_arg_class("Function", ixa_native_call_member(call), "argArray", "Array", list);
    return;
  }
  for (int32_t i = 0; i < ixa_array_length(array); i++) push_copy(stack, ixa_array_slot(array, i));
}

// A closure keeps the receiver it was made with, whatever the caller asks.
static int32_t run_closure(ixa_closure *closure, ixa_value_stack *arguments, ixa_native_call *call,
                           int32_t kind) {
  ixa_variant receiver = {};
  if (closure->receiver) {
    receiver.tag = IXA_TAG_OBJECT;
    receiver.sub = closure->receiver->type;
    receiver.v.p = closure->receiver;
  }
  ixa_native_call inner = ixa_native_call_over_stack(call->state, arguments, arguments->count, call->result);
  // The receiver value borrows the closure's reference: the state shares
  // it for the run and the value is never released here.
  return ixa_object_call_function(closure, closure->receiver ? &receiver : nullptr, &inner, kind);
}

// Other functions go through the interpreter's call with the function and
// an undefined receiver below the arguments.
static int32_t run_value(const ixa_variant *function, ixa_value_stack *arguments, ixa_native_call *call) {
  int32_t argc = arguments->count;
  ixa_value_stack_push(arguments, 2);
  for (int32_t i = arguments->count - 1; i >= 2; i--) ixa_variant_move(&arguments->items[i], &arguments->items[i - 2]);
  ixa_variant_copy(&arguments->items[0], const_cast<ixa_variant *>(function), IXA_COPY_SHARE);
  int32_t status = ixa_abc_call_value(nullptr, call->state, arguments, argc);
  ixa_variant_move(call->result, ixa_value_stack_at(arguments, 0));
  return status;
}

// The arguments call or apply passes on, on a new stack, and the call kind;
// false (nothing made) when the member is neither.
static bool gather_arguments(ixa_value_stack *arguments, ixa_native_call *call, int32_t *kind) {
  bool apply = ixa_native_call_named(call, "apply");
  if (!apply && !ixa_native_call_named(call, "call")) return false;
  ixa_value_stack_init(arguments, 0);
  if (apply) push_apply_arguments(arguments, call);
  else push_call_arguments(arguments, call);
  *kind = apply ? IXA_CALL_KIND_FUNCTION_APPLY : IXA_CALL_KIND_FUNCTION_CALL;
  return true;
}

static void drop_arguments(ixa_value_stack *arguments) {
  ixa_value_stack_pop(arguments, arguments->count);
  ixa_value_stack_release(arguments);
}

int32_t ixa_abc_function_method(const ixa_variant *function, ixa_native_call *call) {
  ixa_value_stack arguments;
  int32_t kind = 0;
  if (!gather_arguments(&arguments, call, &kind)) return -4;
  int32_t status = is_closure(function) ? run_closure((ixa_closure *)function->v.p, &arguments, call, kind)
                                        : run_value(function, &arguments, call);
  drop_arguments(&arguments);
  return status;
}

int32_t ixa_function_method(const ixa_variant *function, ixa_native_call *call) {
  ixa_value_stack arguments;
  int32_t kind = 0;
  if (function->tag != IXA_TAG_BUILTIN_METHOD || !gather_arguments(&arguments, call, &kind)) return -4;
  ixa_variant undefined = {};
  const ixa_variant *receiver = ixa_native_call_arg(call, 0);
  if (!receiver) receiver = &undefined;
  ixa_native_call inner = ixa_native_call_over_stack(call->state, &arguments, arguments.count, call->result);
  inner.name_id = (uint16_t)(function->v.u >> 16);
  inner.mode = IXA_CALL_MODE_ACTION;
  int32_t status = ixa_action_call_method_core(receiver, &inner);
  drop_arguments(&arguments);
  // A method thisArg lacks was reported by that call; call and apply
  // themselves were answered.
  return status == -4 ? 0 : status;
}

int32_t ixa_function_get(const ixa_variant *function, ixa_native_call *call) {
  if (function->tag != IXA_TAG_BUILTIN_METHOD) return -4;
  if (!ixa_native_call_named(call, "call") && !ixa_native_call_named(call, "apply")) return -4;
  ixa_native_method_value(call->result, kFunctionClassId, call->name_id);
  return 0;
}

int32_t ixa_abc_function_get(const ixa_variant *function, ixa_native_call *call) {
  if (!is_closure(function) || !ixa_native_call_named(call, "length")) return -4;
  const auto *closure = (const ixa_closure *)function->v.p;
  const ixa_abc_block *block = ixa_abc_closure_block(closure);
  const uint8_t *info = block ? ixa_abc_method_info(block, closure->method_number) : nullptr;
  ixa_variant_set_integer(call->result, info ? ixa_abc_method_param_count(block, info) : 0);
  return 0;
}
