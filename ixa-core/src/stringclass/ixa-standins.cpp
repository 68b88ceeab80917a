// STAND-INS until script function calls land: the entry logs that the work
// is not available and answers a refusal.
#include "ixa-standins.h"

#include "ixa-log.h"

static const char kNotAvailable[] = "%s: not available";

int32_t ixa_function_call_values(const ixa_variant *, ixa_variant *, int32_t, ixa_variant *) {
  ixa_log_error("ixa-action", kNotAvailable, "ixa_function_call_values");
  return -18;
}
