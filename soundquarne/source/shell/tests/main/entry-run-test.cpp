// The card entry headless as the cabinet boots, over the content's
// graphics, its sub-scenes the stub scenes the game configuration scripts:
// a guest start runs join, news, mode select, my room and the end, and
// the mode select's return logs the game start in the credit library's
// event log; the news child itself, with no news, ends at once and the
// mode select follows; a failed join ends through the error end with no
// play, and no game start is logged. The my room runs as itself for a guest's first
// play: START every 10 frames leaves through the play panel and takes the
// tutorial the question offers, and the main flow goes on to the caution
// and the tutorial; a card that played before is not asked and goes on
// from the caution to the music select. Drawn with GL on Mesa over the
// content's graphics, the menu shows its panels and the question its
// window where the manifests put them. Each case runs in a process of
// its own.
#include <climits>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app-cabinet-input.h"
#include "app-main.h"
#include "app-debug-trace.h"
#include "gamehelper-play-mode.h"
#include "gamehelper-player.h"
#include "picture-check.h"
#include "stub-scene-table.h"
#include "support/headless-run-folder.h"
#include "support/platform-fixture.h"

namespace {

// Up to the boot's warning scene, which returns into the attract flow,
// whose second warning hands over to the card entry.
const std::vector<StubSceneRow> kToTheCardEntry = {
    {1, 0, 0}, {11, 0, 0}, {13, 0, INT_MAX}, {13, 100000, 0}};

class EntryRunTest : public app_test::PlatformTest {
 protected:
  // Boots with the rows after kToTheCardEntry and runs until `until` is
  // logged, with the input script and a look at every frame when given.
  void Run(const std::vector<StubSceneRow> &rows, const std::string &until,
           const std::string &input = {}, const std::function<void(CApp &, GameConfig &)> &onFrame = nullptr) {
    GameConfig config;
    ASSERT_TRUE(app_test::PrepareHeadlessRunFolder(&config));
    std::vector<StubSceneRow> stubs = kToTheCardEntry;
    stubs.insert(stubs.end(), rows.begin(), rows.end());
    UseStubScenes(stubs);
    if (!input.empty()) {
      config.recording_executor = false;
      std::ofstream("input.txt") << input;
      config.input_file = "input.txt";
    }
    ClearQuitRequest();
    CApp app(&config);
    SetApp(&app);
    app.SetPacing(false);
    ASSERT_TRUE(app.Start());
    bool reached = false;
    for (int frame = 0; frame < 40000 && !reached; ++frame) {
      app.RunFrame();
      if (onFrame) onFrame(app, config);
      reached = frame % 8 == 0 && Logged().find(until) != std::string::npos;
    }
    EXPECT_TRUE(reached) << Logged();
    trace_ = ReadDebugTrace();
    guestPackets_ = GetPlayerPackets();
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

  // The first frame the debug trace names the state on.
  static bool TraceHolds(const std::string &text) {
    for (const std::string &line : ReadDebugTrace())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  int32_t playMode_ = -1, playKind_ = -1;
  uint32_t guestPackets_ = 0;
  std::vector<std::string> trace_;
};

// The mode select leaves play mode 0; only the my room is itself.
const std::vector<StubSceneRow> kToTheMyRoom = {
    {22, 0, 0}, {27, 0, 0}, {28, 0, 0, 0, -1}, {30, 0, 0}, {8, 0, 0}};
const char kMenuPicture[] = "myroom-menu.png";
const char kQuestionPicture[] = "myroom-question.png";

// Each part drawn where its movie places it: a picture as its image, or
// (lit) anything but the black behind it.
struct DrawnPart {
  const char *region;
  int x, y;
  bool lit;
};

void ExpectPartsDrawn(const char *png, const std::vector<DrawnPart> &parts) {
  picture_check::Picture picture;
  std::string error;
  ASSERT_TRUE(picture_check::ReadPng(png, &picture, &error)) << error;
  picture_check::Layout layout;
  ASSERT_TRUE(picture_check::ReadLayout(APP_CONTENT_GRAPHICS_SOURCES, &layout, &error)) << error;
  for (const DrawnPart &part : parts) {
    picture_check::Check check;
    check.region = part.region;
    if (part.lit) {
      check.measure = picture_check::Measure::Coverage;
      check.colour = 0xFF000000u;
      check.min_share = 0.9;
    }
    picture_check::Options options;
    options.origin_x = part.x;
    options.origin_y = part.y;
    for (const std::string &failure : picture_check::CheckRegions(picture, layout, {check}, options))
      ADD_FAILURE() << png << ": " << failure;
  }
}

// The flow from the mode select through the my room and back into the
// card entry, which ends asking for the tutorial.
void ExpectMyRoomLeftForTheTutorial(const std::string &log) {
  size_t at = 0;
  for (const char *line : {"StubScene: process 28 CARD_ENTRY_MODE_SELECT_SCENE",
                           "StubScene: process 30 CARD_ENTRY_END_SCENE", "Flow: 2: 21 returned 1 -> 8",
                           "Flow: 2: 8 returned 0 -> 36", "I:CGameScene: Game Attach 9001 0"}) {
    at = log.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << log;
  }
}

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

// The news child itself, with no news in the common data: it ends at
// once and the master goes on to the mode select.
TEST_F(EntryRunTest, AGuestStartPassesTheNewsChildWithNoNewsOnToTheModeSelect) {
  Run({{22, 0, 0}, {28, 0, 0, 0, -1}, {41, 0, 0}, {30, 0, 0}, {8, 100000, 0}}, "StubScene: process 8 CAUTION");
  ExpectInOrder({"StubScene: process 22 CARD_ENTRY_JOIN_SCENE",
                 "StubScene: process 28 CARD_ENTRY_MODE_SELECT_SCENE", "Flow: 2: 21 returned 0 -> 8"});
  EXPECT_EQ(Logged().find("process 27 "), std::string::npos) << "no stub stands for the news";
  bool attached = false;
  for (const std::string &line : ReadCrashTrace())
    attached = attached || line.find("CCardEntryInformationScene::OnAttach") != std::string::npos;
  EXPECT_TRUE(attached);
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

TEST_F(EntryRunTest, AGuestLeavesTheMyRoomThroughThePlayPanelAndTakesTheTutorial) {
  std::string input;
  for (int frame = 5; frame < 12000; frame += 10)
    input += std::to_string(frame) + " button 3 down\n" + std::to_string(frame + 1) + " button 3 up\n";
  bool menuPictured = false, questionPictured = false;
  Run(kToTheMyRoom, "I:CGameScene: Game Attach 9001 0", input, [&](CApp &app, GameConfig &config) {
    if (!menuPictured && TraceHolds("MR.Select")) {
      config.png_at.push_back({app.GetFrameCount() + 1, kMenuPicture});
      menuPictured = true;
    }
    if (!questionPictured && TraceHolds("MR.TutorialConfirm")) {
      config.png_at.push_back({app.GetFrameCount() + 20, kQuestionPicture});
      questionPictured = true;
    }
  });
  ExpectMyRoomLeftForTheTutorial(Logged());
  size_t line = 0;
  for (const char *state : {"MR.Select", "MR.TutorialConfirm", "MR.End"}) {
    while (line < trace_.size() && trace_[line].find(state) == std::string::npos) ++line;
    ASSERT_LT(line, trace_.size()) << "no " << state << " in its place";
  }
  EXPECT_EQ(GetGuestPlayCount(), 1);
  EXPECT_EQ(GetEnteredPlayCount(), 0);
  EXPECT_GE(guestPackets_, 2500u) << "a guest is given packets in the my room";
  // The panels attach into the slots the row places; the cursor stands on
  // the first, the others are dimmed.
  ExpectPartsDrawn(kMenuPicture, {{"panel_01/myroom_panel_play", 60, 500, true},
                                  {"panel_02/myroom_panel_crew", 390, 500, true},
                                  {"panel_03/myroom_panel_card", 720, 500, true},
                                  {"my_room/myroom_back", 0, 0, false}});
  ExpectPartsDrawn(kQuestionPicture, {{"yes_no/yes_no_window", 0, 0, false},
                                      {"yes_no/yes_no_usr/confirmation_yn_usr/yes_no_panel", 0, 0, true}});
}

TEST_F(EntryRunTest, ACardThatPlayedBeforeIsNotAskedAndGoesOnToTheMusicSelect) {
  std::string input;
  for (int frame = 5; frame < 12000; frame += 10)
    input += std::to_string(frame) + " button 3 down\n" + std::to_string(frame + 1) + " button 3 up\n";
  std::vector<StubSceneRow> rows = kToTheMyRoom;
  rows.push_back({17, 100000, 0});
  bool played = false;
  Run(rows, "StubScene: process 17 MUSICSELECT", input, [&](CApp &, GameConfig &) {
    if (played || Logged().find("StubScene: process 28 ") == std::string::npos) return;
    GetPlayerInfoRecordAtLoad()->play_count = 3;
    played = true;
  });
  ExpectInOrder({"StubScene: process 28 CARD_ENTRY_MODE_SELECT_SCENE", "StubScene: process 30 CARD_ENTRY_END_SCENE", "Flow: 2: 21 returned 0 -> 8",
                 "StubScene: process 17 MUSICSELECT"});
  EXPECT_EQ(Logged().find("-> 36"), std::string::npos);
  bool left = false;
  for (const std::string &line : trace_) {
    EXPECT_EQ(line.find("MR.TutorialConfirm"), std::string::npos) << line;
    left = left || line.find("MR.End") != std::string::npos;
  }
  EXPECT_TRUE(left);
}

}  // namespace
