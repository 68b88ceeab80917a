// Stand-in for the play engine's knob pads until the play engine is built:
// a pad's delta is the board's movement of its knob this frame, whatever
// the pad's kind.
#ifndef DEVICE_STAND_INS_KNOB_PAD_H
#define DEVICE_STAND_INS_KNOB_PAD_H

#include <cstdint>

struct KnobPad {
  int32_t delta;  // movement of the current frame, in the pad's units
};

// Knob 0 VOL-L or 1 VOL-R; other knobs read knob 0.
const KnobPad *GetKnobPad(int32_t knob, int32_t kind);

#endif
