// The application headless as the cabinet boots: the main flow's attach
// reads the story script table once from the data tool's demo file, and a
// missing file leaves the table empty with the warning while the run goes
// on. These readers talk to no server: the loopback game server behind the
// request machine receives nothing. Each case runs in a process of its
// own, the table being read once a process.
#include <climits>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app-main.h"
#include "gamedata-demo.h"
#include "gameserver-process.h"
#include "ovm-serv.h"
#include "scene-story-scripts.h"
#include "stub-scene-table.h"
#include "support/headless-run-folder.h"
#include "support/loopback-server-config.h"
#include "support/platform-fixture.h"

namespace {

constexpr int kStoryFrameLimit = 80000;
const char kStoryModel[] = "KZM";
const char kStoryToken[] = "cabinet-token";
const char kStorySecret[] = "cabinet-secret-0123456789";

class StoryRunTest : public app_test::PlatformTest {
 protected:
  // Boots and runs until the attract flow is reached.
  void Run(bool with_scripts) {
    for (const char *folder : {"data", "prop", "g_drive"}) std::filesystem::create_directory(folder);
    std::string error;
    ASSERT_EQ(gamedata_demo_write_data_others("data/others", &error), 0) << error;
    if (!with_scripts) std::filesystem::remove("data/others/story/story_scripts.xml");
    GameConfig config;
    ASSERT_TRUE(app_test::ReadHeadlessRunConfig(&config));
    UseStubScenes({{1, 0, 0}, {11, 0, 0}, {13, 0, INT_MAX}});
    std::ofstream(root_ + "/answers.xml") << "<answers/>";
    server_ = std::make_unique<kzm_gameserver::GameServerProcess>(kStoryModel, kStoryToken, kStorySecret,
                                                                  root_ + "/answers.xml", root_ + "/requests.jsonl");
    ASSERT_TRUE(server_->Started());
    app_test::TrustLoopbackServer(&config, *server_);
    ClearQuitRequest();
    CApp app(&config);
    SetApp(&app);
    app.SetPacing(false);
    ASSERT_TRUE(app.Start());
    // A bound, not a count: the boot's loads go on in wall time beside the
    // frames, the more of them the faster the machine. The
    // endpoint is the loopback server's from the request machine's start
    // on, before anything could be sent.
    bool endpoint = false;
    for (int frame = 0; frame < kStoryFrameLimit && Logged().find("-> 13") == std::string::npos; ++frame) {
      app.RunFrame();
      if (!endpoint && OvmServ::IsInitialised()) {
        OvmServ::SetJrpcEndpoint(kStoryModel, server_->Url().c_str(), kStoryToken, kStorySecret);
        endpoint = true;
      }
    }
    EXPECT_NE(Logged().find("-> 13"), std::string::npos) << Logged();
    EXPECT_TRUE(endpoint);
    app.Term();
    SetApp(nullptr);
    ClearQuitRequest();
    EXPECT_TRUE(server_->RequestLog().empty()) << ::testing::PrintToString(server_->RequestLog());
  }
  int Count(const std::string &text) {
    std::string log = Logged();
    int n = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
  }
  void TearDown() override {
    server_.reset();
    app_test::PlatformTest::TearDown();
  }

  std::unique_ptr<kzm_gameserver::GameServerProcess> server_;
};

TEST_F(StoryRunTest, TheAttachReadsTheDemoScriptsOnce) {
  Run(true);
  EXPECT_EQ(Count("story scripts: 5 chats"), 1) << Logged();
  EXPECT_EQ(GetStoryScriptTable()->chats.size(), 5u);
}

TEST_F(StoryRunTest, AMissingFileLeavesTheTableEmptyAndTheRunGoesOn) {
  Run(false);
  EXPECT_EQ(Count("xml read error /data/others/story/story_scripts.xml"), 1) << Logged();
  EXPECT_TRUE(GetStoryScriptTable()->chats.empty());
}

}  // namespace
