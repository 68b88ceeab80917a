#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "device/builtin-glyphs.h"
#include "device/font-stand-ins.h"
#include "tl2d-builtin-glyphs.h"

namespace {

struct DecodeCase {
  std::vector<uint8_t> packed;
  int32_t width, height;
  std::vector<uint8_t> image;
};

TEST(BuiltinGlyphs, RunsStopAtTheImageAndAtThePackedEnd) {
  const DecodeCase cases[] = {
      {{0x10, 0xFF, 5}, 3, 2, {0x10, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},  // ends in a 0xFF run
      {{0xFF, 200}, 2, 2, {0xFF, 0xFF, 0xFF, 0xFF}},                  // a run past the image
      {{0x00, 2, 0x7F, 0x00}, 2, 2, {0x00, 0x00, 0x7F}},              // a count missing
      {{0x00, 0, 0x30}, 1, 1, {0x30}},                                 // an empty run
      {{0x30}, 0, 4, {}},
  };
  for (const DecodeCase &c : cases) {
    std::vector<uint8_t> out(16, 0xAA);
    size_t written = TL2D::DecodeGlyphImage(c.packed.data(), c.packed.size(), c.width, c.height,
                                            out.data(), out.size());
    ASSERT_EQ(written, c.image.size());
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + written), c.image);
    EXPECT_EQ(out[written], 0xAA);
  }
  std::vector<uint8_t> small(3, 0xAA);
  const uint8_t run[] = {0xFF, 9};
  EXPECT_EQ(TL2D::DecodeGlyphImage(run, sizeof(run), 3, 3, small.data(), 2), 2u);
  EXPECT_EQ(small[2], 0xAA);
}

TEST(BuiltinGlyphs, TheTableHoldsThirtySymbolsAtFourSizesThatUnpackWhole) {
  std::map<int32_t, std::set<uint16_t>> codes;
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
    for (size_t i = 0; i < whole; i++) inked += image[i] != 0;
    EXPECT_GT(inked, 0u) << glyph.code;
  }
  ASSERT_EQ(codes.size(), 4u);
  for (int32_t sizeClass : {3, 4, 5, 7}) EXPECT_EQ(codes[sizeClass].size(), 30u) << sizeClass;
  EXPECT_EQ(codes[3], codes[7]);
  EXPECT_EQ(codes[3].count(0x819A), 1u);  // the black star
}

std::vector<int32_t> g_registeredClasses;

struct RecordingFontSet final : TL2D::FontSet {
  void RegisterExChip(int32_t argument, int32_t size, uint32_t, int32_t width, int32_t height,
                      const uint8_t *pixels) override {
    EXPECT_EQ(argument, 2);
    EXPECT_NE(pixels, nullptr);
    EXPECT_EQ(height, size);
    EXPECT_GT(width, 0);
    sizes.push_back(size);
  }
  std::vector<int32_t> sizes;
};

TEST(BuiltinGlyphs, RegistrationReachesTheFontsOfEachSize) {
  EXPECT_EQ(TL2D::RegisterBitmapGlyph(3, 0x819A, nullptr, 1, 1, 0, 0), -1);
  TL2D::SetBitmapGlyphRegistrar([](int32_t sizeClass, uint32_t, const uint8_t *, int32_t, int32_t,
                                   uint32_t color, uint32_t outline) {
    EXPECT_EQ(color, 0xFFFFFFFFu);
    EXPECT_EQ(outline, 0xFFFFFFFFu);
    g_registeredClasses.push_back(sizeClass);
    return 0;
  });
  TL2D::RegisterBuiltinGlyphs(7);
  EXPECT_EQ(g_registeredClasses, std::vector<int32_t>(30, 7));
  g_registeredClasses.clear();
  TL2D::RegisterBuiltinGlyphsDefault();
  std::map<int32_t, int> perClass;
  for (int32_t sizeClass : g_registeredClasses) perClass[sizeClass]++;
  EXPECT_EQ(perClass, (std::map<int32_t, int>{{3, 30}, {4, 30}, {5, 30}}));
  TL2D::SetBitmapGlyphRegistrar(nullptr);

  RecordingFontSet fontSet;
  TL2D::RegisterBuiltinGlyphsInFontSet(&fontSet, 2);
  TL2D::RegisterBuiltinGlyphsInFontSet(nullptr, 2);
  ASSERT_EQ(fontSet.sizes.size(), 120u);
  EXPECT_EQ(std::set<int32_t>(fontSet.sizes.begin(), fontSet.sizes.end()),
            (std::set<int32_t>{12, 16, 22, 36}));
}

}  // namespace
