// The skill analyzer mode headless as the cabinet boots, drawn with GL on
// Mesa over the content's graphics, with the demo music database and
// charts: the card entry's neighbours are the stub scenes the game
// configuration scripts (the mode select leaves the skill analyzer mode),
// a course of the demo musics is offered once the caution is reached, and
// START is pressed every 10 frames. The course select (35) hands the
// course's first track to the play, which plays itself; the result leaves
// through the second track's loading screen and the play starts again on
// it. A course whose first track the music database lacks ends at the
// select: no play starts and the flow goes on to the total result.
// Drawn with GL on Mesa, the select shows the course's plate, the big
// panel and the one level's dot.
// Each case runs in a process of its own.
#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app-debug-trace.h"
#include "app-main.h"
#include "gamedata-manager.h"
#include "gamedata-skill.h"
#include "gamehelper-player.h"
#include "music-demo.h"
#include "picture-check.h"
#include "support/headless-run-folder.h"
#include "support/platform-fixture.h"
#include "support/region-checks.h"

namespace {

constexpr int kSkillRunFrames = 16000;
const char kSkillSelectPicture[] = "skill-select.png";

// The card entry's neighbours and the caution, the total result and the
// end as stubs; the mode select leaves play mode 3. The track result is
// the real one.
const std::vector<GameConfig::StubSceneRow> kSkillRunCredit = {
    {1, 0, 0},  {11, 0, 0}, {13, 0, INT_MAX}, {13, 100000, 0}, {22, 0, 0}, {27, 0, 0}, {28, 0, 0, 3, -1},
    {41, 0, 0}, {30, 0, 0}, {8, 0, 0},        {16, 0, 0},      {33, 0, 0}, {9, 0, 0}};

// Course 5 of season 0 at level 4: its tracks as given, its result slot
// laid out over it; the player last chose level 4.
void OfferCourse(int32_t firstMusic) {
  SetPlayerMainParam(49, 4);
  SkillCourseDefinition *course = GetSkillAnalyzerCourseData()->GetCourse(0, 0);
  InitSkillCourseDefinition(course);
  course->courseId = 5;
  course->skillLevel = 4;
  course->levelClass = 4;
  course->tracks[0] = {firstMusic, 0};
  course->tracks[1] = {102, 0};
  course->tracks[2] = {103, 0};
  GetSkillAnalyzerGameData()->Reset();
}

// The square a level dot centred on (x, 1500) stands in.
picture_check::Rect SkillDotSquare(int x) { return picture_check::Rect{x - 20, 1500 - 20, 40, 40}; }

bool SkillTraceHolds(const std::string &text) {
  for (const std::string &line : ReadDebugTrace())
    if (line.find(text) != std::string::npos) return true;
  return false;
}

class SkillRunTest : public app_test::PlatformTest {
 protected:
  // Runs until `until` is logged; the log.
  std::string Run(int32_t firstMusic, const std::string &until) {
    GameConfig config;
    EXPECT_TRUE(app_test::PrepareHeadlessRunFolder(&config));
    app_test::LinkPrintFonts();
    std::filesystem::create_directory("data/others");
    std::filesystem::create_directory_symlink(std::string(KZM_CONTENT_DATA) + "/music", "data/music");
    std::ofstream("data/others/music_db.xml") << music_db_demo();
    config.recording_executor = false;
    config.autoplay = true;
    config.stub_scenes = kSkillRunCredit;
    std::ofstream("input.txt") << app_test::StartPresses(5, kSkillRunFrames);
    config.input_file = "input.txt";
    ClearQuitRequest();
    {
      CApp app(&config);
      SetApp(&app);
      app.SetPacing(false);
      EXPECT_TRUE(app.Start()) << Logged();
      bool offered = false, pictured = false;
      for (int frame = 0; frame < kSkillRunFrames; ++frame) {
        app.RunFrame();
        const std::string log = Logged();
        if (!offered && log.find("StubScene: process 8") != std::string::npos) {
          OfferCourse(firstMusic);
          offered = true;
        }
        // The list has slid in once the select began.
        if (!pictured && SkillTraceHolds("SL.StateFuncSelect")) {
          config.png_at.push_back({app.GetFrameCount() + 1, kSkillSelectPicture});
          pictured = true;
        }
        if (log.find(until) != std::string::npos) break;
      }
      app.Term();
      SetApp(nullptr);
    }
    ClearQuitRequest();
    return Logged();
  }
};

TEST_F(SkillRunTest, TheCourseSelectHandsTheFirstTrackAndTheFlowPlaysTheSecond) {
  const std::string log = Run(101, "I:CGameScene: Game Attach 102 0");
  app_test::ExpectLoggedInOrder(
      log, {"Flow: 2: 21 returned 0 -> 8", "Flow: 2: 8 returned 0 -> 35", "CSkillLevelSelectScene::OnAttach 0",
            "CSkillLevelSelectScene::OnDetach", "-> 18", "I:CGameScene: Game Attach 101 0",
            "CGameScene::DataLoad /data/music/0101_demo_a/0101_demo_a_1n.qel", "Flow: 2: 18 returned 0 -> 15",
            "CResultScene: the course goes on: track 2, mid102", "Flow: 2: 15 returned 0 -> 18",
            "I:CGameScene: Game Attach 102 0"});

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
  // One level offered: its dot at x 165 on the line y 1500, over the base
  // plate, and none where two levels' dots would stand.
  const uint32_t plate = picture_check::MeanColour(picture, SkillDotSquare(900));
  EXPECT_GT(picture_check::Coverage(picture, SkillDotSquare(165), plate, 24), 0.3);
  for (int x : {352, 727}) EXPECT_LT(picture_check::Coverage(picture, SkillDotSquare(x), plate, 24), 0.02) << x;
}

TEST_F(SkillRunTest, ACourseWhoseFirstTrackIsMissingEndsAtTheSelectWithoutAPlay) {
  const std::string log = Run(999, "Flow: 2: 35 returned");
  app_test::ExpectLoggedInOrder(log, {"Flow: 2: 8 returned 0 -> 35", "no course to play: nothing is handed over",
                                      "Flow: 2: 35 returned 0 -> 5"});
  EXPECT_EQ(log.find("Game Attach"), std::string::npos) << "no play starts";
}

}  // namespace
