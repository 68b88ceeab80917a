// YUY2 to X8R8G8B8 in 16-bit saturating fixed point (BT.601 limited range,
// coefficients x 64, rounded by adding 32 before the shift), 8 pixels a
// step; every lane runs the same operations, so the compiler can keep it
// in vector registers.
#include <algorithm>
#include <cstdint>
#include <cstring>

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

// One group: the 16 source bytes are spread into lanes, the lanes run the
// same saturating steps, and the 32 result bytes go out in one copy.
void ConvertGroup(uint8_t *out, const uint8_t *in) {
  uint8_t bytes[kGroup * 2];
  std::memcpy(bytes, in, sizeof bytes);
  int16_t y[kGroup], u[kGroup], v[kGroup];
  for (int32_t k = 0; k < kGroup; k++) {
    y[k] = static_cast<int16_t>((bytes[2 * k] - 16) * 74);
    u[k] = static_cast<int16_t>(bytes[4 * (k / 2) + 1] - 128);
    v[k] = static_cast<int16_t>(bytes[4 * (k / 2) + 3] - 128);
  }
  uint8_t pixels[kGroup * 4];
  for (int32_t k = 0; k < kGroup; k++) {
    const int16_t r = AddS(AddS(static_cast<int16_t>(102 * v[k]), y[k]), 32);
    const int16_t g = AddS(SubS(SubS(y[k], static_cast<int16_t>(52 * v[k])), static_cast<int16_t>(25 * u[k])), 32);
    const int16_t b = AddS(AddS(static_cast<int16_t>(129 * u[k]), y[k]), 32);
    pixels[4 * k + 0] = ClampByte(static_cast<int16_t>(b >> 6));
    pixels[4 * k + 1] = ClampByte(static_cast<int16_t>(g >> 6));
    pixels[4 * k + 2] = ClampByte(static_cast<int16_t>(r >> 6));
    pixels[4 * k + 3] = 0xFF;
  }
  std::memcpy(out, pixels, sizeof pixels);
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
