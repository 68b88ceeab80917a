/*
 * Derives filter coefficients from musical settings and runs them over stereo samples. The three
 * design functions pass their raw terms through normalised, and RunBiquad applies the result. Its
 * history lives in the caller's BiquadState, so one state must follow one stream from block to
 * block.
 */
#include "biquad.h"

#include <cmath>

namespace TLSoundLib2017 {
namespace {

BiquadCoefficients normalised(double b0, double b1, double b2, double a0, double a1, double a2) {
  BiquadCoefficients c;
  c.b0 = b0 / a0;
  c.b1 = b1 / a0;
  c.b2 = b2 / a0;
  c.a1 = a1 / a0;
  c.a2 = a2 / a0;
  return c;
}

}  // namespace

BiquadCoefficients PeakingBiquad(double rate, double centreHz, double octaves, double gainDb) {
  // Divided by 40, not 20, because a scales the numerator and divides the denominator: the centre
  // gain is a squared. For 6 dB, a is about 1.41 and the gain about 2.
  double a = std::pow(10.0, gainDb / 40.0);
  double w0 = 2.0 * M_PI * centreHz / rate;
  // The centre must lie strictly between 0 and half the rate, or the sine in the divisor reaches
  // zero.
  double alpha = std::sin(w0) * std::sinh(std::log(2.0) / 2.0 * octaves * w0 / std::sin(w0));
  double cosw = std::cos(w0);
  return normalised(1.0 + alpha * a, -2.0 * cosw, 1.0 - alpha * a, 1.0 + alpha / a, -2.0 * cosw,
                    1.0 - alpha / a);
}

BiquadCoefficients LowPassBiquad(double rate, double cutoffHz, double q) {
  double w0 = 2.0 * M_PI * cutoffHz / rate;
  double alpha = std::sin(w0) / (2.0 * q);
  double cosw = std::cos(w0);
  return normalised((1.0 - cosw) / 2.0, 1.0 - cosw, (1.0 - cosw) / 2.0, 1.0 + alpha, -2.0 * cosw,
                    1.0 - alpha);
}

BiquadCoefficients HighPassBiquad(double rate, double cutoffHz, double q) {
  double w0 = 2.0 * M_PI * cutoffHz / rate;
  double alpha = std::sin(w0) / (2.0 * q);
  double cosw = std::cos(w0);
  return normalised((1.0 + cosw) / 2.0, -(1.0 + cosw), (1.0 + cosw) / 2.0, 1.0 + alpha,
                    -2.0 * cosw, 1.0 - alpha);
}

void RunBiquad(const BiquadCoefficients &c, BiquadState *s, float *samples, uint32_t frames) {
  for (uint32_t i = 0; i < frames; ++i) {
    for (int ch = 0; ch < 2; ++ch) {
      double x = samples[2 * i + ch];
      double y = c.b0 * x + c.b1 * s->x1[ch] + c.b2 * s->x2[ch] - c.a1 * s->y1[ch] -
                 c.a2 * s->y2[ch];
      // The older sample must take the newer one before that is overwritten.
      s->x2[ch] = s->x1[ch];
      s->x1[ch] = x;
      s->y2[ch] = s->y1[ch];
      s->y1[ch] = y;
      samples[2 * i + ch] = (float)y;
    }
  }
}

}  // namespace TLSoundLib2017
