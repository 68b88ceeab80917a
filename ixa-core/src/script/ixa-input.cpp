// The pointer and key systems of the script runtime come with the
// display-object classes. Until then the mouse dispatcher and the button
// handling change nothing and say so, and no key reaches the player, so
// none is ever pressed or released.
#include "ixa-input.h"

#include "ixa-log.h"

int32_t ixa_mouse_dispatch(struct ixa_play_work *, uint16_t bits, uint32_t *) {
  ixa_log_warning("ixa-event", "%s: mouse events (bits %#x) are not dispatched", "ixa_mouse_dispatch",
                  (unsigned)bits);
  return -18;
}

int32_t ixa_button_mouse_update(struct ixa_play_work *, const ixa_tag *definition) {
  ixa_log_warning("ixa-button", "%s: button %d keeps its state", "ixa_button_mouse_update",
                  definition ? (int)ixa_tag_get_character_id(definition) : -1);
  return -18;
}
