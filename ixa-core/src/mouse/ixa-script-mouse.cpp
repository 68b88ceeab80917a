// The script engines' pointer state, set by the host for all layers and
// aged at every frame end.
#include "ixa-script-mouse.h"

#include <string.h>

enum { kMainButton = 0x1 };

static ixa_script_mouse script_mouse;

void ixa_script_mouse_init(void) { memset(&script_mouse, 0, sizeof script_mouse); }

// Each set is compared with the frame end, not with the set before it: a
// press held over several sets of one frame counts at each of them.
void ixa_script_mouse_set(int16_t x, int16_t y, int16_t buttons) {
  script_mouse.x = x, script_mouse.y = y, script_mouse.buttons = buttons;
  bool down = (buttons & kMainButton) != 0, was_down = (script_mouse.previous_buttons & kMainButton) != 0;
  if (down && !was_down) script_mouse.presses++;
  if (!down && was_down) script_mouse.releases++;
}

void ixa_script_mouse_frame_end(void) {
  script_mouse.previous_x = script_mouse.x;
  script_mouse.previous_y = script_mouse.y;
  script_mouse.previous_buttons = script_mouse.buttons;
  script_mouse.presses = script_mouse.releases = 0;
}

const ixa_script_mouse *ixa_script_mouse_state(void) { return &script_mouse; }
