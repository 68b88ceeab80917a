// The call depth of script code: one count over both dialects.
#include "ixa-log.h"
#include "ixa-script-status.h"

static int32_t depth;

void ixa_script_enter(void) {
  if (depth >= IXA_SCRIPT_MAX_DEPTH)
    ixa_abandon("ixa-action", "script calls nested deeper than %d", IXA_SCRIPT_MAX_DEPTH);
  depth++;
}

void ixa_script_leave(void) {
  if (depth > 0) depth--;
}

int32_t ixa_script_depth(void) { return depth; }

void ixa_script_restore_depth(int32_t to) { depth = to; }
