// Stand-in: the interpreter's pending lookup warning and script function
// calls are not built yet. The warning is kept for whoever reads it next;
// a function call is refused with a logged error, never run.
#include "ixa-array-standin.h"

#include "ixa-log.h"
#include "ixa-script-status.h"

char *ixa_abc_pending_warning(void) {
  static char text[IXA_ABC_PENDING_WARNING_SIZE];
  return text;
}

int32_t ixa_object_call_function(void *function, const ixa_variant *, ixa_native_call *,
                                 int32_t call_kind) {
  ixa_log_error("ixa-action", "script function(%p) call kind %d is not supported here",
                function, call_kind);
  return IXA_SCRIPT_ABANDONED;
}
