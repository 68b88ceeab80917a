// The cabinet's three sound outputs (speakers, woofer, headphone) as
// volume steps 0..30 applied to the sound manager's channel gains.
#ifndef DEVICE_OUTPUT_VOLUMES_H
#define DEVICE_OUTPUT_VOLUMES_H

#include <cstdint>

enum { kOutputVolumeSteps = 31, kOutputVolumeMax = 30 };

// Steps above 30 are taken as 30 and below 0 as 0; the headphone output is
// silent while the recorder is plugged in.
void SetOutputVolumes(int32_t speakers, int32_t woofer, int32_t headphone);
// The linear gain of a step: 0 for step 0, 1 for step 30.
float OutputVolumeGain(int32_t step);

#endif
