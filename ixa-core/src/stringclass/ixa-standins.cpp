// STAND-INS until the Array class and script function calls land: every
// entry logs that the work is not available and answers a refusal.
#include "ixa-standins.h"

#include "ixa-log.h"

static const char kNotAvailable[] = "%s: not available";

ixa_object *ixa_array_new(int32_t) {
  ixa_log_error("ixa-array", kNotAvailable, "ixa_array_new");
  return nullptr;
}

int32_t ixa_array_set_element(ixa_object *, int32_t, ixa_variant *) {
  ixa_log_error("ixa-array", kNotAvailable, "ixa_array_set_element");
  return -4;
}

int32_t ixa_array_get_array_member(ixa_object *, ixa_variant *, int32_t) {
  ixa_log_error("ixa-array", kNotAvailable, "ixa_array_get_array_member");
  return -4;
}

int32_t ixa_function_call_values(const ixa_variant *, ixa_variant *, int32_t, ixa_variant *) {
  ixa_log_error("ixa-action", kNotAvailable, "ixa_function_call_values");
  return -18;
}
