// The YUY2 conversion's arithmetic at the edges of its range.
#include <gtest/gtest.h>

#include "media-camera.h"

namespace media_test {

namespace {

struct ConvertCase {
  uint8_t y, u, v;
  uint8_t b, g, r;
};

// One row of 8 pixels of the same Y, U and V.
std::vector<uint8_t> Convert(const ConvertCase &c) {
  std::vector<uint8_t> yuy2(16);
  for (size_t i = 0; i < yuy2.size(); i += 4) {
    yuy2[i] = yuy2[i + 2] = c.y;
    yuy2[i + 1] = c.u;
    yuy2[i + 3] = c.v;
  }
  std::vector<uint8_t> out(32, 0);
  PlayVideo::ConvertYuy2ToXrgb(out.data(), 32, yuy2.data(), 16, 8, 1);
  return out;
}

TEST(Yuy2ConvertTest, LimitedRangeValues) {
  const ConvertCase cases[] = {
      {16, 128, 128, 0, 0, 0},        // black
      {235, 128, 128, 253, 253, 253},  // white of limited range, not 255
      {255, 128, 128, 255, 255, 255},
      {255, 255, 128, 255, 227, 255},  // 129 x 127 + 17686 saturates, B stays 255
      {16, 0, 0, 0, 154, 0},
  };
  for (const ConvertCase &c : cases) {
    const std::vector<uint8_t> out = Convert(c);
    for (int k = 0; k < 8; k++) {
      EXPECT_EQ(out[4 * k + 0], c.b) << int{c.y} << "/" << int{c.u} << "/" << int{c.v};
      EXPECT_EQ(out[4 * k + 1], c.g) << int{c.y} << "/" << int{c.u} << "/" << int{c.v};
      EXPECT_EQ(out[4 * k + 2], c.r) << int{c.y} << "/" << int{c.u} << "/" << int{c.v};
      EXPECT_EQ(out[4 * k + 3], 0xFF);
    }
  }
}

TEST(Yuy2ConvertTest, TheRowsTailAndNegativePitch) {
  // Two rows of 12 pixels: the first white, the second black.
  std::vector<uint8_t> yuy2(48);
  for (size_t i = 0; i < yuy2.size(); i += 2) {
    yuy2[i] = i < 24 ? 255 : 16;
    yuy2[i + 1] = 128;
  }
  std::vector<uint8_t> out(2 * 48, 7);
  // Starting at the last row and walking up.
  PlayVideo::ConvertYuy2ToXrgb(out.data(), 48, yuy2.data() + 24, -24, 12, 2);
  for (int x = 0; x < 8; x++) {
    EXPECT_EQ(out[4 * x], 0) << x;          // first output row: the source's last (black)
    EXPECT_EQ(out[48 + 4 * x], 255) << x;   // second: white
  }
  for (int x = 8; x < 12; x++) {
    EXPECT_EQ(out[4 * x], 7) << x;  // width mod 8 pixels untouched
    EXPECT_EQ(out[48 + 4 * x], 7) << x;
  }
}

}  // namespace

}  // namespace media_test
