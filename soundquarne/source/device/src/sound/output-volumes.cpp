// Output volume steps: 1.5 dB apart below full gain, step 0 silent. The
// three channels share the curve.
#include <cmath>

#include "device-buttons.h"
#include "device-input.h"
#include "device-output-volumes.h"
#include "tlsound-ctrl.h"

namespace {

constexpr float kStepDecibels = 1.5f;
constexpr float kLimit = 1.0f;

int32_t ClampStep(int32_t step) {
  return step < 0 ? 0 : step > kOutputVolumeMax ? kOutputVolumeMax : step;
}

}  // namespace

float OutputVolumeGain(int32_t step) {
  step = ClampStep(step);
  if (step == 0) return 0;
  return std::pow(10.0f, -kStepDecibels * (float)(kOutputVolumeMax - step) / 20.0f);
}

void SetOutputVolumes(int32_t speakers, int32_t woofer, int32_t headphone) {
  if (IsButtonHeld(kInputRecorder)) headphone = 0;
  TLSoundLib2017::CSoundManager &manager = TLSoundLib2017::CtrlSound::Get().GetSoundManager();
  const int32_t steps[] = {speakers, woofer, headphone};
  for (int channel = 0; channel < 3; ++channel)
    manager.SetOutputGain(channel, OutputVolumeGain(steps[channel]), kLimit);
}
