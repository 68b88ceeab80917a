// What the play's picture tests compare: the colour the layout generator
// draws an image of the manifests with, and the colours of a picture near
// a point, within a tolerance per channel.
#ifndef PLAY_TESTS_PICTURE_SWATCH_H
#define PLAY_TESTS_PICTURE_SWATCH_H

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "picture-check.h"

namespace picture_swatch {

inline constexpr const char *kFont = "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf";
inline constexpr int kTolerance = 24;

struct Colour {
  int r, g, b;
};
inline Colour Split(uint32_t argb) {
  return {(int)(argb >> 16 & 0xFF), (int)(argb >> 8 & 0xFF), (int)(argb & 0xFF)};
}
inline bool Near(uint32_t a, uint32_t b) {
  Colour x = Split(a), y = Split(b);
  return std::abs(x.r - y.r) <= kTolerance && std::abs(x.g - y.g) <= kTolerance &&
         std::abs(x.b - y.b) <= kTolerance;
}

// An image of the manifests as the generator draws it; an image name
// other packages use too is looked up in its package's id. Empty, with a
// failure, for an unknown name.
inline layoutgen::Rgba Drawn(const picture_check::Layout &layout, const std::string &name, int package = -1) {
  layoutgen::Rgba rgba;
  for (const layoutgen::Package &p : layout.packages) {
    if (package >= 0 && p.id != package) continue;
    for (const layoutgen::Image &image : p.images) {
      if (image.name != name) continue;
      std::string error;
      EXPECT_TRUE(layoutgen::DrawImage(image, kFont, &rgba, &error)) << error;
      return rgba;
    }
  }
  ADD_FAILURE() << "no image " << name;
  return rgba;
}

// The colour of a drawn image's pixel, alpha 0xFF.
inline uint32_t PixelOf(const layoutgen::Rgba &rgba, int x, int y) {
  const uint8_t *px = &rgba.pixels[((size_t)y * rgba.width + x) * 4];
  return 0xFF000000u | (uint32_t)px[0] << 16 | (uint32_t)px[1] << 8 | px[2];
}

// The colour the generator draws an image of the manifest with at (u, v).
inline uint32_t SwatchAt(const picture_check::Layout &layout, const std::string &name, double u, double v,
                         int package = -1) {
  layoutgen::Rgba rgba = Drawn(layout, name, package);
  if (rgba.pixels.empty()) return 0;
  return PixelOf(rgba, (int)(u * (rgba.width - 1)), (int)(v * (rgba.height - 1)));
}

// A 3 x 3 mean around a point.
inline uint32_t At(const picture_check::Picture &picture, double x, double y) {
  return picture_check::MeanColour(picture, {(int)x - 1, (int)y - 1, 3, 3});
}

}  // namespace picture_swatch

#endif
