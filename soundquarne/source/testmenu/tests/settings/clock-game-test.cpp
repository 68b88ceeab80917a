// CLOCK and GAME OPTIONS: the offset's window, what marks the clock set,
// the clock notice, the close time around midnight and when the
// shop-closing watch is re-armed.
#include "device-buttons.h"
#include "gamedata-manager.h"
#include "gamedata-setting-menu.h"
#include "support/menu-fixture.h"
#include "testmenu-menus.h"

namespace testmenu_test {
namespace {

int32_t g_rearms;
void CountRearm() { ++g_rearms; }
void IgnoreClosingTime(int32_t, int32_t) {}
void IgnoreEnabled(bool) {}
const ShopClosingWatchOps kCountingWatch = {IgnoreClosingTime, IgnoreEnabled, CountRearm};

class SettingsMenuTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    g_rearms = 0;
    SetShopClosingWatchOps(&kCountingWatch);
  }
  void TearDown() override {
    SetShopClosingWatchOps(nullptr);
    MenuTest::TearDown();
  }
  CabinetClockSettings *Clock() { return GetCabinetSettingGameData()->GetClockSettings(); }
  CabinetGameSettings *Game() { return GetCabinetSettingGameData()->GetGameSettings(); }
  void RunUntilReturned(int32_t id) {
    for (int32_t frame = 0; frame < 300 && IsRunning(id); ++frame) RunFrames(1);
    EXPECT_FALSE(IsRunning(id));
  }
};

TEST_F(SettingsMenuTest, HourPastTheWindowMovesTheDateBackADay) {
  // SET TIME, hour up, B three times to end the editing, down to SAVE
  // AND EXIT, START.
  StartCabinet(InputScript().Press(3, kInputStart).Press(6, kD).Press(8, kB).Press(10, kB)
                   .Press(12, kB).Press(14, kB).Press(16, kInputStart));
  Clock()->offsetSeconds = 43200;
  StartMenu(kClockTestMenuId);
  RunFrames(2);
  EXPECT_NE(Find("CLOCK NOT SET"), nullptr);
  std::string date = At(600, 124)->text;
  int32_t hour = std::stoi(At(600, 100)->text);
  ASSERT_TRUE(RunUntilPrinted("NOW SAVING", 30));
  EXPECT_EQ(Clock()->offsetSeconds, -39600);
  EXPECT_TRUE(Clock()->IsSet());
  RunUntilReturned(kClockTestMenuId);
  EXPECT_EQ(g_rearms, 1);
  // The hour one on, the date a day before the one a plain hour step
  // gives: from 23 that step reaches the next day's midnight, so the date
  // shown stays; from any other hour it is the day before.
  StartMenu(kClockTestMenuId);
  RunFrames(2);
  EXPECT_EQ(Find("CLOCK NOT SET"), nullptr);
  EXPECT_EQ(std::stoi(At(600, 100)->text), (hour + 1) % 24);
  if (hour == 23)
    EXPECT_EQ(At(600, 124)->text, date);
  else
    EXPECT_LT(At(600, 124)->text, date);
}

TEST_F(SettingsMenuTest, StoredOffsetPastTheWindowComesBackIntoIt) {
  // SET TIME, hour up, B three times, down to SAVE AND EXIT, START.
  StartCabinet(InputScript().Press(3, kInputStart).Press(6, kD).Press(8, kB).Press(10, kB)
                   .Press(12, kB).Press(14, kB).Press(16, kInputStart));
  Clock()->offsetSeconds = 2000000000;  // a record the menu never writes
  StartMenu(kClockTestMenuId);
  ASSERT_TRUE(RunUntilPrinted("NOW SAVING", 30));
  // 2000000000 is 23148 whole days and 12800 seconds; an hour on.
  EXPECT_EQ(Clock()->offsetSeconds, 12800 + 3600);
}

TEST_F(SettingsMenuTest, SaveWithoutAChangeMarksTheClockSetExitDoesNot) {
  struct Case {
    int32_t ups;  // A presses from SET TIME: 2 SAVE AND EXIT, 1 EXIT
    bool set;
  } cases[] = {{2, true}, {1, false}};
  for (const Case &c : cases) {
    TearDown();
    SetUp();
    InputScript script;
    for (int32_t i = 0; i < c.ups; ++i) script.Press(3 + 2 * i, kInputBtA);
    script.Press(9, kInputStart);
    StartCabinet(script);
    StartMenu(kClockTestMenuId);
    RunUntilReturned(kClockTestMenuId);
    EXPECT_EQ(Clock()->IsSet(), c.set);
  }
}

TEST_F(SettingsMenuTest, ClosingNeedsASetClock) {
  StartCabinet(InputScript().Press(3, kD));
  StartMenu(kGameTestMenuId);
  RunFrames(2);
  EXPECT_EQ(At(600, 100)->text, "OFF");
  EXPECT_TRUE(At(600, 100)->IsGreen());
  int32_t shown = 0;
  for (int32_t frame = 0; frame < 200; ++frame) {
    RunFrames(1);
    if (Find("FIRST, SET THE CLOCK.  CLOCK ITEM IS IN MAIN MENU.")) ++shown;
  }
  EXPECT_GE(shown, 119);
  EXPECT_LE(shown, 121);
  EXPECT_EQ(At(600, 100)->text, "OFF");
  EXPECT_EQ(At(600, 124), nullptr);
}

TEST_F(SettingsMenuTest, CloseTimeWrapsAroundMidnight) {
  // Down to SHOP CLOSE TIME, C, D.
  StartCabinet(InputScript().Press(3, kB).Press(6, kC).Press(9, kD));
  Clock()->MarkSet();
  Game()->shopClose = 1;
  Game()->shopCloseMinutes = 0;
  StartMenu(kGameTestMenuId);
  RunFrames(4);
  EXPECT_EQ(At(600, 124)->text, "00:00");
  EXPECT_TRUE(At(600, 100)->IsRed());
  ASSERT_TRUE(RunUntilPrinted("23:55", 5));
  EXPECT_TRUE(At(600, 124)->IsRed());
  ASSERT_TRUE(RunUntilPrinted("00:00", 5));
}

TEST_F(SettingsMenuTest, SaveRearmsTheWatchOnlyForAChangedClosing) {
  struct Case {
    bool change;
    int32_t rearms;
  } cases[] = {{false, 0}, {true, 1}};
  for (const Case &c : cases) {
    TearDown();
    SetUp();
    // Optionally D (ON); up twice to SAVE AND EXIT; START.
    InputScript script;
    if (c.change) script.Press(3, kD);
    script.Press(5, kInputBtA).Press(7, kInputBtA).Press(9, kInputStart);
    StartCabinet(script);
    Clock()->MarkSet();
    StartMenu(kGameTestMenuId);
    RunUntilReturned(kGameTestMenuId);
    EXPECT_EQ(g_rearms, c.rearms);
    EXPECT_EQ(Game()->shopClose, c.change ? 1 : 0);
  }
}

TEST_F(SettingsMenuTest, AllFactoryAnsweredNoChangesNothing) {
  for (int32_t yes_first : {0, 1}) {
    TearDown();
    SetUp();
    // NO is chosen first: B toggles to YES.
    InputScript script;
    if (yes_first) script.Press(3, kB);
    script.Press(5, kInputStart).Press(8, kInputStart);
    StartCabinet(script);
    GetCabinetSettingGameData()->GetCoinSettings()->freePlay = 1;
    StartMenu(kAllFactorySettingsId);
    ASSERT_TRUE(RunUntilPrinted("NO MODIFICATION", 20));
    EXPECT_EQ(Find("NOW SAVING"), nullptr);
    RunUntilReturned(kAllFactorySettingsId);
    EXPECT_EQ(GetCabinetSettingGameData()->GetCoinSettings()->freePlay, 1);
  }
}

TEST_F(SettingsMenuTest, AllFactoryYesYesResetsAllButTheClock) {
  // YES, START; "SURE?": YES, START; then START to leave.
  StartCabinet(InputScript().Press(3, kB).Press(5, kInputStart).Press(8, kB).Press(10, kInputStart)
                   .Press(200, kInputStart));
  CCabinetSettingGameData *settings = GetCabinetSettingGameData();
  settings->GetCoinSettings()->freePlay = 1;
  settings->GetCoinSettings()->startCredits = 5;
  settings->GetClockSettings()->offsetSeconds = 1234;
  settings->GetClockSettings()->MarkSet();
  StartMenu(kAllFactorySettingsId);
  RunFrames(2);
  EXPECT_EQ(Find("NOT CLEARED:")->y, 960);
  EXPECT_EQ(At(580, 984)->text, "CLOCK");
  ASSERT_TRUE(RunUntilPrinted("NOW SAVING", 20));
  ASSERT_TRUE(RunUntilPrinted("CHECK ALL ITEMS BEFORE OPERATION", 130));
  RunUntilReturned(kAllFactorySettingsId);
  EXPECT_EQ(settings->GetClockSettings()->offsetSeconds, 1234);
  EXPECT_TRUE(settings->GetClockSettings()->IsSet());
  // Every coin value green, as it is stored.
  RestartGameData();
  StartMenu(kCoinTestMenuId);
  RunFrames(2);
  int32_t values = 0;
  for (const Print &print : Prints()) {
    if (print.x != 600) continue;
    ++values;
    EXPECT_TRUE(print.IsGreen()) << print.text;
  }
  EXPECT_EQ(values, 2);
}

TEST_F(SettingsMenuTest, KeptSettingsListByRegion) {
  struct Case {
    const char *region;
    int32_t lines;
  } cases[] = {{"A", 1}, {"J", 4}};
  for (const Case &c : cases) {
    TearDown();
    SetUp();
    Cabinet cabinet;
    cabinet.region = c.region;
    StartCabinet(InputScript(), cabinet);
    StartMenu(kAllFactorySettingsId);
    RunFrames(2);
    int32_t lines = 0;
    for (const Print &print : Prints()) lines += print.x == 580 ? 1 : 0;
    EXPECT_EQ(lines, c.lines) << c.region;
    EXPECT_NE(Find("DO YOU WANT TO ALL FACTORY SETTINGS?"), nullptr);
  }
}

}  // namespace
}  // namespace testmenu_test
