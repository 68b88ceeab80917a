/*
 * Places text lines and numbers on a placeholder clip and compares what reaches the print context.
 * Each object is set up, then refreshed to take position and alpha from the clip, then drawn. A
 * recording callback stores every printed line in a shared list, which is emptied before each case
 * so that counts and indexes refer to that case alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decorated/decorated-fixture.h"
#include "print/text-system-fixture.h"
#include "ui-print.h"
#include "ui-ul-font-string.h"

namespace {

struct PrintedLine {
  std::string text;
  int32_t x, y;
  float alpha;
};

// Global because the recorder is a plain function given as a template argument and can carry no
// state of its own.
std::vector<PrintedLine> g_printedLines;

void RecordPrintedLine(SystemPrintContext *context, const char *text) {
  g_printedLines.push_back({text, context->x, context->y, context->color[3]});
}

// The print context up and its draws recorded, started once for the suite.
using RecordedLines = ui_test::RecordedPrint<ui_test::DecoratedSystem, RecordPrintedLine>;

// Each case's own placeholder at (300.4, 400.6), its position, with its
// origin at (10, 20): the origin is drawn at the position.
class FontStringTest : public ui_test::DecoratedSuite<RecordedLines> {
 protected:
  void SetUp() override {
    // The base set-up comes first, since it creates the layer holder that PlaceholderLayer uses.
    ASSERT_NO_FATAL_FAILURE(DecoratedSuite::SetUp());
    g_printedLines.clear();
    layer = PlaceholderLayer(300.4f, 400.6f);
    TL2D::CMovieClip *clip = TL2D::CreateMovieClip(layer, "single");
    ASSERT_NE(clip, nullptr);
    TL2D::SetPivotById(clip->GetId(), 10.0f, 20.0f);
    TL2D::SetMultiplyColorById(clip->GetId(), 1, 1, 1, 0.5f);
  }

  tl2d_test::TestLayer *layer = nullptr;
};

constexpr PrintColor kOpaque = {1, 1, 1, 1};

TEST_F(FontStringTest, AnchorsByEachAlignmentField) {
  float ox = 0, oy = 0;
  // Confirms the origin first, so that a wrong position in the table points to the alignment and
  // not to the clip.
  TL2D::CreateMovieClip(layer, "single")->GetOrigin(&ox, &oy);
  ASSERT_EQ(ox, 10.0f);
  ASSERT_EQ(oy, 20.0f);
  struct AnchorCase {
    int32_t alignment;
    int32_t x, y;
  };
  // Position rounded: (300, 401); offset (1, 2).
  const AnchorCase cases[] = {
      {5, 301, 403},   // centre: the position alone
      {10, 311, 423},  // right, bottom: plus the origin
      {0, 291, 383},   // left, top: minus the origin
      {7, 291, 403},   // an unknown horizontal field counts as left
  };
  for (const AnchorCase &c : cases) {
    CULFontString line;
    line.Setup(layer, "single", 0, c.alignment, 0, "A", kOpaque, false);
    line.SetOffset(1, 2);
    ASSERT_TRUE(line.Refresh());
    EXPECT_TRUE(line.IsBound());
    EXPECT_EQ(line.GetX(), c.x) << c.alignment;
    EXPECT_EQ(line.GetY(), c.y) << c.alignment;
  }
}

TEST_F(FontStringTest, TakesAlphaAndOnRequestTheWidth) {
  CULFontString line;
  line.Setup(layer, "single", 0, 5, 0, nullptr, kOpaque, false);
  EXPECT_STREQ(line.GetText(), "");
  ASSERT_TRUE(line.Refresh());
  // Without the request the maximum width stays at -1, and a refresh after it takes the clip's
  // width, even one of 0.
  EXPECT_EQ(line.GetMaximumWidth(), -1.0f);
  line.SetWidthFromPlaceholder(true);
  ASSERT_TRUE(line.Refresh());
  EXPECT_EQ(line.GetMaximumWidth(), 0.0f);  // the empty clip's width
  line.FormatFontText("x");
  line.Draw();
  ASSERT_EQ(g_printedLines.size(), 1u);
  // The line's own alpha of 1 times the clip's 0.5.
  EXPECT_FLOAT_EQ(g_printedLines[0].alpha, 0.5f);

  layer->SetVisible(false);
  EXPECT_FALSE(line.Refresh());
  EXPECT_FALSE(line.IsBound());
  // An unbound line prints nothing, so the count stays at the one line drawn before.
  line.Draw();
  EXPECT_EQ(g_printedLines.size(), 1u);
}

// The alpha is shown as an integer from 0 to 255, with 0.5 * 255 = 127.5 cut to 127. A text asking
// for anything but one integer is printed unformatted, as there is no argument for its other
// conversions.
TEST_F(FontStringTest, AlphaFormatTakesOneIntegerOnly) {
  struct FormatCase {
    const char *text;
    const char *shown;
  };
  const FormatCase cases[] = {
      {"alpha %d", "alpha 127"},
      {"100%% %d", "100% 127"},
      {"%s %n", "%s %n"},
  };
  for (const FormatCase &c : cases) {
    CULFontString line;
    line.Setup(layer, "single", 0, 5, 0, c.text, kOpaque, false);
    line.SetAlphaFormat(true);
    ASSERT_TRUE(line.Refresh());
    g_printedLines.clear();
    line.Draw();
    ASSERT_EQ(g_printedLines.size(), 1u);
    EXPECT_EQ(g_printedLines[0].text, c.shown);
    EXPECT_STREQ(line.GetText(), c.text);  // the stored line stays
  }
}

// The value is printed first at the anchor, then one line for each leading zero, a cell further
// left each time. The zeros' alpha is the clip's 0.5 times the dimming factor 0.5, so 0.25. 1234
// already exceeds the three digits asked for and gets no zeros.
TEST_F(FontStringTest, NumberDimsItsLeadingZeros) {
  struct NumberCase {
    int32_t value;
    std::vector<PrintedLine> lines;
  };
  // Taken from the font, so the expected positions follow its size.
  const int32_t cell = GetPrintFontSize(0);
  const NumberCase cases[] = {
      {7, {{"7", 301, 403, 0.5f}, {"0", 301 - cell, 403, 0.25f}, {"0", 301 - 2 * cell, 403, 0.25f}}},
      {1234, {{"1234", 301, 403, 0.5f}}},
  };
  for (const NumberCase &c : cases) {
    CULFontNumber number;
    number.Setup(layer, "single", c.value, 3, 0, true, 0.5f, 0, 5, kOpaque, false);
    number.SetOffset(1, 2);
    ASSERT_TRUE(number.Refresh());
    g_printedLines.clear();
    number.Draw();
    ASSERT_EQ(g_printedLines.size(), c.lines.size()) << c.value;
    for (size_t i = 0; i < c.lines.size(); i++) {
      EXPECT_EQ(g_printedLines[i].text, c.lines[i].text);
      EXPECT_EQ(g_printedLines[i].x, c.lines[i].x);
      EXPECT_EQ(g_printedLines[i].y, c.lines[i].y);
      EXPECT_FLOAT_EQ(g_printedLines[i].alpha, c.lines[i].alpha);
    }
  }
}

// Zero still counts as one digit, a negative value as none, and the largest int32_t as ten.
TEST(FontNumber, CountsDigitsAsTheLeadingZerosDo) {
  const int32_t cases[][2] = {{0, 1}, {7, 1}, {10, 2}, {1234, 4}, {-5, 0}, {2147483647, 10}};
  for (const auto &c : cases) EXPECT_EQ(CountNumberDigits(c[0]), c[1]) << c[0];
}

}  // namespace
