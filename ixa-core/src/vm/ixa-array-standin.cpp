// STAND-IN until the Array class is in the player (see the header).
#include "ixa-array-standin.h"

#include "ixa-log.h"
#include "ixa-script-status.h"

ixa_object *ixa_array_new(int32_t length) {
  ixa_log_error("ixa-array", "Array of %d not made: no Array class", length);
  return nullptr;
}

int32_t ixa_array_set_element(ixa_object *, int32_t, ixa_variant *) { return IXA_SCRIPT_NOT_MEMBER; }

void ixa_array_set_callee(ixa_object *, ixa_closure *) {}
