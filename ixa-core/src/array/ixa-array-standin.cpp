// Stand-in: script function calls from native code are not built yet; a
// call is refused with a logged error, never run.
#include "ixa-array-standin.h"

#include "ixa-log.h"
#include "ixa-script-status.h"

int32_t ixa_object_call_function(void *function, const ixa_variant *, ixa_native_call *,
                                 int32_t call_kind) {
  ixa_log_error("ixa-action", "script function(%p) call kind %d is not supported here",
                function, call_kind);
  return IXA_SCRIPT_ABANDONED;
}
