// The virtual-coin pattern editor: the service rows the premium start
// switches, the copy source that never is the edited pattern, the wraps
// of the values, the next-day mark of the service time, and its save:
// the record and the rate handed to the e-money library, or, when the
// library refuses the prices, SAVE FAILED and the old record.
#include "gamedata-cabinet-setting.h"
#include "testmenu-menus.h"
#include "vcoin/vcoin-fixture.h"

namespace testmenu_test {
namespace {

using VcoinPriceTest = VcoinMenuTest;

// Rows without the card printer: BASIC RATE at 100, REFERENCE 124,
// PREMIUM START 148, the four SERVICE rows 172 to 244, the premium
// prices 484 to 556, COPY FROM PATTERN 604, SAVE AND EXIT 676.
constexpr int32_t kServiceValueY = 172, kServiceTimeY = 244, kFirstPremiumY = 484, kCopyY = 604;

int32_t g_pattern_numbers[3] = {0, 1, 2};
intptr_t PatternData(int32_t pattern) { return (intptr_t)&g_pattern_numbers[pattern]; }

TEST_F(VcoinPriceTest, PremiumStartSwitchesTheServiceRows) {
  // Premium start OFF: B twice reaches PREMIUM START, a third B passes
  // the four SERVICE rows to COPY FROM PATTERN.
  StartCabinet(InputScript().Press(3, kVcoinB).Press(5, kVcoinB).Press(7, kVcoinB));
  StartMenu(kVcoinPriceTestMenuId, PatternData(0));
  RunFrames(6);
  ASSERT_NE(At(100, 148), nullptr);
  EXPECT_TRUE(At(100, 148)->IsRed());
  for (int32_t y = kServiceValueY; y <= kServiceTimeY; y += 24) EXPECT_TRUE(At(120, y)->IsGrey()) << y;
  for (int32_t y = kFirstPremiumY; y < kFirstPremiumY + 4 * 24; y += 24) {
    EXPECT_EQ(TextAt(720, y), "OFF");
    EXPECT_TRUE(At(720, y)->IsGrey());
  }
  RunFrames(3);
  EXPECT_TRUE(At(100, kCopyY)->IsRed());

  // Turned ON on its row, the next B stops at SERVICE VALUE.
  TearDown();
  SetUp();
  StartCabinet(InputScript().Press(3, kVcoinB).Press(5, kVcoinB).Press(7, kVcoinD).Press(9, kVcoinB));
  StartMenu(kVcoinPriceTestMenuId, PatternData(0));
  RunFrames(12);
  EXPECT_TRUE(At(120, kServiceValueY)->IsRed());
  EXPECT_TRUE(At(120, kServiceTimeY)->IsWhite());
  EXPECT_NE(TextAt(720, kFirstPremiumY), "OFF");
}

TEST_F(VcoinPriceTest, CopySourceNeverIsTheEditedPattern) {
  struct Case {
    int32_t pattern;
    const char *first, *after_up, *after_second_up;
  } cases[] = {{0, "2", "3", "2"}, {1, "1", "3", "1"}, {2, "1", "2", "1"}};
  for (const Case &c : cases) {
    TearDown();
    SetUp();
    // A to COPY FROM PATTERN (up from BASIC RATE past EXIT, SAVE AND EXIT
    // and FACTORY SETTINGS), then D twice.
    StartCabinet(InputScript().Press(3, kInputBtA).Press(5, kInputBtA).Press(7, kInputBtA)
                     .Press(9, kInputBtA).Press(11, kVcoinD).Press(13, kVcoinD));
    StartMenu(kVcoinPriceTestMenuId, PatternData(c.pattern));
    RunFrames(10);
    EXPECT_EQ(TextAt(600, kCopyY), c.first) << c.pattern;
    RunFrames(2);
    EXPECT_EQ(TextAt(600, kCopyY), c.after_up) << c.pattern;
    RunFrames(2);
    EXPECT_EQ(TextAt(600, kCopyY), c.after_second_up) << c.pattern;
  }
}

TEST_F(VcoinPriceTest, ValuesWrapAtTheirEnds) {
  struct Case {
    int32_t downs;  // B presses to the row
    int32_t field, stored;
    int32_t x, y;
    const char *shown;
  } cases[] = {
      {0, kVcoinRate, 20, 600, 100, "120%"},
      {1, kVcoinReference, 0, 600, 124, "EXPANDED"},
      {3, kVcoinServiceValue, 10, 620, 172, "100"},
      {4, kVcoinServiceLimit, 1, 620, 196, "100 PLAY FOR EACH DAY"},
  };
  for (const Case &c : cases) {
    TearDown();
    SetUp();
    InputScript script;
    for (int32_t i = 0; i < c.downs; ++i) script.Press(3 + 2 * i, kVcoinB);
    script.Press(3 + 2 * c.downs, kVcoinC);
    StartCabinet(script);
    SetVcoinField(Vcoin(), 0, kVcoinPremiumStart, 1);
    SetVcoinField(Vcoin(), 0, c.field, c.stored);
    StartMenu(kVcoinPriceTestMenuId, PatternData(0));
    RunFrames(6 + 2 * c.downs);
    EXPECT_EQ(TextAt(c.x, c.y), c.shown) << c.field;
    EXPECT_EQ(GetVcoinField(*Vcoin(), 0, c.field), c.stored);  // the working copy only
  }
}

TEST_F(VcoinPriceTest, ServiceTimeNotEndingLaterShowsTheNextDay) {
  struct Case {
    int32_t start, end;
    bool next_day;
  } cases[] = {{23 * 60, 5 * 60, true}, {7 * 60, 7 * 60, true}, {7 * 60, 11 * 60, false}};
  for (const Case &c : cases) {
    TearDown();
    SetUp();
    StartCabinet(InputScript());
    SetVcoinField(Vcoin(), 0, kVcoinPremiumStart, 1);
    SetVcoinField(Vcoin(), 0, kVcoinServiceStart, c.start);
    SetVcoinField(Vcoin(), 0, kVcoinServiceEnd, c.end);
    StartMenu(kVcoinPriceTestMenuId, PatternData(0));
    RunFrames(2);
    EXPECT_EQ(TextAt(620 + 86, kServiceTimeY) == "翌", c.next_day) << c.start;
    EXPECT_EQ(TextAt(620 + (c.next_day ? 112 : 86), kServiceTimeY),
              std::string(c.end == 300 ? "05" : c.end == 420 ? "07" : "11"));
    EXPECT_EQ(At(620, kServiceTimeY)->IsGreen(), !c.next_day);
  }
}

// BASIC RATE down once, then A twice to SAVE AND EXIT and START.
InputScript SaveRateDownScript() {
  return InputScript().Press(3, kVcoinC).Press(5, kInputBtA).Press(7, kInputBtA).Press(9, kInputStart);
}

TEST_F(VcoinPriceTest, SaveWritesTheRecordAndHandsTheRateOver) {
  StartCabinet(SaveRateDownScript());
  StartMenu(kVcoinPriceTestMenuId, PatternData(0));
  ASSERT_TRUE(RunUntilPrinted("NOW SAVING", 30));
  EXPECT_GT(FramesUntilReturn(kVcoinPriceTestMenuId, 200), 100);
  EXPECT_EQ(HandedRate(), 99);
  RestartGameData();
  EXPECT_EQ(GetVcoinField(*Vcoin(), 0, kVcoinRate), 99);
  StartMenu(kVcoinPriceTestMenuId, PatternData(0));
  RunFrames(2);
  EXPECT_EQ(TextAt(600, 100), "99%");
  EXPECT_TRUE(At(600, 100)->IsRed());
}

TEST_F(VcoinPriceTest, RefusedPricesAreToldAndTheOldRecordStays) {
  Cabinet cabinet;
  cabinet.wbq_fail = WBQ_FAIL_OVCOIN_SET;
  StartCabinet(SaveRateDownScript(), cabinet);
  StartMenu(kVcoinPriceTestMenuId, PatternData(0));
  ASSERT_TRUE(RunUntilPrinted("SAVE FAILED", 30));
  EXPECT_TRUE(Find("SAVE FAILED")->IsRed());
  EXPECT_EQ(Find("NOW SAVING"), nullptr);
  EXPECT_GT(FramesUntilReturn(kVcoinPriceTestMenuId, 200), 100);
  EXPECT_EQ(GetVcoinField(*Vcoin(), 0, kVcoinRate), 100);
  EXPECT_NE(Logged().find("the vcoin settings could not be written"), std::string::npos);
  RestartGameData();
  EXPECT_EQ(GetVcoinField(*Vcoin(), 0, kVcoinRate), 100);
}

TEST_F(VcoinPriceTest, ExitAfterAChangeAsksAndNoKeepsTheRecord) {
  // BASIC RATE up, A to EXIT, START, START on NO.
  StartCabinet(InputScript().Press(3, kVcoinD).Press(5, kInputBtA).Press(7, kInputStart)
                   .Press(10, kInputStart));
  StartMenu(kVcoinPriceTestMenuId, PatternData(0));
  ASSERT_TRUE(RunUntilPrinted("YOU HAVE NOT SAVED YET. SAVE CHANGES NOW?", 20));
  ASSERT_TRUE(RunUntilPrinted("NO MODIFICATION", 20));
  EXPECT_GT(FramesUntilReturn(kVcoinPriceTestMenuId, 200), 100);
  EXPECT_EQ(GetVcoinField(*Vcoin(), 0, kVcoinRate), 100);
}

}  // namespace
}  // namespace testmenu_test
