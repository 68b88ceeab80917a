// The virtual-coin settings hub, the schedule and the tax rate: the
// hub's blinking reminders and rows, the schedule's walk over its day
// table and its save, and the tax rate's hidden phase, its question and
// what its save writes.
#include <cstring>

#include "gamedata-setting-menu.h"
#include "kzm-std-number.h"
#include "testmenu-menus.h"
#include "vcoin/vcoin-fixture.h"

namespace testmenu_test {
namespace {

using VcoinSettingsTest = VcoinMenuTest;

int32_t NextTaxRevisionTimes(int32_t revision, int32_t times) {
  for (int32_t i = 0; i < times; ++i) revision = NextTaxRevision(revision);
  return revision;
}

const char kMarkerJ[] = ">>>                           <<<<<< - 設定してください";

TEST_F(VcoinSettingsTest, HubBlinksThePagesThatWantChecking) {
  StartCabinet(InputScript());
  SetVirtualCoinTaxUpdateAttention(false);
  for (int32_t page = 0; page < 3; ++page) SetVirtualCoinPageAttention(page, page == 1);
  StartMenu(kVcoinSettingTestMenuId);
  RunFrames(2);
  EXPECT_TRUE(At(100, 100)->IsRed());
  EXPECT_EQ(TextAt(64, 172), kMarkerJ);
  EXPECT_EQ(At(64, 148), nullptr);
  EXPECT_EQ(At(64, 100), nullptr);
  RunFrames(40);  // the marker's dark half
  EXPECT_EQ(At(64, 172), nullptr);
  SetVirtualCoinPageAttention(1, false);
}

TEST_F(VcoinSettingsTest, HubCallsEachPageAndLeavesFromExit) {
  // PATTERN 2 (B twice, START), left by its EXIT (A, START); then A three
  // times from PATTERN 2 to EXIT, START.
  StartCabinet(InputScript().Press(3, kVcoinB).Press(5, kVcoinB).Press(7, kInputStart)
                   .Press(12, kInputBtA).Press(14, kInputStart).Press(17, kInputBtA)
                   .Press(19, kInputBtA).Press(21, kInputBtA).Press(23, kInputStart));
  StartMenu(kVcoinSettingTestMenuId);
  RunFrames(10);
  EXPECT_TRUE(IsRunning(kVcoinPriceTestMenuId));
  EXPECT_NE(Find("PATTERN 2"), nullptr);
  RunFrames(6);
  EXPECT_FALSE(IsRunning(kVcoinPriceTestMenuId));
  EXPECT_TRUE(At(100, 172)->IsRed());
  EXPECT_GE(FramesUntilReturn(kVcoinSettingTestMenuId, 40), 0);
}

TEST_F(VcoinSettingsTest, ScheduleWalksOntoTheTableFromBothEnds) {
  // From the table's Monday: A leaves it up to EXIT; A to SAVE AND EXIT;
  // B, B: EXIT, then the table at Monday; A: back to EXIT; A, A to
  // FACTORY SETTINGS, A: the table at the holiday.
  StartCabinet(InputScript().Press(3, kInputBtA).Press(5, kInputBtA).Press(7, kVcoinB)
                   .Press(9, kVcoinB).Press(11, kInputBtA).Press(13, kInputBtA)
                   .Press(15, kInputBtA).Press(17, kInputBtA));
  StartMenu(kVcoinScheduleTestMenuId);
  struct Step {
    int32_t frames;
    int32_t red_y;      // the row under the cursor, or 0 on the table
    const char *date;   // the date line on the table
  } steps[] = {{2, 0, "Mon"}, {2, 748, nullptr}, {2, 724, nullptr}, {2, 748, nullptr},
               {2, 0, "Mon"}, {2, 748, nullptr}, {2, 724, nullptr}, {2, 700, nullptr},
               {2, 0, "祝日"}};
  for (const Step &step : steps) {
    RunFrames(step.frames);
    if (step.red_y) {
      ASSERT_NE(At(100, step.red_y), nullptr);
      EXPECT_TRUE(At(100, step.red_y)->IsRed()) << step.red_y;
    } else {
      EXPECT_EQ(TextAt(100, 172), step.date);
    }
  }
}

TEST_F(VcoinSettingsTest, ScheduleSaveKeepsTheEditedDays) {
  // Monday up twice (pattern 3), Tuesday down once (pattern 3), then off
  // the table past Sunday and the holiday to FACTORY, B to SAVE AND EXIT.
  InputScript script;
  script.Press(3, kVcoinD).Press(5, kVcoinD).Press(7, kVcoinB).Press(9, kVcoinC);
  for (int32_t i = 0; i < 7; ++i) script.Press(11 + 2 * i, kVcoinB);
  script.Press(25, kVcoinB).Press(27, kInputStart);
  StartCabinet(script);
  StartMenu(kVcoinScheduleTestMenuId);
  RunFrames(6);
  EXPECT_EQ(TextAt(100 + 120 + 25, 132), "3");
  EXPECT_EQ(TextAt(100, 244), "PATTERN 3");
  ASSERT_TRUE(RunUntilPrinted("NOW SAVING", 40));
  EXPECT_GT(FramesUntilReturn(kVcoinScheduleTestMenuId, 200), 100);
  RestartGameData();
  EXPECT_EQ(GetVcoinDayEntry(*Vcoin(), 1), 2);
  EXPECT_EQ(GetVcoinDayEntry(*Vcoin(), 2), 2);
  EXPECT_EQ(GetVcoinDayEntry(*Vcoin(), 0), 0);
}

TEST_F(VcoinSettingsTest, BeforeFiveTheScheduleKeepsThePreviousDay) {
  StartCabinet(InputScript());
  SetVcoinDayEntry(Vcoin(), 0, 2);  // Sunday: pattern 3
  SetVcoinDayEntry(Vcoin(), 1, 1);  // Monday: pattern 2
  struct Case {
    int32_t hour, minute, pattern;
  } cases[] = {{4, 59, 2}, {5, 0, 1}};
  for (const Case &c : cases) {
    std_tm monday{};
    monday.year = 2026 - 1900;
    monday.mon = 11;
    monday.mday = 28;  // a Monday
    monday.hour = (uint8_t)c.hour;
    monday.min = (uint8_t)c.minute;
    EXPECT_EQ(GetDayPatternIndex(*Vcoin(), std_mktime(&monday)), c.pattern) << c.hour << ":" << c.minute;
  }
}

TEST_F(VcoinSettingsTest, HeldTestShowsThePhaseAndMovesItOnSaved) {
  StartCabinet(InputScript().Press(3, kInputTest, 900));
  int32_t phase = Tax()->revision;
  StartMenu(kVcoinTaxRateTestMenuId);
  RunFrames(300);
  EXPECT_EQ(Find("PHASE"), nullptr);
  RunFrames(3);
  ASSERT_NE(Find("PHASE"), nullptr);
  struct Mark {
    int32_t frames;
    int32_t moves;
  } marks[] = {{297, 0}, {4, 1}, {116, 1}, {4, 2}, {116, 2}, {4, 3}};
  for (const Mark &mark : marks) {
    RunFrames(mark.frames);
    EXPECT_EQ(Tax()->revision, NextTaxRevisionTimes(phase, mark.moves)) << mark.moves;
  }
  StopMenus();
  RestartGameData();
  EXPECT_EQ(Tax()->revision, NextTaxRevisionTimes(phase, 3));
}

TEST_F(VcoinSettingsTest, TaxChangeAsksThenSavesAndMarksEveryPattern) {
  // TAX RATE toggled, B to SAVE AND EXIT, START, A (YES), START.
  StartCabinet(InputScript().Press(3, kVcoinD).Press(5, kVcoinB).Press(7, kInputStart)
                   .Press(10, kInputBtA).Press(12, kInputStart));
  int32_t mode = Tax()->mode;
  int32_t price_before = HandedPrice(1);
  for (int32_t page = 0; page < 3; ++page) SetVirtualCoinPageAttention(page, false);
  StartMenu(kVcoinTaxRateTestMenuId);
  ASSERT_TRUE(RunUntilPrinted("TAX RATEを変更しますが、本当によろしいですか？", 20));
  ASSERT_TRUE(RunUntilPrinted("NOW SAVING", 20));
  for (int32_t page = 0; page < 3; ++page) EXPECT_TRUE(GetVirtualCoinPageAttention(page));
  EXPECT_GT(FramesUntilReturn(kVcoinTaxRateTestMenuId, 200), 100);
  EXPECT_NE(HandedPrice(1), price_before);  // the prices went over again
  RestartGameData();
  EXPECT_EQ(Tax()->mode, mode == 1 ? 0 : 1);

  // Opening PATTERN 1 clears its reminder alone.
  int32_t first = 0;
  StartMenu(kVcoinPriceTestMenuId, (intptr_t)&first);
  RunFrames(1);
  EXPECT_FALSE(GetVirtualCoinPageAttention(0));
  EXPECT_TRUE(GetVirtualCoinPageAttention(1));
  for (int32_t page = 0; page < 3; ++page) SetVirtualCoinPageAttention(page, false);
}

TEST_F(VcoinSettingsTest, TaxNoAtTheQuestionChangesNothing) {
  // Toggled, B twice to EXIT, START, YES to saving, NO to the tax
  // question: back on the menu, nothing written.
  StartCabinet(InputScript().Press(3, kVcoinD).Press(5, kVcoinB).Press(7, kVcoinB)
                   .Press(9, kInputStart).Press(12, kInputBtA).Press(14, kInputStart)
                   .Press(18, kInputStart));
  int32_t mode = Tax()->mode;
  StartMenu(kVcoinTaxRateTestMenuId);
  ASSERT_TRUE(RunUntilPrinted("設定が変更されていますが、保存しますか？", 20));
  ASSERT_TRUE(RunUntilPrinted("TAX RATEを変更しますが、本当によろしいですか？", 20));
  RunFrames(10);
  EXPECT_TRUE(IsRunning(kVcoinTaxRateTestMenuId));
  EXPECT_EQ(Find("NOW SAVING"), nullptr);
  EXPECT_EQ(Tax()->mode, mode);
}

// A hand-over the e-money library refuses fails the schedule's and the
// tax rate's saves as it fails the pattern editor's: SAVE FAILED, and after
// a restart the stored records are the ones from before.
TEST_F(VcoinSettingsTest, RefusedScheduleAndTaxSavesAreToldAndTheRecordsStay) {
  InputScript schedule;  // Monday up, then off the table down to SAVE AND EXIT
  schedule.Press(3, kVcoinD);
  for (int32_t i = 0; i < 9; ++i) schedule.Press(5 + 2 * i, kVcoinB);
  schedule.Press(25, kInputStart);
  // TAX RATE toggled, B to SAVE AND EXIT, START, YES to the tax question.
  InputScript tax = InputScript().Press(3, kVcoinD).Press(5, kVcoinB).Press(7, kInputStart)
                        .Press(10, kInputBtA).Press(12, kInputStart);
  struct Case {
    int32_t menu;
    const InputScript &script;
    const char *record;
  } cases[] = {{kVcoinScheduleTestMenuId, schedule, "vcoin"}, {kVcoinTaxRateTestMenuId, tax, "tax"}};
  for (const Case &c : cases) {
    TearDown();
    SetUp();
    Cabinet cabinet;
    cabinet.wbq_fail = WBQ_FAIL_OVCOIN_SET;
    StartCabinet(c.script, cabinet);
    CabinetVirtualCoinSettings vcoin = *Vcoin();
    CTaxRateSettings tax_before = *Tax();
    StartMenu(c.menu);
    ASSERT_TRUE(RunUntilPrinted("SAVE FAILED", 40)) << c.record;
    EXPECT_TRUE(Find("SAVE FAILED")->IsRed());
    EXPECT_GT(FramesUntilReturn(c.menu, 200), 100) << c.record;
    EXPECT_NE(Logged().find(std::string("the ") + c.record + " settings could not be written"), std::string::npos);
    RestartGameData();
    EXPECT_EQ(std::memcmp(Vcoin(), &vcoin, sizeof vcoin), 0) << c.record;
    EXPECT_EQ(std::memcmp(Tax(), &tax_before, sizeof tax_before), 0) << c.record;
  }
}

}  // namespace
}  // namespace testmenu_test
