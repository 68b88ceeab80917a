// Levelling, fades and the conversion to 16-bit samples.
#include <algorithm>
#include <cmath>

#include "synth-dsp.h"
#include "synth.h"

namespace synth {

namespace {

// Works in place on interleaved float samples, where a frame is one sample of each channel. Level
// takes out any constant offset, then scales all channels by one factor so that the loudest sample
// meets the wanted peak; ToS16 comes last, as it rounds and clamps.
constexpr double kDcCutHz = 20.0;

void remove_dc(std::vector<float> *samples, int channels, bool loop) {
  size_t frames = samples->size() / channels;
  for (int c = 0; c < channels; ++c) {
    Biquad hp;
    hp.Set(kHighPass, kDcCutHz, 0.707);
    // Round a loop once first, so the filter's state at the seam is the
    // state it has coming round again.
    if (loop)
      for (size_t i = 0; i < frames; ++i) hp.Run((*samples)[i * channels + c]);
    for (size_t i = 0; i < frames; ++i) {
      float &x = (*samples)[i * channels + c];
      x = hp.Run(x);
    }
  }
}

}  // namespace

void Level(std::vector<float> *samples, int channels, bool loop, double peakDb) {
  remove_dc(samples, channels, loop);
  float peak = 0.0f;
  for (float x : *samples) peak = std::max(peak, std::fabs(x));
  // Silence stays as it is, since the scale below would divide by zero.
  if (peak <= 0.0f) return;
  // For a peak of 0.25 and -6 dB wanted, 0.501 / 0.25 scales by about 2.0.
  float scale = (float)(std::pow(10.0, peakDb / 20.0) / peak);
  for (float &x : *samples) x *= scale;
}

std::vector<int16_t> ToS16(const std::vector<float> &samples) {
  std::vector<int16_t> out(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    long v = std::lrint(samples[i] * 32767.0f);
    // A sample of 1.2 rounds to 39320 and is held at 32767 instead of wrapping negative.
    out[i] = (int16_t)std::clamp(v, -32768L, 32767L);
  }
  return out;
}

void Fade(std::vector<float> *samples, int channels, uint32_t inFrames, uint32_t outFrames) {
  size_t frames = samples->size() / channels;
  for (size_t i = 0; i < frames; ++i) {
    float g = 1.0f;
    if (i < inFrames) g = (float)i / (float)inFrames;
    // With outFrames 100 the gain runs from 99/100 down to 0 on the last frame. The smaller gain
    // wins where the fades overlap. Neither division can meet a zero length, because its condition
    // is then false.
    if (frames - i <= outFrames) g = std::min(g, (float)(frames - 1 - i) / (float)outFrames);
    for (int c = 0; c < channels; ++c) (*samples)[i * channels + c] *= g;
  }
}

}  // namespace synth
