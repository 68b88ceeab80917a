// ECOMODE OPTIONS: the times around the ends of the day, leaving the
// pattern edit past its last digit, the factory schedule by region, and
// EXIT with and without changes.
#include "device-buttons.h"
#include "gamedata-manager.h"
#include "support/menu-fixture.h"
#include "testmenu-menus.h"

namespace testmenu_test {
namespace {

class EcoMenuTest : public MenuTest {
 protected:
  CabinetEcoSettings *Eco() { return GetCabinetSettingGameData()->GetEcoSettings(); }
  std::string TextAt(int32_t x, int32_t y) const {
    const Print *print = At(x, y);
    return print ? print->text : "(none)";
  }
  int32_t FramesUntilReturn(int32_t limit) {
    int32_t frames = 0;
    while (frames < limit && IsRunning(kEcoModeTestMenuId)) {
      RunFrames(1);
      ++frames;
    }
    return frames;
  }
};

TEST_F(EcoMenuTest, TimesWrapOverTheEndsOfTheDay) {
  // Pattern 1: start hour down from 00:00, then to the end minute, up
  // from 24:00.
  StartCabinet(InputScript().Press(3, kInputStart).Press(6, kC).Press(9, kB).Press(12, kB)
                   .Press(15, kB).Press(18, kD));
  Eco()->patterns[0] = {0, 1440, 0, 1440};
  StartMenu(kEcoModeTestMenuId);
  RunFrames(8);
  EXPECT_EQ(TextAt(140, 122), "24");
  EXPECT_EQ(TextAt(170, 122), "00");
  EXPECT_TRUE(At(140, 122)->IsRed());
  RunFrames(13);
  // 24:00 plus fifteen minutes is 00:00.
  EXPECT_EQ(TextAt(210, 122), "00");
  EXPECT_EQ(TextAt(240, 122), "00");
  EXPECT_TRUE(At(240, 122)->IsRed());
  EXPECT_TRUE(Find("PART 1")->IsGreen());
}

TEST_F(EcoMenuTest, PastTheLastDigitTheItemWalkReturnsOnThePattern) {
  InputScript script;
  script.Press(3, kB).Press(5, kInputStart);
  for (int32_t digit = 0; digit < 8; ++digit) script.Press(8 + 2 * digit, kB);
  StartCabinet(script);
  StartMenu(kEcoModeTestMenuId);
  RunFrames(26);
  EXPECT_NE(Find("A/B BUTTON = SELECT ITEM"), nullptr);
  EXPECT_EQ(Find("C/D BUTTON = CHANGE VALUE"), nullptr);
  ASSERT_NE(Find("DAY PATTERN2"), nullptr);
  EXPECT_TRUE(Find("DAY PATTERN2")->IsRed());
  ASSERT_NE(At(240, 302), nullptr);
  EXPECT_TRUE(At(240, 302)->IsWhite());
}

TEST_F(EcoMenuTest, FactorySettingsFollowTheRegion) {
  struct Case {
    const char *region;
    const char *entry;
  } cases[] = {{"J", "1"}, {"A", "OFF"}};
  for (const Case &c : cases) {
    TearDown();
    SetUp();
    Cabinet cabinet;
    cabinet.region = c.region;
    // Down three times to FACTORY SETTINGS, START.
    StartCabinet(InputScript().Press(3, kB).Press(5, kB).Press(7, kB).Press(9, kInputStart),
                 cabinet);
    for (int32_t &day : Eco()->weekly) day = 1;
    StartMenu(kEcoModeTestMenuId);
    RunFrames(12);
    for (int32_t day = 0; day < 7; ++day) EXPECT_EQ(TextAt(320 + 50 * day, 386), c.entry);
    EXPECT_EQ(Eco()->weekly[0], 1);  // the working copy only
  }
}

TEST_F(EcoMenuTest, ExitAsksOnlyAfterAChange) {
  // Without a change EXIT (A from the first item) returns at once.
  StartCabinet(InputScript().Press(3, kInputBtA).Press(5, kInputStart));
  StartMenu(kEcoModeTestMenuId);
  EXPECT_LE(FramesUntilReturn(10), 8);
  EXPECT_EQ(Find("NO MODIFICATION"), nullptr);

  // Sunday to pattern 2, down to EXIT, START, NO: 120 frames of the status, nothing kept.
  TearDown();
  SetUp();
  StartCabinet(InputScript().Press(3, kB).Press(5, kB).Press(7, kInputStart).Press(10, kD)
                   .Press(13, kInputStart).Press(16, kB).Press(18, kB).Press(20, kB)
                   .Press(22, kInputStart).Press(25, kInputStart));
  StartMenu(kEcoModeTestMenuId);
  ASSERT_TRUE(RunUntilPrinted("NO MODIFICATION", 40));
  int32_t shown = 1;
  while (IsRunning(kEcoModeTestMenuId) && shown < 200) {
    RunFrames(1);
    if (Find("NO MODIFICATION")) ++shown;
  }
  EXPECT_EQ(shown, 120);
  EXPECT_EQ(Eco()->weekly[0], 0);
}

TEST_F(EcoMenuTest, SaveAndExitKeepsTheScheduleOverARestart) {
  // Sunday to pattern 2, START, down twice to SAVE AND EXIT, START.
  StartCabinet(InputScript().Press(3, kB).Press(5, kB).Press(7, kInputStart).Press(10, kD)
                   .Press(13, kInputStart).Press(16, kB).Press(18, kB).Press(20, kInputStart));
  StartMenu(kEcoModeTestMenuId);
  ASSERT_TRUE(RunUntilPrinted("NOW SAVING", 30));
  EXPECT_GT(FramesUntilReturn(200), 100);
  RestartGameData();
  EXPECT_EQ(Eco()->weekly[0], 1);
  EXPECT_EQ(Eco()->weekly[1], 0);
}

}  // namespace
}  // namespace testmenu_test
