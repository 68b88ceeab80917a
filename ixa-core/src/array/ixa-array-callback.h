// A script function called repeatedly by a list method: its receiver,
// one argument stack and call record prepared once for all calls.
#ifndef IXA_ARRAY_CALLBACK_H
#define IXA_ARRAY_CALLBACK_H

#include "ixa-closure.h"
#include "ixa-native-call.h"
#include "ixa-value-stack.h"

typedef struct ixa_array_callback {
  ixa_closure *function;
  int32_t call_kind;
  ixa_variant receiver;
  ixa_value_stack arguments;
  ixa_variant result;
  ixa_native_call record;
} ixa_array_callback;

// The function object a value holds (class id 146), or null.
ixa_closure *ixa_array_function_of(const ixa_variant *value);
// `this` is the given object unless the function is bound to its own.
void ixa_array_callback_prepare(ixa_array_callback *c, ixa_closure *function,
                                const ixa_variant *this_object, int32_t argc,
                                const ixa_native_call *call, int32_t call_kind);
ixa_variant *ixa_array_callback_arg(ixa_array_callback *c, int32_t i);
// Calls the function with the prepared arguments; its status, the answer
// in c->result (the thrown value or error object after a failure).
int32_t ixa_array_callback_run(ixa_array_callback *c);
void ixa_array_callback_finish(ixa_array_callback *c);

#endif
