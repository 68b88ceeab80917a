// Turns one frame of raw sources (keys, pad buttons and axes, mouse
// motion) into the boards' inputs: held buttons, HEADPHONE and RECORDER
// toggled by presses, knobs turned by key pairs (8 a frame), axes (16 a
// frame at full tilt) and the mouse, coins and card taps counted on
// presses. The script back end adds its own settings on top.
#ifndef PWIO_INPUT_SAMPLER_H
#define PWIO_INPUT_SAMPLER_H

#include <SDL.h>

#include <cstdint>

#include "input/inputs.h"
#include "input/keymap.h"

namespace pwio {

struct SourceFrame {
  const uint8_t *keys;  // by scancode
  int key_count;
  bool pad_button[SDL_CONTROLLER_BUTTON_MAX];  // held on any pad
  int pad_axis[SDL_CONTROLLER_AXIS_MAX];       // the widest tilt of any pad
  int mouse_dx;
};

struct Sampler {
  bool was_down[kTargetCount];
  bool toggled[kButtonCount];
  bool forced[kTargetCount];  // held by the script's button and keypad lines
  int32_t knob[kKnobCount];
  uint8_t coin_stock;
  int card_taps;  // taps not yet taken by a card read
};

void sampler_reset(Sampler *sampler);
void sampler_step(Sampler *sampler, const KeyMap &map, const SourceFrame &frame);
void sampler_turn_knob(Sampler *sampler, int knob, int32_t delta);
void sampler_read(const Sampler &sampler, BoardInputs *inputs);

}  // namespace pwio

#endif
