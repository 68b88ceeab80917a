/*
 * Sets up decorated texts and checks both their stored state and the primitives that a frame
 * really draws. State checks read the object straight after a set-up, while drawing checks call
 * Draw and then compare the list from DrawFrame. Placement comes from the fixture's placeholder
 * layer, which a test can hide to see the text drop out.
 */
#include <gtest/gtest.h>

#include "decorated/decorated-fixture.h"
#include "ui-default-font-set.h"
#include "ui-kazari-font.h"

namespace {

using ui_test::DecoratedTest;
using ui_test::kWhite;
using Draws = std::vector<std::string>;

TEST_F(DecoratedTest, SetupKeepsTheTextForANullText) {
  CKazariFont font;
  font.Setup(10, "ABC", 0, 0, kWhite, false, 0, 0, 0, 0);
  EXPECT_STREQ(font.GetText(), "ABC");
  EXPECT_EQ(font.GetFontSet(), GetDefaultFontSet());
  // A null text leaves the old one but the other arguments still apply. The ticker starts at minus
  // speed times pause, -(1.5 * 120) = -180.
  font.Setup(10, nullptr, 0, 0, kWhite, true, 1.5f, 120, 40, 200);
  EXPECT_STREQ(font.GetText(), "ABC");
  EXPECT_EQ(font.tickerPosition, -180);
  font.SetText("%d", 42);
  // A new text drops the cached width to -1, and the next GetTextWidth measures again.
  EXPECT_EQ(font.GetCachedTextWidth(), -1);
  EXPECT_GT(font.GetTextWidth(), 0);
}

TEST_F(DecoratedTest, APlainSetupEmptiesTheTextAndStopsTheTicker) {
  CKazariFont font;
  const float red[4] = {1, 0, 0, 0.5f};
  // Every value differs from the plain defaults, so anything the second set-up failed to reset
  // would show.
  font.Setup(10, "ABC", 7, 8, red, true, 1.5f, 120, 40, 200);
  SetupPlainKazariFont(&font, 33);
  EXPECT_STREQ(font.GetText(), "");
  EXPECT_EQ(font.GetPriority(), 33);
  EXPECT_EQ(font.GetX(), 0);
  EXPECT_EQ(font.GetY(), 0);
  EXPECT_EQ(font.GetColor().alpha, 1.0f);
  EXPECT_EQ(font.GetColor().green, 1.0f);
  EXPECT_FALSE(font.tickerOn);
  EXPECT_EQ(font.GetFontSet(), GetDefaultFontSet());
}

TEST_F(DecoratedTest, AHiddenLayerUnbindsAndDrawsNothing) {
  tl2d_test::TestLayer *layer = PlaceholderLayer(300.4f, 400.6f);
  CKazariFont font;
  font.Setup(10, "ABC", 0, 0, kWhite, false, 0, 0, 0, 0);
  font.SetLayer(layer);
  font.SetPlaceholderPath("single");
  ASSERT_TRUE(font.Refresh());
  // The placeholder's position is rounded, not cut: 300.4 gives 300 and 400.6 gives 401.
  EXPECT_EQ(font.GetX(), 300);
  EXPECT_EQ(font.GetY(), 401);
  font.Draw();
  EXPECT_EQ(DrawFrame(), Draws{"DrawPrimitiveUP TRIANGLESTRIP 26"});

  layer->SetVisible(false);
  // The same object drew a moment ago, so the empty frame below comes from the failed refresh
  // alone.
  EXPECT_FALSE(font.Refresh());
  EXPECT_FALSE(font.IsPlaced());
  font.Draw();
  EXPECT_TRUE(DrawFrame().empty());
}

TEST_F(DecoratedTest, TickerDrawsACopyOnlyForAWideText) {
  struct TickerCase {
    const char *what;
    const char *text;
    int32_t boxWidth;
    Draws draws;
  };
  const TickerCase cases[] = {
      {"narrow text", "ABC", 1000, {"DrawPrimitiveUP TRIANGLESTRIP 26"}},
      {"wide text", "ABC", 10, {"DrawPrimitiveUP TRIANGLESTRIP 56"}},
      // Its measure is the inverted box of nothing laid out.
      {"no glyph", "", 10, {}},
  };
  // A new object for each case starts the ticker at its rest position, so the vertex count depends
  // only on text and box width.
  for (const TickerCase &c : cases) {
    CKazariFont font;
    font.Setup(10, c.text, 540, 500, kWhite, true, 1.5f, 120, 40, c.boxWidth);
    font.Draw();
    EXPECT_EQ(DrawFrame(), c.draws) << c.what;
  }
}

TEST_F(DecoratedTest, AnInvisibleTextDrawsNothing) {
  CKazariFont font;
  font.Setup(10, "ABC", 0, 0, kWhite, false, 0, 0, 0, 0);
  font.SetVisible(false);
  font.Draw();
  EXPECT_TRUE(DrawFrame().empty());
}

}  // namespace
