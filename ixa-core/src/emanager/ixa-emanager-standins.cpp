// Stand-ins for functions built elsewhere; each answers an error.
#include "ixa-emanager.h"
#include "ixa-log.h"
#include "ixa-script-status.h"

// The member call of the newer dialect is not part of the player yet.
int32_t ixa_abc_callproperty_on(ixa_variant *, const void *, ixa_native_call *call, const void *,
                                int32_t, int32_t) {
  ixa_log_error("ixa-abc", "no member access for %s", ixa_native_call_member(call));
  return IXA_SCRIPT_ABANDONED;
}
