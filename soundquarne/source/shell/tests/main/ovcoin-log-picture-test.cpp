// The e-money log table as the system print puts it on the screen, drawn by
// the 2D engine on the graphics layer's GL executor (headless, over Mesa)
// with the game's fonts: each filled row shows its number, its date and
// card in white and its missing supply as a red dash; each row past the
// filled ones shows its number only.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gl/print-gl-fixture.h"
#include "picture-check.h"
#include "testmenu-ovcoin.h"

namespace ovcoin_log_picture_test {
namespace {

constexpr UINT kTableWidth = 1080, kTableHeight = 400;
constexpr uint32_t kBackground = ui_test::kPrintGlBackground;
constexpr int32_t kFilledRows = 3, kTableLines = 10;
// The table's first column and line, and the line pitch.
constexpr int kTableX = 150, kHeaderY = 100, kFirstLineY = 124, kLinePitch = 24;
// A row's number: three places from the table's left edge.
constexpr int kNumberWidth = 48;

class OvcoinLogPictureTest : public ui_test::PrintGlFixture {
 protected:
  OvcoinLogPictureTest() : PrintGlFixture(kTableWidth, kTableHeight) {}

  picture_check::Picture RenderPicture() {
    picture_check::Picture picture;
    picture.width = static_cast<int>(kTableWidth);
    picture.height = static_cast<int>(kTableHeight);
    picture.pixels = Render();
    return picture;
  }
};

// Pixels of the rectangle strong in red and weak in green and blue.
int RedPixels(const picture_check::Picture &picture, const picture_check::Rect &rect) {
  int n = 0;
  for (int y = rect.y; y < rect.y + rect.height; ++y)
    for (int x = rect.x; x < rect.x + rect.width; ++x) {
      uint32_t pixel = picture.pixels[static_cast<size_t>(y) * picture.width + x];
      n += (pixel >> 16 & 0xFF) > 160 && (pixel >> 8 & 0xFF) < 60 && (pixel & 0xFF) < 60;
    }
  return n;
}

std::vector<uint8_t> LogRows() {
  std::vector<uint8_t> rows(kFilledRows * kOvcoinLogRowSize);
  for (int32_t i = 0; i < kFilledRows; ++i) {
    uint8_t *row = rows.data() + i * kOvcoinLogRowSize;
    std::memcpy(row, "2026/12/30 10:00", 16);
    int32_t consumed = 100 * (i + 1), supplied = -1;
    std::memcpy(row + 24, &consumed, 4);
    std::memcpy(row + 28, &supplied, 4);
    std::memcpy(row + 36, "0123456789ABCDEF", 16);
  }
  return rows;
}

TEST_F(OvcoinLogPictureTest, FilledRowsShowTheirFieldsAndTheRestTheirNumbersOnly) {
  std::vector<uint8_t> rows = LogRows();
  DrawOvcoinLogTable(rows.data(), kFilledRows, kTableLines);
  picture_check::Picture picture = RenderPicture();
  const int fields_x = kTableX + kNumberWidth + 8;
  const int fields_width = static_cast<int>(kTableWidth) - fields_x;
  EXPECT_GT(picture_check::Coverage(picture, {kTableX, kHeaderY, fields_width, kLinePitch}, kBackground, 16), 0.02)
      << "the header line";
  EXPECT_EQ(picture_check::Coverage(picture, {0, 0, static_cast<int>(kTableWidth), kHeaderY}, kBackground, 16), 0)
      << "nothing above the header";
  EXPECT_EQ(picture_check::Coverage(picture, {0, kHeaderY, kTableX - 2, kTableHeight - kHeaderY}, kBackground, 16),
            0)
      << "nothing left of the table";
  for (int32_t i = 0; i < kTableLines; ++i) {
    const int y = kFirstLineY + kLinePitch * i;
    const picture_check::Rect number{kTableX, y, kNumberWidth, kLinePitch};
    const picture_check::Rect fields{fields_x, y, fields_width, kLinePitch};
    const bool filled = i < kFilledRows;
    EXPECT_GT(picture_check::Coverage(picture, number, kBackground, 16), 0.02) << "row " << i << "'s number";
    EXPECT_EQ(RedPixels(picture, number), 0) << "row " << i << "'s number is white";
    if (filled) {
      EXPECT_GT(picture_check::Coverage(picture, fields, kBackground, 16), 0.02) << "row " << i << "'s fields";
      EXPECT_GT(RedPixels(picture, fields), 4) << "row " << i << "'s missing supply";
    } else {
      EXPECT_EQ(picture_check::Coverage(picture, fields, kBackground, 16), 0) << "row " << i << " past the filled";
    }
  }
  EXPECT_EQ(picture_check::Coverage(
                picture, {0, kFirstLineY + kLinePitch * kTableLines, static_cast<int>(kTableWidth),
                          static_cast<int>(kTableHeight) - kFirstLineY - kLinePitch * kTableLines},
                kBackground, 16),
            0)
      << "no line past the table's";
}

}  // namespace
}  // namespace ovcoin_log_picture_test
