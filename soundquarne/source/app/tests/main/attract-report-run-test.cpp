// The warning scene of the attract loop in the module booted as the
// cabinet boots, the partner board simulated and the loopback game server
// behind the request machine: while the warning shows, the cabinet state
// report goes to the server as one shop request, which carries the
// operator's settings.
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app-main.h"
#include "board-sim-client.h"
#include "gameserver-process.h"
#include "ovm-serv.h"
#include "support/headless-run-folder.h"
#include "support/loopback-server-config.h"
#include "support/platform-fixture.h"

namespace {

constexpr int kAttractFrameLimit = 32000;
// Frames between looks at the log and the server's requests.
constexpr int kAttractLookEvery = 20;
const char kAttractModel[] = "KZM";
const char kAttractToken[] = "attract-token";
const char kAttractSecret[] = "attract-secret-0123456789";

// The start-up's scenes stand in; the attract loop's warning is real.
const std::vector<GameConfig::StubSceneRow> kStartUpStubs = {{1, 0, 0}, {11, 0, 0}};

std::vector<std::string> ShopRequests(const kzm_gameserver::GameServerProcess &server) {
  std::vector<std::string> found;
  for (const std::string &line : server.RequestLog())
    if (line.find("\"method\":\"qn5_shop\"") != std::string::npos) found.push_back(line);
  return found;
}

class AttractReportRunTest : public app_test::PlatformTest {
 protected:
  void SetUp() override {
    app_test::PlatformTest::SetUp();
    sim_ = std::make_unique<mirt_test::BoardSim>("ports 1\nboard 1\nanswer 105 00\ntime 1000\ntransp ignore\n");
    server_ = std::make_unique<kzm_gameserver::GameServerProcess>(kAttractModel, kAttractToken, kAttractSecret, "",
                                                                   root_ + "/requests.jsonl");
    ASSERT_TRUE(server_->Started());
  }
  void TearDown() override {
    server_.reset();
    sim_.reset();
    app_test::PlatformTest::TearDown();
  }

  std::unique_ptr<mirt_test::BoardSim> sim_;
  std::unique_ptr<kzm_gameserver::GameServerProcess> server_;
};

TEST_F(AttractReportRunTest, TheWarningSceneSendsTheCabinetStateReport) {
  GameConfig config;
  ASSERT_TRUE(app_test::PrepareHeadlessRunFolder(&config));
  config.recording_executor = false;
  config.boot_pass_ms = 16;
  config.stub_scenes = kStartUpStubs;
  app_test::TrustLoopbackServer(&config, *server_);
  // No button goes down: the warning runs its course.
  std::ofstream("input.txt") << "0 knob 0 512\n";
  config.input_file = "input.txt";
  ClearQuitRequest();
  CApp app(&config);
  SetApp(&app);
  app.SetPacing(false);
  ASSERT_TRUE(app.Start()) << Logged();
  bool endpoint = false;
  std::vector<std::string> shops;
  for (int frame = 0; frame < kAttractFrameLimit && shops.empty(); ++frame) {
    app.RunFrame();
    // The service's endpoint as the boot would have had it: from the
    // request machine's start on, before any request goes out. Set on a
    // look at the log, which lags the frames, the warning's report could
    // go out first, to no endpoint.
    if (!endpoint && OvmServ::IsInitialised()) {
      OvmServ::SetJrpcEndpoint(kAttractModel, server_->Url().c_str(), kAttractToken, kAttractSecret);
      endpoint = true;
    }
    if (frame % kAttractLookEvery != 0) continue;
    if (Logged().find("Flow: 4: 42 returned 0 -> 13") != std::string::npos) shops = ShopRequests(*server_);
  }
  app.Term();
  SetApp(nullptr);
  ClearQuitRequest();
  app_test::ExpectLoggedInOrder(Logged(), {"Flow: 4: -1 returned 0 -> 42", "Flow: 4: 42 returned 0 -> 13"});
  ASSERT_EQ(shops.size(), 1u) << Logged();
  // The report itself stays with the request: the server sees the
  // operator's settings.
  EXPECT_NE(shops[0].find("\"setting\""), std::string::npos) << shops[0];
  EXPECT_EQ(shops[0].find("Moni:"), std::string::npos) << shops[0];
}

}  // namespace
