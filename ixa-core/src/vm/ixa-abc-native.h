// The member handlers of the player's native classes by class id.
#ifndef IXA_ABC_NATIVE_H
#define IXA_ABC_NATIVE_H

#include <stdint.h>

#include "ixa-native-call.h"

// Whether the class id has handlers of its own.
bool ixa_abc_native_class_known(int32_t class_id);
// 0 when the name is the class's member, else -4 (also for classes without
// that kind of handler).
int32_t ixa_abc_native_get(int32_t class_id, void *record, ixa_native_call *call);
int32_t ixa_abc_native_set(int32_t class_id, void *record, ixa_native_call *call);
int32_t ixa_abc_native_call(int32_t class_id, void *record, ixa_native_call *call);

#endif
