// Hard limiter.
#include "limiter.h"

#include <algorithm>
#include <cmath>

#include "tlsound-pcm.h"

namespace TLSoundLib2017 {

namespace {
constexpr float kReleasePerFrame = 1.0f / (0.050f * kSampleRate);
}

void Limiter::Process(float *stereo, uint32_t frames, float limit) {
  // A negative limit would put std::clamp's low bound above its high one, which is undefined, so
  // it counts as 0 and silences the block.
  limit = std::max(limit, 0.0f);
  for (uint32_t i = 0; i < frames; ++i) {
    float &l = stereo[2 * i], &r = stereo[2 * i + 1];
    float peak = std::max(std::fabs(l), std::fabs(r));
    // Peak 2.0 against limit 0.5 needs a gain of 0.25. A limit of 0 cannot divide by zero, since
    // peak must exceed it.
    float needed = peak > limit ? limit / peak : 1.0f;
    gain_ = needed < gain_ ? needed : std::min(needed, gain_ + kReleasePerFrame);
    // The clamp only catches rounding of the product.
    l = std::clamp(l * gain_, -limit, limit);
    r = std::clamp(r * gain_, -limit, limit);
  }
}

void Limiter::Rest(uint32_t frames) {
  for (uint32_t i = 0; i < frames && gain_ < 1.0f; ++i) gain_ = std::min(1.0f, gain_ + kReleasePerFrame);
}

}  // namespace TLSoundLib2017
