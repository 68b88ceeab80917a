// The application headless as the cabinet boots: the main flow's attach
// reads the story script table once from the data tool's demo file, and a
// missing file leaves the table empty with the warning while the run goes
// on. Each case runs in a process of its own, the table being read once a
// process.
#include <climits>
#include <filesystem>
#include <fstream>
#include <string>

#include "app-main.h"
#include "gamedata-demo.h"
#include "scene-story-scripts.h"
#include "support/headless-game-config.h"
#include "support/platform-fixture.h"

namespace {

constexpr int kStoryFrameLimit = 20000;

class StoryRunTest : public app_test::PlatformTest {
 protected:
  // Boots and runs until the attract flow is reached.
  void Run(bool with_scripts) {
    for (const char *folder : {"data", "prop", "g_drive"}) std::filesystem::create_directory(folder);
    std::string error;
    ASSERT_EQ(gamedata_demo_write_data_others("data/others", &error), 0) << error;
    if (!with_scripts) std::filesystem::remove("data/others/story/story_scripts.xml");
    GameConfig config;
    std::ofstream("game.xml") << app_test::kHeadlessGameConfig;
    ASSERT_TRUE(ReadGameConfig("game.xml", &config));
    config.headless = true;
    config.boot_pass_ms = 0;
    config.stub_scenes = {{1, 0, 0}, {11, 0, 0}, {13, 0, INT_MAX}};
    ClearQuitRequest();
    CApp app(&config);
    SetApp(&app);
    app.SetPacing(false);
    ASSERT_TRUE(app.Start());
    // A bound, not a count: the boot's loads go on in wall time while the
    // frames run unpaced.
    for (int frame = 0; frame < kStoryFrameLimit && Logged().find("-> 13") == std::string::npos; ++frame)
      app.RunFrame();
    EXPECT_NE(Logged().find("-> 13"), std::string::npos) << Logged();
    app.Term();
    SetApp(nullptr);
    ClearQuitRequest();
  }
  int Count(const std::string &text) {
    std::string log = Logged();
    int n = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
  }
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
