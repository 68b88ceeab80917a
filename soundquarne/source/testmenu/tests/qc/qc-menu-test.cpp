// The QC board on the script board: the demo behind it and the way out,
// the volume and knob limits, the LED AUTO walk, the printer's retries,
// the first draw's counts, the LCD monitor on a pseudo-terminal whose far
// end answers, and the network's keep-alive test against loopback targets,
// started afresh by a counter clear once the test under way has ended.
#include <poll.h>
#include <pty.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>

#include "device-buttons.h"
#include "device-card-printer.h"
#include "device-table.h"
#include "gamedata-boot-check.h"
#include "kzm-test-folder.h"
#include "qc/qc-menu.h"
#include "support/camera-sprite.h"
#include "support/keepalive-targets.h"
#include "support/menu-fixture.h"
#include "testmenu-menus.h"

namespace testmenu_test {
namespace {

constexpr int32_t kButton1 = kInputBtA, kButton2 = kInputBtA + 1;

class QcMenuTest : public MenuTest {
 protected:
  void TearDown() override {
    StopMenus();
    if (master_ >= 0) close(master_);
    unsetenv("KZM_SERIAL_PORTS");
    MenuTest::TearDown();
    targets_.reset();
  }
  CQCTestMenuScene *Board() { return dynamic_cast<CQCTestMenuScene *>(Process(kQcTestMenuId)); }
  std::string TextAt(int32_t x, int32_t y) const {
    const Print *print = At(x, y);
    return print ? print->text : "(none)";
  }
  // Port 1 on a pseudo-terminal; the test keeps the far end.
  void OpenMonitorLine() {
    int slave = -1;
    char name[256];
    ASSERT_EQ(openpty(&master_, &slave, name, nullptr, nullptr), 0);
    close(slave);
    setenv("KZM_SERIAL_PORTS", name, 1);
  }
  // The far end answers each batch of questions that has arrived.
  void AnswerMonitor() {
    pollfd ready = {master_, POLLIN, 0};
    if (poll(&ready, 1, 0) != 1) return;
    char question[256];
    if (read(master_, question, sizeof question) <= 0) return;
    ASSERT_EQ(write(master_, kQcMonitorAnswer, sizeof kQcMonitorAnswer - 1),
              (ssize_t)(sizeof kQcMonitorAnswer - 1));
  }
  // The board over the three loopback keep-alive targets.
  void StartNetworkBoard() {
    targets_ = std::make_unique<KeepAliveTargets>();
    ASSERT_TRUE(targets_->Listening());
    Cabinet cabinet;
    targets_->Fill(cabinet.keepalive);
    StartCabinet(InputScript(), cabinet);
    StartMenu(kQcTestMenuId);
  }
  // Frames until the ROUTER line shows a result; the test runs in the
  // credit library, in its own time.
  void RunUntilANetworkResult() {
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    do {
      RunFrames(1);
    } while ((TextAt(32, 984) == "(none)" || TextAt(32, 984) == "ROUTER : 0 / 0(0%)") &&
             std::chrono::steady_clock::now() < give_up);
  }
  int master_ = -1;
  std::unique_ptr<KeepAliveTargets> targets_;
};

TEST_F(QcMenuTest, TheFirstDrawCountsTheFirstChecksAndZeroPercentages) {
  StartCabinet(InputScript());
  StartMenu(kQcTestMenuId);
  RunFrames(2);
  EXPECT_TRUE(IsRunning(kDemoGameId)) << "the demo starts at once";
  EXPECT_EQ(TextAt(832, 120), "0/1(0%)") << "no COM1 here: a question, no answer";
  EXPECT_EQ(TextAt(32, 984), "ROUTER : 0 / 0(0%)");
  EXPECT_EQ(TextAt(32, 960), "STATUS : DISCONNECTED");
  EXPECT_EQ(TextAt(0, 96), "OUTPUT");
  EXPECT_EQ(TextAt(512, 192), "INPUT");
  EXPECT_EQ(TextAt(160, 144), "AUTO");
}

// Without a camera the chain still makes its texture: the board shows it
// at a third of its size beside the camera's lines, and hides it with the
// words.
TEST_F(QcMenuTest, TheCameraPictureStandsBesideItsLinesAndGoesWithTheWords) {
  StartCabinet(InputScript().Press(10, kInputFxR, 3).Press(11, kInputBtA + 3));
  StartMenu(kQcTestMenuId);
  RunFrames(3);
  const TL2D::CSprite &sprite = Board()->GetCameraSprite();
  ExpectCameraSprite(sprite, 0, 1392, 0.33f);
  EXPECT_EQ(TextAt(0, 1368), "RGB CAMERA");
  RunFrames(10);
  EXPECT_FALSE(sprite.IsVisible()) << "EFFECT R + BUTTON 4 hides the words";
  EXPECT_EQ(Find("RGB CAMERA"), nullptr);
}

TEST_F(QcMenuTest, ExitWaitsForTheDemoToEnd) {
  InputScript script;
  script.Press(20, kInputFxL, 3).Press(21, kInputFxR);  // while the demo plays
  // EFFECT L + START until the demo is disabled (the alternation flag is
  // the program's), then EFFECT L + EFFECT R once it ended.
  for (int32_t k = 0; k < 3; ++k) script.Press(30 + 6 * k, kInputFxL, 3).Press(31 + 6 * k, kInputStart);
  script.Press(300, kInputFxL, 3).Press(301, kInputFxR);
  StartCabinet(script);
  StartMenu(kQcTestMenuId);
  RunFrames(25);
  EXPECT_TRUE(IsRunning(kQcTestMenuId));
  EXPECT_TRUE(Board()->IsDemoRunning());
  RunFrames(250);
  EXPECT_TRUE(IsRunning(kQcTestMenuId));
  EXPECT_FALSE(Board()->IsDemoRunning()) << "disabled, the demo ended and was not called again";
  RunFrames(30);
  EXPECT_FALSE(IsRunning(kQcTestMenuId));
}

TEST_F(QcMenuTest, VolumesStayWithinTheirRangeAndKnobCountersWrap) {
  InputScript script;
  // EFFECT L + BUTTON 2 nineteen times: SOUND VOLUME.
  for (int32_t k = 0; k < 19; ++k) script.Press(4 + 4 * k, kInputFxL, 3).Press(5 + 4 * k, kButton2);
  for (int32_t k = 0; k < 35; ++k) script.Press(100 + 3 * k, kButton2);
  for (int32_t k = 0; k < 81; ++k) script.Knob(300 + k, 0, 1 + k);
  for (int32_t k = 0; k < 32; ++k) script.Press(400 + 3 * k, kButton1);
  StartCabinet(script);
  StartMenu(kQcTestMenuId);
  RunFrames(90);
  ASSERT_EQ(Board()->GetCursor(), kItemFirstVolume);
  EXPECT_TRUE(At(32, 696)->IsRed()) << "the label under the cursor";
  RunFrames(210);
  EXPECT_EQ(Board()->GetVolume(0), 30);
  EXPECT_EQ(TextAt(190, 723), "30");
  std::vector<int32_t> counters;
  for (int32_t frame = 0; frame < 100; ++frame) {
    RunFrames(1);
    counters.push_back(Board()->GetKnobCounter(0));
  }
  auto top = std::find(counters.begin(), counters.end(), 80);
  ASSERT_NE(top, counters.end());
  ASSERT_NE(top + 1, counters.end());
  EXPECT_EQ(top[1], 0) << "80 plus one";
  EXPECT_EQ(top[-1], 79);
  RunFrames(120);
  EXPECT_EQ(Board()->GetVolume(0), 0) << "0 minus one stays";
}

TEST_F(QcMenuTest, AutoWalksTheGroupColoursThenTheLampsThirtyFramesEach) {
  StartCabinet(InputScript(), {.trace = true});
  StartMenu(kQcTestMenuId);
  RunFrames(32 * 30 + 6);
  // What each step lit: the group colours at 127 and the second board's
  // lamps at 255, in order.
  std::vector<std::string> lit;
  std::vector<int32_t> frames;
  for (const TraceLine &line : TraceLines()) {
    bool group = line.call == "jrma_control_led_bright" && line.value == "127";
    bool lamp = line.call == "rz3b_control_led_bright" && line.value == "255";
    if (!group && !lamp) continue;
    lit.push_back(line.argument);
    frames.push_back(line.frame);
  }
  std::vector<std::string> expected;
  char bit[16];
  // Step 20 is the side group's blue, which drives a button lamp that a
  // level of 127 leaves dark.
  for (int32_t step = 0; step < 20; ++step) {
    std::snprintf(bit, sizeof bit, "0x%x", 1u << step);
    expected.push_back(bit);
  }
  for (const char *lamp : {"0", "1", "2", "3", "4", "5", "6", "8", "0", "0", "0"}) expected.push_back(lamp);
  ASSERT_GT(lit.size(), expected.size()) << "the walk starts over";
  lit.resize(expected.size());
  frames.resize(expected.size());
  EXPECT_EQ(lit, expected);
  ASSERT_EQ(frames.size(), expected.size());
  for (size_t i = 1; i < frames.size(); ++i)
    EXPECT_EQ(frames[i] - frames[i - 1], i == 20 ? 60 : 30) << i;
}

// Without a printer library the printer answers without error.
TEST_F(QcMenuTest, RegularAccessPollsAnErrorFreePrinterEvery10800Frames) {
  InputScript script;
  for (int32_t k = 0; k < kItemPrinterMode; ++k) script.Press(4 + 4 * k, kInputFxL, 3).Press(5 + 4 * k, kButton2);
  script.Press(120, kButton2).Press(125, kInputStart);
  StartCabinet(script);
  StartMenu(kQcTestMenuId);
  RunFrames(122);
  EXPECT_EQ(TextAt(320, 1320), "REGULAR ACCESS (PRESS START TO DECIDE)");
  EXPECT_TRUE(At(320, 1320)->IsRed());
  const Print *check = At(320, 1176);
  ASSERT_NE(check, nullptr);
  EXPECT_EQ(check->text, "5/5(100%)") << "every 30 frames";
  RunFrames(10);
  EXPECT_EQ(TextAt(320, 1320), "REGULAR ACCESS");
  std::string before = TextAt(320, 1176);
  RunFrames(600);
  EXPECT_EQ(TextAt(320, 1176), before);
  EXPECT_EQ(TextAt(320, 1200), "0/5");
}

// The printer check over the printer library stand-in, which answers as
// its control file says: each check of a good printer counts ok; while
// the file makes the status call fail, the check retries and after five
// retries counts one check done but not ok; once the file no longer fails
// it counts ok again. The library answers on the device's own thread, so
// the case waits for what the board shows.
class QcPrinterTest : public QcMenuTest {
 protected:
  void SetUp() override {
    QcMenuTest::SetUp();
    ASSERT_FALSE(folder_.path().empty());
    setenv("KZM_PRINTER_DIR", folder_.path().c_str(), 1);
    CCardPrinterDevice::SetDriverName(CPUX_LIBRARY);
  }
  void TearDown() override {
    QcMenuTest::TearDown();
    CCardPrinterDevice *printer = CCardPrinterDevice::GetInstance();
    printer->Term();
    printer->SetPrinterEnabled(false);
    // The name a cabinet without the library finds nothing under.
    CCardPrinterDevice::SetDriverName("libcpusbxpkm.so");
    unsetenv("KZM_PRINTER_DIR");
  }
  void Control(const std::string &text) { folder_.write("printer-control.txt", text); }
  // The CHECK line's counts.
  std::pair<int, int> Checks() const {
    int ok = -1, done = -1;
    std::sscanf(TextAt(320, 1176).c_str(), "%d/%d", &ok, &done);
    return {ok, done};
  }
  // Frames until the board shows what `shown` looks for; false after 60
  // seconds.
  bool RunUntil(const std::function<bool()> &shown) {
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    do {
      RunFrames(1);
      if (shown()) return true;
    } while (std::chrono::steady_clock::now() < give_up);
    return false;
  }
  kzm_test::host_folder folder_{"testmenu-printer"};
};

TEST_F(QcPrinterTest, ChecksCountOkAndRetryWhileTheStatusCallFails) {
  Control("");
  StartCabinet(InputScript());
  CCardPrinterDevice *printer = CCardPrinterDevice::GetInstance();
  printer->SetPrinterEnabled(true);
  ASSERT_TRUE(printer->StartDriver());
  StartMenu(kQcTestMenuId);
  ASSERT_TRUE(RunUntil([&] { return Checks().second >= 2; })) << TextAt(320, 1176);
  EXPECT_EQ(Checks().first, Checks().second) << "a good printer: every check ok";
  EXPECT_EQ(TextAt(320, 1224), std::string(GetPrinterErrorMessage(0)) + "(P0)");
  Control("result check 1300\n");
  ASSERT_TRUE(RunUntil([&] { return TextAt(320, 1200) != "0/5"; })) << "the check retries";
  EXPECT_TRUE(At(320, 1200)->IsRed());
  EXPECT_TRUE(At(320, 1224)->IsRed()) << TextAt(320, 1224);
  std::pair<int, int> failing = Checks();
  ASSERT_TRUE(RunUntil([&] { return Checks().second > failing.second; })) << "five retries make one check";
  EXPECT_EQ(Checks().first, failing.first) << "a failed check is not ok";
  EXPECT_EQ(TextAt(320, 1200), "0/5");
  Control("");
  std::pair<int, int> failed = Checks();
  ASSERT_TRUE(RunUntil([&] { return Checks().first > failed.first; })) << "ok again";
  EXPECT_EQ(TextAt(320, 1224), std::string(GetPrinterErrorMessage(0)) + "(P0)");
}

TEST_F(QcMenuTest, TheMonitorsAnswerCountsWithoutAPortOnlyQuestions) {
  for (bool port : {true, false}) {
    if (port) OpenMonitorLine();
    StartCabinet(InputScript());
    StartMenu(kQcTestMenuId);
    for (int32_t frame = 0; frame < 5 * 60 + 2; ++frame) {
      RunFrames(1);
      if (port) AnswerMonitor();
    }
    if (port) {
      EXPECT_EQ(TextAt(832, 120), "6/6(100%)") << "the question of the attach is answered too";
    } else {
      EXPECT_EQ(TextAt(832, 120), "0/6(0%)");
    }
    TearDown();
    SetUp();
  }
}

TEST_F(QcMenuTest, TheNetworkLinesShowEachTargetAsItAnswers) {
  StartNetworkBoard();
  RunUntilANetworkResult();
  EXPECT_EQ(TextAt(32, 984), "ROUTER : 1 / 1(100%)");
  ASSERT_NE(At(32, 1032), nullptr);
  EXPECT_TRUE(At(32, 984)->IsGreen());
  EXPECT_EQ(TextAt(32, 1008), "CENTER : 0 / 1(0%)");
  EXPECT_TRUE(At(32, 1008)->IsGreen()) << "connected, though nothing came back";
  EXPECT_EQ(TextAt(32, 1032), "SERVER : 0 / 0(0%)");
  EXPECT_TRUE(At(32, 1032)->IsRed());
  EXPECT_EQ(TextAt(32, 960), "STATUS : DISCONNECTED");
}

TEST_F(QcMenuTest, ACounterClearWaitsOutTheRunningTestAndStartsAFreshOne) {
  StartNetworkBoard();
  RunUntilANetworkResult();
  ASSERT_EQ(TextAt(32, 984), "ROUTER : 1 / 1(100%)");
  // The sample that took the first result asked for a repeat, which the
  // silent CENTER holds.
  uint8_t result[kQcKeepAliveSize];
  ASSERT_EQ(wbq_keepalive_test_request_wait(result), WBQ_WAIT_BUSY);
  TakeCreditCalls();
  Board()->ClearCounters();
  RunFrames(1);
  EXPECT_EQ(TextAt(32, 984), "ROUTER : 0 / 0(0%)");
  EXPECT_EQ(TextAt(896, 1056), "0/0") << "the test waited out is no sample";
  RunUntilANetworkResult();
  EXPECT_EQ(TextAt(32, 984), "ROUTER : 1 / 1(100%)") << "the counts of a fresh test, not of the repeat";
  EXPECT_EQ(TextAt(32, 1008), "CENTER : 0 / 1(0%)");
  EXPECT_EQ(TakeCreditCalls(), "wbq_keepalive_test_request(1)\nwbq_keepalive_test_request(0)\n")
      << "the fresh test, then the repeat its result asks for";
}

}  // namespace
}  // namespace testmenu_test
