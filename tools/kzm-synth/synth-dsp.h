// The building blocks of every sound: a seeded generator, band-limited
// oscillators, noise, envelopes, pitch sweeps and biquad filters.
#ifndef KZM_SYNTH_DSP_H
#define KZM_SYNTH_DSP_H

#include <cstdint>
#include <vector>

namespace synth {

// xorshift32; never seeded with 0.
struct Rng {
  uint32_t state;
  explicit Rng(uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
  uint32_t Next();
  float White();  // -1 .. 1
};

// Paul Kellet's economy pink filter over white noise.
struct Pink {
  float b0 = 0, b1 = 0, b2 = 0;
  float Next(Rng *rng);
};

enum Wave { kSine, kSaw, kSquare, kTriangle };

// Phase 0..1 advanced per sample; saw and square get PolyBLEP corrections,
// the triangle is the integrated square.
struct Oscillator {
  Wave wave = kSine;
  double phase = 0.0;
  float triangle = 0.0f;
  float Next(double hz);
};

// Exponential glide from hz to hzEnd over frames, then hzEnd.
double Sweep(double hz, double hzEnd, uint32_t frames, uint32_t at);

// Linear attack, exponential-ish linear decay to sustain, held while the
// gate is open, linear release after it; frame counts.
struct Envelope {
  uint32_t attack = 0, decay = 0, release = 0;
  float sustain = 1.0f;
  float At(uint32_t frame, uint32_t gate) const;
  uint32_t Length(uint32_t gate) const { return gate + release; }
};

// Exponential decay with the given time constant in seconds.
float Decay(uint32_t frame, double seconds);

enum FilterKind { kLowPass, kHighPass, kBandPass };

// RBJ biquad, direct form I.
struct Biquad {
  float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  void Set(FilterKind kind, double hz, double q);
  float Run(float x);
};

double NoteHz(double midiNote);
// Seconds to the nearest whole frame.
uint32_t FramesOf(double seconds);

// Adds a mono buffer into stereo at frame offset with a constant-power pan;
// frames past the end wrap round when wrap is set, else are dropped.
void MixMono(std::vector<float> *stereo, const std::vector<float> &mono, uint64_t offset,
             float gain, float pan, bool wrap);

}  // namespace synth

#endif
