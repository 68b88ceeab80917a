// The atlas search against the plain first fit it stands for: every
// position row by row, each tried against every cell, jumping past the
// cell in the way.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "bitmapfont/bitmap-font.h"

namespace {

struct Placement {
  bool placed;
  int32_t x, y;
};

Placement PlainFirstFit(const std::vector<TL2D::AtlasCell> &cells, int32_t side, int32_t width,
                        int32_t height) {
  if (width > side) return {false, 0, 0};
  for (int32_t row = 0; row < side - height - 1; row++) {
    for (int32_t column = 0; column + width <= side;) {
      const TL2D::AtlasCell *hit = nullptr;
      for (const TL2D::AtlasCell &cell : cells)
        if (column < cell.x + cell.width + 1 && cell.x < column + width + 1 &&
            row < cell.y + cell.height + 1 && cell.y < row + height + 1) {
          hit = &cell;
          break;
        }
      if (hit == nullptr) return {true, column, row};
      column = hit->x + hit->width + 1;
    }
  }
  return {false, 0, 0};
}

struct AtlasState {
  explicit AtlasState(int32_t side, int32_t cellCapacity) : font(new TL2D::BitmapFontState()) {
    font->textureWidth = font->textureHeight = side;
    font->entryCount = cellCapacity;
    cells.resize(static_cast<size_t>(cellCapacity));
    font->cells = cells.data();
    EXPECT_TRUE(TL2D::InitAtlasIndex(font.get()));
  }
  ~AtlasState() { TL2D::FreeAtlasIndex(font.get()); }
  std::unique_ptr<TL2D::BitmapFontState> font;
  std::vector<TL2D::AtlasCell> cells;
};

TEST(GlyphAtlas, PlacesAsThePlainFirstFitDoes) {
  // Glyph-like sizes, some slots released on the way, until the small
  // texture is full; the sizes that no longer fit are asked again.
  constexpr int32_t kSide = 128;
  AtlasState atlas(kSide, 4000);
  std::vector<TL2D::AtlasCell> reference;
  std::mt19937 random(59);
  int32_t placedCount = 0, refusals = 0;
  for (int32_t step = 0; step < 700; step++) {
    int32_t slot = static_cast<int32_t>(random() % 4);
    if (step % 150 == 149) {
      TL2D::ReleaseSlotCells(atlas.font.get(), slot);
      std::erase_if(reference, [slot](const TL2D::AtlasCell &c) { return c.slot == slot; });
      continue;
    }
    int32_t width = 1 + static_cast<int32_t>(random() % 14);
    int32_t height = 1 + static_cast<int32_t>(random() % (step % 3 == 0 ? 40 : 14));
    Placement expected = PlainFirstFit(reference, kSide, width, height);
    int32_t x = -1, y = -1;
    ASSERT_EQ(TL2D::AllocateCell(atlas.font.get(), slot, width, height, &x, &y), expected.placed)
        << "step " << step << ": " << width << " x " << height;
    if (!expected.placed) {
      refusals++;
      continue;
    }
    ASSERT_EQ(x, expected.x) << "step " << step;
    ASSERT_EQ(y, expected.y) << "step " << step;
    reference.push_back({slot, x, y, width, height});
    placedCount++;
  }
  EXPECT_EQ(atlas.font->cellCount, static_cast<int32_t>(reference.size()));
  EXPECT_GT(placedCount, 250);
  EXPECT_GT(refusals, 50);
}

TEST(GlyphAtlas, EdgesOfTheTextureAndTheCellList) {
  AtlasState atlas(16, 2);
  int32_t x = -1, y = -1;
  EXPECT_FALSE(TL2D::AllocateCell(atlas.font.get(), 0, 17, 1, &x, &y));
  EXPECT_FALSE(TL2D::AllocateCell(atlas.font.get(), 0, 4, 15, &x, &y));  // rows end above the last
  ASSERT_TRUE(TL2D::AllocateCell(atlas.font.get(), 0, 16, 12, &x, &y));
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  ASSERT_TRUE(TL2D::AllocateCell(atlas.font.get(), 1, 16, 1, &x, &y));
  EXPECT_EQ(y, 12 + 1);
  EXPECT_FALSE(TL2D::AllocateCell(atlas.font.get(), 1, 1, 1, &x, &y));
  // A position that fits with the list full is refused.
  TL2D::ReleaseSlotCells(atlas.font.get(), 1);
  ASSERT_TRUE(TL2D::AllocateCell(atlas.font.get(), 2, 3, 1, &x, &y));
  EXPECT_FALSE(TL2D::AllocateCell(atlas.font.get(), 2, 3, 1, &x, &y));
}

TEST(GlyphAtlas, TheStandardTextureTakesTheFullPrintLists) {
  // Cells of the sizes three full lists of about 3,500 characters give at
  // 12, 16 and 22 pixels, one after the other as the print fonts come.
  AtlasState atlas(2048, 12001);
  std::mt19937 random(104);
  int32_t placed = 0;
  for (int32_t size : {12, 16, 22})
    for (int32_t i = 0; i < 3500; i++) {
      int32_t width = size - static_cast<int32_t>(random() % 5);
      int32_t height = size - static_cast<int32_t>(random() % 4);
      int32_t x, y;
      if (TL2D::AllocateCell(atlas.font.get(), 3, width, height, &x, &y)) placed++;
    }
  EXPECT_EQ(placed, 10500);
}

}  // namespace
