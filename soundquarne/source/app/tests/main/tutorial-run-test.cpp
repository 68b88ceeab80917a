// The tutorial headless as the cabinet boots: the card entry (a stub
// here) returns that the player asked for the tutorial, as the my room's
// question leaves it, and after the caution the tutorial play (36) runs on
// its built-in music record, then the music select follows. The demo
// content has no tutorial chart, so the play ends at once without a stage.
#include <climits>
#include <string>
#include <vector>

#include "app-main.h"
#include "support/headless-run-folder.h"
#include "support/platform-fixture.h"

namespace {

constexpr int kTutorialRunFrames = 12000;

const std::vector<GameConfig::StubSceneRow> kTutorialCredit = {
    {1, 0, 0}, {11, 0, 0}, {13, 0, INT_MAX}, {13, 100000, 0}, {21, 0, 1, 0, -1}, {8, 0, 0}, {17, 0, 0}};

class TutorialRunTest : public app_test::PlatformTest {};

TEST_F(TutorialRunTest, TheAskedTutorialRunsAfterTheCautionAndTheMusicSelectFollows) {
  GameConfig config;
  ASSERT_TRUE(app_test::PrepareHeadlessRunFolder(&config));
  config.stub_scenes = kTutorialCredit;
  ClearQuitRequest();
  {
    CApp app(&config);
    SetApp(&app);
    app.SetPacing(false);
    ASSERT_TRUE(app.Start()) << Logged();
    for (int frame = 0; frame < kTutorialRunFrames; ++frame) {
      app.RunFrame();
      if (Logged().find("StubScene: process 17") != std::string::npos) break;
    }
    app.Term();
    SetApp(nullptr);
  }
  ClearQuitRequest();
  app_test::ExpectLoggedInOrder(Logged(), {"Flow: 2: 21 returned 1 -> 8", "Flow: 2: 8 returned 0 -> 36",
                                           "I:CGameScene: Game Attach 9001 0", "Flow: 2: 36 returned 0 -> 17",
                                           "StubScene: process 17"});
  EXPECT_EQ(Logged().find("no tutorial music record"), std::string::npos);
}

}  // namespace
