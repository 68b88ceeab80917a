// Stand-in for what the function call path provides once it exists: the
// synchronous call of a script function object.
#ifndef IXA_ARRAY_STANDIN_H
#define IXA_ARRAY_STANDIN_H

#include <stdint.h>

#include "ixa-native-call.h"

// Runs a script function object with the receiver as `this` and the
// record's arguments; 0 or a script error status, the result in the record.
int32_t ixa_object_call_function(void *function, const ixa_variant *receiver,
                                 ixa_native_call *call, int32_t call_kind);

#endif
