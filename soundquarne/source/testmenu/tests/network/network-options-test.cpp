// NETWORK OPTIONS: the group id's wrap, SERVICE on its row, EXIT with the
// id changed and changed back, the NO answer, and a called check.
#include "device-buttons.h"
#include "gamedata-manager.h"
#include "support/menu-fixture.h"
#include "testmenu-menus.h"

namespace testmenu_test {
namespace {

// Drives the network options menu by scripted buttons and compares the group id it shows with the
// one in the stored record. The menu edits a copy, so the record changes only by a save, and
// leaving asks a question only when the two differ. The record is fetched anew at each use, also
// after the game data has been restarted.
class NetworkOptionsTest : public MenuTest {
 protected:
  CabinetNetSettings *Net() { return GetCabinetSettingGameData()->GetNetSettings(); }
  const Print *Value() const { return At(600, 100); }
};

TEST_F(NetworkOptionsTest, ServiceRaisesGroupSixteenToOneAndExecutesNothing) {
  StartCabinet(InputScript().Press(3, kInputService));
  Net()->SetCabinetGroup(15);
  StartMenu(kNetworkTestMenuId);
  RunFrames(2);
  ASSERT_NE(Value(), nullptr);
  // The id is stored from 0 and shown from 1, so the stored 15 reads 16.
  EXPECT_EQ(Value()->text, "16");
  EXPECT_TRUE(Value()->IsRed());
  RunFrames(4);
  EXPECT_EQ(Value()->text, " 1");
  // The colour follows the value and not the edit: the stored 16 was red, the changed 1 is green.
  EXPECT_TRUE(Value()->IsGreen());
  EXPECT_EQ(RunningMenu(), kNetworkTestMenuId);
  EXPECT_EQ(Net()->GetCabinetGroup(), 15);
}

TEST_F(NetworkOptionsTest, ExitAfterTheIdCameBackAsksNothing) {
  // D, C, up to EXIT, START.
  StartCabinet(InputScript().Press(3, kD).Press(6, kC).Press(9, kInputBtA).Press(12, kInputStart));
  StartMenu(kNetworkTestMenuId);
  RunFrames(16);
  EXPECT_FALSE(IsRunning(kNetworkTestMenuId));
}

TEST_F(NetworkOptionsTest, NoKeepsTheStoredRecord) {
  StartCabinet(InputScript().Press(3, kD).Press(9, kInputBtA).Press(12, kInputStart)
                   .Press(15, kInputStart));
  StartMenu(kNetworkTestMenuId);
  ASSERT_TRUE(RunUntilPrinted("NO MODIFICATION", 30));
  // RunUntilPrinted has already run the first frame with the message, so the count starts at 1 and
  // the loop adds the other 119.
  int32_t shown = 1;
  for (int32_t frame = 0; frame < 200 && IsRunning(kNetworkTestMenuId); ++frame) {
    RunFrames(1);
    if (Find("NO MODIFICATION")) ++shown;
  }
  EXPECT_EQ(shown, 120);
  EXPECT_FALSE(IsRunning(kNetworkTestMenuId));
  EXPECT_EQ(Net()->GetCabinetGroup(), 0);
}

TEST_F(NetworkOptionsTest, SavedIdIsThereAfterARestart) {
  // D twice, up twice to SAVE AND EXIT, START.
  StartCabinet(InputScript().Press(3, kD).Press(6, kD).Press(9, kInputBtA).Press(12, kInputBtA)
                   .Press(15, kInputStart));
  StartMenu(kNetworkTestMenuId);
  ASSERT_TRUE(RunUntilPrinted("NOW SAVING", 30));
  for (int32_t frame = 0; frame < 200 && IsRunning(kNetworkTestMenuId); ++frame) RunFrames(1);
  EXPECT_FALSE(IsRunning(kNetworkTestMenuId));
  // The running record alone would not show that the id was stored, so it is read only after a
  // restart.
  RestartGameData();
  EXPECT_EQ(Net()->GetCabinetGroup(), 2);
}

TEST_F(NetworkOptionsTest, TheWirelessCheckReturnsToTheMenu) {
  // Down twice, START, START in the check.
  StartCabinet(InputScript().Press(3, kB).Press(6, kB).Press(9, kInputStart)
                   .Press(14, kInputStart));
  StartMenu(kNetworkTestMenuId);
  // Stops between the START at 9 that opens the check and the one at 14 that leaves it.
  RunFrames(12);
  EXPECT_EQ(RunningMenu(), kPartnerCheckMenuId);
  EXPECT_NE(Find("WIRELESS NETWORK DEVICE CHECK"), nullptr);
  RunFrames(8);
  EXPECT_EQ(RunningMenu(), kNetworkTestMenuId);
  EXPECT_NE(Find("NETWORK OPTIONS"), nullptr);
  ASSERT_NE(Find("WIRELESS NETWORK CHECK"), nullptr);
  EXPECT_TRUE(Find("WIRELESS NETWORK CHECK")->IsRed());
}

}  // namespace
}  // namespace testmenu_test
