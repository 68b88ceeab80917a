// COIN OPTIONS: the rows free play hides, the start price and the prices
// that follow it, the settings steps of SAVE AND EXIT and EXIT, and a
// refused write.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "device-buttons.h"
#include "gamedata-manager.h"
#include "support/menu-fixture.h"
#include "testmenu-menus.h"
#include "wbq-host.h"

namespace testmenu_test {
namespace {

class CoinMenuTest : public MenuTest {
 protected:
  CabinetCoinSettings *Coin() { return GetCabinetSettingGameData()->GetCoinSettings(); }
  const Print *Label(const std::string &text) const {
    for (const Print &print : Prints())
      if (print.x == 100 && print.text == text) return &print;
    return nullptr;
  }
  const Print *ValueAt(int32_t y) const { return At(600, y); }
  std::string CreditState() const {
    std::ifstream in(CreditFolder() + "/credit.state", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  // Frames until the menu returned; -1 past limit.
  int32_t FramesUntilReturn(int32_t id, int32_t limit) {
    for (int32_t frame = 0; frame < limit; ++frame) {
      if (!IsRunning(id)) return frame;
      RunFrames(1);
    }
    return -1;
  }
};

TEST_F(CoinMenuTest, FreePlayOnHidesStartAndItsLine) {
  // ON, then down: past the hidden START to FACTORY SETTINGS.
  StartCabinet(InputScript().Press(3, kD).Press(6, kB));
  StartMenu(kCoinTestMenuId);
  RunFrames(2);
  EXPECT_EQ(Find("COIN OPTIONS")->y, 16);
  ASSERT_NE(Label("START"), nullptr);
  EXPECT_EQ(Label("START")->y, 124);
  EXPECT_EQ(ValueAt(100)->text, "OFF");
  EXPECT_TRUE(ValueAt(100)->IsGreen());
  ASSERT_NE(ValueAt(124), nullptr);
  EXPECT_EQ(Label("FACTORY SETTINGS")->y, 172);
  EXPECT_EQ(Label("EXIT")->y, 220);
  EXPECT_EQ(Label("COIN SLOT"), nullptr);
  RunFrames(3);
  EXPECT_EQ(ValueAt(100)->text, "ON");
  EXPECT_TRUE(ValueAt(100)->IsRed());
  EXPECT_EQ(Label("START"), nullptr);
  EXPECT_EQ(ValueAt(124), nullptr);
  EXPECT_EQ(Label("FACTORY SETTINGS")->y, 172);
  RunFrames(3);
  EXPECT_TRUE(Label("FACTORY SETTINGS")->IsRed());
  EXPECT_EQ(Find("START BUTTON = EXECUTE")->y, 1824);
}

TEST_F(CoinMenuTest, StartPriceWrapsAndRaisesTheStartsThatFollowIt) {
  struct Case {
    int32_t start, standard, blaster, paradise;
    int32_t want_start, want_standard, want_blaster, want_paradise;
  } cases[] = {
      {9, 9, 8, 9, 0, 9, 8, 9},  // "10 CREDITS" + 1: "1 CREDIT", the others as they were
      {3, 3, 6, 2, 4, 4, 6, 4},  // "5 CREDITS": standard and paradise raised to it
  };
  for (const Case &c : cases) {
    TearDown();
    SetUp();
    // Down to START, D, then down to SAVE AND EXIT and START.
    StartCabinet(InputScript().Press(3, kB).Press(5, kD).Press(7, kB).Press(9, kB)
                     .Press(11, kInputStart));
    Coin()->startCredits = c.start;
    Coin()->standardStartCredits = c.standard;
    Coin()->blasterStartCredits = c.blaster;
    Coin()->paradiseStartCredits = c.paradise;
    StartMenu(kCoinTestMenuId);
    RunFrames(8);
    ASSERT_NE(ValueAt(124), nullptr);
    EXPECT_EQ(ValueAt(124)->text, CreditCountText(c.want_start));
    EXPECT_EQ(Coin()->startCredits, c.start);  // only the working copy so far
    ASSERT_TRUE(RunUntilPrinted("NOW SAVING", 20));
    RunFrames(1);
    EXPECT_TRUE(Find("NOW SAVING")->IsRed());
    EXPECT_EQ(Find("NOW SAVING")->y, 1660);
    EXPECT_EQ(Coin()->startCredits, c.want_start);
    EXPECT_EQ(Coin()->standardStartCredits, c.want_standard);
    EXPECT_EQ(Coin()->blasterStartCredits, c.want_blaster);
    EXPECT_EQ(Coin()->paradiseStartCredits, c.want_paradise);
    EXPECT_GT(FramesUntilReturn(kCoinTestMenuId, 200), 100);
  }
}

TEST_F(CoinMenuTest, ExitAfterAChangePutBackReturnsAtOnce) {
  // ON and OFF again, up to EXIT, START.
  StartCabinet(InputScript().Press(3, kD).Press(5, kC).Press(7, kInputBtA).Press(9, kInputStart));
  StartMenu(kCoinTestMenuId);
  RunFrames(10);
  EXPECT_LE(FramesUntilReturn(kCoinTestMenuId, 5), 2);
}

TEST_F(CoinMenuTest, NoToTheSaveQuestionKeepsTheStoredRecord) {
  // ON, up to EXIT, START: the question; START again: NO.
  StartCabinet(InputScript().Press(3, kD).Press(5, kInputBtA).Press(7, kInputStart)
                   .Press(10, kInputStart));
  std::string before = CreditState();
  StartMenu(kCoinTestMenuId);
  ASSERT_TRUE(RunUntilPrinted("YOU HAVE NOT SAVED YET. SAVE CHANGES NOW?", 12));
  EXPECT_TRUE(Find("NO")->IsRed());
  int32_t shown = 0;
  for (int32_t frame = 0; frame < 200 && IsRunning(kCoinTestMenuId); ++frame) {
    RunFrames(1);
    if (Find("NO MODIFICATION")) ++shown;
  }
  EXPECT_EQ(shown, 120);
  EXPECT_FALSE(IsRunning(kCoinTestMenuId));
  EXPECT_EQ(Coin()->freePlay, 0);
  EXPECT_EQ(CreditState(), before);
}

TEST_F(CoinMenuTest, SavedFreePlayIsThereAfterARestart) {
  // ON, down twice to SAVE AND EXIT, START.
  StartCabinet(InputScript().Press(3, kD).Press(5, kB).Press(7, kB).Press(9, kInputStart));
  StartMenu(kCoinTestMenuId);
  EXPECT_GT(FramesUntilReturn(kCoinTestMenuId, 200), 120);
  RestartGameData();
  EXPECT_EQ(Coin()->freePlay, 1);
  StartMenu(kCoinTestMenuId);
  RunFrames(2);
  ASSERT_NE(ValueAt(100), nullptr);
  EXPECT_EQ(ValueAt(100)->text, "ON");
}

TEST_F(CoinMenuTest, RefusedWriteIsToldAndTheFileKeepsTheOldRecord) {
  Cabinet cabinet;
  cabinet.wbq_fail = WBQ_FAIL_CREDIT_UPDATE;
  StartCabinet(InputScript().Press(3, kD).Press(5, kB).Press(7, kB).Press(9, kInputStart), cabinet);
  std::string before = CreditState();
  ASSERT_FALSE(before.empty());
  StartMenu(kCoinTestMenuId);
  ASSERT_TRUE(RunUntilPrinted("SAVE FAILED", 20));
  const Print *status = Find("SAVE FAILED");
  ASSERT_NE(status, nullptr);
  EXPECT_TRUE(status->IsRed());
  EXPECT_EQ(status->y, 1660);
  EXPECT_EQ(Find("NOW SAVING"), nullptr);
  EXPECT_GT(FramesUntilReturn(kCoinTestMenuId, 200), 100);
  EXPECT_EQ(CreditState(), before);
  EXPECT_EQ(Coin()->freePlay, 0);
  EXPECT_NE(Logged().find("the coin settings could not be written"), std::string::npos);
}

}  // namespace
}  // namespace testmenu_test
