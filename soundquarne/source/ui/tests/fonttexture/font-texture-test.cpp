/*
 * Checks the text-drawing texture class by sizes and positions, never by pixels. The layout cases
 * measure two texts with one object and compare the rectangles, so no expected number depends on
 * the metrics of the loaded fonts. The flowing case draws into a render target of its own, and the
 * last case does without the font fixture because it asks just for a size.
 */
#include <gtest/gtest.h>

#include "fontset/fontset-fixture.h"
#include "tl2d-render-target.h"
#include "ui-font-texture.h"

namespace {

using FontTextureTest = ui_test::SharedFontSetTest;

FontTexRect MeasureText(cQNFontTex *texture, const char *text) {
  FontTexRect rect = {0, 0, 0, 0};
  texture->Measure(&rect, text);
  return rect;
}

TEST_F(FontTextureTest, BlanksNeitherDrawNorAdvance) {
  cQNFontTex texture;
  FontTexRect spaced = MeasureText(&texture, "AB CD");
  FontTexRect packed = MeasureText(&texture, "ABCD");
  // Without this, two empty measurements would pass the equalities below.
  EXPECT_GT(packed.width, 0);
  EXPECT_EQ(spaced.width, packed.width);
  EXPECT_EQ(spaced.height, packed.height);
}

struct CommandCase {
  const char *text;
  const char *same;  // the text measuring alike
  // Added to the width and height: a pen moved before the glyph widens the measured size, so
  // "@P10,20 A" is 10 wider and 20 higher than "A".
  int16_t dx, dy;    // added to that size
};

TEST_F(FontTextureTest, CommandsMoveThePenAndAreNotDrawn) {
  const CommandCase cases[] = {
      {"@CFF00FF00 A", "A", 0, 0},
      {"@cFF00FF00 A", "A", 0, 0},
      {"@P10,20 A", "A", 10, 20},
      {"A@A5,0 A", "AA", 5, 0},
      {"@x A", "A", 0, 0},           // an unknown letter is skipped
      {"@Q", "", 0, 0},
      {"A@NA", "A\nA", 0, 0},
      {"@P1,1AAAAAABA", "A", 1, 1},  // no blank: nine characters and one more go
      {"A@", "A", 0, 0},
  };
  cQNFontTex texture;
  for (const CommandCase &c : cases) {
    FontTexRect with = MeasureText(&texture, c.text);
    FontTexRect without = MeasureText(&texture, c.same);
    EXPECT_EQ(with.width, without.width + c.dx) << c.text;
    EXPECT_EQ(with.height, without.height + c.dy) << c.text;
  }
}

TEST_F(FontTextureTest, TheColourCommandTakesAlphaRedGreenBlue) {
  cQNFontTex texture;
  MeasureText(&texture, "@CFF00FF00 A");
  // Measuring is enough to set the colour, and it outlasts the call until Reset.
  EXPECT_EQ(texture.GetTextColour(), 0xFF00FF00u);
  texture.Reset();
  EXPECT_EQ(texture.GetTextColour(), 0xFFFFFFFFu);
}

TEST_F(FontTextureTest, FlowingTextsWrapToANewRow) {
  TL2D::RenderTarget target;
  ASSERT_TRUE(TL2D::RenderTargetCreate(&target, 1080, 256, 21, 0));
  cQNFontTex texture;
  texture.SetRenderTarget(&target);
  int32_t width = 0, height = 0;
  texture.GetTargetSize(&width, &height);
  EXPECT_EQ(width, 1080);
  FontTexRect first = {kFontTexFlowing, 0, 0, 0};
  // The advance makes each text at least 600 wide, and two need 1200 of the 1080 available, so the
  // second starts a row at the first one's height.
  texture.Draw(&first, "@A600,0 W");
  EXPECT_EQ(first.x, 0);
  EXPECT_EQ(first.y, 0);
  EXPECT_GE(first.width, 600);
  FontTexRect second = {kFontTexFlowing, 0, 0, 0};
  texture.Draw(&second, "@A600,0 W");
  EXPECT_EQ(second.x, 0);
  EXPECT_EQ(second.y, first.height);
  EXPECT_GT(second.y, 0);
  TL2D::RenderTargetRelease(&target);
}

TEST(FontTextureWithoutTarget, TheTargetIsTheScreen) {
  cQNFontTex texture;
  int32_t width = 0, height = 0;
  texture.GetTargetSize(&width, &height);
  EXPECT_EQ(width, 1080);
  EXPECT_EQ(height, 1920);
}

}  // namespace
