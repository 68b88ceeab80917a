// STAND-IN until the Array class is in the player: the three Array
// operations the interpreter needs for arguments and rest arrays. Making
// an Array fails (null, logged), so a method that needs one is not run.
#ifndef IXA_ARRAY_STANDIN_H
#define IXA_ARRAY_STANDIN_H

#include <stdint.h>

#include "ixa-closure.h"
#include "ixa-object.h"
#include "ixa-variant.h"

ixa_object *ixa_array_new(int32_t length);
int32_t ixa_array_set_element(ixa_object *array, int32_t index, ixa_variant *value);
void ixa_array_set_callee(ixa_object *array, ixa_closure *function);

#endif
