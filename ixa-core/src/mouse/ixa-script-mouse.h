// The pointer as the script engines take it from the host: the state the
// host last set for all layers, the state at the last frame end, and the
// presses and releases of the main button since then.
#ifndef IXA_SCRIPT_MOUSE_H
#define IXA_SCRIPT_MOUSE_H

#include <stdint.h>

typedef struct ixa_script_mouse {
  int16_t x, y, buttons;
  int16_t previous_x, previous_y, previous_buttons;
  int32_t presses, releases;
} ixa_script_mouse;

void ixa_script_mouse_init(void);
// Stores the host's state; button bit 0 set now and clear at the last
// frame end counts a press, the opposite a release.
void ixa_script_mouse_set(int16_t x, int16_t y, int16_t buttons);
// The current state becomes the previous one; both counts start again.
void ixa_script_mouse_frame_end(void);
const ixa_script_mouse *ixa_script_mouse_state(void);

#endif
