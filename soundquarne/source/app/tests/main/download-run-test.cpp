// The module booted as the cabinet boots with the credit library's update
// service downloading: the package download scene (process 1) shows the
// progress, the waiting time in its two forms, and the deferment once 20
// seconds of its clock have passed, with the download's limit lifted
// while it runs; then it waits for the common game data and the main flow
// goes on. Drawn with GL on Mesa, the frames with 10501 and 10500 ms left
// show the progress line at (32, 70) and the waiting line at (16, 1860),
// the longer one reaching further right.
#include <string>
#include <vector>

#include "app-main.h"
#include "picture-check.h"
#include "scene-download.h"
#include "support/headless-run-folder.h"
#include "support/platform-fixture.h"
#include "wbq-host.h"

namespace {

constexpr int kDownloadFrameLimit = 16000;
uint32_t g_nowMs = 1000;
uint32_t TestClock() { return g_nowMs; }

// The credit library's calls since the last take.
std::string TakeCalls() {
  std::vector<char> buffer(1 << 16);
  wbq_host_take_calls(buffer.data(), (int)buffer.size());
  return buffer.data();
}

class DownloadRunTest : public app_test::PlatformTest {};

// The share of lit pixels in a band of a system-print line.
double Lit(const picture_check::Picture &picture, int x, int y, int width) {
  return picture_check::Coverage(picture, picture_check::Rect{x, y, width, 24}, 0xFF000000u, 40);
}

TEST_F(DownloadRunTest, TheDownloadIsShownWhileItRunsThenTheFlowGoesOn) {
  GameConfig config;
  ASSERT_TRUE(app_test::PrepareHeadlessRunFolder(&config));
  app_test::LinkPrintFonts();
  config.recording_executor = false;
  config.stub_scenes = {{11, 0, 0}, {13, 0, 0}};
  config.credit_update = {3, 1, 1, 42};
  ClearQuitRequest();
  SetPackageDownloadClock(TestClock);
  g_nowMs = 1000;
  int longFrame = 0, shortFrame = 0, deferredFrame = 0, leftFrame = 0;
  std::string calls;
  {
    CApp app(&config);
    SetApp(&app);
    app.SetPacing(false);
    ASSERT_TRUE(app.Start()) << Logged();
    int running = 0;
    for (int frame = 0; frame < kDownloadFrameLimit && !leftFrame; ++frame) {
      app.RunFrame();
      std::string log = Logged();
      calls += TakeCalls();
      if (!running && calls.find("wbq_ov3_get_online_update_status") != std::string::npos)
        running = app.GetFrameCount();
      // The deadline was set at 1000 + 20000 ms; the scene's fade has
      // opened a second later.
      if (running && !longFrame && app.GetFrameCount() > running + 60) {
        g_nowMs = 21000 - 10501;
        longFrame = app.GetFrameCount() + 1;
        config.png_at.push_back({longFrame, "download-long.png"});
      } else if (longFrame && !shortFrame && app.GetFrameCount() >= longFrame) {
        g_nowMs = 21000 - 10500;
        shortFrame = app.GetFrameCount() + 1;
        config.png_at.push_back({shortFrame, "download-short.png"});
      } else if (shortFrame && !deferredFrame && app.GetFrameCount() >= shortFrame) {
        g_nowMs = 21000;
        deferredFrame = app.GetFrameCount() + 1;
      } else if (deferredFrame && app.GetFrameCount() > deferredFrame + 5) {
        g_nowMs = 24000;
      }
      if (log.find("Flow: 2: 1 returned 0") != std::string::npos) leftFrame = app.GetFrameCount();
    }
    app.Term();
    SetApp(nullptr);
    calls += TakeCalls();
  }
  SetPackageDownloadClock(nullptr);
  ClearQuitRequest();
  ASSERT_GT(leftFrame, 0) << Logged();
  EXPECT_TRUE(IsUpdateSceneFinished());
  EXPECT_NE(calls.find("wbq_ov3_download_unlimit(1)"), std::string::npos) << calls;
  EXPECT_NE(calls.find("wbq_ov3_download_unlimit(0)"), std::string::npos) << calls;

  for (const char *file : {"download-long.png", "download-short.png"}) {
    SCOPED_TRACE(file);
    picture_check::Picture picture;
    std::string error;
    ASSERT_TRUE(picture_check::ReadPng(file, &picture, &error)) << error;
    EXPECT_GT(Lit(picture, 32, 70, 400), 0.05);
    EXPECT_GT(Lit(picture, 16, 1860, 200), 0.05);
    double far = Lit(picture, 16 + 420, 1860, 200);
    if (std::string(file) == "download-long.png")
      EXPECT_GT(far, 0.05);
    else
      EXPECT_LT(far, 0.01);
  }
}

}  // namespace
