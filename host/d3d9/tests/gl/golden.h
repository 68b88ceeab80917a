// Reference pictures for draws whose exact pixels depend on the
// rasteriser: PNGs under tests/golden, compared within an image class.
//
// A failing comparison writes <name>.actual.png and <name>.diff.png into
// the test's working directory. With UPDATE_GOLDENS=1 in the environment
// the picture becomes the new reference, together with the renderer
// version it was made on.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// How far a picture may stray: at most `share` of its pixels may differ
// in some channel by more than `channel`.
struct ImageClass {
  double share;
  int channel;
};
inline constexpr ImageClass kClass2D{0.005, 2};
inline constexpr ImageClass kClass3D{0.01, 4};  // also lines, points and scaled targets

// Pixels that differ by more than the class allows in some channel.
size_t CountDiffering(const std::vector<uint32_t> &a, const std::vector<uint32_t> &b, int channel);

// `pixels` are top-down 0xAARRGGBB words of a width x height picture.
::testing::AssertionResult WithinClass(const std::vector<uint32_t> &actual, const std::vector<uint32_t> &expected,
                                       ImageClass image_class);

// Compares with tests/golden/<name>.png (the current GL context names
// the renderer); reports exact equality and a renderer other than the
// recorded one without failing on them.
::testing::AssertionResult MatchesGolden(const std::string &name, const std::vector<uint32_t> &pixels,
                                         unsigned width, unsigned height, ImageClass image_class);

// Bilinear read of a w x h picture at texel coordinates (x, y) (texel
// centres on integers), edges clamped: what LINEAR sampling gives.
uint32_t Bilinear(const std::vector<uint32_t> &texels, unsigned w, unsigned h, double x, double y);

bool WritePng(const std::string &path, const std::vector<uint32_t> &pixels, unsigned width, unsigned height);
bool ReadPng(const std::string &path, std::vector<uint32_t> *pixels, unsigned *width, unsigned *height);
