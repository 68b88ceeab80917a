// STAND-INS, removed when member access and casts to script classes are
// in the player: each logs and answers an error, never success.
#include "ixa-abc-script.h"
#include "ixa-log.h"
#include "ixa-script-status.h"

static const char kModule[] = "ixa-abc-construct";

int32_t ixa_abc_getproperty(ixa_exec_state *, const ixa_abc_block *, int32_t multiname, ixa_variant *,
                            ixa_variant *) {
  ixa_log_error(kModule, "constructprop name %d: no member access", multiname);
  return IXA_SCRIPT_ABANDONED;
}

int32_t ixa_abc_cast_to_class(ixa_variant *, ixa_abc_class *c, ixa_variant *) {
  ixa_log_error(kModule, "cast to %s: no casts to script classes", ixa_abc_class_name(c));
  return IXA_SCRIPT_ABANDONED;
}
