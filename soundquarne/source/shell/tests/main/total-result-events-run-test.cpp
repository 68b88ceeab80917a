// The total result's floor infection in the module booted as the cabinet
// boots: one credit through the flows to the total result, the partner
// board simulated and the loopback game server behind the request machine.
// The entered player holds two open floor-infection events: the first
// needs 400 points for its first step and 5000 for its second, the other
// 5000. START goes down every 10 frames and the knob turns down every 40
// (the choice stays on the first event, the list's top): START pours 400
// points into the first step (its track shows), the next START the
// other 600 of the budget into the second step. The event save is
// answered in place, so the server receives only the floor-infection
// saves, one per addition, with the event and the points. With the
// server refusing the second save, the event keeps the points the first
// answer gave, the rest of the budget and the other event are left as
// they were, the player is told and the chain still ends. Drawn with GL
// on Mesa, the frame of the choice shows the budget's and the event's
// counter digits where the manifest puts them. A cleared skill course
// of a player who holds another skill name asks whether to take the
// course's, START answers yes, and the server receives the course save
// once; with the achievements opened by the common answer, the first page
// of the achievements the play reached shows five rows over their plates.
#include <climits>
#include <cstring>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "app-debug-trace.h"
#include "app-main.h"
#include "board-sim-client.h"
#include "gamedata-manager.h"
#include "gamedata-music-db.h"
#include "gamedata-music-info.h"
#include "gameserver-process.h"
#include "gamedata-game-rules.h"
#include "gamehelper-charts.h"
#include "gamehelper-player.h"
#include "gamehelper-skill.h"
#include "ovm-serv.h"
#include "picture-check.h"
#include "stub-scene-table.h"
#include "total-result-achievement.h"
#include "support/headless-run-folder.h"
#include "support/loopback-server-config.h"
#include "support/platform-fixture.h"
#include "support/region-checks.h"

namespace {

constexpr int kEventsFrameLimit = 100000;
constexpr int32_t kEventsBootPassMs = 16;
constexpr int32_t kFirstEvent = 11, kSecondEvent = 12, kFirstStep = 400, kSecondStep = 5000, kBudget = 1000;
constexpr int32_t kCourseSeason = 2, kCourseId = 5, kCourseLevel = 11, kCourseName = 7, kHeldName = 3;
const char kChoicePicture[] = "floor-infection-choice.png", kAchievementPicture[] = "achievement-page.png";
const char kEventsModel[] = "KZM";
const char kEventsToken[] = "cabinet-token";
const char kEventsSecret[] = "cabinet-secret-0123456789";

const std::vector<StubSceneRow> kEventsOneCredit = {
    {1, 0, 0},  {11, 0, 0}, {13, 0, INT_MAX}, {13, 100000, 0}, {22, 0, 0}, {27, 0, 0}, {28, 0, 0, 0, -1},
    {41, 0, 0}, {30, 0, 0}, {8, 0, 0},       {17, 0, 0},      {15, 0, 0, -1, 1}, {33, 0, 0}};
// The same credit with the music select standing long enough for the
// service's common data to load.
const std::vector<StubSceneRow> kEventsOneCreditLoadingCommon = {
    {1, 0, 0},  {11, 0, 0}, {13, 0, INT_MAX}, {13, 100000, 0}, {22, 0, 0}, {27, 0, 0}, {28, 0, 0, 0, -1},
    {41, 0, 0}, {30, 0, 0}, {8, 0, 0},       {17, 600, 0},    {15, 0, 0, -1, 1}, {33, 0, 0}};

void AddEventStepMusic(int32_t id) {
  MusicInfoData music;
  InitMusicInfoData(&music);
  music.music_id = id;
  music.version = music.inf_ver = 4;
  music.level[0] = 1;
  music.limited[0] = 3;
  GetMusicInfo()->AddMusic(music);
}

// The entered player as the card entry would leave them, with the two
// open events of the player's load.
void EnterPlayerWithEvents() {
  PlayerInfoData *profile = GetPlayerInfoRecord();
  profile->entered = 1;
  std::strcpy(profile->code, "C0DE12345678");
  AddEventStepMusic(1401);
  AddEventStepMusic(1402);
  CFloorInfectionGameData *infection = GetFloorInfectionGameData();
  infection->events.clear();
  FloorInfectionEvent first;
  first.id = kFirstEvent;
  first.target_id = 0;
  first.start_date = 1766000000;
  first.end_date = 1767000000;
  first.musics = {{0, kFirstStep, 1401}, {1, kSecondStep, 1402}};
  FloorInfectionEvent second = first;
  second.id = kSecondEvent;
  second.target_id = 1;
  second.musics = {{0, kSecondStep, 1402}};
  infection->events = {first, second};
}

// A player who holds another skill name back from the three tracks of a
// chosen course, all cleared on the course gauge; the track result's
// stub then adds the stage that ends the credit. The shell installs no
// game rules of the helpers (no course track could be played); the run
// puts them in for the credit.
void EnterCoursePlayer() {
  InstallGameHelperRules();
  PlayerInfoData *profile = GetPlayerInfoRecord();
  profile->entered = 1;
  std::strcpy(profile->code, "C0DE12345678");
  profile->skill_name_id = GetPlayerInfoRecordAtLoad()->skill_name_id = kHeldName;
  SkillCourseDefinition course;
  InitSkillCourseDefinition(&course);
  course.seasonId = kCourseSeason;
  course.courseId = kCourseId;
  course.skillLevel = course.levelClass = kCourseLevel;
  course.skillNameId = kCourseName;
  for (int32_t t = 0; t < kSkillTracks; ++t) {
    AddEventStepMusic(1401 + t);
    course.tracks[t] = {1401 + t, 0};
  }
  GetSkillAnalyzerCourseData()->AddCourse(course);
  SelectSkillCourse(kCourseId, kCourseSeason);
  ASSERT_TRUE(HasSelectedSkillCourse());
  for (int32_t t = 0; t < kSkillTracks; ++t) {
    StageResultData stage;
    ClearStageResult(&stage);
    stage.music_id = (uint32_t)(1401 + t);
    stage.player.settings.gauge_option = kGaugeOptionPermissive;
    stage.player.clear_mark = 2;
    stage.player.score_grade = 6;
    stage.player.score = 9500000;
    stage.player.gauge_rate = stage.player.chosen_gauge_rate = stage.player.completion_ratio = 1.0f;
    GetStageResultGameData()->AddStage(stage);
  }
}

struct Save {
  int32_t id, energy;
  bool operator==(const Save &o) const { return id == o.id && energy == o.energy; }
};

// The floor-infection saves the server received, in order.
std::vector<Save> ReceivedFloorInfectionSaves(const std::vector<std::string> &lines) {
  std::vector<Save> saves;
  const std::regex id(R"(\\?"id\\?"\s*:\s*(-?\d+))"), energy(R"(\\?"energy\\?"\s*:\s*(-?\d+))");
  for (const std::string &line : lines) {
    if (line.find("qn5_save_fi") == std::string::npos) continue;
    std::smatch i, e;
    if (std::regex_search(line, i, id) && std::regex_search(line, e, energy))
      saves.push_back({std::stoi(i[1]), std::stoi(e[1])});
  }
  return saves;
}

bool EventsTraceHolds(const std::string &text) {
  for (const std::string &line : ReadDebugTrace())
    if (line.find(text) != std::string::npos) return true;
  return false;
}

struct EventsRun {
  std::vector<std::string> trace;
  bool commonLoaded = false;
  std::vector<std::string> requests;
  int32_t firstExp = -1, secondExp = -1;
  int32_t skillName = -1, skillLevel = -1;
  int32_t nameDialogFrames = -1;
  bool pictured = false, crushed = false;
};

// What the player does: who enters at the music select, and whether the
// knob turns beside the START presses; whether the common data is loaded
// first; the frame drawn to a picture, so many frames after a state began.
struct EventsPlay {
  void (*enter)();
  bool turnKnob;
  bool loadCommon;
  const char *pictureState;
  int pictureDelay;
  const char *picture;
};

class TotalResultEventsRunTest : public app_test::PlatformTest {
 protected:
  void SetUp() override {
    app_test::PlatformTest::SetUp();
    sim_ = std::make_unique<mirt_test::BoardSim>("ports 1\nboard 1\nanswer 105 00\ntime 1000\ntransp ignore\n");
  }
  void TearDown() override {
    server_.reset();
    sim_.reset();
    app_test::PlatformTest::TearDown();
  }

  // The server answers the first floor-infection save with the points its
  // record then holds; the later ones as `later` (an answer row's fields).
  // With `achievements`, the common answer opens the achievements.
  void StartServer(const std::string &later, bool achievements = false) {
    // The answer's points stand at the top of "data": a document whose
    // root is the field (its result is the envelope's code 0).
    std::ofstream(root_ + "/fi-first.json") << "{\"after\": " + std::to_string(kFirstStep) + "}";
    std::ofstream(root_ + "/fi-later.json") << "{\"after\": " + std::to_string(kBudget) + "}";
    std::ofstream(root_ + "/common.json") << "{\"event\": {\"info\": {\"event_id\": \"ACHIEVEMENT_ENABLE\"}}}";
    const char *common = achievements ? "<answer method=\"qn5_common\" data=\"common.json\"/>" : "";
    std::ofstream(root_ + "/answers.xml") << "<answers><answer method=\"qn5_save_fi\" data=\"fi-first.json\"/>" << common
                                          << "<answer method=\"qn5_save_fi\" times=\"0\" " + later + "/></answers>";
    server_ = std::make_unique<kzm_gameserver::GameServerProcess>(kEventsModel, kEventsToken, kEventsSecret, root_ + "/answers.xml",
                                                                   root_ + "/requests.jsonl");
    ASSERT_TRUE(server_->Started());
  }

  EventsRun Run(EventsPlay play = {EnterPlayerWithEvents, true, false, "TR.StateFuncFloorInfection", 45,
                                   kChoicePicture}) {
    EventsRun run;
    GameConfig config;
    EXPECT_TRUE(app_test::PrepareHeadlessRunFolder(&config));
    config.recording_executor = false;
    config.boot_pass_ms = kEventsBootPassMs;
    UseStubScenes(play.loadCommon ? kEventsOneCreditLoadingCommon : kEventsOneCredit);
    app_test::TrustLoopbackServer(&config, *server_);
    std::ofstream input("input.txt");
    for (int frame = 5, knob = 1000; frame < kEventsFrameLimit; frame += 10) {
      input << frame << " button 3 down\n" << frame + 1 << " button 3 up\n";
      if (play.turnKnob && frame % 40 == 5)
        input << frame + 2 << " knob 0 " << (knob = knob > 40 ? knob - 20 : 1000) << "\n";
    }
    input.close();
    config.input_file = "input.txt";
    ClearQuitRequest();
    CApp app(&config);
    SetApp(&app);
    app.SetPacing(false);
    EXPECT_TRUE(app.Start()) << Logged();
    bool entered = false, selecting = false;
    int nameDialogFrom = -1;
    for (int frame = 0; frame < kEventsFrameLimit; ++frame) {
      app.RunFrame();
      std::string log = Logged();
      if (!selecting && log.find("StubScene: process 17") != std::string::npos) {
        OvmServ::SetJrpcEndpoint(kEventsModel, server_->Url().c_str(), kEventsToken, kEventsSecret);
        if (play.loadCommon) GetCommonGameData()->RestartLoad();
        selecting = true;
      }
      // The common answer resets the courses: the player enters after it.
      if (selecting && !entered && (!play.loadCommon || GetCommonGameData()->UpdateLoad())) {
        run.commonLoaded = log.find("Flow: 5: 17 returned") == std::string::npos;
        play.enter();
        entered = true;
      }
      if (entered && nameDialogFrom < 0 && EventsTraceHolds("TR.StateFuncSkillNameDialog")) nameDialogFrom = frame;
      if (nameDialogFrom >= 0 && run.nameDialogFrames < 0 && EventsTraceHolds("TR.StateFuncEventBonus"))
        run.nameDialogFrames = frame - nameDialogFrom;
      if (entered && !run.pictured && EventsTraceHolds(play.pictureState)) {
        config.png_at.push_back({app.GetFrameCount() + play.pictureDelay, play.picture});
        run.pictured = true;
      }
      run.crushed = run.crushed || log.find("floor infection save refused") != std::string::npos;
      if (log.find("Flow: 5: 16 returned 0 -> 33") != std::string::npos && run.trace.empty()) {
        run.trace = ReadDebugTrace();
        const FloorInfectionEvent *first = GetFloorInfectionGameData()->FindFloorInfection(kFirstEvent);
        const FloorInfectionEvent *second = GetFloorInfectionGameData()->FindFloorInfection(kSecondEvent);
        run.firstExp = first ? first->exp : -1;
        run.secondExp = second ? second->exp : -1;
        run.skillName = GetPlayerInfoRecord()->skill_name_id;
        run.skillLevel = GetPlayerInfoRecord()->skill_level;
      }
      if (log.find("Flow: 5: 9 returned 0") != std::string::npos) break;
    }
    app.Term();
    SetApp(nullptr);
    ClearQuitRequest();
    run.requests = server_->RequestLog();
    return run;
  }

  void ExpectChainReachedItsEnd(const EventsRun &run) {
    size_t line = 0;
    for (const char *state : {"RankingWindow", "VpGetWindow", "TicketGetWindow", "PBInfection", "FloorInfection",
                              "AfterFloorInfection", "MemorialSelect", "End"}) {
      std::string wanted = std::string("TR.StateFunc") + state;
      while (line < run.trace.size() && run.trace[line].find(wanted) == std::string::npos) ++line;
      ASSERT_LT(line, run.trace.size()) << "no " << wanted << " in its place";
    }
    app_test::ExpectLoggedInOrder(Logged(), {"Flow: 5: -1 returned 0 -> 16", "CTotalResultScene: event save queued",
                                             "Flow: 5: 16 returned 0 -> 33"});
    for (const std::string &request : run.requests) EXPECT_EQ(request.find("qn5_save_e"), std::string::npos);
  }

  std::unique_ptr<mirt_test::BoardSim> sim_;
  std::unique_ptr<kzm_gameserver::GameServerProcess> server_;
};

TEST_F(TotalResultEventsRunTest, TheBudgetGoesIntoTheChosenEventOneSaveAnAddition) {
  StartServer("data=\"fi-later.json\"");
  EventsRun run = Run();
  ExpectChainReachedItsEnd(run);
  EXPECT_EQ(ReceivedFloorInfectionSaves(run.requests),
            (std::vector<Save>{{kFirstEvent, kFirstStep}, {kFirstEvent, kBudget - kFirstStep}}));
  EXPECT_EQ(run.firstExp, kBudget);
  EXPECT_EQ(run.secondExp, 0);

  ASSERT_TRUE(run.pictured);
  picture_check::Picture picture;
  std::string error;
  ASSERT_TRUE(picture_check::ReadPng(kChoicePicture, &picture, &error)) << error;
  picture_check::Layout layout;
  ASSERT_TRUE(picture_check::ReadLayout(APP_CONTENT_GRAPHICS_SOURCES, &layout, &error)) << error;
  const std::vector<picture_check::Check> checks = {
      app_test::Lit("pb_total_pw/total_pw_usr/total_pw_1000000_usr"),
      app_test::Lit("pb_total_pw/total_pw_usr/total_pw_0000001_usr"),
      app_test::Lit("pb_total_pw/total_pw_usr/pw_have_0000001_usr")};
  for (const std::string &failure : picture_check::CheckRegions(picture, layout, checks)) ADD_FAILURE() << failure;
}

TEST_F(TotalResultEventsRunTest, ARefusedSecondSaveKeepsTheFirstAndLeavesTheRest) {
  StartServer("code=\"110\" message=\"busy\"");
  EventsRun run = Run();
  ExpectChainReachedItsEnd(run);
  std::vector<Save> saves = ReceivedFloorInfectionSaves(run.requests);
  ASSERT_GE(saves.size(), 2u);
  EXPECT_EQ(saves[0], (Save{kFirstEvent, kFirstStep}));
  EXPECT_EQ(saves[1], (Save{kFirstEvent, kBudget - kFirstStep}));
  EXPECT_EQ(run.firstExp, kFirstStep);
  EXPECT_EQ(run.secondExp, 0);
  EXPECT_TRUE(run.crushed);
}

TEST_F(TotalResultEventsRunTest, ACoursePlayAsksForTheSkillNameSavesTheCourseOnceAndListsTheAchievements) {
  StartServer("data=\"fi-later.json\"", true);
  EventsRun run = Run({EnterCoursePlayer, false, true, "TR.StateFuncAchievement", 30, kAchievementPicture});
  SetGameRuleHooks(nullptr);
  EXPECT_TRUE(run.commonLoaded);
  ExpectChainReachedItsEnd(run);
  size_t line = 0;
  for (const char *state : {"SkillAnalyzerResult", "SkillNameDialog", "EventBonus"}) {
    std::string wanted = std::string("TR.StateFunc") + state;
    while (line < run.trace.size() && run.trace[line].find(wanted) == std::string::npos) ++line;
    ASSERT_LT(line, run.trace.size()) << "no " << wanted << " in its place";
  }
  // The question stood until START answered it: the course's name is taken.
  EXPECT_GT(run.nameDialogFrames, 30);
  EXPECT_EQ(run.skillName, kCourseName);
  EXPECT_EQ(run.skillLevel, kCourseLevel);
  const std::regex courseSave(R"("method"\s*:\s*"(game\.)?qn5_save_c")");
  int courseSaves = 0;
  for (const std::string &request : run.requests) courseSaves += std::regex_search(request, courseSave);
  EXPECT_EQ(courseSaves, 1);

  // The play's achievements take more than a page; the first page's five
  // rows stand over their plates with their trophies.
  std::smatch reached;
  const std::string log = Logged();
  ASSERT_TRUE(std::regex_search(log, reached, std::regex("([0-9]+) new achievements")));
  EXPECT_GT(std::stoi(reached[1]), kAchievementRowsAPage);
  ASSERT_TRUE(run.pictured);
  picture_check::Picture picture;
  picture_check::Layout layout;
  std::string error;
  ASSERT_TRUE(picture_check::ReadPng(kAchievementPicture, &picture, &error)) << error;
  ASSERT_TRUE(picture_check::ReadLayout(APP_CONTENT_GRAPHICS_SOURCES, &layout, &error)) << error;
  uint32_t plate = 0, row = 0;
  const std::string font = picture_check::Options().font;
  ASSERT_TRUE(picture_check::ImageMean(layout, "base1/ach_plate_pic", font, &plate, &error)) << error;
  ASSERT_TRUE(picture_check::ImageMean(layout, "window/ach_row_pic", font, &row, &error)) << error;
  for (int k = 0; k < kAchievementRowsAPage; ++k) {
    picture_check::Options at;
    at.origin_y = (k - kAchievementRowsAPage / 2) * kAchievementRowPitch;  // the page's rows about the middle
    const std::vector<picture_check::Check> checks = {app_test::Differing("window/ach_row_pic", plate, 0.8, 1),
                                                      app_test::Differing("window/trofi", row, 0.5, 1)};
    for (const std::string &failure : picture_check::CheckRegions(picture, layout, checks, at))
      ADD_FAILURE() << "row " << k << ": " << failure;
  }
}

}  // namespace
