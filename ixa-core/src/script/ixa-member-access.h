// Member reads, stores, method calls and deletions of the older dialect,
// shared with the newer one: by target kind, with the messages of module
// "ixa-action".
#ifndef IXA_MEMBER_ACCESS_H
#define IXA_MEMBER_ACCESS_H

#include <stdint.h>

#include "ixa-native-call.h"

// The member `call` names of `target` into the call's result; 0 or the
// handler's status.
int32_t ixa_action_get_member_core(ixa_native_call *call, const ixa_variant *target);
// Calls the method `call` names on `target` (a clip, a library class or a
// function); the callee's status, or -4 after reporting what was missing.
int32_t ixa_action_call_method_core(const ixa_variant *target, ixa_native_call *call);
// Stores the call's result as the member of `target`; 0.
int32_t ixa_action_set_member_core(const ixa_variant *target, ixa_native_call *call);
// 0, the callee's status, or -4 for targets without deletable members.
int32_t ixa_action_delete_property(const ixa_variant *target, const ixa_variant *name);

bool ixa_member_tolerated(int32_t name_id);
bool ixa_value_is_display_object(const ixa_variant *v);

#endif
