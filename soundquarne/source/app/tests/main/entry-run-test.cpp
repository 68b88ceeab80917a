// The card entry headless as the cabinet boots, over the content's
// graphics, its sub-scenes the stub scenes the game configuration scripts:
// a guest start runs join, news, mode select, my room and the end, and
// the mode select's return logs the game start in the credit library's
// event log; a failed join ends through the error end with no play, and
// no game start is logged. Each case runs in a process of its own.
#include <climits>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app-cabinet-input.h"
#include "app-main.h"
#include "gamehelper-play-mode.h"
#include "support/headless-run-folder.h"
#include "support/platform-fixture.h"

namespace {

// Up to the boot's warning scene, which returns into the attract flow,
// whose second warning hands over to the card entry.
const std::vector<GameConfig::StubSceneRow> kToTheCardEntry = {
    {1, 0, 0}, {11, 0, 0}, {13, 0, INT_MAX}, {13, 100000, 0}};

class EntryRunTest : public app_test::PlatformTest {
 protected:
  // Boots with the rows after kToTheCardEntry and runs until `until` is
  // logged.
  void Run(const std::vector<GameConfig::StubSceneRow> &rows, const std::string &until) {
    GameConfig config;
    ASSERT_TRUE(app_test::PrepareHeadlessRunFolder(&config));
    config.stub_scenes = kToTheCardEntry;
    config.stub_scenes.insert(config.stub_scenes.end(), rows.begin(), rows.end());
    ClearQuitRequest();
    CApp app(&config);
    SetApp(&app);
    app.SetPacing(false);
    ASSERT_TRUE(app.Start());
    bool reached = false;
    for (int frame = 0; frame < 40000 && !reached; ++frame) {
      app.RunFrame();
      reached = frame % 8 == 0 && Logged().find(until) != std::string::npos;
    }
    EXPECT_TRUE(reached) << Logged();
    playMode_ = GetPlayMode();
    playKind_ = GetPlayStyle();
    app.Term();
    SetApp(nullptr);
    ClearQuitRequest();
  }
  void ExpectInOrder(const std::vector<std::string> &lines) { app_test::ExpectLoggedInOrder(Logged(), lines); }
  static int GameStarts() {
    std::ifstream events(std::string(kCreditStateFolder) + "/eventlog.txt");
    int starts = 0;
    for (std::string line; std::getline(events, line);) starts += line.find(" game_start") != std::string::npos;
    return starts;
  }

  int32_t playMode_ = -1, playKind_ = -1;
};

TEST_F(EntryRunTest, AGuestStartRunsTheNewsModeSelectMyRoomAndTheEnd) {
  Run({{22, 0, 0}, {27, 0, 0}, {28, 0, 0, 0, -1}, {41, 0, 0}, {30, 0, 0}, {8, 100000, 0}},
      "StubScene: process 8 CAUTION");
  ExpectInOrder({"Flow: 2: 4 returned 2147483647 -> 21", "StubScene: process 22 CARD_ENTRY_JOIN_SCENE",
                 "StubScene: process 27 CARD_ENTRY_INFORMATION_SCENE",
                 "StubScene: process 28 CARD_ENTRY_MODE_SELECT_SCENE", "StubScene: process 41 MYROOM_SCENE",
                 "StubScene: process 30 CARD_ENTRY_END_SCENE", "Flow: 2: 21 returned 0 -> 8"});
  EXPECT_EQ(Logged().find("HDD DATA ERROR"), std::string::npos) << "every package of the entry is there";
  EXPECT_EQ(playMode_, 0) << "the mode the mode select chose";
  EXPECT_EQ(GameStarts(), 1);
}

TEST_F(EntryRunTest, AFailedJoinEndsThroughTheErrorEndWithNoPlay) {
  Run({{22, 0, 1}, {29, 0, 0}, {9, 100000, 0}}, "StubScene: process 9 GAMEOVER");
  ExpectInOrder({"Flow: 2: 4 returned 2147483647 -> 21", "StubScene: process 22 CARD_ENTRY_JOIN_SCENE",
                 "StubScene: process 29 CARD_ENTRY_ERROREND_SCENE", "Flow: 2: 21 returned 0 -> 9"});
  for (const char *never : {"process 27 ", "process 28 ", "process 41 ", "process 30 "})
    EXPECT_EQ(Logged().find(never), std::string::npos) << never;
  EXPECT_EQ(playMode_, 7);
  EXPECT_EQ(playKind_, 5);
  EXPECT_EQ(GameStarts(), 0);
}

}  // namespace
