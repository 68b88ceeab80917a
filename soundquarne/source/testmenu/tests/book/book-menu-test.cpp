// BOOKKEEPING: the switch needs a set clock, CLEAR ALL DATA clears only
// after two YES answers, the pages open when recording is on and turn
// both ways, coins thrown beside the attract loop are on the 7-day page
// after a restart, and the report pages' sums leave days and weeks
// without data out.
#include "book/book-pages.h"
#include "device-buttons.h"
#include "device-table.h"
#include "gamedata-manager.h"
#include "support/menu-fixture.h"
#include "testmenu-menus.h"
#include "ui-credit-footer.h"

namespace testmenu_test {
namespace {

using namespace testmenu_book;

constexpr int32_t kDay = 86400;
constexpr int32_t kToday = 20817 * kDay;  // a Wednesday
const char kClockNotice[] = "FIRST, SET THE CLOCK.  CLOCK ITEM IS IN MAIN MENU.";

class BookkeepingMenuTest : public MenuTest {
 protected:
  CabinetBookkeeping *Book() { return GetCabinetSettingGameData()->GetBookkeeping(); }
  CabinetClockSettings *Clock() { return GetCabinetSettingGameData()->GetClockSettings(); }
  std::string Switch() const {
    for (const Print &print : Prints())
      if (print.x == 600 && print.y == 100) return print.text;
    return "";
  }
  int32_t FramesUntilReturn(int32_t limit) {
    int32_t frames = 0;
    for (; frames < limit && IsRunning(kBookkeepingTestMenuId); ++frames) RunFrames(1);
    return frames;
  }
};

TEST_F(BookkeepingMenuTest, SwitchStaysOffWithTheNoticeUntilTheClockIsSet) {
  const struct {
    const char *name;
    bool clock_set;
    const char *shown;
  } cases[] = {{"clock not set", false, "OFF"}, {"clock set", true, "ON"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    StartCabinet(InputScript().Press(3, kInputStart).Press(10, kInputService));
    if (c.clock_set) Clock()->MarkSet();
    StartMenu(kBookkeepingTestMenuId);
    RunFrames(2);
    EXPECT_EQ(Switch(), "OFF");
    EXPECT_NE(Find("MENU"), nullptr);
    RunFrames(3);
    EXPECT_EQ(Switch(), c.shown);
    EXPECT_EQ(Find(kClockNotice) != nullptr, !c.clock_set);
    // SERVICE ends the notice, or on a set clock switches back off.
    RunFrames(7);
    EXPECT_EQ(Find(kClockNotice), nullptr);
    EXPECT_EQ(Switch(), "OFF");
  }
}

TEST_F(BookkeepingMenuTest, NoticeEndsAfterItsFrames) {
  StartCabinet(InputScript().Press(3, kInputStart));
  StartMenu(kBookkeepingTestMenuId);
  ASSERT_TRUE(RunUntilPrinted(kClockNotice, 10));
  int32_t shown = 0;
  while (Find(kClockNotice) && shown < 200) {
    RunFrames(1);
    ++shown;
  }
  EXPECT_NEAR(shown, 120, 2);
}

// The first question at frame 5, the second (if asked) at frame 10.
TEST_F(BookkeepingMenuTest, ClearAllDataClearsOnlyAfterTwoYes) {
  const struct {
    const char *name;
    bool first_yes, second_yes;
    const char *status;
  } cases[] = {{"NO at the first", false, false, "NOT CLEARED"},
               {"NO at SURE?", true, false, "NOT CLEARED"},
               {"YES twice", true, true, "NOW ERASING"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    InputScript script;
    script.Press(3, kB).Press(5, kInputStart);
    if (c.first_yes) script.Press(7, kInputBtA);
    script.Press(9, kInputStart);
    if (c.second_yes) script.Press(12, kInputBtA);
    if (c.first_yes) script.Press(14, kInputStart);
    StartCabinet(script);
    Book()->SetEnabledFromMenu(1);
    Book()->book.CountCoins(9, kToday);
    Book()->SetEnabledFromMenu(0);
    StartMenu(kBookkeepingTestMenuId);
    ASSERT_TRUE(RunUntilPrinted("DO YOU WANT TO CLEAR ALL DATA?", 10));
    EXPECT_NE(Find("CLEAR ALL DATA"), nullptr);
    ASSERT_TRUE(RunUntilPrinted(c.status, 20));
    EXPECT_EQ(Find("SURE?"), nullptr);
    RunFrames(125);
    EXPECT_EQ(Find(c.status), nullptr);
    EXPECT_NE(Find("MENU"), nullptr);
    EXPECT_EQ(Book()->book.GetDayRow(0).coins, c.second_yes ? 0 : 9);
  }
}

TEST_F(BookkeepingMenuTest, RecordingOnOpensOnThePagesWhichTurnBothWays) {
  InputScript script;
  script.Press(3, kC).Press(6, kInputBtA + 3).Press(9, kInputBtA + 3);
  script.Press(12, kInputTest, 6).Press(14, kInputService);
  StartCabinet(script);
  Book()->SetEnabledFromMenu(1);
  StartMenu(kBookkeepingTestMenuId);
  RunFrames(2);
  EXPECT_NE(Find("COIN DATA OF LAST 7 DAYS"), nullptr);
  EXPECT_NE(Find("LAST 7 DAYS AVERAGE"), nullptr);
  RunFrames(3);
  EXPECT_NE(Find("PLAY DATA SUMMARY"), nullptr);
  EXPECT_NE(Find("TOTAL ACTIVE TIME"), nullptr);
  EXPECT_EQ(Find("TOTAL PRINT COUNT (CREDIT)"), nullptr);
  RunFrames(3);
  EXPECT_NE(Find("COIN DATA OF LAST 7 DAYS"), nullptr);
  RunFrames(3);
  EXPECT_NE(Find("COIN DATA OF LAST 52 WEEKS"), nullptr);
  EXPECT_NE(Find("-52:"), nullptr);
  RunFrames(5);
  EXPECT_NE(Find("BOOKKEEPING"), nullptr);
  EXPECT_EQ(Switch(), "ON");
}

// Switched on and left with EXIT: the question, YES saves for 120 frames,
// and the stored record is on.
TEST_F(BookkeepingMenuTest, ExitAfterTheSwitchAsksAndSaves) {
  InputScript script;
  script.Press(3, kInputStart).Press(5, kB).Press(7, kB).Press(9, kB).Press(11, kInputStart);
  script.Press(14, kInputBtA).Press(16, kInputStart);
  StartCabinet(script);
  Clock()->MarkSet();
  StartMenu(kBookkeepingTestMenuId);
  ASSERT_TRUE(RunUntilPrinted("YOU HAVE NOT SAVED YET. SAVE CHANGES NOW?", 15));
  ASSERT_TRUE(RunUntilPrinted("NOW SAVING", 10));
  EXPECT_NEAR(FramesUntilReturn(200), 120, 3);
  CabinetBookkeeping stored{};
  ASSERT_TRUE(stored.Load());
  EXPECT_TRUE(stored.IsEnabled());
  EXPECT_EQ(stored.book.GetDayRow(0).recorded, 1);
}

// Coins, a play and a save, then the clock set back a day and a restart:
// the record keeps its play data and coin slots, and today's row is fresh.
TEST_F(BookkeepingMenuTest, RestartAfterTheClockWentBackKeepsTheStatistics) {
  StartCabinet(InputScript());
  // Noon, so that no midnight falls between the steps.
  Clock()->offsetSeconds += 12 * 3600 - Clock()->GetLocalSeconds() % kDay;
  Book()->SetEnabledFromMenu(1);
  Book()->CountCoins(6, *Clock());
  Book()->BeginFirstPlay(*Clock());
  Clock()->offsetSeconds += 90;
  Book()->EndPlay(*Clock());
  ASSERT_TRUE(Book()->Save(*Clock()));
  CabinetClockSettings back = *Clock();
  back.offsetSeconds -= kDay;
  ASSERT_TRUE(GetCabinetSettingGameData()->SaveClockSettings(back));
  RestartGameData();
  const BookRecord &record = Book()->book;
  EXPECT_EQ(record.GetStats().firstPlays, 1);
  EXPECT_EQ(record.GetStats().playSeconds, 90);
  int32_t today = CabinetDayOf(Clock()->GetLocalSeconds());
  EXPECT_EQ(record.GetDayRow(0).day, today);
  EXPECT_EQ(record.GetDayRow(0).coins, 0);
  int32_t coins = 0;
  for (int32_t w = 0; w < kBookWeekdayRows; ++w) coins += record.GetWeekdayRow(w).coins;
  EXPECT_EQ(coins, 6);
}

void QuietCoins(int32_t) {}
void QuietCredit() {}

// Coins thrown while the attract loop runs reach the record through the
// credit footer; entering the test mode saves it, so after a restart the
// 7-day page shows them as today's.
TEST_F(BookkeepingMenuTest, CoinsOfTheAttractLoopShowOnTheSevenDayPageAfterARestart) {
  StartCabinet(InputScript().Coin(1, 3).Coin(2, 2));
  // Noon, so that no midnight falls between the coins and the page.
  Clock()->offsetSeconds += 12 * 3600 - Clock()->GetLocalSeconds() % kDay;
  ASSERT_TRUE(GetCabinetSettingGameData()->SaveClockSettings(*Clock()));
  Book()->SetEnabledFromMenu(1);
  const CreditFooterOutputs quiet = {QuietCoins, QuietCredit, QuietCredit};
  SetCreditFooterOutputs(&quiet);
  CCreditInfoDisplayProcess footer;
  ASSERT_TRUE(footer.Attach());
  for (int32_t frame = 0; frame < 4; ++frame) {
    UpdateIODevices();
    footer.Move();
  }
  SetCreditFooterOutputs(nullptr);
  ASSERT_EQ(Book()->book.GetDayRow(0).coins, 5);
  StartMenu(kMainTestMenuId);
  RunFrames(1);
  StopMenus();
  RestartGameData();
  StartMenu(kBookkeepingTestMenuId);
  RunFrames(2);
  ASSERT_NE(Find("COIN DATA OF LAST 7 DAYS"), nullptr);
  // The total is of the days before today.
  const struct {
    int32_t line;
    const char *label, *value;
  } lines[] = {{0, "TODAY", "    5"}, {2, "LAST 7 DAYS TOTAL", "    0"}, {4, "YESTERDAY", "-"}};
  for (const auto &line : lines) {
    int32_t y = 100 + 24 * line.line;
    ASSERT_NE(At(390, y), nullptr) << line.label;
    EXPECT_EQ(At(390, y)->text, line.label);
    ASSERT_NE(At(690, y), nullptr) << line.label;
    EXPECT_EQ(At(690, y)->text, line.value) << line.label;
  }
}

BookRecord StampedRecord() {
  BookRecord record;
  record.Init();
  record.RollOver(kToday);
  return record;
}

void Count(BookRecord *record, int32_t k, int32_t coins) {
  record->days[k].recorded = 1;
  record->days[k].coins = coins;
}

TEST(BookPagesTest, DaysWithoutDataShowNoValueAndLeaveTheAverage) {
  BookRecord record = StampedRecord();
  Count(&record, 0, 50);
  Count(&record, 1, 4);
  Count(&record, 3, 8);
  Count(&record, 8, 100);
  Last7Days page = ComputeLast7Days(record);
  EXPECT_EQ(page.lines[0].value, 50);
  EXPECT_EQ(page.lines[2].value, 12);
  EXPECT_EQ(page.lines[1].value, 6);
  EXPECT_TRUE(page.lines[4].has);
  EXPECT_FALSE(page.lines[5].has);
  EXPECT_TRUE(page.lines[6].has);
  EXPECT_FALSE(page.lines[10].has);
  EXPECT_EQ(ComputeLast7Days(StampedRecord()).lines[1].value, 0);
}

// Today is a Wednesday: the weeks start at row 3 (Sunday) and close at
// each Monday (rows 9, 16, ...).
TEST(BookPagesTest, WeeksRunMondayToSundayAndAnEmptyWeekHasNoValue) {
  BookRecord record = StampedRecord();
  Count(&record, 2, 1000);  // Monday of this week: not a closed week
  Count(&record, 4, 10);
  Count(&record, 9, 1);
  Count(&record, 20, 2);
  Last52Weeks page = ComputeLast52Weeks(record);
  EXPECT_EQ(page.weeks[0].value, 11);
  EXPECT_TRUE(page.weeks[0].has);
  EXPECT_FALSE(page.weeks[1].has);
  EXPECT_EQ(page.weeks[2].value, 2);
  EXPECT_FALSE(page.weeks[51].has);
}

TEST(BookPagesTest, PlaySummaryAveragesOverBothPlayCounts) {
  BookkeepingTotals stats{};
  EXPECT_EQ(ComputePlaySummary(stats).values[3], 0);
  stats.playSeconds = 600;
  stats.firstPlays = 2;
  stats.playsAfterGameEnd = 1;
  PlaySummary page = ComputePlaySummary(stats);
  EXPECT_EQ(page.values[3], 200);
  EXPECT_EQ(page.values[7], 3);
}

}  // namespace
}  // namespace testmenu_test
