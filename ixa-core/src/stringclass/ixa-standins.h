// STAND-INS until the Array class and script function calls land: the
// entries the String and RegExp members use of them. Each refuses (logged);
// none reports work it did not do.
#ifndef IXA_STANDINS_H
#define IXA_STANDINS_H

#include <stdint.h>

#include "ixa-object.h"

// A new Array of that length (all undefined), one reference; null here.
ixa_object *ixa_array_new(int32_t length);
// Stores a copy of the value at the index: 0, or -4 when refused.
int32_t ixa_array_set_element(ixa_object *array, int32_t index, ixa_variant *value);
// Copies element `index` into the result: 0, or -4 when refused.
int32_t ixa_array_get_array_member(ixa_object *array, ixa_variant *result, int32_t index);
// Calls a script function with the arguments: 0 with its result, else an
// error status.
int32_t ixa_function_call_values(const ixa_variant *function, ixa_variant *args, int32_t argc,
                                 ixa_variant *result);

#endif
