// Native methods by class: whether a built-in name is a method of an
// object's class, answered as a method value naming the class whose method
// switch implements it.
#ifndef IXA_CLASS_METHODS_H
#define IXA_CLASS_METHODS_H

#include <stddef.h>
#include <stdint.h>

#include "ixa-native-call.h"

// 0 with the method value in the call's result, or -4.
int32_t ixa_class_find_native_method(int32_t class_number, ixa_native_call *call);
// The String class's own methods (no chaining).
int32_t ixa_string_find_native_method(ixa_native_call *call);
// The shared answer of a dispatch table for what it does not handle: -4.
int32_t ixa_not_handled(void);
// A method value of a class id and a method name id into `result`
// (releasing what was there).
void ixa_native_method_value(ixa_variant *result, int32_t class_id, int32_t name_id);
// A static method read on its class value: the method value of the class
// number when the call names one of `names`, else -4. Calling the value
// brings the engine back to the class's static calls.
int32_t ixa_static_method_get(ixa_native_call *call, int32_t class_number, const char *const *names, int32_t count);
template <size_t N>
inline int32_t ixa_static_methods(ixa_native_call *call, int32_t class_number, const char *const (&names)[N]) {
  return ixa_static_method_get(call, class_number, names, (int32_t)N);
}

#endif
