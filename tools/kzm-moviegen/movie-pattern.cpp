// The numbered bar pattern, written and read back.
#include "movie-pattern.h"

namespace moviegen {

namespace {

// Decoded light bars read 235 and dark ones 16 (limited range expanded to
// full range: 255 and 0); anything in the middle band is no bar.
constexpr int32_t kLightAbove = 170;
constexpr int32_t kDarkBelow = 85;

}  // namespace

uint8_t PatternLuma(int32_t frame, int32_t x, int32_t width, uint8_t light) {
  const int32_t bar = x * kPatternBars / width;
  const bool lit = ((frame >> (kPatternBars - 1 - bar)) & 1) != 0;
  return lit ? light : kDarkLuma;
}

int32_t ReadPatternNumber(const uint8_t *bgrxRow, int32_t width) {
  int32_t number = 0;
  for (int32_t bar = 0; bar < kPatternBars; bar++) {
    const int32_t x = (2 * bar + 1) * width / (2 * kPatternBars);
    const int32_t green = bgrxRow[x * 4 + 1];
    if (green > kLightAbove) {
      number |= 1 << (kPatternBars - 1 - bar);
    } else if (green >= kDarkBelow) {
      return -1;
    }
  }
  return number;
}

}  // namespace moviegen
