/*
 * Checks the GDI font calls on real font files loaded from memory, then the glyph path drawing and
 * the 4 x 4 coverage shrinking. The fixture adds each file as a memory resource and keeps its
 * handle; Font records what it creates, and TearDown deletes the fonts before it removes the
 * resources they draw from. Cases mostly compare metrics of two fonts instead of fixed pixel
 * values, so they depend little on the exact design of a face.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "font/font-data-fixture.h"
#include "ui-font.h"

namespace {

// Installs the listed files once each (not the second 0005) for one test.
class GdiFontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The order matters: a file's place here is its index in counts_, so counts_[0] belongs to
    // 0000 and counts_[5] to dfgb_y7.ttc.
    for (const char *name : {"0000", "0003", "0004", "commaexr.ttf", "atilwb.ttf", "dfgb_y7.ttc"}) {
      std::vector<uint8_t> bytes = ui_test::FontFileBytes(name);
      ASSERT_FALSE(bytes.empty()) << name;
      // handles_ has not grown yet, so its size is this file's index. The bytes are freed at the
      // end of the pass while the faces stay in use, so the resource may not depend on the
      // caller's buffer.
      HANDLE handle = AddFontMemResourceEx(bytes.data(), static_cast<DWORD>(bytes.size()),
                                           nullptr, &counts_[handles_.size()]);
      // A fatal failure here skips the test body but not TearDown, which still removes the handles
      // stored so far.
      ASSERT_NE(handle, nullptr) << name;
      handles_.push_back(handle);
    }
  }
  void TearDown() override {
    for (HFONT font : fonts_) DeleteObject(font);
    for (HANDLE handle : handles_) EXPECT_TRUE(RemoveFontMemResourceEx(handle));
    // One case sets an alias table of its own; without the reset the cases after it would look
    // names up in that table.
    ResetFontAliases();
  }
  // Creates a font that TearDown deletes. A null result is returned but not recorded, so cases can
  // ask for fonts that must fail.
  HFONT Font(int height, const char *face, DWORD charSet = SHIFTJIS_CHARSET) {
    HFONT font = CreateFontA(height, 0, 1, 0, FW_NORMAL, 0, 0, 0, charSet, OUT_TT_ONLY_PRECIS,
                             CLIP_DEFAULT_PRECIS, PROOF_QUALITY, 0, face);
    if (font != nullptr) fonts_.push_back(font);
    return font;
  }
  // A null buffer of size 0 makes the call report the needed size and fill in the metrics without
  // drawing.
  static GLYPHMETRICS Metrics(HFONT font, UINT code) {
    GLYPHMETRICS metrics = {};
    EXPECT_NE(GetGlyphOutlineA(font, code, GGO_GRAY8_BITMAP, &metrics, 0, nullptr, nullptr),
              GDI_ERROR);
    return metrics;
  }

  std::vector<HANDLE> handles_;
  DWORD counts_[8] = {};
  std::vector<HFONT> fonts_;
};

TEST_F(GdiFontTest, ResourcesCountTheirFacesAndRefuseOtherBytes) {
  EXPECT_EQ(counts_[0], 1u);
  EXPECT_EQ(counts_[5], 2u);  // the collection holds the proportional and the fixed face
  const char junk[] = "not a font at all";
  DWORD count = 7;
  EXPECT_EQ(AddFontMemResourceEx(junk, sizeof(junk), nullptr, &count), nullptr);
  // The count started at 7, so a 0 shows that the refused call wrote it.
  EXPECT_EQ(count, 0u);
  EXPECT_FALSE(RemoveFontMemResourceEx(nullptr));
  // A height of 0 gives no font even though the face is installed.
  EXPECT_EQ(Font(0, "VL Gothic"), nullptr);
}

TEST_F(GdiFontTest, NamesFindFamiliesStylesAndAliases) {
  struct NameCase {
    const char *asked, *same;  // same face as
  };
  const NameCase cases[] = {
      {"DFPMaruGothic-SB", "VL PGothic"},  {"DFMaruGothic-Bd", "VL Gothic"},
      {"DFMincho-UB", "VL Gothic"},        {"Digital", "DSEG7 Classic"},
      {"Atilla Wide Bold", "DejaVu Sans Bold"}, {"DFPYuanW9-GB", "WenQuanYi Micro Hei"},
  };
  // Two fonts pass as one face when the box width and the advance of their '8' agree at the same
  // height.
  for (const NameCase &c : cases) {
    HFONT asked = Font(32, c.asked), same = Font(32, c.same);
    ASSERT_NE(asked, nullptr) << c.asked;
    GLYPHMETRICS a = Metrics(asked, '8'), b = Metrics(same, '8');
    EXPECT_EQ(a.gmBlackBoxX, b.gmBlackBoxX) << c.asked;
    EXPECT_EQ(a.gmCellIncX, b.gmCellIncX) << c.asked;
  }
  // The bold face's family alone is the regular face.
  EXPECT_GT(Metrics(Font(32, "DejaVu Sans Bold"), 'W').gmBlackBoxX,
            Metrics(Font(32, "DejaVu Sans"), 'W').gmBlackBoxX);
  // "Digital" found DSEG7 Classic above; under this table it has to find VL Gothic.
  const FontAlias table[] = {{"Digital", "VL Gothic"}};
  SetFontAliases(table, 1);
  EXPECT_EQ(Metrics(Font(32, "Digital"), 'W').gmBlackBoxX,
            Metrics(Font(32, "VL Gothic"), 'W').gmBlackBoxX);
}

TEST_F(GdiFontTest, AnUnknownNameTakesTheDefaultFace) {
  // The fixture boots no core, so the case brings its own to read the log from.
  kzm_test::booted_core core;
  HFONT unknown = Font(24, "No Such Face"), again = Font(24, "No Such Face");
  ASSERT_NE(unknown, nullptr);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(Metrics(unknown, 'g').gmCellIncX, Metrics(Font(24, "VL PGothic"), 'g').gmCellIncX);
  std::string logged = core.logged();
  size_t first = logged.find("No Such Face");
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(logged.find("No Such Face", first + 1), std::string::npos);  // once
}

TEST_F(GdiFontTest, APositiveHeightIsTheCellANegativeOneTheEm) {
  TEXTMETRICA cell = {}, em = {};
  ASSERT_TRUE(GetTextMetricsA(Font(40, "VL Gothic"), &cell));
  // A negative height sets the em to 40 pixels, and ascent plus descent then come out larger.
  ASSERT_TRUE(GetTextMetricsA(Font(-40, "VL Gothic"), &em));
  EXPECT_EQ(cell.tmHeight, 40);
  EXPECT_EQ(cell.tmAscent + cell.tmDescent, 40);
  EXPECT_GT(cell.tmAscent, cell.tmDescent);
  EXPECT_GT(em.tmHeight, 40);  // the cell is taller than the em
  // The ideograph fills about the em.
  GLYPHMETRICS ideograph = Metrics(Font(-40, "VL Gothic"), 0x88A4);  // 愛
  EXPECT_NEAR(static_cast<int>(ideograph.gmCellIncX), 40, 1);
  EXPECT_FALSE(GetTextMetricsA(nullptr, &cell));
}

TEST_F(GdiFontTest, GreyBitmapsHaveSixtyFiveLevelsInPaddedRows) {
  HFONT font = Font(33, "VL PGothic");
  GLYPHMETRICS metrics = {};
  DWORD size = GetGlyphOutlineA(font, 'A', GGO_GRAY8_BITMAP, &metrics, 0, nullptr, nullptr);
  ASSERT_NE(size, GDI_ERROR);
  // Rows are padded to a multiple of four bytes: a box 21 wide has a pitch of (21 + 3) & ~3 = 24.
  DWORD pitch = (metrics.gmBlackBoxX + 3) & ~3u;
  EXPECT_EQ(size, pitch * metrics.gmBlackBoxY);
  EXPECT_GT(metrics.gmptGlyphOrigin.y, 0);
  EXPECT_GE(metrics.gmCellIncX, static_cast<int16_t>(metrics.gmBlackBoxX));
  // Eight bytes past the needed size hold 0xEE, to show a write beyond the end.
  std::vector<uint8_t> bitmap(size + 8, 0xEE);
  // A buffer one byte short is refused outright, not filled in part.
  EXPECT_EQ(GetGlyphOutlineA(font, 'A', GGO_GRAY8_BITMAP, &metrics, size - 1, bitmap.data(), nullptr),
            GDI_ERROR);
  ASSERT_EQ(GetGlyphOutlineA(font, 'A', GGO_GRAY8_BITMAP, &metrics, size, bitmap.data(), nullptr),
            size);
  // Levels run from 0 to 64, and the inside of a stem reaches full coverage.
  EXPECT_EQ(*std::max_element(bitmap.begin(), bitmap.begin() + size), 64);
  // The buffer was filled with 0xEE, so zeros here show that the padding is written and not
  // skipped.
  for (DWORD row = 0; row < metrics.gmBlackBoxY; row++)
    for (DWORD x = metrics.gmBlackBoxX; x < pitch; x++) EXPECT_EQ(bitmap[row * pitch + x], 0);
  EXPECT_EQ(bitmap[size], 0xEE);
  // A space has a 1 x 1 box, an advance and no bytes.
  EXPECT_EQ(GetGlyphOutlineA(font, ' ', GGO_GRAY8_BITMAP, &metrics, 0, nullptr, nullptr), 0u);
  EXPECT_EQ(metrics.gmBlackBoxX, 1u);
  EXPECT_GT(metrics.gmCellIncX, 0);
}

TEST_F(GdiFontTest, NarrowCodesGoThroughTheFontsCodePage) {
  struct CodeCase {
    const char *face;
    DWORD charSet;
    UINT code;
    bool drawn;
  };
  const CodeCase cases[] = {
      {"VL Gothic", SHIFTJIS_CHARSET, 0x82A0, true},            // あ
      {"VL Gothic", SHIFTJIS_CHARSET, 0xB1, true},              // half-width ｱ
      {"VL Gothic", SHIFTJIS_CHARSET, 0x81, false},             // a lone lead byte
      {"WenQuanYi Micro Hei", GB2312_CHARSET, 0xD6D0, true},    // 中
      {"WenQuanYi Micro Hei", CHINESEBIG5_CHARSET, 0xA4A4, true},  // 中
      {"WenQuanYi Micro Hei", HANGUL_CHARSET, 0xB0A1, true},    // 가
      {"DejaVu Sans", ANSI_CHARSET, 0xE9, true},                // é
      {"DejaVu Sans", ANSI_CHARSET, 0x80, true},                // € of code page 1252
      {"DSEG7 Classic", ANSI_CHARSET, 0x3042, false},           // beyond two bytes' pages
  };
  // Any result but GDI_ERROR counts as drawn. The same two bytes mean different characters under
  // different character sets, so each case names its own.
  for (const CodeCase &c : cases) {
    GLYPHMETRICS metrics = {};
    DWORD result =
        GetGlyphOutlineA(Font(24, c.face, c.charSet), c.code, GGO_GRAY8_BITMAP, &metrics, 0, nullptr, nullptr);
    EXPECT_EQ(result != GDI_ERROR, c.drawn) << c.face << " " << std::hex << c.code;
  }
}

// Width from the leftmost to the rightmost inked column, both included: ink in columns 3 and 7
// gives 5, whatever lies between. In a blank image right stays at -1, below left, and the result
// is 0.
int InkedColumns(const std::vector<uint8_t> &image, int width, int height) {
  int left = width, right = -1;
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++)
      if (image[y * width + x] != 0) left = std::min(left, x), right = std::max(right, x);
  return right < left ? 0 : right - left + 1;
}

TEST_F(GdiFontTest, PathsAreFilledAndWidenedByHalfThePenOnEachSide) {
  HFONT font = Font(64, "VL Gothic");
  const int size = 128;
  std::vector<uint8_t> filled(size * size, 0), stroked(size * size, 0);
  // A pen of 0 fills the outline only; the pen of 8 below reaches 4 pixels out on each side, so
  // the glyph grows by about 8 columns. The tolerance of 2 allows for partly covered edge columns.
  ASSERT_TRUE(DrawGlyphPath(font, 'I', 20, 90, 0, filled.data(), size, size, size));
  ASSERT_TRUE(DrawGlyphPath(font, 'I', 20, 90, 8, stroked.data(), size, size, size));
  EXPECT_FALSE(DrawGlyphPath(font, 0x81, 20, 90, 8, stroked.data(), size, size, size));
  int plain = InkedColumns(filled, size, size), wide = InkedColumns(stroked, size, size);
  EXPECT_NEAR(wide - plain, 8, 2);
  // Stroking only adds: every filled pixel is at least as covered.
  for (int i = 0; i < size * size; i++) ASSERT_GE(stroked[i], filled[i]) << i;
  // A glyph partly outside the image is clipped, not written past it.
  std::vector<uint8_t> guarded(size * (size + 1), 0);
  // The buffer has one row more than the height passed in, and that last row has to stay zero.
  ASSERT_TRUE(DrawGlyphPath(font, 'I', -10, 20, 8, guarded.data(), size, size, size));
  for (int x = 0; x < size; x++) EXPECT_EQ(guarded[size * size + x], 0);
}

TEST(ShrinkCoverage, EachPixelIsTheMeanOfItsFourByFourBox) {
  struct ShrinkCase {
    int width, height;
    std::vector<uint8_t> image, shrunk;
  };
  std::vector<uint8_t> full(16, 255), half(16, 0), ragged(6 * 5, 255);
  for (int i = 0; i < 8; i++) half[i] = 255;
  // The mean is rounded to nearest: 8 of 16 pixels at 255 give 127.5, stored as 128, and 4 of 16
  // give 63.75, stored as 64. Pixels missing from a box at the right or bottom edge count as
  // empty, so the 6 x 5 image fades there although it is fully inked.
  const ShrinkCase cases[] = {
      {4, 4, full, {255}},
      {4, 4, half, {128}},
      {6, 5, ragged, {255, 128, 64, 32}},  // 16, 8, 4 and 2 of 16 pixels inked
  };
  for (const ShrinkCase &c : cases) {
    // The shrinking overwrites its input, so it works on a copy.
    std::vector<uint8_t> image = c.image;
    ShrinkCoverage4x4(image.data(), c.width, c.height, c.width);
    // Partial boxes get a pixel too: 6 x 5 becomes 2 x 2.
    int outWidth = (c.width + 3) / 4, outHeight = (c.height + 3) / 4;
    std::vector<uint8_t> got;
    // The result keeps the row pitch of the full image, so rows are still c.width apart.
    for (int y = 0; y < outHeight; y++)
      for (int x = 0; x < outWidth; x++) got.push_back(image[y * c.width + x]);
    EXPECT_EQ(got, c.shrunk) << c.width << "x" << c.height;
  }
}

}  // namespace
