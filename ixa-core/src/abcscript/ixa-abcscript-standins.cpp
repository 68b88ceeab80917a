// STAND-INS, removed when the built-in constructor table and member access
// are in the player: each logs and answers an error, never success.
#include "ixa-abc-script.h"
#include "ixa-log.h"
#include "ixa-script-status.h"

static const char kModule[] = "ixa-abc-construct";

int32_t ixa_abc_call_builtin_class(ixa_native_call *, int32_t class_number) {
  ixa_log_error(kModule, "construct %s: no built-in constructor table", ixa_class_text(class_number));
  return IXA_SCRIPT_ABANDONED;
}

int32_t ixa_abc_getproperty(ixa_exec_state *, const ixa_abc_block *, int32_t multiname, ixa_variant *,
                            ixa_variant *) {
  ixa_log_error(kModule, "constructprop name %d: no member access", multiname);
  return IXA_SCRIPT_ABANDONED;
}

int32_t ixa_abc_method_getproperty_builtin_class(ixa_native_call *, int32_t class_number) {
  ixa_log_error(kModule, "static of %s: no built-in static getters", ixa_class_text(class_number));
  return IXA_SCRIPT_ABANDONED;
}

int32_t ixa_event_dispatch_new_bubbling(ixa_object *, ixa_variant *, int32_t event, void *) {
  ixa_log_error(kModule, "event %d not dispatched: no event dispatch", event);
  return IXA_SCRIPT_ABANDONED;
}

int32_t ixa_event_dispatch_new_to_object(ixa_object *, ixa_variant *, int32_t event, void *) {
  ixa_log_error(kModule, "event %d not dispatched: no event dispatch", event);
  return IXA_SCRIPT_ABANDONED;
}

int32_t ixa_abc_cast_to_class(ixa_variant *, ixa_abc_class *c, ixa_variant *) {
  ixa_log_error(kModule, "cast to %s: no casts to script classes", ixa_abc_class_name(c));
  return IXA_SCRIPT_ABANDONED;
}
