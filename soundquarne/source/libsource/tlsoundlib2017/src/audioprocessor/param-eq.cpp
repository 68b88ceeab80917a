/*
 * Runs a peaking equaliser in place over interleaved stereo floats: setting parameters checks them
 * and derives biquad coefficients, which Process then applies, carrying the filter state over from
 * one block to the next.
 */
#include <cmath>

#include "biquad.h"
#include "effect-range.h"
#include "tlsound-effects.h"
#include "tlsound-pcm.h"

namespace TLSoundLib2017 {
namespace {

class PeakingEqualiser : public ParamEqEffect {
 public:
  PeakingEqualiser() { Update(); }

  int32_t GetAllParameters(ParamEqParameters *out) const override {
    if (!out) return kEffectBadParameter;
    *out = params_;
    return kEffectOk;
  }

  int32_t SetAllParameters(const ParamEqParameters &in) override {
    // All three are checked before anything is stored, so a refused set leaves the earlier
    // parameters and coefficients in force.
    if (!WithinRange(in.center, 80.0f, 16000.0f) || !WithinRange(in.bandwidth, 1.0f, 36.0f) ||
        !WithinRange(in.gain, -15.0f, 15.0f))
      return kEffectBadParameter;
    params_ = in;
    Update();
    return kEffectOk;
  }

  int32_t Process(float *samples, uint32_t bytes) override {
    // Eight bytes are one frame of two floats. A null buffer is accepted only with 0 bytes.
    if (bytes % 8 || (bytes && !samples)) return kEffectBadBuffer;
    RunBiquad(coefficients_, &state_, samples, bytes / 8);
    return kEffectOk;
  }

 private:
  void Update() {
    coefficients_ = PeakingBiquad(kSampleRate, params_.center, params_.bandwidth / 12.0,
                                  params_.gain);
  }

  ParamEqParameters params_;
  BiquadCoefficients coefficients_;
  BiquadState state_;
};

}  // namespace

std::shared_ptr<ParamEqEffect> CreateParamEqEffect() {
  return std::make_shared<PeakingEqualiser>();
}

}  // namespace TLSoundLib2017
