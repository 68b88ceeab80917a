// STAND-INS, to be replaced by the event listener module: no event object
// can be made yet, so no listener hears "added" or "removed" and every
// dispatch answers -18 (which the container methods do not count as a
// listener failure).
#include "ixa-log.h"
#include "ixa-sprite.h"

static int32_t not_dispatched(const char *function, int32_t number) {
  ixa_log_warning("ixa-event", "%s: event %d is not dispatched", function, (int)number);
  return -18;
}

int32_t ixa_event_dispatch_new_bubbling(ixa_object *, ixa_variant *, int32_t number, const void *) {
  return not_dispatched("ixa_event_dispatch_new_bubbling", number);
}

int32_t ixa_event_dispatch_new_to_tree(ixa_object *, ixa_variant *, int32_t number, const void *) {
  return not_dispatched("ixa_event_dispatch_new_to_tree", number);
}
