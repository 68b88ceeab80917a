// Hue, saturation and lightness to 8-bit red, green and blue.
#include "tl2d-clip-placement.h"

namespace GraphicUtility {
namespace {

// Adding a half before the cast rounds to the nearest step: 0.5 gives 127.5 + 0.5, so 128.
uint8_t ToByte(float value) { return static_cast<uint8_t>(value * 255.0f + 0.5f); }

float HueChannel(float m1, float m2, float h) {
  if (h > 360.0f) h -= 360.0f;
  if (h < 0.0f) h += 360.0f;
  if (h < 60.0f) return m1 + (m2 - m1) * h / 60.0f;
  if (h < 180.0f) return m2;
  if (h < 240.0f) return m1 + (m2 - m1) * (240.0f - h) / 60.0f;
  return m1;
}

}  // namespace

void HslToRgb(uint8_t *red, uint8_t *green, uint8_t *blue, float hue, float saturation, float lightness) {
  if (red == nullptr || green == nullptr || blue == nullptr) return;
  float s = saturation / 100.0f;
  // The fraction of the hue is dropped, and % keeps the sign, so -30 needs the added 360 to become
  // 330.
  int32_t wholeHue = static_cast<int32_t>(hue) % 360;
  if (wholeHue < 0) wholeHue += 360;
  float h = static_cast<float>(wholeHue);
  // Lightness runs from -100 to 100. Hue 0, saturation 100 and lightness 0 give l 0.5, m2 1 and m1
  // 0, so red is 255 and the other two are 0.
  float l = (lightness + 100.0f) / 200.0f;
  if (s == 0.0f) {
    *red = *green = *blue = ToByte(l);
    return;
  }
  float m2 = l < 0.5f ? l * (1.0f + s) : l + s - l * s;
  float m1 = 2.0f * l - m2;
  *red = ToByte(HueChannel(m1, m2, h + 120.0f));
  *green = ToByte(HueChannel(m1, m2, h));
  *blue = ToByte(HueChannel(m1, m2, h - 120.0f));
}

}  // namespace GraphicUtility
