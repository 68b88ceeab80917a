// The knob steps that GetKnobDelta and the turn tests answer come from the
// play engine's knob-step pads, a floor above the devices, so the shell
// installs the reader. Until then every knob reads 0 steps.
#ifndef DEVICE_KNOB_STEPS_H
#define DEVICE_KNOB_STEPS_H

#include <cstdint>

// Steps of knob 0 VOL-L or 1 VOL-R at a kind (the pad's sensitivity) this
// frame.
typedef int32_t (*KnobStepReader)(int32_t knob, int32_t kind);

// Null goes back to reading 0.
void SetKnobStepReader(KnobStepReader reader);

#endif
