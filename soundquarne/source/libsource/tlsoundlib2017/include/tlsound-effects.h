// Effects for generated music: a peaking equaliser and a feed-forward
// compressor working in place on 32-bit float stereo at 44,100 Hz, the
// ramped mix of a phrase into a track, and the reporter of failed effect
// calls. Effect calls answer 0 or a negative code.
#ifndef TLSOUND_EFFECTS_H
#define TLSOUND_EFFECTS_H

#include <cstdint>
#include <memory>

namespace TLSoundLib2017 {

constexpr int32_t kEffectOk = 0;
constexpr int32_t kEffectBadParameter = -22;  // a value outside its range
constexpr int32_t kEffectBadBuffer = -14;     // not whole stereo float frames

struct ParamEqParameters {
  float center = 8000.0f;   // Hz, 80..16000
  float bandwidth = 12.0f;  // semitones, 1..36
  float gain = 0.0f;        // dB, -15..15
};

class ParamEqEffect {
 public:
  virtual ~ParamEqEffect() = default;
  virtual int32_t GetAllParameters(ParamEqParameters *out) const = 0;
  // Refuses the whole set when one value is out of range.
  virtual int32_t SetAllParameters(const ParamEqParameters &in) = 0;
  // Interleaved stereo float, bytes a multiple of 8; the filter's state
  // carries on from the previous buffer.
  virtual int32_t Process(float *samples, uint32_t bytes) = 0;
};

struct CompressorParameters {
  float gain = 0.0f;        // make-up gain, dB, -60..60
  float attack = 10.0f;     // ms, 0.01..500
  float release = 200.0f;   // ms, 50..3000
  float threshold = -20.0f; // dB, -60..0
  float ratio = 3.0f;       // 1..100
  float predelay = 4.0f;    // ms the signal lags its level detector, 0..4
};

class CompressorEffect {
 public:
  virtual ~CompressorEffect() = default;
  virtual int32_t GetAllParameters(CompressorParameters *out) const = 0;
  virtual int32_t SetAllParameters(const CompressorParameters &in) = 0;
  virtual int32_t Process(float *samples, uint32_t bytes) = 0;
};

std::shared_ptr<ParamEqEffect> CreateParamEqEffect();
std::shared_ptr<CompressorEffect> CreateCompressorEffect();

// Adds source x (left gain, right gain) into destination, 8 bytes a frame;
// from 16 frames on, the first eight frames fade in (0/8 .. 7/8) and the
// last eight fade out (8/8 .. 1/8).
void MixWithEdgeRamps(float *destination, const float *source, uint32_t bytes, float leftGain,
                      float rightGain);

// Logs a failed effect call under "Sound" and breaks into an attached
// debugger; the caller goes on. Answers whether code was a success.
bool CheckEffectResult(int32_t code, const char *source, int line);

// The sound driver check of the original cabinet: there is no such driver
// here, so always the non-zero answer 1.
int CheckAudioDriverVersion();

}  // namespace TLSoundLib2017

#endif
