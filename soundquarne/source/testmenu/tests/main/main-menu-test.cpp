// The MAIN MENU: its rows by region and settings, the hidden QC sequence,
// the update progress, the force-demo-loop mark, the operation modes it
// leaves in, and what it asks of the credit service.
#include <algorithm>
#include <string>
#include <vector>

#include "device-buttons.h"
#include "gamedata-manager.h"
#include "main/main-menu.h"
#include "ovm-serv.h"
#include "support/menu-fixture.h"
#include "testmenu-menus.h"

namespace testmenu_test {
namespace {

// Runs the main test menu on a scripted cabinet and checks the rows it draws, where its cursor
// stops and what it leaves in the settings and the credit calls. The input script goes in with the
// cabinet, settings are changed after that, and the menu starts last. Frames are then counted so
// that a check falls just before or just after a scripted press. Tests with several cases set the
// fixture up anew for each one.
class MainMenuTest : public MenuTest {
 protected:
  CMainTestMenuScene *Menu() {
    return static_cast<CMainTestMenuScene *>(FindProcess(kMainTestMenuId));
  }
  CProcess *FindProcess(int32_t id) { return IsRunning(id) ? Process(id) : nullptr; }
  // The rows drawn: labels at x 100 above the footer.
  std::vector<Print> Rows() const {
    // The limit at 800 keeps out the update line, which is also drawn at x 100 but at y 850.
    std::vector<Print> rows;
    for (const Print &print : Prints())
      if (print.x == 100 && print.y < 800) rows.push_back(print);
    return rows;
  }
  const Print *Row(const std::string &label) const {
    for (const Print &print : Prints())
      if (print.x == 100 && print.text == label) return &print;
    return nullptr;
  }
  void SetFreePlay(int32_t on) { GetCabinetSettingGameData()->GetCoinSettings()->freePlay = on; }
};

TEST_F(MainMenuTest, RegionJAloneShowsEcoModeAndVirtualCoin) {
  struct Case {
    const char *region;
    bool shown;
    int32_t network_y;
  } cases[] = {{"A", false, 268}, {"J", true, 292}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.region);
    // The test framework has already called SetUp before the body, so each case first takes that
    // fixture down; the last one is left to the framework.
    TearDown();
    SetUp();
    Cabinet cabinet;
    cabinet.region = c.region;
    StartCabinet(InputScript(), cabinet);
    StartMenu(kMainTestMenuId);
    RunFrames(2);
    EXPECT_EQ(Row("ECOMODE OPTIONS") != nullptr, c.shown);
    EXPECT_EQ(Row("VIRTUAL COIN") != nullptr, c.shown);
    ASSERT_NE(Row("NETWORK OPTIONS"), nullptr);
    // Rows are 24 apart: region J has one more row above this one, which moves it from 268 to 292.
    EXPECT_EQ(Row("NETWORK OPTIONS")->y, c.network_y);
    EXPECT_LE(Rows().size(), c.shown ? 21u : 19u);
    EXPECT_EQ(Find("MAIN MENU")->y, 16);
    EXPECT_TRUE(Row("I/O CHECK")->IsRed());
    EXPECT_TRUE(Row("SCREEN CHECK")->IsWhite());
  }
}

TEST_F(MainMenuTest, EventModeIsGreyAndSkippedUnlessFreePlay) {
  for (int32_t free_play : {0, 1}) {
    SCOPED_TRACE(free_play);
    TearDown();
    SetUp();
    // Up twice from I/O CHECK: GAME MODE, then the row above it.
    StartCabinet(InputScript().Press(5, kInputBtA).Press(7, kInputBtA));
    SetFreePlay(free_play);
    StartMenu(kMainTestMenuId);
    RunFrames(6);
    EXPECT_EQ(Menu()->GetCursor(), 20);
    EXPECT_EQ(Row("EVENT MODE")->IsGrey(), free_play == 0);
    RunFrames(3);
    // GAME MODE is row 20 and EVENT MODE row 19. With free play the second press stops at 19;
    // without it the cursor passes the grey row and lands on 13.
    EXPECT_EQ(Menu()->GetCursor(), free_play ? 19 : 13);
  }
}

TEST_F(MainMenuTest, HiddenSequenceTogglesTheQcRow) {
  struct Case {
    std::vector<int32_t> presses;  // the last one held for 310 frames
    bool toggled;
  } cases[] = {
      {{10, 20, 30, 40, 50}, true},
      {{10, 20, 30, 92, 102}, false},  // 62 frames between the third and fourth
  };
  for (const Case &c : cases) {
    TearDown();
    SetUp();
    InputScript script;
    // Both keys stay down for 500 frames, past the last check, which comes at frame 409 in the
    // longer case.
    script.Keypad(0, "4", 500).Keypad(0, "9", 500);
    for (size_t i = 0; i + 1 < c.presses.size(); ++i) script.Press(c.presses[i], kInputTest);
    script.Press(c.presses.back(), kInputTest, 310);
    StartCabinet(script);
    StartMenu(kMainTestMenuId);
    RunFrames(2);
    EXPECT_FALSE(Menu()->IsQcRowOn());
    EXPECT_EQ(Row("QC MODE"), nullptr);
    // With the 2 frames above this reaches frame 357 for a last press at 50: 307 frames into its
    // hold of 310, so the button is still down at the check.
    RunFrames(c.presses.back() + 305);
    EXPECT_EQ(Menu()->IsQcRowOn(), c.toggled);
    EXPECT_EQ(Row("QC MODE") != nullptr, c.toggled);
  }
}

// The box's rightmost vertex.
float RightEdge(const TL2D::CBoxFillPrim &fill) {
  float right = 0;
  for (int32_t i = 0; i < fill.GetCount(); ++i)
    for (const TL2D::ScreenVertex &v : fill.GetRecords()[i].vertices) right = std::max(right, v.x);
  return right;
}

TEST_F(MainMenuTest, UpdateProgressTextAndBar) {
  struct Case {
    int state;
    float percent;
    const char *text;
    float right;
    uint32_t colour;
  } cases[] = {
      {1, 37.5f, "  37.5%  ONLINE UPDATE now download.", 430, 0xFF7F7F7Fu},
      {3, 12.0f, "100.0%  ONLINE UPDATE is complete. Please reboot.", 930, 0xFF00FF00u},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    TearDown();
    SetUp();
    Cabinet cabinet;
    cabinet.region = "A";
    cabinet.update_pending = 1;
    cabinet.update_state = c.state;
    cabinet.update_percent = c.percent;
    StartCabinet(InputScript(), cabinet);
    StartMenu(kMainTestMenuId);
    RunFrames(3);
    const Print *line = Find(c.text);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->x, 100);
    EXPECT_EQ(line->y, 850);
    const TL2D::CBoxFillPrim &fill = Menu()->GetProgressFill();
    ASSERT_EQ(fill.GetCount(), 1);
    // The bar grows by 8 for each percent from x 130, so 37.5% ends at 130 + 300 = 430. In state 3
    // the reported 12.0 does not count: the text says 100.0% and the bar ends at 930.
    EXPECT_EQ(RightEdge(fill), c.right);
    EXPECT_EQ(fill.GetRecords()[0].vertices[0].color, c.colour);
  }
}

TEST_F(MainMenuTest, ForceDemoLoopMarkStandsBelowAllRows) {
  StartCabinet(InputScript().Press(3, kInputExButton1));
  StartMenu(kMainTestMenuId);
  RunFrames(2);
  EXPECT_EQ(Find("[FORCE_DEMO_LOOP]"), nullptr);
  RunFrames(3);
  const Print *mark = Find("[FORCE_DEMO_LOOP]");
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->y, 628);
}

TEST_F(MainMenuTest, LastRowsLeaveInTheirOperationMode) {
  struct Case {
    int32_t ups;  // A presses from I/O CHECK
    int32_t mode;
  } cases[] = {{1, 0}, {2, 1}};
  for (const Case &c : cases) {
    TearDown();
    SetUp();
    InputScript script;
    for (int32_t i = 0; i < c.ups; ++i) script.Press(5 + 2 * i, kInputBtA);
    script.Press(20, kInputStart);
    StartCabinet(script);
    // Without free play the second press would pass EVENT MODE and leave the wrong row under
    // START.
    SetFreePlay(1);
    GetCabinetSettingGameData()->SetOperationMode(2);
    StartMenu(kMainTestMenuId);
    RunFrames(19);
    // The 2 set above is already 0 before START comes at frame 20, so the start of the menu resets
    // it, not the row chosen.
    EXPECT_EQ(GetCabinetSettingGameData()->GetGameSettings()->operationMode, 0);
    RunFrames(3);
    EXPECT_FALSE(IsRunning(kMainTestMenuId));
    EXPECT_EQ(GetCabinetSettingGameData()->GetGameSettings()->operationMode, c.mode);
  }
}

TEST_F(MainMenuTest, WaitsForTheAbortThenTellsTheDownloadWhenItRuns) {
  Cabinet cabinet;
  cabinet.abort_busy = 4;
  // Down to SCREEN CHECK, into it and out again.
  StartCabinet(InputScript().Press(12, kInputBtA + 1).Press(16, kInputStart).Press(20, kInputStart),
               cabinet);
  int32_t entries = GetTestModeEntryCount();
  StartMenu(kMainTestMenuId);
  RunFrames(1);
  EXPECT_EQ(GetTestModeEntryCount(), entries + 1);
  int32_t frames = 1;
  // The menu does not count as running while the abort is busy; the limit of 20 ends the loop if
  // it never gets there.
  for (; !Menu()->IsMenuRunning() && frames < 20; ++frames) RunFrames(1);
  std::string calls = TakeCreditCalls();
  EXPECT_NE(calls.find("wbq_ov3_download_unlimit(1)\nwbq_ovcoin_abort()\n"), std::string::npos)
      << calls;
  size_t queries = 0;
  for (size_t at = calls.find("query_abort"); at != std::string::npos;
       at = calls.find("query_abort", at + 1))
    ++queries;
  EXPECT_EQ(queries, 5u);  // four busy answers, then 0
  // The first scripted press comes at frame 12, and the steps below need the menu to take it.
  ASSERT_LT(frames, 12);
  // Brings the total to 17 frames, just past the START at 16 that opens SCREEN CHECK.
  RunFrames(17 - frames);
  calls = TakeCreditCalls();
  EXPECT_NE(calls.find("wbq_ov3_download_unlimit(0)"), std::string::npos) << calls;
  RunFrames(8);
  EXPECT_FALSE(IsRunning(kScreenTestMenuId));
  EXPECT_TRUE(IsRunning(kMainTestMenuId));
  EXPECT_EQ(Menu()->GetCursor(), 1);
  EXPECT_NE(TakeCreditCalls().find("wbq_ov3_download_unlimit(1)"), std::string::npos);
  StopMenus();
  // Each take empties the log, so this is the one call made by stopping the menu.
  EXPECT_EQ(TakeCreditCalls(), "wbq_ov3_download_unlimit(0)\n");
  EXPECT_EQ(GetTestModeEntryCount(), entries + 1);
}

}  // namespace
}  // namespace testmenu_test
