// Second-order filter sections for stereo float audio (direct form I in
// double, so long runs of quiet input do not drift).
#ifndef TLSOUND_BIQUAD_H
#define TLSOUND_BIQUAD_H

#include <cstdint>

namespace TLSoundLib2017 {

struct BiquadCoefficients {
  double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
};

// Peaking boost or cut of gainDb at centreHz, bandwidth in octaves.
BiquadCoefficients PeakingBiquad(double rate, double centreHz, double octaves, double gainDb);
BiquadCoefficients LowPassBiquad(double rate, double cutoffHz, double q);
BiquadCoefficients HighPassBiquad(double rate, double cutoffHz, double q);

struct BiquadState {
  double x1[2] = {0, 0}, x2[2] = {0, 0}, y1[2] = {0, 0}, y2[2] = {0, 0};
};

// In place over interleaved stereo frames.
void RunBiquad(const BiquadCoefficients &c, BiquadState *state, float *samples, uint32_t frames);

}  // namespace TLSoundLib2017

#endif
