// Oscillators, noise, envelopes and filters.
#include "synth-dsp.h"

#include <algorithm>
#include <cmath>

#include "synth.h"

namespace synth {

namespace {

// The band-limiting residual of a unit step at phase t (increment dt).
double poly_blep(double t, double dt) {
  // Just after the step the residual rises from -1 to 0, and just before it from 0 to 1. With dt
  // 0.01, t = 0.005 gives 0.5 + 0.5 - 0.25 - 1 = -0.25.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

}  // namespace

// An xorshift generator: the state must not be 0, or it stays 0 forever.
uint32_t Rng::Next() {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

float Rng::White() { return (float)((double)Next() / 2147483648.0 - 1.0); }

float Pink::Next(Rng *rng) {
  float white = rng->White();
  b0 = 0.99765f * b0 + white * 0.0990460f;
  b1 = 0.96300f * b1 + white * 0.2965164f;
  b2 = 0.57000f * b2 + white * 1.0526913f;
  return (b0 + b1 + b2 + white * 0.1848f) * 0.25f;
}

float Oscillator::Next(double hz) {
  double dt = hz / kRate;
  // Below half a cycle per sample, the two correction windows around a step cannot overlap.
  if (dt > 0.45) dt = 0.45;
  double t = phase;
  double out = 0.0;
  switch (wave) {
    case kSine:
      out = std::sin(2.0 * M_PI * t);
      break;
    case kSaw:
      out = 2.0 * t - 1.0 - poly_blep(t, dt);
      break;
    case kSquare:
    case kTriangle: {
      // The phase seen from the falling edge in mid-cycle, so the same residual smooths both
      // edges.
      double half = t + 0.5 >= 1.0 ? t - 0.5 : t + 0.5;
      out = (t < 0.5 ? 1.0 : -1.0) + poly_blep(t, dt) - poly_blep(half, dt);
      // Half a cycle lasts 0.5 / dt samples, so steps of 4 * dt add up to a swing of 2, from -1 to
      // 1.
      if (wave == kTriangle) {
        // Leaky integration keeps the level steady and the DC away.
        triangle = (float)(dt * 4.0 * out + (1.0 - 0.002) * triangle);
        out = triangle;
      }
      break;
    }
  }
  phase += dt;
  if (phase >= 1.0) phase -= 1.0;
  return (float)out;
}

double Sweep(double hz, double hzEnd, uint32_t frames, uint32_t at) {
  if (at >= frames || frames == 0) return hzEnd;
  // Equal times give equal ratios: halfway from 400 to 100 Hz is 200. Both ends must be above 0.
  return hz * std::pow(hzEnd / hz, (double)at / frames);
}

float Envelope::At(uint32_t frame, uint32_t gate) const {
  float level;
  // After the gate the level is held at its value there, so a note let go during the attack fades
  // from where it got to, without a jump.
  uint32_t f = frame < gate ? frame : gate;
  // The + 1 makes the first frame audible.
  if (f < attack) level = (float)(f + 1) / (float)(attack + 1);
  else if (f < attack + decay) level = 1.0f - (1.0f - sustain) * (float)(f - attack) / (float)decay;
  else level = sustain;
  if (frame < gate) return level;
  uint32_t after = frame - gate;
  return after >= release ? 0.0f : level * (1.0f - (float)after / (float)release);
}

float Decay(uint32_t frame, double seconds) {
  return (float)std::exp(-(double)frame / (seconds * kRate));
}

void Biquad::Set(FilterKind kind, double hz, double q) {
  // The clamps keep the angle well inside 0 to pi, where the filter stays stable.
  double nyquist = kRate * 0.45;
  if (hz > nyquist) hz = nyquist;
  if (hz < 10.0) hz = 10.0;
  double w = 2.0 * M_PI * hz / kRate, cw = std::cos(w), alpha = std::sin(w) / (2.0 * q);
  double a0 = 1.0 + alpha, n0, n1, n2;
  switch (kind) {
    case kLowPass:
      n0 = n2 = (1.0 - cw) / 2.0;
      n1 = 1.0 - cw;
      break;
    case kHighPass:
      n0 = n2 = (1.0 + cw) / 2.0;
      n1 = -(1.0 + cw);
      break;
    default:
      n0 = alpha;
      n1 = 0.0;
      n2 = -alpha;
      break;
  }
  // Dividing by a0 here spares Run the division. The past samples are untouched, so the filter can
  // be retuned while it runs.
  b0 = (float)(n0 / a0);
  b1 = (float)(n1 / a0);
  b2 = (float)(n2 / a0);
  a1 = (float)(-2.0 * cw / a0);
  a2 = (float)((1.0 - alpha) / a0);
}

float Biquad::Run(float x) {
  float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
  x2 = x1;
  x1 = x;
  y2 = y1;
  y1 = y;
  return y;
}

uint32_t FramesOf(double seconds) { return (uint32_t)std::llround(seconds * kRate); }

double NoteHz(double midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0); }

void MixMono(std::vector<float> *stereo, const std::vector<float> &mono, uint64_t offset,
             float gain, float pan, bool wrap) {
  uint64_t frames = stereo->size() / 2;
  if (frames == 0) return;
  // Equal-power panning, scaled so that the centre leaves the gain as it is: pan 0 gives cos(pi /
  // 4) * sqrt(2) = 1 on both sides, and pan -1 gives 1.41 and 0.
  double angle = (pan + 1.0) * M_PI / 4.0;
  float left = gain * (float)std::cos(angle) * (float)M_SQRT2;
  float right = gain * (float)std::sin(angle) * (float)M_SQRT2;
  float *out = stereo->data();
  for (uint64_t i = 0; i < mono.size(); ++i) {
    uint64_t at = offset + i;
    if (at >= frames) {
      // Without wrap the tail is cut at the end; with it the tail is added to the start, so a loop
      // carries its own ringing.
      if (!wrap) break;
      at %= frames;
    }
    out[2 * at] += mono[i] * left;
    out[2 * at + 1] += mono[i] * right;
  }
}

}  // namespace synth
