// SYSTEM INFORMATION's rows from the environment and SCREEN CHECK's way
// out.
#include "device-buttons.h"
#include "kzm-std.h"
#include "support/menu-fixture.h"
#include "testmenu-menus.h"

namespace testmenu_test {
namespace {

using InfoMenuTest = MenuTest;

TEST_F(InfoMenuTest, TheHardwareIdIsGroupedAndMissingVersionsShowDashes) {
  // Groups of four are joined by dashes: twelve characters give three groups, six leave a short
  // last group, and exactly four get no trailing dash. "-NOT-READ-" must come through unchanged,
  // not cut into groups.
  const struct {
    const char *id, *shown;
  } ids[] = {
      {"ABCDEFGHIJKL", "ABCD-EFGH-IJKL"},
      {"-NOT-READ-", "-NOT-READ-"},
      {"ABCDEF", "ABCD-EF"},
      {"ABCD", "ABCD"},
  };
  // The four ids take eight frames in all, so SERVICE at frame 40 cannot end the menu while they
  // are still being compared.
  StartCabinet(InputScript().Press(40, kInputService));
  ASSERT_GE(std_setenv("/env/kzm2/version", "2.4.1"), 0);
  StartMenu(kSystemInfoTestMenuId);
  for (const auto &id : ids) {
    // The id changes while the menu runs, so the row has to follow the environment within two
    // frames instead of keeping the value from the start.
    ASSERT_GE(std_setenv("/env/profile/system_id", id.id), 0);
    RunFrames(2);
    ASSERT_NE(At(600, 196), nullptr);
    EXPECT_EQ(At(600, 196)->text, id.shown);
  }
  EXPECT_EQ(At(100, 100)->text, "SOFT ID CODE");
  EXPECT_EQ(At(600, 100)->text, "TMENJ");
  EXPECT_EQ(At(600, 124)->text, "-.-.-") << "no boot version";
  EXPECT_EQ(At(600, 148)->text, "2.4.1");
  EXPECT_EQ(At(100, 196)->text, "HARDWARE ID");
  for (int32_t frames = 0; frames < 60 && IsRunning(kSystemInfoTestMenuId); ++frames) RunFrames(1);
  EXPECT_FALSE(IsRunning(kSystemInfoTestMenuId));
}

TEST_F(InfoMenuTest, TheScreenCheckWithoutItsPackageStillLeavesOnStart) {
  StartCabinet(InputScript().Press(10, kInputStart));
  StartMenu(kScreenTestMenuId);
  RunFrames(5);
  EXPECT_NE(Find("SCREEN CHECK"), nullptr);
  RunFrames(10);
  EXPECT_FALSE(IsRunning(kScreenTestMenuId));
}

}  // namespace
}  // namespace testmenu_test
