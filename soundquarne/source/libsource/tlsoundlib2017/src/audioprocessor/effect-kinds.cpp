/*
 * Applies numbered effects in place to a span of stereo samples. ApplyEffectKind runs one fixed
 * effect with lengths taken from the tempo, while ApplyTabEffect moves a filter or bit-crush
 * through the span in short steps. No state outlives a call, so each span starts with silent
 * filter history.
 */
#include "effect-kinds.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "biquad.h"
#include "tlsound-ctrl.h"
#include "tlsound-pcm.h"

namespace TLSoundLib2017 {
namespace {

constexpr double kEchoFeedback = 0.5;
constexpr uint32_t kTabStepFrames = 64;  // the sweep's filters move in steps this long

// At tempo 120 a quarter of a quarter note lasts 0.125 s, an eighth of the sample rate in frames.
// The minimum of 1 keeps the modulo in retrigger and gate from dividing by zero.
uint32_t note_frames(double tempo, double quarterNotes) {
  double frames = 60.0 / tempo * kSampleRate * quarterNotes;
  return (uint32_t)std::max(1.0, std::round(frames));
}

void retrigger(float *s, uint32_t frames, uint32_t length) {
  length = std::min(length, frames);
  std::vector<float> slice(s, s + 2 * length);
  for (uint32_t i = length; i < frames; ++i) {
    s[2 * i] = slice[2 * (i % length)];
    s[2 * i + 1] = slice[2 * (i % length) + 1];
  }
}

void gate(float *s, uint32_t frames, uint32_t period) {
  uint32_t open = std::max(1u, period / 2);
  for (uint32_t i = 0; i < frames; ++i)
    if (i % period >= open) s[2 * i] = s[2 * i + 1] = 0.0f;
}

// Runs forward in place, so it reads samples that already carry echo: repeats fall to 0.5, 0.25,
// 0.125.
void echo(float *s, uint32_t frames, uint32_t delay) {
  for (uint32_t i = delay; i < frames; ++i) {
    s[2 * i] += (float)(kEchoFeedback * s[2 * (i - delay)]);
    s[2 * i + 1] += (float)(kEchoFeedback * s[2 * (i - delay) + 1]);
  }
}

void crush(float *s, uint32_t frames, double bits) {
  // At 4 bits the step is 2 / 16 = 0.125, so 0.3 becomes 0.25.
  double step = 2.0 / std::pow(2.0, bits);
  for (uint32_t k = 0; k < 2 * frames; ++k) s[k] = (float)(std::round(s[k] / step) * step);
}

void filter(const BiquadCoefficients &c, float *s, uint32_t frames) {
  BiquadState state;
  RunBiquad(c, &state, s, frames);
}

}  // namespace

void ApplyEffectKind(int kind, float *s, uint32_t frames, double tempo) {
  if (kind < 1 || kind > 12 || !frames) return;
  bool slower = kind > 6;
  // Folds 7..12 onto 1..6: kind 9 gives 3, the echo, with the slower length.
  switch ((kind - 1) % 6 + 1) {
    case 1: retrigger(s, frames, note_frames(tempo, slower ? 0.5 : 0.25)); break;
    case 2: gate(s, frames, note_frames(tempo, slower ? 0.5 : 0.25)); break;
    case 3: echo(s, frames, note_frames(tempo, slower ? 1.0 : 0.75)); break;
    case 4: filter(LowPassBiquad(kSampleRate, slower ? 400 : 800, M_SQRT1_2), s, frames); break;
    case 5: filter(HighPassBiquad(kSampleRate, slower ? 3000 : 1500, M_SQRT1_2), s, frames); break;
    case 6: crush(s, frames, slower ? 4 : 6); break;
  }
}

void ApplyTabEffect(int kind, float *s, uint32_t frames, float fromValue, float toValue) {
  if (kind < 1 || kind > 3 || !frames) return;
  // Shared by the steps, so the filter's history carries over when its cut-off changes.
  BiquadState state;
  for (uint32_t at = 0; at < frames; at += kTabStepFrames) {
    uint32_t n = std::min(kTabStepFrames, frames - at);
    double t = (double)at / frames;
    double value = fromValue + (toValue - fromValue) * t;
    // Such a step stays dry and does not advance the filter state.
    if (!std::isfinite(value) || value < 1.0) continue;
    value = std::min(value, 127.0);
    int whole = (int)value;
    float *span = s + 2 * at;
    if (kind == 3) {
      // Uses the fractional value, unlike the filters: 63.5 gives 10 bits.
      crush(span, n, 16.0 - 12.0 * value / 127.0);
      continue;
    }
    double hz = BankFilterCutoff(whole);
    BiquadCoefficients c = kind == 1 ? LowPassBiquad(kSampleRate, hz, M_SQRT1_2)
                                     : HighPassBiquad(kSampleRate, hz, M_SQRT1_2);
    RunBiquad(c, &state, span, n);
  }
}

}  // namespace TLSoundLib2017
