// The global functions scripts call by name: 0 when the name is one of
// them (its result in the call's result), -4 when it is not.
#ifndef IXA_GLOBAL_FUNCTION_H
#define IXA_GLOBAL_FUNCTION_H

#include <stdint.h>

#include "ixa-native-call.h"

int32_t ixa_global_function_call(ixa_native_call *call);

#endif
