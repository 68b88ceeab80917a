// PRINTER OPTIONS without a printer in use: the rows the cursor reaches,
// when EXIT asks, the value shown while editing and what a save stores.
#include "device-buttons.h"
#include "gamedata-manager.h"
#include "support/menu-fixture.h"
#include "testmenu-menus.h"

namespace testmenu_test {
namespace {

// Walks and edits the printer options by scripted buttons, reading the cursor from the one row
// label drawn red and the result from the settings record. With the printer off most rows are
// hidden and the cursor jumps over them. Edits stay in a working copy until a save, which also
// writes a field that no button here touched.
class PrinterMenuTest : public MenuTest {
 protected:
  CabinetPrinterSettings *Printer() {
    return GetCabinetSettingGameData()->GetPrinterSettings();
  }
  // The row drawn red.
  int32_t CursorRow() const {
    for (const Print &print : Prints())
      if (print.x == 100 && print.IsRed()) return (print.y - 100) / 24;
    return -1;
  }
  int32_t FramesUntilReturn(int32_t limit) {
    int32_t frames = 0;
    for (; frames < limit && IsRunning(kPrinterTestMenuId); ++frames) RunFrames(1);
    // Equals the limit when the menu is still running by then.
    return frames;
  }
};

TEST_F(PrinterMenuTest, CursorWalksOverTheShownRowsOnly) {
  InputScript script;
  for (int32_t i = 0; i < 4; ++i) script.Press(3 + 3 * i, kB);
  for (int32_t i = 0; i < 4; ++i) script.Press(15 + 3 * i, kInputBtA);
  StartCabinet(script);
  StartMenu(kPrinterTestMenuId);
  RunFrames(2);
  EXPECT_EQ(CursorRow(), 0);
  EXPECT_EQ(Find("REMAIN DISP"), nullptr);
  EXPECT_EQ(Find("    PRINTER STATUS"), nullptr);
  std::vector<int32_t> walk;
  for (int32_t i = 0; i < 8; ++i) {
    RunFrames(3);
    walk.push_back(CursorRow());
  }
  // Each sample follows one press. Down goes from row 0 over the hidden rows to 38 and wraps from
  // 40 to 0; up takes the same way back.
  EXPECT_EQ(walk, (std::vector<int32_t>{38, 39, 40, 0, 40, 39, 38, 0}));
}

TEST_F(PrinterMenuTest, ExitAsksOnlyWhenTheRecordDiffers) {
  struct Case {
    int32_t toggles;
    // Two toggles go from OFF to ON and back, so the copy equals the record again and EXIT leaves
    // at once: values are compared, not whether a key was pressed.
    bool asks;
  } cases[] = {{2, false}, {1, true}};
  for (const Case &c : cases) {
    TearDown();
    SetUp();
    InputScript script;
    for (int32_t i = 0; i < c.toggles; ++i) script.Press(3 + 3 * i, kD);
    // EXIT is one row up from the first.
    script.Press(10, kInputBtA).Press(13, kInputStart);
    StartCabinet(script);
    StartMenu(kPrinterTestMenuId);
    RunFrames(16);
    EXPECT_EQ(IsRunning(kPrinterTestMenuId), c.asks) << c.toggles;
    EXPECT_EQ(Find("YOU HAVE NOT SAVED YET. SAVE CHANGES NOW?") != nullptr, c.asks);
  }
}

TEST_F(PrinterMenuTest, ValueFollowsTheWorkingCopyAndTheSaveForcesTheLimitCode) {
  // ON, up to SAVE AND EXIT, START.
  StartCabinet(InputScript().Press(3, kD).Press(8, kInputBtA).Press(10, kInputBtA)
                   .Press(13, kInputStart));
  Printer()->purchaseLimitCode = 2;
  StartMenu(kPrinterTestMenuId);
  RunFrames(2);
  ASSERT_NE(At(600, 100), nullptr);
  EXPECT_EQ(At(600, 100)->text, "OFF");
  EXPECT_TRUE(At(600, 100)->IsGreen());
  RunFrames(3);
  EXPECT_EQ(At(600, 100)->text, "ON");
  EXPECT_TRUE(At(600, 100)->IsRed());
  ASSERT_TRUE(RunUntilPrinted("NOW SAVING", 20));
  EXPECT_GT(FramesUntilReturn(200), 100);
  EXPECT_EQ(Printer()->usePrinter, 1);
  // Nobody edited the limit code, yet the save turns the 2 set before the menu started into 4.
  EXPECT_EQ(Printer()->purchaseLimitCode, 4);
  RestartGameData();
  EXPECT_EQ(Printer()->usePrinter, 1);
  EXPECT_EQ(Printer()->purchaseLimitCode, 4);
}

}  // namespace
}  // namespace testmenu_test
