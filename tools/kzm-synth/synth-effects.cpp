// The twelve system effects, each a short mono sound shifted by semitones.
#include <cmath>
#include <cstring>

#include "synth-dsp.h"
#include "synth.h"

namespace synth {

namespace {

// Builds each effect by summing oscillator notes and filtered noise into one mono float buffer.
// RenderEffect turns semitones into a frequency ratio, render picks the recipe for the kind, and
// add_tone or add_noise lengthens the buffer where needed and adds on top of what is there, so
// chords and later notes share it. The sum is not levelled here, so a caller must do that before
// converting it to 16 bits. The names below are indexed by kind, so their order must match the
// values render switches on.
const char *const kEffectNames[kEffectKinds] = {
    "blip_up", "blip_down", "decide",       "cancel",     "coin",       "sweep_up",
    "sweep_down", "noise_burst", "whoosh", "tick", "chord_stab", "buzzer"};

// One oscillator note: wave from hz to hzEnd over the sweep, shaped by the
// envelope, through an optional low-pass, added at frame start.
struct Tone {
  Wave wave;
  double hz, hzEnd;
  double sweepSeconds;
  Envelope env;
  double gateSeconds;
  // Zero leaves the low-pass out.
  double lowPassHz = 0.0;
  float gain = 1.0f;
};

// shift multiplies both ends of the sweep but neither the low-pass cutoff nor the times, so a
// transposed effect keeps its length and its filter.
void add_tone(std::vector<float> *out, const Tone &tone, double shift, double startSeconds) {
  Oscillator osc;
  osc.wave = tone.wave;
  Biquad lp;
  if (tone.lowPassHz > 0) lp.Set(kLowPass, tone.lowPassHz, 0.707);
  uint32_t start = FramesOf(startSeconds), gate = FramesOf(tone.gateSeconds);
  uint32_t sweep = FramesOf(tone.sweepSeconds), length = tone.env.Length(gate);
  // Grows and never shrinks: a later note extends the buffer with silence first, while a short one
  // leaves an earlier tail alone.
  if (out->size() < (size_t)start + length) out->resize((size_t)start + length, 0.0f);
  for (uint32_t i = 0; i < length; ++i) {
    float x = osc.Next(Sweep(tone.hz * shift, tone.hzEnd * shift, sweep, i));
    if (tone.lowPassHz > 0) x = lp.Run(x);
    (*out)[start + i] += x * tone.env.At(i, gate) * tone.gain;
  }
}

// Filtered noise, white or pink, with the band's centre swept.
struct Noise {
  bool pink;
  FilterKind filter;
  double hz, hzEnd, q;
  Envelope env;
  double gateSeconds;
};

// The generator and filters are local, so the same seed gives the same noise whatever was rendered
// before.
void add_noise(std::vector<float> *out, const Noise &noise, double shift, uint32_t seed) {
  Rng rng(seed);
  Pink pink;
  Biquad filter;
  uint32_t gate = FramesOf(noise.gateSeconds), length = noise.env.Length(gate);
  if (out->size() < length) out->resize(length, 0.0f);
  for (uint32_t i = 0; i < length; ++i) {
    // The band's centre moves in steps of 32 frames, which spares working out coefficients for
    // every sample; frame 0 sets them before the first Run.
    if (i % 32 == 0)
      filter.Set(noise.filter, Sweep(noise.hz * shift, noise.hzEnd * shift, length, i), noise.q);
    float x = noise.pink ? pink.Next(&rng) : rng.White();
    (*out)[i] += filter.Run(x) * noise.env.At(i, gate);
  }
}

Envelope env(double attack, double decay, float sustain, double release) {
  Envelope e;
  e.attack = FramesOf(attack);
  e.decay = FramesOf(decay);
  e.sustain = sustain;
  e.release = FramesOf(release);
  return e;
}

// k is the frequency ratio. A kind without a case leaves the buffer empty.
void render(int kind, double k, uint32_t seed, std::vector<float> *out) {
  switch (kind) {
    case kBlipUp:
      add_tone(out, {kSquare, 660, 1320, 0.05, env(0.002, 0.03, 0.6, 0.04), 0.06, 6000}, k, 0);
      break;
    case kBlipDown:
      add_tone(out, {kSquare, 1320, 660, 0.05, env(0.002, 0.03, 0.6, 0.04), 0.06, 6000}, k, 0);
      break;
    case kDecide:
      add_tone(out, {kTriangle, 1319, 1319, 0, env(0.002, 0.05, 0.7, 0.05), 0.06}, k, 0);
      add_tone(out, {kTriangle, 1976, 1976, 0, env(0.002, 0.08, 0.5, 0.12), 0.10}, k, 0.07);
      break;
    case kCancel:
      add_tone(out, {kSaw, 784, 784, 0, env(0.002, 0.04, 0.6, 0.04), 0.06, 3000}, k, 0);
      // Starts at 0.07 s while the first note rings until 0.06 + 0.04 = 0.10 s, so the two overlap
      // by 0.03 s.
      add_tone(out, {kSaw, 523, 494, 0.1, env(0.002, 0.08, 0.5, 0.10), 0.10, 2500}, k, 0.07);
      break;
    case kCoin:
      add_tone(out, {kSquare, 988, 988, 0, env(0.001, 0.0, 1.0, 0.005), 0.07, 8000}, k, 0);
      // Starts at 0.075 s, just as the first note's 0.07 s gate and 0.005 s release run out.
      add_tone(out, {kSquare, 1319, 1319, 0, env(0.001, 0.3, 0.0, 0.01), 0.3, 8000}, k, 0.075);
      break;
    case kSweepUp:
      add_tone(out, {kSaw, 200, 2400, 0.35, env(0.01, 0.1, 0.8, 0.08), 0.35, 5000}, k, 0);
      break;
    case kSweepDown:
      add_tone(out, {kSaw, 2400, 200, 0.35, env(0.01, 0.1, 0.8, 0.08), 0.35, 5000}, k, 0);
      break;
    case kNoiseBurst:
      add_noise(out, {false, kBandPass, 2500, 1200, 0.8, env(0.001, 0.12, 0.0, 0.01), 0.13}, k, seed);
      break;
    case kWhoosh:
      // The attack fills the gate and the release is as long, so the sound swells and dies evenly
      // over 0.5 s. The glide is exponential, so at the loudest point the centre is near the
      // geometric mean, about 1095 Hz.
      add_noise(out, {true, kBandPass, 300, 4000, 1.5, env(0.25, 0.0, 1.0, 0.25), 0.25}, k, seed);
      break;
    case kTick:
      add_tone(out, {kSine, 2000, 1800, 0.02, env(0.0005, 0.025, 0.0, 0.005), 0.026}, k, 0);
      break;
    case kChordStab:
      for (double hz : {523.25, 659.26, 783.99, 1046.5})
        add_tone(out, {kSaw, hz, hz, 0, env(0.003, 0.25, 0.1, 0.08), 0.25, 2800, 0.3f}, k, 0);
      break;
    case kBuzzer:
      add_tone(out, {kSquare, 110, 110, 0, env(0.005, 0.0, 1.0, 0.03), 0.4, 2000}, k, 0);
      // The 6.5 Hz between the two squares makes them beat, which gives the rough sound.
      add_tone(out, {kSquare, 116.5, 116.5, 0, env(0.005, 0.0, 1.0, 0.03), 0.4, 2000}, k, 0);
      break;
  }
}

}  // namespace

// Gives -1 for an unknown name; slot_sound reads a negative effect as no effect.
int EffectByName(const std::string &name) {
  for (int i = 0; i < kEffectKinds; ++i)
    if (name == kEffectNames[i]) return i;
  return -1;
}

const char *EffectName(int kind) {
  return kind >= 0 && kind < kEffectKinds ? kEffectNames[kind] : "";
}

std::vector<float> RenderEffect(int kind, int semitones, uint32_t seed) {
  std::vector<float> out;
  // 12 semitones give a ratio of 2, -12 give 0.5.
  render(kind, std::pow(2.0, semitones / 12.0), seed, &out);
  return out;
}

}  // namespace synth
