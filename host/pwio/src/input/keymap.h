// Which keys, pad buttons, pad axes and mouse motion drive each input.
// Map text: one entry a line, "#" comments,
//   INPUT key NAME        INPUT pad BUTTON          (buttons, key pad, CARD)
//   KNOB keys DOWN UP     KNOB axis AXIS     KNOB mouse
// Key names are SDL's, with "_" for a space ("Keypad_Enter"); pad buttons
// and axes are SDL's game controller names ("a", "leftshoulder", "leftx").
// An entry replaces only the binding of its kind; an entry naming an
// unknown input or key is logged and the default stays.
#ifndef PWIO_INPUT_KEYMAP_H
#define PWIO_INPUT_KEYMAP_H

#include <cstddef>

#include "input/inputs.h"
#include "pwio-host.h"

namespace pwio {

enum { kNoBinding = -1 };

struct KnobBinding {
  int key_down, key_up;  // scancodes turning it down and up
  int axis;              // game controller axis
  bool mouse;            // the mouse's x motion
};

struct KeyMap {
  int key[kTargetCount];  // scancode
  int pad[kTargetCount];  // game controller button
  KnobBinding knob[kKnobCount];
};

void keymap_default(KeyMap *map);
void keymap_parse(KeyMap *map, const char *text, size_t length, pwio_log_fn log);
// SDL's scancode for a key name ("_" for a space), kNoBinding when none.
int scancode_from_name(const char *name);

}  // namespace pwio

#endif
