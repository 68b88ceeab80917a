// The skill analyzer mode headless as the cabinet boots, drawn with GL on
// Mesa over the content's graphics, with the demo music database and
// charts: the card entry's neighbours are the stub scenes the game
// configuration scripts (the mode select leaves the skill analyzer mode),
// courses of the demo musics are offered once the caution is reached, and
// START is pressed every 10 frames. The player logs in at the card entry
// with the QR code, the partner board simulated and the loopback game
// server answering the load with a known player and keeping the track
// saves (support/road-walk.h). With two levels offered the left knob
// first turns down at the lowest level, which stays, then up to the
// higher one and twice up again at the top, which stays too: START there
// hands the higher level's course's first track to the play, which plays
// itself; the result saves the track with the server and leaves through
// the second track's loading screen, and the play starts again on it.
// Drawn with GL on Mesa, the select shows the course's plate, the big
// panel and the two levels' dots. A guest who asked for the tutorial plays
// it after the caution, and the select follows; there a course whose first
// track the music database lacks ends at the select: no play starts and
// the flow goes on to the total result.
// Each case runs in a process of its own.
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "app-debug-trace.h"
#include "app-main.h"
#include "gamedata-manager.h"
#include "gamedata-skill.h"
#include "gamehelper-player.h"
#include "picture-check.h"
#include "pwio-host.h"
#include "stub-scene-table.h"
#include "support/headless-run-folder.h"
#include "support/loopback-server-config.h"
#include "support/platform-fixture.h"
#include "support/region-checks.h"
#include "support/road-walk.h"

namespace {

constexpr int kSkillRunFrames = 16000;
constexpr int kSkillStartEvery = 10;
constexpr int32_t kSkillStoredLevel = 4, kSkillLevelParam = 49;
// The pads count the left knob in steps of 85 of its 1024 angle units.
// Turned a step down, up, and twice up again (an even number of turns, so
// that ends which wrapped round would leave the list on the lower level);
// the list has long come to rest after a level change when the next turn
// comes. START follows the turns.
const char kSkillKnobTurns[] =
    "1 knob 0 939\n6 knob 0 0\n40 knob 0 85\n46 knob 0 170\n52 button 3 down\n53 button 3 up\n";
constexpr int kSkillKnobFrames = 66;
const char kSkillSelectPicture[] = "skill-select.png";
const char kSkillStartPress[] = "0 button 3 down\n1 button 3 up\n";
// Paced, so that the simulated board answers before the link gives up.
constexpr int32_t kSkillBootPassMs = 16;
// The server's answers: the load a known player of no plays yet, the
// track saves kept as the player's chart records.
const char kSkillAnswers[] =
    "<answers><answer method=\"qn5_load\" data=\"skill-player.json\" times=\"0\"/>"
    "<answer method=\"qn5_save_m\" save=\"music\" key=\"player_id,music_id,music_type\" form=\"music\" "
    "times=\"0\"/></answers>";

// The card entry's neighbours and the caution, the total result and the
// end as stubs; the mode select leaves play mode 3. The track result is
// the real one.
const std::vector<StubSceneRow> kSkillRunCredit = {
    {1, 0, 0},  {11, 0, 0}, {13, 0, INT_MAX}, {13, 100000, 0}, {22, 0, 0}, {27, 0, 0}, {28, 0, 0, 3, -1},
    {41, 0, 0}, {30, 0, 0}, {8, 0, 0},        {16, 0, 0},      {33, 0, 0}, {9, 0, 0}};
// The same with the card entry's join, news and end, where the player
// logs in; or with the card entry a stub that leaves the skill analyzer
// mode and, as the my room's question leaves it, the tutorial asked for.
const std::vector<StubSceneRow> kSkillLoginCredit = {
    {1, 0, 0},  {11, 0, 0}, {13, 0, INT_MAX}, {13, 100000, 0}, {28, 0, 0, 3, -1}, {41, 0, 0},
    {8, 0, 0},  {16, 0, 0}, {33, 0, 0},       {9, 0, 0}};
const std::vector<StubSceneRow> kSkillTutorialCredit = {
    {1, 0, 0}, {11, 0, 0}, {13, 0, INT_MAX}, {13, 100000, 0}, {21, 0, 1, 3, -1},
    {8, 0, 0}, {16, 0, 0}, {33, 0, 0},       {9, 0, 0}};

struct OfferedCourse {
  int32_t id, level;
  int32_t tracks[kSkillTracks];
};

// The courses of season 0 at their levels, their result slots laid out
// over them; the player last chose level 4.
void OfferCourses(const std::vector<OfferedCourse> &offered) {
  SetPlayerMainParam(kSkillLevelParam, kSkillStoredLevel);
  for (size_t slot = 0; slot < offered.size(); ++slot) {
    SkillCourseDefinition *course = GetSkillAnalyzerCourseData()->GetCourse(0, static_cast<int32_t>(slot));
    InitSkillCourseDefinition(course);
    course->courseId = offered[slot].id;
    course->skillLevel = offered[slot].level;
    course->levelClass = offered[slot].level;
    for (int32_t track = 0; track < kSkillTracks; ++track) course->tracks[track] = {offered[slot].tracks[track], 0};
  }
  GetSkillAnalyzerGameData()->Reset();
}

// The square a level dot centred on (x, 1500) stands in.
picture_check::Rect SkillDotSquare(int x) { return picture_check::Rect{x - 20, 1500 - 20, 40, 40}; }

bool SkillTraceHolds(const std::string &text) {
  for (const std::string &line : ReadDebugTrace())
    if (line.find(text) != std::string::npos) return true;
  return false;
}

// The player's requests the server received, in order: the load with the
// player it names, the music load, the saves, each track save with its
// music and the game mode it reports.
std::vector<std::string> PlayerRequests(const std::vector<std::string> &requests) {
  const std::regex method("\"method\":\"(qn5_load|qn5_load_m|qn5_save|qn5_save_m)\"");
  const std::regex player("\"player_id\":([0-9]+)"), music("\"music_id\":([0-9]+)"), mode("\"mode\":([0-9]+)");
  std::vector<std::string> seen;
  std::smatch match, value;
  for (const std::string &line : requests) {
    if (!std::regex_search(line, match, method)) continue;
    std::string request = match[1];
    if (request == "qn5_load" && std::regex_search(line, value, player)) request += " player " + value[1].str();
    bool trackSave = request == "qn5_save_m";
    if (trackSave && std::regex_search(line, value, music)) request += " music " + value[1].str();
    if (trackSave && std::regex_search(line, value, mode)) request += " mode " + value[1].str();
    seen.push_back(request);
  }
  return seen;
}

class SkillRunTest : public app_test::PlatformTest {
 protected:
  // The loopback game server and the simulated board the player logs in
  // through.
  void StartPeers() {
    std::ofstream(root_ + "/skill-player.json") << "{\"result\": 0}";
    std::ofstream(root_ + "/answers.xml") << kSkillAnswers;
    peers_ = std::make_unique<app_test::RoadWalker>(root_, root_ + "/answers.xml");
    ASSERT_TRUE(peers_->PeersStarted());
  }
  void TearDown() override {
    peers_.reset();
    app_test::PlatformTest::TearDown();
  }

  // Runs until `until` is logged and `done` holds; the log. With `turn`
  // the knob turns in the select before its START, and the select is
  // pictured (drawn with GL, else on the recording executor); with the
  // peers started the player logs in; with `tutorialAsked_` the card entry
  // asks for the tutorial.
  std::string Run(const std::vector<OfferedCourse> &offered, bool turn, const std::string &until,
                  const std::function<bool()> &done = [] { return true; }) {
    GameConfig config;
    EXPECT_TRUE(app_test::PrepareHeadlessRunFolder(&config));
    app_test::LinkPrintFonts();
    app_test::PlaceDemoMusic();
    config.recording_executor = !turn;
    config.autoplay = true;
    UseStubScenes(peers_ ? kSkillLoginCredit : tutorialAsked_ ? kSkillTutorialCredit : kSkillRunCredit);
    if (peers_) {
      config.boot_pass_ms = kSkillBootPassMs;
      app_test::TrustLoopbackServer(&config, peers_->Server());
    }
    ClearQuitRequest();
    {
      CApp app(&config);
      SetApp(&app);
      app.SetPacing(false);
      EXPECT_TRUE(app.Start()) << Logged();
      bool offered_yet = false, turned = false;
      // From the select's start until the turns are over no START is
      // pressed but theirs.
      int quietFrom = INT_MAX, quietUntil = INT_MAX;
      bool loggingIn = false;
      for (int frame = 0; frame < kSkillRunFrames; ++frame) {
        const bool quiet = loggingIn || (frame >= quietFrom && frame < quietUntil);
        if (!quiet && frame % kSkillStartEvery == 0) {
          EXPECT_EQ(pwio_host_script_add(kSkillStartPress), PWIO_OK);
        }
        app.RunFrame();
        const std::string log = Logged();
        loggingIn = peers_ && peers_->LogIn(frame, log);
        if (turn && quietFrom == INT_MAX && log.find("CSkillLevelSelectScene::OnAttach") != std::string::npos)
          quietFrom = frame + 1;
        if (!offered_yet && log.find("StubScene: process 8") != std::string::npos) {
          OfferCourses(offered);
          offered_yet = true;
        }
        // The list has slid in once the select began.
        if (turn && !turned && SkillTraceHolds("SL.StateFuncSelect")) {
          config.png_at.push_back({app.GetFrameCount() + 1, kSkillSelectPicture});
          turned = true;
          EXPECT_EQ(pwio_host_script_add(kSkillKnobTurns), PWIO_OK);
          quietUntil = frame + kSkillKnobFrames;
        }
        if (decidedLevel_ < 0 && log.find("Flow: 2: 35 returned") != std::string::npos)
          decidedLevel_ = GetPlayerMainParam(kSkillLevelParam);
        if (log.find(until) != std::string::npos && done()) break;
      }
      app.Term();
      SetApp(nullptr);
    }
    ClearQuitRequest();
    return Logged();
  }

  std::vector<std::string> Requests() const { return PlayerRequests(peers_->Server().RequestLog()); }

  std::unique_ptr<app_test::RoadWalker> peers_;
  bool tutorialAsked_ = false;
  // The level the player's parameters held once the select returned.
  int32_t decidedLevel_ = -1;
};

// Course 5 at the stored level 4 and course 6 at level 7.
const std::vector<OfferedCourse> kTwoLevels = {{5, 4, {101, 102, 103}}, {6, 7, {102, 103, 101}}};
// The player logged in loaded at the card entry, and the course's first
// track saved once, after its play, in the skill analyzer's game mode.
const std::vector<std::string> kSkillRequests = {
    "qn5_load player " + std::to_string(app_test::kRoadPlayerId), "qn5_load_m", "qn5_save_m music 102 mode 2"};

TEST_F(SkillRunTest, TheKnobChoosesTheHigherLevelWhoseCourseTheSelectHandsOverAndTheFlowPlaysItsSecondTrack) {
  StartPeers();
  // The first track's save goes out as the result is left: the run goes
  // on until the server has it.
  const std::string log = Run(kTwoLevels, true, "I:CGameScene: Game Attach 103 0",
                              [this] { return Requests().size() >= kSkillRequests.size(); });
  app_test::ExpectLoggedInOrder(
      log, {"Flow: 2: 21 returned 0 -> 8", "Flow: 2: 8 returned 0 -> 35", "CSkillLevelSelectScene::OnAttach 0",
            "CSkillLevelSelectScene::OnDetach", "-> 18", "I:CGameScene: Game Attach 102 0",
            "CGameScene::DataLoad /data/music/0102_demo_b/0102_demo_b_1n.qel", "Flow: 2: 18 returned 0 -> 15",
            "CResultScene: the course goes on: track 2, mid103", "Flow: 2: 15 returned 0 -> 18",
            "I:CGameScene: Game Attach 103 0"});
  // Neither end wrapped round: down at the lowest level stayed, and up at
  // the highest stayed on it, which the decision stored.
  EXPECT_EQ(decidedLevel_, 7);
  EXPECT_EQ(log.find("Game Attach 101"), std::string::npos) << "the lower level's course was played";
  // The player was loaded at the card entry, and the course's first track
  // saved once, after its play.
  EXPECT_EQ(Requests(), kSkillRequests);

  picture_check::Picture picture;
  std::string error;
  ASSERT_TRUE(picture_check::ReadPng(kSkillSelectPicture, &picture, &error)) << error;
  picture_check::Layout layout;
  ASSERT_TRUE(picture_check::ReadLayout(APP_CONTENT_GRAPHICS_SOURCES, &layout, &error)) << error;
  for (const std::string &failure : picture_check::CheckRegions(picture, layout, {app_test::Lit("course_info/info_plate")}))
    ADD_FAILURE() << failure;
  // The big panel stands centred on (577, 876): its corner at (297, 686).
  picture_check::Options big;
  big.origin_x = 577 - 560 / 2;
  big.origin_y = 876 - 380 / 2;
  const std::vector<picture_check::Check> panel = {app_test::Lit("big_frame/grade_usr"),
                                                   app_test::Lit("big_frame/past_grade_usr")};
  for (const std::string &failure : picture_check::CheckRegions(picture, layout, panel, big)) ADD_FAILURE() << failure;
  // Two levels offered: their dots at x 352 and 727 on the line y 1500,
  // over the base plate, the list's level 4 the large one; none where one
  // level's dot would stand.
  const uint32_t plate = picture_check::MeanColour(picture, SkillDotSquare(900));
  const double current = picture_check::Coverage(picture, SkillDotSquare(352), plate, 24);
  const double other = picture_check::Coverage(picture, SkillDotSquare(727), plate, 24);
  EXPECT_GT(current, 0.3);
  EXPECT_GT(other, 0.05);
  EXPECT_GT(current, 1.5 * other) << "the list's level is not the larger dot";
  EXPECT_LT(picture_check::Coverage(picture, SkillDotSquare(165), plate, 24), 0.02);
}

// The tutorial asked for plays first and hands over to the select; the
// course then plays nothing: the only play is the tutorial's.
TEST_F(SkillRunTest, ACourseWhoseFirstTrackIsMissingEndsAtTheSelectWithoutAPlay) {
  tutorialAsked_ = true;
  const std::string log = Run({{5, 4, {999, 102, 103}}}, false, "StubScene: process 16");
  app_test::ExpectLoggedInOrder(
      log, {"Flow: 2: 21 returned 1 -> 8", "Flow: 2: 8 returned 0 -> 36", "I:CGameScene: Game Attach 9001 0",
            "event 1 from", "event 16 from", "Flow: 2: 36 returned 0 -> 35", "CSkillLevelSelectScene::OnAttach 0",
            "no course to play: nothing is handed over", "Flow: 2: 35 returned 0 -> 5", "Flow: 5: -1 returned 0 -> 16",
            "StubScene: process 16"});
  const size_t play = log.find("Game Attach");
  EXPECT_EQ(log.find("Game Attach", play + 1), std::string::npos) << "a play after the tutorial's";
}

}  // namespace
