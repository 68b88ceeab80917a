// STAND-INS until the timers and the script class model are in the
// player: every one answers -4 (nothing found, nothing done).
#include "ixa-global-standins.h"

int32_t ixa_timer_global_call(ixa_native_call *) { return -4; }

int32_t ixa_abc_get_definition_by_name(const ixa_name_ref *, ixa_variant *, struct ixa_data *) { return -4; }

int32_t ixa_abc_script_call_trait(ixa_native_call *, const ixa_abc_block *, int32_t, int32_t) { return -4; }
