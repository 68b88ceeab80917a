// The start-up's notice of reset price settings, headless as the cabinet
// boots: a last boot of major version 3 holds the start-up on the notice
// until TEST opens the test menu; a last boot of this version passes it
// at once on to the attract loop.
#include <climits>
#include <fstream>
#include <string>
#include <vector>

#include "app-main.h"
#include "caution-scene.h"
#include "pwio-host.h"
#include "stub-scene-table.h"
#include "support/headless-run-folder.h"
#include "support/platform-fixture.h"

namespace {

constexpr int kNoticeFrameLimit = 12000;
// TEST goes down this many frames after the notice has shown.
constexpr int kNoticeTestPressDelay = 10;
int32_t g_noticeLastBootMajor = -1;

class NoticeRunTest : public app_test::PlatformTest {
 protected:
  // Boots with the last boot's major version and TEST pressed once the
  // notice shows (the boot takes as long as its loads, whatever the
  // frames); the log up to `until` or the frame limit.
  std::string Run(int32_t major, const std::string &until) {
    GameConfig config;
    EXPECT_TRUE(app_test::PrepareHeadlessRunFolder(&config));
    UseStubScenes({{1, 0, 0}, {13, 0, INT_MAX}, {13, 100000, 0}});
    std::ofstream("input.txt") << "0 button 0 up\n";
    config.input_file = "input.txt";
    g_noticeLastBootMajor = major;
    SetLastBootMajorSource([] { return g_noticeLastBootMajor; });
    ResetConfigVersionNotice();
    ClearQuitRequest();
    std::string log;
    {
      CApp app(&config);
      SetApp(&app);
      app.SetPacing(false);
      EXPECT_TRUE(app.Start());
      bool pressed = false;
      for (int frame = 0; frame < kNoticeFrameLimit; ++frame) {
        app.RunFrame();
        if (!pressed && IsConfigVersionNoticeShown()) {
          shownBeforeTest_ = true;
          const std::string press = std::to_string(kNoticeTestPressDelay) + " button 0 down\n" +
                                    std::to_string(kNoticeTestPressDelay + 1) + " button 0 up\n";
          EXPECT_EQ(pwio_host_script_add(press.c_str()), PWIO_OK);
          pressed = true;
        }
        if (frame % 8 == 0 && Logged().find(until) != std::string::npos) break;
      }
      log = Logged();
      app.Term();
      SetApp(nullptr);
    }
    SetLastBootMajorSource(nullptr);
    ClearQuitRequest();
    return log;
  }

  bool shownBeforeTest_ = false;
};

TEST_F(NoticeRunTest, AnOlderLastBootHoldsTheStartUpUntilTest) {
  const std::string log = Run(3, "TestMenu: process 43");
  EXPECT_TRUE(shownBeforeTest_);
  EXPECT_EQ(log.find("Flow: 2: 11 returned 0 -> 4"), std::string::npos) << log;
  const size_t test = log.find("Flow: 2: 11 returned 0 -> 3");
  ASSERT_NE(test, std::string::npos) << log;
  EXPECT_NE(log.find("TestMenu: process 43 MAIN_TEST_MENU", test), std::string::npos) << log;
}

TEST_F(NoticeRunTest, ALastBootOfThisVersionPassesAtOnce) {
  const std::string log = Run(4, "Flow: 2: 11 returned 0 -> 4");
  EXPECT_NE(log.find("Flow: 2: 11 returned 0 -> 4"), std::string::npos) << log;
  EXPECT_FALSE(shownBeforeTest_);
}

}  // namespace
