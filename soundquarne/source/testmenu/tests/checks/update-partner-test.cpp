// UPDATE SETTINGS without a request from the update, by its two answers,
// and the partner board check for a board that never started.
#include "device-buttons.h"
#include "support/menu-fixture.h"
#include "testmenu-menus.h"

namespace testmenu_test {
namespace {

class ChecksTest : public MenuTest {};

// Each question needs B to move to YES before START. With no request there is nothing to list, so
// the notice must have no line with the "  - " prefix.
TEST_F(ChecksTest, UpdateWithoutARequestListsNothingAndEndsOnTheRebootMessage) {
  Cabinet cabinet;
  cabinet.region = "A";
  // YES to both questions.
  StartCabinet(InputScript().Press(3, kB).Press(5, kInputStart).Press(8, kB).Press(10, kInputStart),
               cabinet);
  StartMenu(kUpdateSettingsTestMenuId);
  RunFrames(2);
  ASSERT_NE(Find("DO YOU WANT TO FACTORY SETTINGS?"), nullptr);
  const Print *notice = At(210, 100);
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->text.find("  - "), std::string::npos);
  ASSERT_TRUE(RunUntilPrinted("SURE?", 10));
  ASSERT_TRUE(RunUntilPrinted("INITIALIZING...", 10));
  ASSERT_TRUE(RunUntilPrinted("Settings are reset successfully.\nPlease reboot the machine.\n\n"
                              "After reboot, make sure to reconfigure \nthe settings in TEST MODE "
                              "before\noperating the machine.\n",
                              200));
  // The reboot message is the end of the menu: it must neither return nor turn into a failure
  // message, however long it is left standing.
  RunFrames(300);
  EXPECT_TRUE(IsRunning(kUpdateSettingsTestMenuId));
  EXPECT_EQ(Find("UPDATE FAILED"), nullptr);
  EXPECT_EQ(Logged().find("could not be copied"), std::string::npos);
}

TEST_F(ChecksTest, UpdateAnsweredNoReturnsAfterTheStatus) {
  // START without moving the cursor takes the preselected NO.
  StartCabinet(InputScript().Press(3, kInputStart));
  StartMenu(kUpdateSettingsTestMenuId);
  ASSERT_TRUE(RunUntilPrinted("NO MODIFICATION", 10));
  // Starts at 1 because RunUntilPrinted has already run the first frame that shows the status; the
  // loop counts the other 119. Its limit of 200 keeps a menu that does not return from hanging the
  // test.
  int32_t shown = 1;
  for (int32_t frame = 0; frame < 200 && IsRunning(kUpdateSettingsTestMenuId); ++frame) {
    RunFrames(1);
    if (Find("NO MODIFICATION")) ++shown;
  }
  EXPECT_FALSE(IsRunning(kUpdateSettingsTestMenuId));
  EXPECT_EQ(shown, 120);
}

TEST_F(ChecksTest, PartnerBoardThatNeverStartedShowsNgAndStartLeaves) {
  StartCabinet(InputScript().Press(5, kInputStart));
  StartMenu(kPartnerCheckMenuId);
  RunFrames(2);
  // Both verdict rows must be there, read NG and be red.
  for (int32_t y : {100, 124}) {
    const Print *verdict = At(600, y);
    ASSERT_NE(verdict, nullptr);
    EXPECT_EQ(verdict->text, "NG");
    EXPECT_TRUE(verdict->IsRed());
  }
  EXPECT_NE(Find("DEVICE :"), nullptr);
  // Two frames have run, so these five carry the run past START at frame 5.
  RunFrames(5);
  EXPECT_FALSE(IsRunning(kPartnerCheckMenuId));
}

}  // namespace
}  // namespace testmenu_test
