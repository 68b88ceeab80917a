// The pointer system of the script runtime comes with the display-object
// classes. Until then the mouse dispatcher changes nothing and says so.
#include "ixa-input.h"

#include "ixa-log.h"

int32_t ixa_mouse_dispatch(struct ixa_play_work *, uint16_t bits, uint32_t *) {
  ixa_log_warning("ixa-event", "%s: mouse events (bits %#x) are not dispatched", "ixa_mouse_dispatch",
                  (unsigned)bits);
  return -18;
}
