// STAND-INS until script function calls land: the entry the String and
// RegExp members use of them. It refuses (logged); it reports no work it
// did not do. Arrays come from the Array class.
#ifndef IXA_STANDINS_H
#define IXA_STANDINS_H

#include <stdint.h>

#include "ixa-array.h"
#include "ixa-object.h"

// Calls a script function with the arguments: 0 with its result, else an
// error status.
int32_t ixa_function_call_values(const ixa_variant *function, ixa_variant *args, int32_t argc,
                                 ixa_variant *result);

#endif
