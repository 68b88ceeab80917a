// Functions of modules that are not in the player yet (timers, script
// definitions), declared under their own names; their stand-ins answer
// that nothing was done.
#ifndef IXA_GLOBAL_STANDINS_H
#define IXA_GLOBAL_STANDINS_H

#include <stdint.h>

#include "ixa-abc.h"
#include "ixa-native-call.h"

// setInterval, setTimeout, clearInterval and clearTimeout.
int32_t ixa_timer_global_call(ixa_native_call *call);
// The value of a script definition of the name: 0, or -4 when absent.
int32_t ixa_abc_get_definition_by_name(const ixa_name_ref *name, ixa_variant *result, struct ixa_data *data);
// A function or class trait of the scripts called by the call's name: its
// status, or -4 when there is none.
int32_t ixa_abc_script_call_trait(ixa_native_call *call, const ixa_abc_block *block, int32_t multiname,
                                  int32_t name_index);

#endif
