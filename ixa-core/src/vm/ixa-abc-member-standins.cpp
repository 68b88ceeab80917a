// STAND-INS until the class model (script classes, scripts, their traits)
// is in the player: each
// logs that the work is not done and answers "not found" (-4) or none.
#include "ixa-abc-member.h"
#include "ixa-log.h"

// Refuses class-model lookups: those that return a status give -4, and the one that returns an
// object gives null. No result variant or call result is written, so a caller has to test the
// answer before using either.
static const char kModule[] = "ixa-abc";

static int32_t not_here(const char *what, const ixa_native_call *call) {
  ixa_log_error(kModule, "%s[%s] not done: not in the player yet", what, ixa_native_call_member(call));
  return -4;
}

int32_t ixa_abc_class_get_static(struct ixa_object *, ixa_native_call *call) {
  return not_here("script class static", call);
}

int32_t ixa_abc_script_get_trait(struct ixa_object *, ixa_native_call *call) {
  return not_here("script trait get", call);
}

int32_t ixa_abc_script_set_trait(struct ixa_object *, ixa_native_call *call) {
  return not_here("script trait set", call);
}

int32_t ixa_abc_script_call_trait(struct ixa_object *, ixa_native_call *call) {
  return not_here("script trait call", call);
}

// This lookup and the next refuse silently, unlike the trait functions above, so a failure here
// leaves no line in the log.
int32_t ixa_abc_find_defining_script(const ixa_abc_block *, ixa_native_call *, int32_t) { return -4; }

int32_t ixa_abc_get_definition_by_multiname(const ixa_abc_block *, int32_t, ixa_native_call *) { return -4; }

int32_t ixa_abc_find_class_slot(const ixa_variant *, ixa_variant *, int32_t slot) {
  ixa_log_error(kModule, "class slot %d not done: no script classes in the player yet", slot);
  return -4;
}

// Null means not found here, because a pointer return cannot carry the -4 status.
struct ixa_object *ixa_abc_get_class_from_method_id(const ixa_variant *, const ixa_abc_block *, int32_t) {
  ixa_log_error(kModule, "%s not done: no script classes in the player yet", "ixa_abc_get_class_from_method_id");
  return nullptr;
}
