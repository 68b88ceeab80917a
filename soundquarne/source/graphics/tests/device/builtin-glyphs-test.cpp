/*
 * Checks the unpacking of the built-in symbol images and the table that holds them. Bytes 0x00 and
 * 0xFF are followed by a run count and other bytes stand for themselves. The decoder is tried on
 * hand-made input, then on each table entry, and last through ForEachBuiltinGlyph, which hands
 * unpacked images to a callback.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "device/builtin-glyphs.h"
#include "tl2d-builtin-glyphs.h"

namespace {

struct DecodeCase {
  std::vector<uint8_t> packed;
  int32_t width, height;
  std::vector<uint8_t> image;
};

TEST(BuiltinGlyphs, RunsStopAtTheImageAndAtThePackedEnd) {
  // In the first case one literal and a run of five fill the 3 x 2 image. A final 0x00 without its
  // count writes nothing, so that image ends at 3 of its 4 pixels.
  const DecodeCase cases[] = {
      {{0x10, 0xFF, 5}, 3, 2, {0x10, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},  // ends in a 0xFF run
      {{0xFF, 200}, 2, 2, {0xFF, 0xFF, 0xFF, 0xFF}},                  // a run past the image
      {{0x00, 2, 0x7F, 0x00}, 2, 2, {0x00, 0x00, 0x7F}},              // a count missing
      {{0x00, 0, 0x30}, 1, 1, {0x30}},                                 // an empty run
      {{0x30}, 0, 4, {}},
  };
  for (const DecodeCase &c : cases) {
    // The buffer is larger than any image here and filled with 0xAA, so the byte after the output
    // shows whether the decoder wrote too far.
    std::vector<uint8_t> out(16, 0xAA);
    size_t written = TL2D::DecodeGlyphImage(c.packed.data(), c.packed.size(), c.width, c.height,
                                            out.data(), out.size());
    ASSERT_EQ(written, c.image.size());
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + written), c.image);
    EXPECT_EQ(out[written], 0xAA);
  }
  std::vector<uint8_t> small(3, 0xAA);
  const uint8_t run[] = {0xFF, 9};
  // The capacity of 2 wins over both the run of 9 and the 9 pixels of the image.
  EXPECT_EQ(TL2D::DecodeGlyphImage(run, sizeof(run), 3, 3, small.data(), 2), 2u);
  EXPECT_EQ(small[2], 0xAA);
}

TEST(BuiltinGlyphs, TheTableHoldsThirtySymbolsAtFourSizesThatUnpackWhole) {
  std::map<int32_t, std::set<uint16_t>> codes;
  // Static storage keeps the buffer off the stack, and it is reused for each glyph.
  static uint8_t image[TL2D::kGlyphDecodeBytes];
  for (const TL2D::BuiltinGlyph &glyph : TL2D::kBuiltinGlyphs) {
    codes[glyph.sizeClass].insert(glyph.code);
    EXPECT_EQ(glyph.height, glyph.pixelSize);
    EXPECT_GE(glyph.width, glyph.pixelSize / 2);  // half-width symbols too
    size_t whole = static_cast<size_t>(glyph.width) * glyph.height;
    ASSERT_EQ(TL2D::DecodeGlyphImage(glyph.packed, glyph.packedBytes, glyph.width, glyph.height,
                                     image, sizeof(image)),
              whole)
        << glyph.code;
    size_t inked = 0;
    // Counts the non-zero pixels, so that a blank image fails.
    for (size_t i = 0; i < whole; i++) inked += image[i] != 0;
    EXPECT_GT(inked, 0u) << glyph.code;
  }
  // The number of classes is settled before the indexing below, since operator[] would add a
  // missing class as an empty set.
  ASSERT_EQ(codes.size(), 4u);
  for (int32_t sizeClass : {3, 4, 5, 7}) EXPECT_EQ(codes[sizeClass].size(), 30u) << sizeClass;
  EXPECT_EQ(codes[3], codes[7]);
  EXPECT_EQ(codes[3].count(0x819A), 1u);  // the black star
}

TEST(BuiltinGlyphs, EachImageReachesTheSinkUnpackedByClass) {
  struct Seen {
    std::map<int32_t, std::set<int32_t>> sizesByClass;
    int images = 0;
  } seen;
  // The lambda captures nothing and gets its totals through the user pointer.
  TL2D::BuiltinGlyphSink sink = [](void *user, const TL2D::BuiltinGlyphImage &image) {
    auto *into = static_cast<Seen *>(user);
    EXPECT_NE(image.pixels, nullptr);
    EXPECT_EQ(image.height, image.pixelSize);
    EXPECT_GT(image.width, 0);
    into->sizesByClass[image.sizeClass].insert(image.pixelSize);
    into->images++;
  };
  TL2D::ForEachBuiltinGlyph(7, sink, &seen);
  EXPECT_EQ(seen.images, 30);
  EXPECT_EQ(seen.sizesByClass[7], std::set<int32_t>{36});
  // Cleared so that the second pass counts alone: 30 symbols in 4 classes make 120. The call with
  // a null sink adds nothing.
  seen = {};
  TL2D::ForEachBuiltinGlyph(TL2D::kAllBuiltinGlyphClasses, sink, &seen);
  TL2D::ForEachBuiltinGlyph(TL2D::kAllBuiltinGlyphClasses, nullptr, nullptr);
  EXPECT_EQ(seen.images, 120);
  EXPECT_EQ(seen.sizesByClass,
            (std::map<int32_t, std::set<int32_t>>{{3, {12}}, {4, {16}}, {5, {22}}, {7, {36}}}));
}

}  // namespace
