// The attract loop's ticker from the service's extend record: where it
// starts and how it scrolls, when it stops, and the box behind it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>

#include "app-frame-timing.h"
#include "fontset/fontset-fixture.h"
#include "gamedata-fixed-tables.h"
#include "netinfo/netinfo-internal.h"
#include "ui-default-font-set.h"
#include "ui-text-line.h"

namespace {

using ui_overlay::GetNetworkTicker;

// These cases drive the overlay ticker from hand-built extend records and read back its state, the
// shared text line and the draws logged by the device. A record goes in through
// ReloadNetworkTicker, whose flag says whether the attract loop is running; AdvanceNetworkTicker
// then moves the text one frame and RenderNetworkTicker draws it. The ticker and its text line are
// shared state, so each fixture case starts from a reset and ends with a stop. ParseTickerBox is
// also tested alone, without the fixture.
ExtendData TickerRecord(int32_t y, int32_t width, int32_t speedHundredths, const char *box = "") {
  ExtendData record = {};
  record.paramNum[0] = 6;
  record.paramNum[1] = y;
  record.paramNum[2] = width;
  record.paramNum[3] = speedHundredths;
  std::snprintf(record.paramStr[1], sizeof record.paramStr[1], "%s", "news: %s");
  std::snprintf(record.paramStr[2], sizeof record.paramStr[2], "%s", box);
  std::snprintf(record.paramStr[3], sizeof record.paramStr[3], "%s", "one");
  std::snprintf(record.paramStr[4], sizeof record.paramStr[4], "%s", "two");
  return record;
}

// The fonts and engine started once for the suite; the ticker, its text
// line and the default set go with each case.
class NetworkTickerTest : public ui_test::SharedFontSetTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(SharedFontSetCase::SetUp());
    ui_overlay::ResetNetworkTicker();
  }
  // The order matters: reloading with no record empties the shared text line, so it comes while
  // that line still exists, and the default font set goes after the text. Timing mode 0 is put
  // back for the next case.
  void TearDown() override {
    ui_overlay::ReloadNetworkTicker(nullptr, false);
    ReleaseSharedInlineText();
    ReleaseDefaultFontSet();
    SetFrameTimingMode(GetFrameTiming(), 0);
  }
};

TEST_F(NetworkTickerTest, StartsCentredOrAtTheRightEdge) {
  // Up to the screen's 1080 pixels the text is centred, so 400 gives (1080 - 400) / 2 = 340 and
  // 1080 gives 0. A wider text, such as 2000, starts at the right edge instead.
  struct Case {
    int32_t width, x;
  } cases[] = {{400, 340}, {1080, 0}, {2000, 1080}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.width);
    // With speed 0 the one advance leaves the text at its starting place, so x can be compared
    // exactly.
    ExtendData record = TickerRecord(1800, c.width, 0);
    ui_overlay::ReloadNetworkTicker(&record, true);
    ui_overlay::AdvanceNetworkTicker();
    EXPECT_EQ(GetNetworkTicker().width, c.width);
    EXPECT_EQ(GetNetworkTicker().x, c.x);
    EXPECT_EQ(GetNetworkTicker().y, 1800);
    EXPECT_STREQ(GetSharedInlineText()->GetTextObject()->GetText(), "news: one");
    ui_overlay::ReloadNetworkTicker(nullptr, false);
  }
}

TEST_F(NetworkTickerTest, ScrollsLeftAndComesBackFromTheRight) {
  ExtendData record = TickerRecord(0, 400, 250);  // 2.5 pixels a frame
  ui_overlay::ReloadNetworkTicker(&record, true);
  ui_overlay::AdvanceNetworkTicker();
  EXPECT_EQ(GetNetworkTicker().x, 338);  // 340 - 2.5, cut
  // With the first advance this makes 296 frames: 296 * 2.5 = 740 pixels, which is the way from
  // 340 to -400.
  for (int i = 0; i < 295; ++i) ui_overlay::AdvanceNetworkTicker();
  EXPECT_EQ(GetNetworkTicker().x, -400);  // just off the left edge
  // The next frame passes the left edge and the run starts over from 1080: one step of 2.5, cut to
  // 2, gives 1078.
  ui_overlay::AdvanceNetworkTicker();
  EXPECT_EQ(GetNetworkTicker().x, 1078);  // in again from the right
}

TEST_F(NetworkTickerTest, ServiceExtremesStayDrawable) {
  // Each number sits at a limit of its type. Position and width must come out held to 1 << 20
  // either way, and no step at the extreme speed may carry x outside the range from the text's own
  // width off the left to the right edge.
  ExtendData record = TickerRecord(INT32_MIN, INT32_MAX, INT32_MIN);
  ui_overlay::ReloadNetworkTicker(&record, true);
  EXPECT_EQ(GetNetworkTicker().y, -(1 << 20));
  EXPECT_EQ(GetNetworkTicker().width, 1 << 20);
  for (int i = 0; i < 3; ++i) {
    ui_overlay::AdvanceNetworkTicker();
    EXPECT_LE(GetNetworkTicker().x, 1080);
    EXPECT_GE(GetNetworkTicker().x, -(1 << 20));
  }
}

TEST_F(NetworkTickerTest, MovementFollowsTheFrameRate) {
  SetFrameTimingMode(GetFrameTiming(), 0);
  ExtendData record = TickerRecord(0, 2000, 100);
  ui_overlay::ReloadNetworkTicker(&record, true);
  // Speed 100 is one pixel per frame at 60 frames a second. Sixty advances should thus cover 60 *
  // 60 / rate pixels: 60 at a rate of 60, 30 at a rate of 120.
  double rate = GetFrameTiming()->rate;
  for (int i = 0; i < 60; ++i) ui_overlay::AdvanceNetworkTicker();
  EXPECT_NEAR(GetNetworkTicker().distance, 60.0 * 60.0 / rate, 0.01);
}

TEST_F(NetworkTickerTest, StopsWithoutARecordOrOutsideTheAttractLoop) {
  ExtendData record = TickerRecord(0, 400, 100, "0,1800,1080,40,80000000");
  ui_overlay::ReloadNetworkTicker(&record, true);
  // Proves the ticker was running with a box, so that the zeros below come from the stop. A width
  // of 0 is how a stopped ticker shows.
  ASSERT_NE(GetNetworkTicker().width, 0);
  ASSERT_TRUE(GetNetworkTicker().hasBox);
  ui_overlay::ReloadNetworkTicker(&record, false);
  EXPECT_EQ(GetNetworkTicker().width, 0);
  EXPECT_FALSE(GetNetworkTicker().hasBox);
  EXPECT_STREQ(GetSharedInlineText()->GetTextObject()->GetText(), "");
  // Started again first, so that the missing record alone has to stop it, with the attract flag
  // still true.
  ui_overlay::ReloadNetworkTicker(&record, true);
  ui_overlay::ReloadNetworkTicker(nullptr, true);
  EXPECT_EQ(GetNetworkTicker().width, 0);
}

TEST_F(NetworkTickerTest, BoxIsDrawnOnlyWithAPositiveSize) {
  // hasBox tells that the text was parsed, not that anything is drawn: a negative width or zero
  // height still parses but gives no quad. Four or fewer fields do not parse at all.
  struct Case {
    const char *box;
    bool hasBox;
    int32_t quads;
  } cases[] = {{"0,1800,1080,40,80ff0000", true, 1},
               {"0,1800,-1080,40,80ff0000", true, 0},
               {"0,1800,1080,0,80ff0000", true, 0},
               {"0,1800,1080", false, 0},
               {"", false, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.box);
    ExtendData record = TickerRecord(1800, 400, 0, c.box);
    ui_overlay::ReloadNetworkTicker(&record, true);
    EXPECT_EQ(GetNetworkTicker().hasBox, c.hasBox);
    // The log is emptied so that only this case's draws are counted; they reach it once RenderAll
    // has run. A box is one draw of two triangles.
    Lines().clear();
    ui_overlay::RenderNetworkTicker();
    TL2D::RenderAll();
    int32_t boxes = 0;
    for (const std::string &line : Lines())
      if (line.rfind("DrawPrimitiveUP TRIANGLELIST 2 ", 0) == 0) ++boxes;
    EXPECT_EQ(boxes, c.quads);
    ui_overlay::ReloadNetworkTicker(nullptr, false);
  }
}

// A record with a box, then one whose box may not be drawn or has none:
// the earlier quad must not stay on screen.
TEST_F(NetworkTickerTest, LaterRecordLeavesNoEarlierBox) {
  for (const char *later : {"0,1800,-1080,40,80ff0000", "none"}) {
    SCOPED_TRACE(later);
    ExtendData first = TickerRecord(1800, 400, 0, "0,1800,1080,40,80ff0000");
    ui_overlay::ReloadNetworkTicker(&first, true);
    // RenderAll is not called before the second record is loaded, so the first box has only been
    // handed over for drawing when its replacement arrives.
    ui_overlay::RenderNetworkTicker();
    ExtendData second = TickerRecord(1800, 400, 0, later);
    std::snprintf(second.paramStr[1], sizeof second.paramStr[1], "%s", "other: %s");
    ui_overlay::ReloadNetworkTicker(&second, true);
    Lines().clear();
    ui_overlay::RenderNetworkTicker();
    TL2D::RenderAll();
    for (const std::string &line : Lines())
      EXPECT_NE(line.rfind("DrawPrimitiveUP TRIANGLELIST 2 ", 0), 0u) << line;
    ui_overlay::ReloadNetworkTicker(nullptr, false);
  }
}

TEST(TickerBoxText, ReadsFourIntegersAndAnArgbColour) {
  int32_t box[4];
  TL2D::PrimitiveColor color;
  ASSERT_TRUE(ui_overlay::ParseTickerBox("10,-20,300,40,80ff0000", box, &color));
  EXPECT_EQ(box[0], 10);
  EXPECT_EQ(box[1], -20);
  EXPECT_EQ(box[2], 300);
  EXPECT_EQ(box[3], 40);
  EXPECT_FLOAT_EQ(color.red, 1.0f);
  EXPECT_FLOAT_EQ(color.green, 0.0f);
  // The first two hex digits are alpha: 80 is 128, and 128 / 255 is about 0.502.
  EXPECT_NEAR(color.alpha, 128.0f / 255.0f, 1e-6);
  for (const char *bad : {"", "1,2,3,4", "a,b,c,d,e", "1;2;3;4;5"})
    EXPECT_FALSE(ui_overlay::ParseTickerBox(bad, box, &color)) << bad;
  EXPECT_FALSE(ui_overlay::ParseTickerBox(nullptr, box, &color));
}

}  // namespace
