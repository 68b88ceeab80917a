// The demo movies' picture: frame n is eight upright bars over the whole
// frame, bar b (from the left) light when bit 7 - b of n is set and dark
// otherwise, so that any decoded frame tells its own number. The levels
// are limited-range luma with neutral chroma; decoded to RGB they read
// about 235 and 16 whatever the codec's small errors.
#ifndef KZM_MOVIEGEN_MOVIE_PATTERN_H
#define KZM_MOVIEGEN_MOVIE_PATTERN_H

#include <cstdint>

namespace moviegen {

constexpr int32_t kPatternBars = 8;
constexpr uint8_t kLightLuma = 235;
constexpr uint8_t kDarkLuma = 16;

// The luma of column x of frame n in a picture `width` wide, its light
// bars at `light`.
uint8_t PatternLuma(int32_t frame, int32_t x, int32_t width, uint8_t light = kLightLuma);

// The frame number read back from one row of BGRX pixels: each bar's
// middle pixel, light above the half-way grey. -1 when a bar's middle is
// neither near light nor near dark (not a pattern frame).
int32_t ReadPatternNumber(const uint8_t *bgrxRow, int32_t width);

}  // namespace moviegen

#endif
