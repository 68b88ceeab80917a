// YUY2 to X8R8G8B8 in 16-bit saturating fixed point (BT.601 limited range,
// coefficients x 64, rounded by adding 32 before the shift), 8 pixels a
// step; every lane runs the same operations, so the compiler can keep it
// in vector registers.
#include <algorithm>
#include <cstdint>

#include "media-camera.h"

namespace PlayVideo {

namespace {

constexpr int32_t kGroup = 8;

inline int16_t Saturate(int32_t value) {
  return static_cast<int16_t>(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX));
}
inline int16_t AddS(int16_t a, int16_t b) { return Saturate(int32_t{a} + b); }
inline int16_t SubS(int16_t a, int16_t b) { return Saturate(int32_t{a} - b); }
inline uint8_t ClampByte(int16_t value) { return static_cast<uint8_t>(std::clamp<int16_t>(value, 0, 255)); }

void ConvertGroup(uint8_t *out, const uint8_t *in) {
  for (int32_t k = 0; k < kGroup; k++) {
    const int32_t pair = k / 2;
    const auto y = static_cast<int16_t>((in[2 * k] - 16) * 74);
    const auto u = static_cast<int16_t>(in[4 * pair + 1] - 128);
    const auto v = static_cast<int16_t>(in[4 * pair + 3] - 128);
    const int16_t r = AddS(AddS(static_cast<int16_t>(102 * v), y), 32);
    const int16_t g = AddS(SubS(SubS(y, static_cast<int16_t>(52 * v)), static_cast<int16_t>(25 * u)), 32);
    const int16_t b = AddS(AddS(static_cast<int16_t>(129 * u), y), 32);
    out[4 * k + 0] = ClampByte(static_cast<int16_t>(b >> 6));
    out[4 * k + 1] = ClampByte(static_cast<int16_t>(g >> 6));
    out[4 * k + 2] = ClampByte(static_cast<int16_t>(r >> 6));
    out[4 * k + 3] = 0xFF;
  }
}

}  // namespace

void ConvertYuy2ToXrgb(uint8_t *destination, int32_t destinationPitch, const uint8_t *source, int32_t sourcePitch,
                       uint32_t width, uint32_t height) {
  const uint32_t groups = width / kGroup;
  for (uint32_t row = 0; row < height; row++) {
    for (uint32_t g = 0; g < groups; g++) ConvertGroup(destination + g * kGroup * 4, source + g * kGroup * 2);
    source += sourcePitch;
    destination += destinationPitch;
  }
}

}  // namespace PlayVideo
