/*
 * Checks how a font set finds, renders and stores its glyph chips, seen from outside through text
 * widths, the missing flag and the two usage figures. Usage is in ten-thousandths, so the cases
 * pick capacities and texture sides that turn it into plain numbers of keys or texels. Parsing a
 * text renders the chips it lacks, and a second parse finds them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "fontset/fontset-fixture.h"
#include "ui-font.h"

namespace {

using ui_test::SharedFontSetTest;

int32_t Width(FontSetHandle *set, const char *text) {
  RECT box = {};
  MeasureFontSetText(set, text, &box);
  return box.right - box.left;
}

TEST_F(SharedFontSetTest, SizesOutsideTheTableTakeTheDefaultObject) {
  FontSetHandle set;
  CreateFontSet(&set, 256, 256, 256);
  SetFontFace(&set, 0, "DFMaruGothic-SB", 128);  // fixed pitch, unlike the default
  SetFontFace(&set, 7, "DFPMaruGothic-Bd", 128);
  // Narrow and wide letters together tell the two faces apart: the fixed pitch gives "iiWW"
  // another width than the proportional default.
  const int32_t defaultWidth = Width(&set, "[f:7][sz:16]iiWW");
  EXPECT_EQ(Width(&set, "[sz:0]iiWW"), defaultWidth);
  // 127 is the last size with an object of its own; 0 and 128 fall outside.
  EXPECT_EQ(Width(&set, "[sz:128]iiWW"), defaultWidth);
  EXPECT_EQ(Width(&set, "[f:3][sz:40]iiWW"), defaultWidth);  // an empty face
  EXPECT_NE(Width(&set, "[sz:16]iiWW"), defaultWidth);
  EXPECT_GT(Width(&set, "[sz:127]iiWW"), defaultWidth);
}

TEST_F(SharedFontSetTest, ANewFaceRendersItsGlyphsAgain) {
  FontSetHandle set;
  CreateFontSet(&set, 256, 256, 256);
  SetFontFace(&set, 0, "DFPMaruGothic-SB", 128);
  bool missing = false;
  RECT box = {};
  // The flag reports glyphs absent when the parse began, and the same call renders them, so the
  // next parse clears it.
  EXPECT_EQ(ParseFontSetText(&set, "iW", &box, &missing), 2);
  EXPECT_TRUE(missing);
  ParseFontSetText(&set, "iW", &box, &missing);
  EXPECT_FALSE(missing);
  const int32_t proportional = box.right - box.left;
  SetFontFace(&set, 0, "DFMaruGothic-SB", 128);
  ParseFontSetText(&set, "iW", &box, &missing);
  // Setting a face makes the old chips of that slot unusable, though the text is the same.
  EXPECT_TRUE(missing);
  EXPECT_NE(box.right - box.left, proportional);
  ClearFontSetChips(&set);
  ParseFontSetText(&set, "iW", &box, &missing);
  EXPECT_TRUE(missing);
  EXPECT_GT(GetFontSetTextureUsage(&set), 0);
}

// On a 100 x 100 texture one chip's usage is (w + 2) x (h + 2): its size with the border.
TEST_F(SharedFontSetTest, AThicknessAddsTwiceItselfToEachChipSide) {
  // Glyphs are drawn at four times their size and shrunk, so the expected chip is measured at
  // height 96 and divided by 4, rounded up.
  HFONT big = CreateFontA(4 * 24, 0, 1, 0, FW_NORMAL, 0, 0, 0, 128, OUT_TT_ONLY_PRECIS,
                          CLIP_DEFAULT_PRECIS, PROOF_QUALITY, 0, "DFPMaruGothic-SB");
  GLYPHMETRICS metrics = {};
  ASSERT_NE(GetGlyphOutlineA(big, 'H', GGO_METRICS, &metrics, 0, nullptr, nullptr), GDI_ERROR);
  DeleteObject(big);
  const int32_t w = static_cast<int32_t>(metrics.gmBlackBoxX + 3) / 4;
  const int32_t h = static_cast<int32_t>(metrics.gmBlackBoxY + 3) / 4;
  for (int32_t t : {1, 2, 5}) {
    // A fresh set each time, so that usage covers a single chip.
    FontSetHandle set;
    CreateFontSet(&set, 64, 100, 100);
    SetFontFace(&set, 0, "DFPMaruGothic-SB", 128);
    std::string text = "[sz:24][b:" + std::to_string(t) + "]H";
    ASSERT_EQ(ParseFontSetText(&set, text.c_str(), nullptr, nullptr), 1) << t;
    // With w = 12, h = 17 and t = 2 the chip takes (12 + 4 + 2) * (17 + 4 + 2) = 18 * 23 = 414
    // texels.
    EXPECT_EQ(GetFontSetTextureUsage(&set), (w + 2 * t + 2) * (h + 2 * t + 2)) << t;
  }
}

TEST_F(SharedFontSetTest, AnImageGlyphTakesSeventeenKeysOnce) {
  FontSetHandle set;
  CreateFontSet(&set, 10000, 64, 64);  // usage in 1/10000: the number of keys
  std::vector<uint8_t> image(20 * 16, 0xFF);
  RegisterFontSetExChip(&set, 2, 16, 0x819A, 20, 16, 20, image.data());
  EXPECT_EQ(GetFontSetChipUsage(&set), 17);
  RegisterFontSetExChip(&set, 2, 16, 0x819A, 20, 16, 20, image.data());
  // The same code, face and size again adds no keys.
  EXPECT_EQ(GetFontSetChipUsage(&set), 17);
  // Drawn with any bold or outline, the code keeps the image's box.
  RECT plain = {}, outlined = {};
  MeasureFontSetText(&set, "[f:2]\x81\x9A", &plain);
  MeasureFontSetText(&set, "[f:2][ol:3][b:2]\x81\x9A", &outlined);
  EXPECT_EQ(plain.right - plain.left, 20);
  EXPECT_EQ(outlined.right - outlined.left, plain.right - plain.left);
  std::vector<uint8_t> wide(70 * 4, 0xFF);
  // 70 pixels cannot fit a texture 64 wide: the failure is logged and no keys are taken.
  RegisterFontSetExChip(&set, 2, 16, 0x819B, 70, 4, 70, wide.data());
  EXPECT_EQ(CountLogged("フォントチップバッファがいっぱい"), 1);
  EXPECT_EQ(GetFontSetChipUsage(&set), 17);
}

}  // namespace
