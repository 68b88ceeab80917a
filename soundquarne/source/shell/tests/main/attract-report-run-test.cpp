// The attract loop in the module booted as the cabinet boots, the partner
// board simulated and the loopback game server behind the request machine,
// nobody at the cabinet: the loop runs its whole rotation, the demo plays
// over the demo content, and the information board ends it because the
// server's common answer holds a page. While the first warning shows, the
// cabinet state report goes to the server as one shop request carrying
// the operator's settings, the high scores and the common data are asked
// for, and the crash report left by an earlier run goes to the server as
// an Exception request carrying its lines: the file goes. Then the shop
// closes: the title hands over to the closing notice, which coins and
// START do not leave and TEST does, for the test menu.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app-main.h"
#include "board-sim-client.h"
#include "gameserver-process.h"
#include "ovm-serv.h"
#include "partner-jrpc.h"
#include "pwio-host.h"
#include "stub-scene-table.h"
#include "ui-cabinet-clock.h"
#include "ui-shop-closing.h"
#include "support/headless-run-folder.h"
#include "support/loopback-server-config.h"
#include "support/platform-fixture.h"

namespace {

constexpr int kAttractFrameLimit = 60000;
// Frames between looks at the log.
constexpr int kAttractLookEvery = 20;
const char kAttractModel[] = "KZM";
const char kAttractToken[] = "attract-token";
const char kAttractSecret[] = "attract-secret-0123456789";
const char kLoopEnd[] = "Flow: 4: 37 returned 0 -> 42";
const char kClosingShown[] = "Flow: 4: 12 returned 7 -> 7";
const char kTestMenuShown[] = "Flow: 3: -1 returned 0 -> 43";
// Coins and START while the closing notice shows, then TEST; frames from
// the notice's start.
const char kClosedInput[] =
    "10 coin\n30 button 3 down\n31 button 3 up\n60 coin\n90 button 3 down\n91 button 3 up\n"
    "200 button 0 down\n201 button 0 up\n";

// The start-up's scenes stand in; the attract loop's scenes are real.
const std::vector<StubSceneRow> kStartUpStubs = {{1, 0, 0}, {11, 0, 0}};

// One information page of a second: extend type 1, kind 5.
const char kCommonWithPage[] =
    "{\"extend\": {\"info\": {\"extend_type\": 1, \"extend_id\": 1, \"param_num_1\": 5, \"param_num_3\": 1, "
    "\"param_str_1\": \"[sz:24]SHOP NEWS\", \"param_str_5\": \"2020/01/01\"}}}";

// The game methods the server logged, in order.
std::vector<std::string> ServerMethods(const kzm_gameserver::GameServerProcess &server) {
  std::vector<std::string> methods;
  const std::string key = "\"method\":\"";
  for (const std::string &line : server.RequestLog()) {
    size_t at = line.find(key);
    if (at == std::string::npos) continue;
    size_t close = line.find('"', at + key.size());
    methods.push_back(line.substr(at + key.size(), close - at - key.size()));
  }
  return methods;
}

std::vector<std::string> Requests(const kzm_gameserver::GameServerProcess &server, const std::string &method) {
  std::vector<std::string> found;
  for (const std::string &line : server.RequestLog())
    if (line.find("\"method\":\"" + method + "\"") != std::string::npos) found.push_back(line);
  return found;
}

// As the operator's closing time passing: the watch closed from this
// second on.
void CloseTheShop() {
  CShopClosingWatch *watch = GetShopClosingWatch();
  watch->SetEnabled(true);
  const int32_t now = GetCabinetTime();
  watch->SetClosingTime(now, now % kSecondsPerCabinetDay);
}

class AttractReportRunTest : public app_test::PlatformTest {
 protected:
  void SetUp() override {
    app_test::PlatformTest::SetUp();
    sim_ = std::make_unique<mirt_test::BoardSim>("ports 1\nboard 1\nanswer 105 00\ntime 1000\ntransp ignore\n");
    std::ofstream(root_ + "/common.json") << kCommonWithPage;
    std::ofstream(root_ + "/answers.xml")
        << "<answers><answer method=\"qn5_common\" data=\"common.json\" times=\"0\"/></answers>";
    server_ = std::make_unique<kzm_gameserver::GameServerProcess>(kAttractModel, kAttractToken, kAttractSecret,
                                                                   root_ + "/answers.xml", root_ + "/requests.jsonl");
    ASSERT_TRUE(server_->Started());
    // The Exception request goes to the server rather than being answered
    // in place.
    ovu_jrpc_send_canned(true);
  }
  void TearDown() override {
    ovu_jrpc_send_canned(false);
    GetShopClosingWatch()->SetEnabled(false);
    UpdateShopClosingWatch();
    server_.reset();
    sim_.reset();
    app_test::PlatformTest::TearDown();
  }

  std::unique_ptr<mirt_test::BoardSim> sim_;
  std::unique_ptr<kzm_gameserver::GameServerProcess> server_;
};

TEST_F(AttractReportRunTest, TheWholeLoopRunsAndTheFirstWarningTalksToTheServer) {
  GameConfig config;
  ASSERT_TRUE(app_test::PrepareHeadlessRunFolder(&config));
  app_test::PlaceDemoMusic();
  std::filesystem::create_directories("debug/dump");
  std::ofstream("debug/dump/exception.txt") << "a\nb\nc\n";
  config.boot_pass_ms = 16;
  UseStubScenes(kStartUpStubs);
  app_test::TrustLoopbackServer(&config, *server_);
  // No button goes down: the loop runs its course.
  std::ofstream("input.txt") << "0 knob 0 512\n";
  config.input_file = "input.txt";
  ClearQuitRequest();
  CApp app(&config);
  SetApp(&app);
  app.SetPacing(false);
  ASSERT_TRUE(app.Start()) << Logged();
  bool endpoint = false, looped = false, closing = false, ended = false;
  for (int frame = 0; frame < kAttractFrameLimit && !ended; ++frame) {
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
    const std::string log = Logged();
    if (!looped && log.find(kLoopEnd) != std::string::npos) {
      CloseTheShop();
      looped = true;
    }
    if (looped && !closing && log.find(kClosingShown) != std::string::npos)
      closing = pwio_host_script_add(kClosedInput) == PWIO_OK;
    ended = log.find(kTestMenuShown) != std::string::npos;
  }
  app.Term();
  SetApp(nullptr);
  ClearQuitRequest();
  app_test::ExpectLoggedInOrder(
      Logged(), {"Flow: 4: -1 returned 0 -> 42", "Flow: 4: 42 returned 0 -> 13", "Flow: 4: 13 returned 0 -> 42",
                 "Flow: 4: 42 returned 0 -> 12", "Flow: 4: 12 returned 0 -> 20", "CDemoGameBase: dtm101",
                 "CDemoGameBase: dti101", "I:CGameScene: Game Attach 101 0", "CDemoGameBase: outDGB::OA", "Flow: 4: 20 returned 0 -> 42", "Flow: 4: 42 returned 0 -> 12",
                 "Flow: 4: 12 returned 0 -> 19", "I:CGameScene: Game Attach 101 0", "Flow: 4: 19 returned 0 -> 42",
                 "Flow: 4: 42 returned 0 -> 12", "Flow: 4: 12 returned 0 -> 37", kLoopEnd,
                 "Flow: 4: 42 returned 0 -> 12", kClosingShown, "Flow: 2: 4 returned 0 -> 3", kTestMenuShown});
  // Nothing but TEST left the closing notice: no credit started a play.
  const std::string log = Logged();
  const size_t closed = log.find(kClosingShown);
  ASSERT_NE(closed, std::string::npos);
  EXPECT_EQ(log.find("Flow: 4:", closed + 1), std::string::npos) << log.substr(closed);
  EXPECT_EQ(log.find("-> 21", closed), std::string::npos) << log.substr(closed);
  // The high scores first, the common data after them, the shop and the
  // Exception requests between or after.
  std::vector<std::string> methods = ServerMethods(*server_);
  for (const char *anywhere : {"qn5_shop", "qn5_exception"}) {
    const auto at = std::find(methods.begin(), methods.end(), anywhere);
    ASSERT_NE(at, methods.end()) << anywhere << "\n" << Logged();
    methods.erase(at);
  }
  EXPECT_EQ(methods, (std::vector<std::string>{"qn5_hiscore", "qn5_common"})) << Logged();
  const std::vector<std::string> exceptions = Requests(*server_, "qn5_exception");
  ASSERT_EQ(exceptions.size(), 1u);
  EXPECT_NE(exceptions[0].find("a,b,c,"), std::string::npos) << exceptions[0];
  const std::vector<std::string> shops = Requests(*server_, "qn5_shop");
  ASSERT_EQ(shops.size(), 1u) << Logged();
  // The report itself stays with the request: the server sees the
  // operator's settings.
  EXPECT_NE(shops[0].find("\"setting\""), std::string::npos) << shops[0];
  EXPECT_EQ(shops[0].find("Moni:"), std::string::npos) << shops[0];
  EXPECT_FALSE(std::filesystem::exists("debug/dump/exception.txt")) << "the sent report stayed";
  for (const char *fault : {"cannot be played", "not sent; kept", "LoadErr"})
    EXPECT_EQ(Logged().find(fault), std::string::npos) << fault;
}

}  // namespace
