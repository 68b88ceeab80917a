/*
 * Follows the default font set through making, refreshing and release, then draws with it through
 * FontEx. GetDefaultFontSet makes the set on first use and returns the same handle after that, so
 * TearDown has to release it for the next case to start anew. FontEx work is reset before the set
 * is let go.
 */
#include <gtest/gtest.h>

#include <string>

#include "fontset/fontset-fixture.h"
#include "ui-default-font-set.h"
#include "ui-font-ex.h"

namespace {

// Each case makes the default set afresh and lets it go.
class DefaultFontSetTest : public ui_test::SharedFontSetTest {
 protected:
  void TearDown() override {
    FontEx::ResetWork();
    ReleaseDefaultFontSet();
  }
  static int32_t Width(const char *text) {
    RECT box = {};
    MeasureFontSetText(GetDefaultFontSet(), text, &box);
    return box.right - box.left;
  }
};

TEST_F(DefaultFontSetTest, IsMadeOnceWithItsImageGlyphs) {
  FontSetHandle *first = GetDefaultFontSet();
  ASSERT_NE(first->set, nullptr);
  FontSet *made = first->set;
  const int64_t imageKeys = GetFontSetChipUsage(first);
  // An image glyph takes 17 keys, so this is 1200 of them, 20400 keys, in ten-thousandths of the
  // capacity.
  EXPECT_EQ(imageKeys, 120 * 10 * 17 * 10000LL / kDefaultFontSetGlyphs);
  EXPECT_EQ(GetDefaultFontSet(), first);
  EXPECT_EQ(first->set, made);
  ParseFontSetText(first, "ABC", nullptr, nullptr);
  EXPECT_GT(GetFontSetChipUsage(first), imageKeys);
  RefreshDefaultFontSet();
  // A refresh drops the glyphs of "ABC" but leaves the image glyphs in place, in the same set.
  EXPECT_EQ(GetFontSetChipUsage(first), imageKeys);
  EXPECT_EQ(first->set, made);
  ReleaseDefaultFontSet();
  // The handle outlives its set and can still be read.
  EXPECT_EQ(first->set, nullptr);
  RefreshDefaultFontSet();  // nothing to refresh
  EXPECT_EQ(first->set, nullptr);
}

TEST_F(DefaultFontSetTest, EmptyFacesDrawWithTheSixteenPixelDefault) {
  // Sizes 30 and 22 have no effect on faces 1 and 5: both fall back to face 7 at 16.
  EXPECT_EQ(Width("[f:1][sz:30]AWi"), Width("[f:7][sz:16]AWi"));
  EXPECT_EQ(Width("[f:5][sz:22]AWi"), Width("[f:7][sz:16]AWi"));
  EXPECT_NE(Width("[f:0][sz:30]AWi"), Width("[f:7][sz:16]AWi"));
  // Faces 8 and 9 were given the simplified Chinese faces last.
  EXPECT_GT(Width("[f:8]\xD6\xD0"), 12);  // one ideograph of GB2312
}

TEST_F(DefaultFontSetTest, ThePrintWorkCentresItsTextAndWarnsOfWhatItLacks) {
  FontEx::SetFontAlignType(1);
  FontEx::SetFontAlignType(2);
  FontEx::SetFontPitchX(3);
  // The warning comes with each call, not once per function.
  EXPECT_EQ(CountLogged("FontEx::SetFontAlignType: 未サポート機能"), 2);
  EXPECT_EQ(CountLogged("FontEx::SetFontPitchX: 未サポート機能"), 1);
  const float white[4] = {1, 1, 1, 1};
  FontEx::Print(540, 960, 120, white, "%d credits", 3);
  // "3 credits" is nine glyphs, the space included: 10 * 9 - 4 = 86 vertices.
  EXPECT_EQ(DrawFrame(), (std::vector<std::string>{"DrawPrimitiveUP TRIANGLESTRIP 86"}));
  std::string many(5000, 'a');
  FontEx::Print(540, 960, white, "%s", many.c_str());
  EXPECT_EQ(CountLogged("FontEx::Work::Draw: 文字数オーバー"), 1);
  std::string fits(4095, 'a');
  FontEx::Print("%s", fits.c_str());
  // The count stays at 1: 4095 characters fit where 5000 did not.
  EXPECT_EQ(CountLogged("FontEx::Work::Draw: 文字数オーバー"), 1);
}

}  // namespace
