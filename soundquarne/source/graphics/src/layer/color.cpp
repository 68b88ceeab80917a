// Byte forms of colours truncate toward zero, like every packing of the
// engine.
#include "tl2d-values.h"

namespace TL2D {
namespace {

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
uint8_t ToByte(float v) { return static_cast<uint8_t>(static_cast<int32_t>(v * 255.0f)); }

}  // namespace

Color Color::FromBgra(const uint8_t *bytes) {
  return Color(bytes[2] / 255.0f, bytes[1] / 255.0f, bytes[0] / 255.0f, bytes[3] / 255.0f);
}

Color Color::Clamped() const { return Color(Clamp01(red), Clamp01(green), Clamp01(blue), Clamp01(alpha)); }

void Color::ToBgra(uint8_t *bytes) const {
  bytes[0] = ToByte(blue);
  bytes[1] = ToByte(green);
  bytes[2] = ToByte(red);
  bytes[3] = ToByte(alpha);
}

uint32_t Color::ToArgb() const {
  return static_cast<uint32_t>(ToByte(alpha)) << 24 | static_cast<uint32_t>(ToByte(red)) << 16 |
         static_cast<uint32_t>(ToByte(green)) << 8 | ToByte(blue);
}

}  // namespace TL2D
