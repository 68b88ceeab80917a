/*
 * Adds a stereo block into a destination with a gain per side, fading its first and last eight
 * frames so that its edges do not click.
 */
#include "tlsound-effects.h"

namespace TLSoundLib2017 {
namespace {

constexpr uint32_t kEdgeFrames = 8;

float edge_weight(uint32_t frame, uint32_t frames) {
  // Too short for two separate ramps, so it is mixed at full weight.
  if (frames < 2 * kEdgeFrames) return 1.0f;
  if (frame < kEdgeFrames) return (float)frame / kEdgeFrames;
  uint32_t fromEnd = frames - frame;  // 8 .. 1 over the last eight frames
  if (fromEnd <= kEdgeFrames) return (float)fromEnd / kEdgeFrames;
  return 1.0f;
}

}  // namespace

void MixWithEdgeRamps(float *destination, const float *source, uint32_t bytes, float leftGain,
                      float rightGain) {
  uint32_t frames = bytes / 8;
  for (uint32_t i = 0; i < frames; ++i) {
    float w = edge_weight(i, frames);
    destination[2 * i] += source[2 * i] * leftGain * w;
    destination[2 * i + 1] += source[2 * i + 1] * rightGain * w;
  }
}

}  // namespace TLSoundLib2017
