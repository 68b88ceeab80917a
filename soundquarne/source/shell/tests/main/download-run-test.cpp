// The module booted as the cabinet boots with the credit library's update
// service downloading: the package download scene (process 1) shows the
// progress, the waiting time in its two forms, and the deferment once 20
// seconds of its clock have passed, with the download's limit lifted
// while it runs; then it waits for the common game data and the main flow
// goes on. Drawn with GL on Mesa, the frames with 10501 and 10500 ms left
// show the progress line at (32, 70) and the waiting line at (16, 1860),
// the longer one reaching further right. With no update running, the
// partner board simulated (it hands out the loopback game server's
// endpoint and token): the scene leaves as soon as the server answered
// the common request, and with the server holding the answer it leaves
// after its 1800 frames, showing the waiting line meanwhile.
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app-main.h"
#include "board-sim-client.h"
#include "device-mirtintr.h"
#include "gamedata-manager.h"
#include "gameserver-process.h"
#include "ovm-serv.h"
#include "partner-web-request.h"
#include "picture-check.h"
#include "scene-download.h"
#include "stub-scene-table.h"
#include "support/board-answer.h"
#include "support/headless-run-folder.h"
#include "support/loopback-server-config.h"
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
  UseStubScenes({{11, 0, 0}, {13, 0, 0}});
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

// The scene's bound in its own frames, the run's bound in the app's from
// the scene's first move, and a hold longer than any run takes (the
// client's bounds as long, so that only the scene's frames end the wait).
// The boot's waits go by the clock: its frames go at the cabinet's rate,
// with a bound of their own.
constexpr int kDownloadSceneFrames = 1800;
constexpr int kDownloadWaitFrameLimit = 4000;
constexpr int kDownloadBootFrameLimit = 80000;
// The boot's passes give the simulated board the time to hand over the
// endpoint before the scene asks the server.
constexpr int32_t kDownloadBootPassMs = 16;
constexpr uint32_t kDownloadHoldMs = 600000;
constexpr uint32_t kDownloadUsualCallTimeoutMs = 30000;
constexpr int32_t kDownloadUsualIdleMs = 30000;
const char kDownloadToken[] = "download-token-0123456789abcdef";
const char kDownloadSecret[] = "download-secret-0123456789abcdef";
const char kDownloadWaitPicture[] = "download-wait.png";

// The answered run keeps the cabinet's rate, so that the answer comes in
// the scene's frames however busy the machine; with the server holding
// the answer nothing runs on the clock once the scene has asked, and from
// there the frames go uncapped.
struct DownloadWaitCase {
  const char *name;
  std::string answers;
  bool answered;
  int32_t maxFps;
};

TEST_F(DownloadRunTest, TheSceneLeavesOnTheCommonAnswerOrAfterItsFramesWithTheServerSilent) {
  const DownloadWaitCase cases[] = {
      {"answered", "<answers/>", true, 60},
      {"silent",
       "<answers><answer method=\"qn5_common\" times=\"0\" delay_ms=\"" + std::to_string(kDownloadHoldMs) +
           "\"/></answers>",
       false, 0},
  };
  app_test::LinkPrintFonts();
  for (const DownloadWaitCase &c : cases) {
    SCOPED_TRACE(c.name);
    ResetLogged();
    std::ofstream(root_ + "/answers.xml") << c.answers;
    kzm_gameserver::GameServerProcess server(MirtINTRDevice::GetModelCode(), kDownloadToken, kDownloadSecret,
                                             root_ + "/answers.xml", root_ + "/" + c.name + "-requests.jsonl");
    ASSERT_TRUE(server.Started());
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    mirt_test::BoardSim sim("ports 1\nboard 1\nanswer 105 00\ntime " + std::to_string(now * 1000) +
                            "\ntransp answer\n" +
                            partner_test::BoardAccessReplies(server.Url(), now + 86400, kDownloadToken,
                                                             kDownloadSecret));
    GameConfig config;
    ASSERT_TRUE(app_test::PrepareHeadlessRunFolder(&config));
    config.recording_executor = c.answered;
    UseStubScenes({{11, 0, 0}, {13, 0, 0}});
    config.boot_pass_ms = kDownloadBootPassMs;
    app_test::TrustLoopbackServer(&config, server);
    OvmServ::SetCallTimeout(kDownloadHoldMs);
    ChinaOvWtrpLib::WebRequest::SetTimeouts(kDownloadUsualIdleMs, kDownloadHoldMs);
    ClearQuitRequest();
    int firstFrame = 0, leftFrame = 0;
    bool loaded = false, valid = false;
    {
      CApp app(&config);
      SetApp(&app);
      app.SetPacing(false);
      ASSERT_TRUE(app.Start()) << Logged();
      int limit = kDownloadBootFrameLimit;
      for (int frame = 0; frame < limit && !leftFrame; ++frame) {
        app.RunFrame();
        // The scene's first move starts the common request.
        const CCommonGameData *common = GetCommonGameData();
        if (!firstFrame && common && (common->IsLoadInProgress() || common->IsLoaded())) {
          firstFrame = app.GetFrameCount();
          limit = frame + kDownloadWaitFrameLimit;
          config.max_fps = c.maxFps;
          config.png_at.push_back({firstFrame + kDownloadSceneFrames / 2, kDownloadWaitPicture});
        }
        if (Logged().find("Flow: 2: 1 returned 0") != std::string::npos) leftFrame = app.GetFrameCount();
      }
      CCommonGameData *common = GetCommonGameData();
      loaded = common && common->IsLoaded();
      valid = loaded && common->IsLoadValid();
      app.Term();
      SetApp(nullptr);
    }
    OvmServ::SetCallTimeout(kDownloadUsualCallTimeoutMs);
    ChinaOvWtrpLib::WebRequest::SetTimeouts(kDownloadUsualIdleMs, kDownloadUsualIdleMs);
    ClearQuitRequest();
    ASSERT_GT(leftFrame, 0) << Logged();
    int common = 0;
    for (const std::string &line : server.RequestLog()) common += line.find("\"qn5_common\"") != std::string::npos;
    EXPECT_EQ(common, 1) << "the common request reached the server";
    EXPECT_EQ(valid, c.answered);
    if (c.answered) {
      EXPECT_LT(leftFrame - firstFrame, kDownloadSceneFrames);
      continue;
    }
    EXPECT_FALSE(loaded);
    EXPECT_GE(leftFrame - firstFrame, kDownloadSceneFrames);
    EXPECT_LE(leftFrame - firstFrame, kDownloadSceneFrames + 2);
    picture_check::Picture picture;
    std::string error;
    ASSERT_TRUE(picture_check::ReadPng(kDownloadWaitPicture, &picture, &error)) << error;
    EXPECT_GT(Lit(picture, 32, 70, 200), 0.05) << "the waiting line";
    EXPECT_LT(Lit(picture, 16, 1860, 200), 0.01);
  }
}

}  // namespace
