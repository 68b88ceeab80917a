// What the pads read of the frame's input snapshot besides the public
// getters, and the table walk the input step runs.
#ifndef PLAY_PADS_PAD_INPUT_H
#define PLAY_PADS_PAD_INPUT_H

#include <cstdint>

void UpdateRegisteredPads();
// The knob's absolute angle 0..1023 (knob 0 or 1); 0 while the board is
// not ready.
int32_t ReadKnobAngle(int32_t knob);
// A position moved into min..max: wrapped by the range or stopped at it.
int32_t KeepInRange(int32_t position, int32_t min, int32_t max, bool wrap);

#endif
