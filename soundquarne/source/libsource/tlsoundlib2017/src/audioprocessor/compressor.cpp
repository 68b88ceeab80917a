/*
 * Evens out loudness by turning down what rises above a threshold. Process takes interleaved
 * stereo floats frame by frame: GainFor turns the louder channel's peak into a gain, and
 * ProcessFrame applies it to the delayed frame from a ring buffer. Envelope and ring persist
 * between calls, so consecutive blocks join without a seam.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "effect-range.h"
#include "tlsound-effects.h"
#include "tlsound-pcm.h"

namespace TLSoundLib2017 {
namespace {

constexpr float kMaxPredelayMs = 4.0f;

// One-pole coefficient: after ms milliseconds the distance to a steady level has shrunk to 1/e,
// about 37 percent.
double smoothing(double ms) { return std::exp(-1000.0 / (ms * kSampleRate)); }

// The level detector follows the louder channel's peak: quickly up over the
// attack time, slowly down over the release time. The gain it asks for is
// applied to the signal as it was predelay ago, so attacks are caught.
class FeedForwardCompressor : public CompressorEffect {
 public:
  // One frame more than the longest predelay, so even that lag reads a slot other than the one
  // just written.
  FeedForwardCompressor() : delay_(2 * DelayFrames(kMaxPredelayMs) + 2, 0.0f) { Update(); }

  int32_t GetAllParameters(CompressorParameters *out) const override {
    if (!out) return kEffectBadParameter;
    *out = params_;
    return kEffectOk;
  }

  int32_t SetAllParameters(const CompressorParameters &in) override {
    if (!WithinRange(in.gain, -60.0f, 60.0f) || !WithinRange(in.attack, 0.01f, 500.0f) ||
        !WithinRange(in.release, 50.0f, 3000.0f) || !WithinRange(in.threshold, -60.0f, 0.0f) ||
        !WithinRange(in.ratio, 1.0f, 100.0f) || !WithinRange(in.predelay, 0.0f, kMaxPredelayMs))
      return kEffectBadParameter;
    // Reached only when every value passed, so a rejected set leaves the old one in force.
    params_ = in;
    Update();
    return kEffectOk;
  }

  int32_t Process(float *samples, uint32_t bytes) override {
    if (bytes % 8 || (bytes && !samples)) return kEffectBadBuffer;
    for (uint32_t i = 0; i < bytes / 8; ++i) ProcessFrame(samples + 2 * i);
    return kEffectOk;
  }

 private:
  static uint32_t DelayFrames(float ms) { return (uint32_t)std::lround(ms * kSampleRate / 1000.0); }

  void Update() {
    attack_ = smoothing(params_.attack);
    release_ = smoothing(params_.release);
    lag_ = DelayFrames(params_.predelay);
    makeUp_ = std::pow(10.0, params_.gain / 20.0);
  }

  double GainFor(double level) {
    double coefficient = level > envelope_ ? attack_ : release_;
    envelope_ = coefficient * envelope_ + (1.0 - coefficient) * level;
    // The floor of -180 dB keeps the logarithm finite on silence.
    double levelDb = 20.0 * std::log10(std::max(envelope_, 1e-9));
    double over = levelDb - params_.threshold;
    // With threshold -20 dB and ratio 4, a level of -8 dB is 12 over and is reduced by 9, to -11
    // before make-up gain.
    double reductionDb = over > 0.0 ? over * (1.0 - 1.0 / params_.ratio) : 0.0;
    return makeUp_ * std::pow(10.0, -reductionDb / 20.0);
  }

  void ProcessFrame(float *frame) {
    double gain = GainFor(std::max(std::fabs(frame[0]), std::fabs(frame[1])));
    size_t frames = delay_.size() / 2;
    // Adding frames first keeps the unsigned subtraction from wrapping: write 0 with lag 3 reads
    // slot frames - 3. At lag 0 both indices match, so the input must be stored before the read.
    size_t in = write_, out = (write_ + frames - lag_) % frames;
    delay_[2 * in] = frame[0];
    delay_[2 * in + 1] = frame[1];
    frame[0] = (float)(delay_[2 * out] * gain);
    frame[1] = (float)(delay_[2 * out + 1] * gain);
    write_ = (write_ + 1) % frames;
  }

  CompressorParameters params_;
  double attack_ = 0.0, release_ = 0.0, makeUp_ = 1.0, envelope_ = 0.0;
  uint32_t lag_ = 0;
  std::vector<float> delay_;
  size_t write_ = 0;
};

}  // namespace

std::shared_ptr<CompressorEffect> CreateCompressorEffect() {
  return std::make_shared<FeedForwardCompressor>();
}

}  // namespace TLSoundLib2017
