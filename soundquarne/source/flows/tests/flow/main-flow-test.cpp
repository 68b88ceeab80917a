// The main flow on the dispatcher: each case scripts the scenes' results
// and checks the main flow's choices row by row, the cabinet events it
// sent and, where the case is about them, the start data and the overlay
// hooks each scene saw.
#include <gtest/gtest.h>

#include <algorithm>

#include "device-card-printer.h"
#include "device-table.h"
#include "flow/flow-fixture.h"
#include "gamedata-manager.h"
#include "gamedata-game-rules.h"
#include "gamedata-player.h"
#include "gamedata-skill.h"
#include "gamehelper-course-track.h"
#include "gamehelper-player.h"
#include "gamehelper-skill.h"
#include "network-entry.h"
#include "device-input.h"
#include "play-pads.h"
#include "ui-error-status.h"
#include "ui-shop-closing.h"

namespace flow_test {
namespace {

// Scene 42 returns this to end the attract flow: CTitleDemoFlow passes it on as kFlowReturn, and
// the main flow logs it as 2147483647 from process 4.
constexpr intptr_t kAttractEnd = INT_MAX;
const int32_t kOverlayIds[] = {kCreditFooterProcessId, kSerialNumberProcessId,
                               kNetworkInformationProcessId};
// The values scenes 17 and 35 return as play requests. Logs and journal lines print them in
// decimal, 80 and 96.
constexpr intptr_t kRequest = 0x50, kSkillRequest = 0x60;

// A selected course whose first two tracks are in the music database and
// whose third is not: the flow plays two and then ends the play.
void SelectTwoTrackCourse() {
  // Static, so that the pointer given to SetGameRuleHooks stays valid after this function returns.
  // TearDown sets the hooks back to null.
  static GameRuleHooks hooks = {};
  // Every chart counts as playable, so the third track drops out only because 999 was never added
  // to the music database.
  hooks.chart_playable = [](int32_t, int32_t) { return true; };
  SetGameRuleHooks(&hooks);
  for (int32_t id : {201, 202}) {
    MusicInfoData music;
    InitMusicInfoData(&music);
    music.music_id = id;
    music.level[1] = 9;
    GetMusicInfo()->AddMusic(music);
  }
  SkillCourseDefinition *course = GetSkillAnalyzerCourseData()->GetCourse(1, 0);
  InitSkillCourseDefinition(course);
  course->seasonId = 1;
  course->courseId = 5;
  course->tracks[0] = {201, 1};
  course->tracks[1] = {202, 1};
  course->tracks[2] = {999, 1};
  // The arguments are the course id and then the season id, matching the 5 and 1 written into the
  // definition above.
  SelectSkillCourse(5, 1);
}

// From the second track on, scene 18 starts with the address of the course's play record instead
// of a request. The address is known only at run time, so the expected line is built here.
std::string CourseTrackAttach() {
  return "18 attach " + std::to_string(reinterpret_cast<intptr_t>(GetCourseTrackPlayRecord())) +
         " serial 0 credit 2 info 2";
}

// Runs as the before-return hook of scene 15, so the stage is recorded before the main flow
// chooses. With it the row is 15 -> 5; without it, as in NextStageAndInterruptedPlay, 15 leads
// back to 17.
void EndOnGameOverStage() {
  StageResultData stage = {};
  stage.stage_state = 1;
  GetStageResultGameData()->AddStage(stage);
}

// The standard mode's stage rules, and a stage the player cleared.
void UseStandardStageRules() {
  // Play mode and stage count come from the real functions here, so cleared stages add up against
  // the mode's limit: in mode 0 the first two lead back to 17 and the third to 5.
  static GameRuleHooks hooks = {};
  hooks.play_mode = GetPlayMode;
  hooks.stage_count_for_mode = GetStageCountForMode;
  SetGameRuleHooks(&hooks);
}

// Adds one stage on each call, so a case hooks it to every scene 15 that is to count.
void ClearStage() {
  StageResultData stage = {};
  stage.player.clear_mark = 2;
  GetStageResultGameData()->AddStage(stage);
}

// One step for one scene id. Steps of the same id are played in the order they are queued; the
// order between different ids has no effect, because the flow decides which scene comes next.
struct Queued {
  int32_t id;
  Step step;
};

// One scripted run. The choices must match in full, so a surplus row fails as much as a missing
// one, and a null setup is allowed.
struct RunCase {
  const char *name;
  std::function<void()> setup;
  std::vector<Queued> scenes;
  std::vector<std::string> choices;
  // Cabinet events in the order sent. In these cases each card entry that chooses mode 0 gives 15
  // and mode 3 gives 17, mode 7 gives none, and a visit to the test mode adds 2 and then 1.
  std::vector<int32_t> events;
};

// Start-up to the card entry, with the play mode the card entry chose.
std::vector<Queued> ToCardEntry(int32_t mode, intptr_t entry_result = 0) {
  // Empty braces are still a step: result 0 after one frame. A scene waits only when its queue is
  // empty. Scene 21 sets the mode just before it returns, in time for the main flow's choice. In
  // mode 3 an entry result of 1 puts scene 36 between 8 and 35.
  return {{1, {}}, {11, {}}, {42, {kAttractEnd}}, {21, {entry_result, 1, [mode] {
                                                          SetPlayMode(mode);
                                                        }}}};
}

std::vector<Queued> Join(std::vector<Queued> a, const std::vector<Queued> &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Must stay above kRunCases, whose initializers read it through Rows: objects at namespace scope
// in one file are initialized in the order of their definitions. The scenes inside flow 4 have no
// rows here, since Choices keeps only the rows of the flow asked for.
const std::vector<std::string> kToCardEntryRows = {"2: -1 returned 0 -> 1", "2: 1 returned 0 -> 11",
                                                   "2: 11 returned 0 -> 4",
                                                   "2: 4 returned 2147483647 -> 21"};

std::vector<std::string> Rows(std::vector<std::string> rows) {
  std::vector<std::string> all = kToCardEntryRows;
  all.insert(all.end(), rows.begin(), rows.end());
  return all;
}

// In PlayToGameOver scene 17 returns 80, 18 plays, and 15 records the ending stage, so the main
// flow calls 5. Scenes 16, 33 and 9 run inside flow 5 and leave no row of flow 2. Flow 5 then
// returns 0 and the main flow goes to 4, where scene 42 has no second step and waits, which ends
// the list. If scene 9 sets the saved game end, as in ContinueAfterTotalResult, the last row is 5
// -> 21 instead.
const RunCase kRunCases[] = {
    {"PlayToGameOver",
     nullptr,
     Join(ToCardEntry(0), {{8, {}},
                           {17, {kRequest}},
                           {18, {0}},
                           {15, {0, 1, EndOnGameOverStage}},
                           {16, {}},
                           {33, {}},
                           {9, {}}}),
     Rows({"2: 21 returned 0 -> 8", "2: 8 returned 0 -> 17", "2: 17 returned 80 -> 18",
           "2: 18 returned 0 -> 15", "2: 15 returned 0 -> 5", "2: 5 returned 0 -> 4"}),
     {15}},
    {"ContinueAfterTotalResult",
     nullptr,
     Join(ToCardEntry(0), {{8, {}},
                           {17, {kRequest}},
                           {18, {}},
                           {15, {0, 1, EndOnGameOverStage}},
                           {16, {}},
                           {33, {}},
                           {9, {0, 1, [] { SetGameEndSaved(1); }}}}),
     Rows({"2: 21 returned 0 -> 8", "2: 8 returned 0 -> 17", "2: 17 returned 80 -> 18",
           "2: 18 returned 0 -> 15", "2: 15 returned 0 -> 5", "2: 5 returned 0 -> 21"}),
     {15}},
    // A continue is a credit of its own: its first stage is not counted
    // after the three of the credit before.
    {"ContinuedCreditPlaysEveryStage",
     UseStandardStageRules,
     Join(ToCardEntry(0), {{8, {}},
                           {17, {kRequest}},
                           {18, {}},
                           {15, {0, 1, ClearStage}},
                           {17, {kRequest}},
                           {18, {}},
                           {15, {0, 1, ClearStage}},
                           {17, {kRequest}},
                           {18, {}},
                           {15, {0, 1, ClearStage}},
                           {16, {}},
                           {33, {}},
                           {9, {0, 1, [] { SetGameEndSaved(1); }}},
                           {21, {0, 1, [] { SetPlayMode(0); }}},
                           {8, {}},
                           {17, {kRequest}},
                           {18, {}},
                           {15, {0, 1, ClearStage}}}),
     Rows({"2: 21 returned 0 -> 8", "2: 8 returned 0 -> 17", "2: 17 returned 80 -> 18",
           "2: 18 returned 0 -> 15", "2: 15 returned 0 -> 17", "2: 17 returned 80 -> 18",
           "2: 18 returned 0 -> 15", "2: 15 returned 0 -> 17", "2: 17 returned 80 -> 18",
           "2: 18 returned 0 -> 15", "2: 15 returned 0 -> 5", "2: 5 returned 0 -> 21",
           "2: 21 returned 0 -> 8", "2: 8 returned 0 -> 17", "2: 17 returned 80 -> 18",
           "2: 18 returned 0 -> 15", "2: 15 returned 0 -> 17"}),
     {15, 15}},
    {"NextStageAndInterruptedPlay",
     nullptr,
     Join(ToCardEntry(0),
          {{8, {}}, {17, {kRequest}}, {18, {17}}, {17, {kRequest}}, {18, {}}, {15, {}}}),
     Rows({"2: 21 returned 0 -> 8", "2: 8 returned 0 -> 17", "2: 17 returned 80 -> 18",
           "2: 18 returned 17 -> 17", "2: 17 returned 80 -> 18", "2: 18 returned 0 -> 15",
           "2: 15 returned 0 -> 17"}),
     {15}},
    {"NoPlayModeEndsInGameOver",
     nullptr,
     Join(ToCardEntry(7), {{9, {}}}),
     Rows({"2: 21 returned 0 -> 9", "2: 9 returned 0 -> 4"}),
     {}},
    {"TutorialAndSkillCourse",
     nullptr,
     Join(ToCardEntry(3, 1),
          {{8, {}},
           {36, {}},
           {35, {kSkillRequest, 1, SelectTwoTrackCourse}},
           {18, {}},
           {15, {}},
           {18, {}},
           {15, {}}}),
     Rows({"2: 21 returned 1 -> 8", "2: 8 returned 0 -> 36", "2: 36 returned 0 -> 35",
           "2: 35 returned 96 -> 18", "2: 18 returned 0 -> 15", "2: 15 returned 0 -> 18",
           "2: 18 returned 0 -> 15", "2: 15 returned 0 -> 5"}),
     {17}},
    {"SkillSelectWithoutACourseEndsThePlay",
     nullptr,
     Join(ToCardEntry(3), {{8, {}}, {35, {0}}}),
     Rows({"2: 21 returned 0 -> 8", "2: 8 returned 0 -> 35", "2: 35 returned 0 -> 5"}),
     {17}},
    {"StoryMovieAfterTheCaution",
     nullptr,
     Join(ToCardEntry(0), {{8, {0, 1, [] { app_flow::ScriptStoryMovieNumber(4); }}}, {14, {}}}),
     Rows({"2: 21 returned 0 -> 8", "2: 8 returned 0 -> 14", "2: 14 returned 0 -> 17"}),
     {15}},
    {"StationAfterCardEntryForAGuest",
     [] { SetMainFlowStationAfterEntry(true); },
     Join(ToCardEntry(0), {{34, {0, 1, [] { SetMainFlowStationAfterEntry(false); }}}, {9, {}}}),
     Rows({"2: 21 returned 0 -> 34", "2: 34 returned 0 -> 9", "2: 9 returned 0 -> 4"}),
     {15}},
    {"StationAfterCardEntryForACardPlayer",
     [] { SetMainFlowStationAfterEntry(true); },
     Join(ToCardEntry(0), {{34, {0, 1, [] {
                             // Cleared inside the scene's step, so the request does not carry over
                             // into a later case.
                             SetMainFlowStationAfterEntry(false);
                             // A player marked as entered gets scene 33 before the game over; the
                             // guest case above goes from 34 straight to 9.
                             GetPlayerInfoRecord()->entered = 1;
                           }}},
                           {33, {}},
                           {9, {}}}),
     Rows({"2: 21 returned 0 -> 34", "2: 34 returned 0 -> 33", "2: 33 returned 0 -> 9", "2: 9 returned 0 -> 4"}),
     {15}},
    {"QcModeFirst",
     [] { GetApplicationConfig().SetInt("qc_mode", 1); },
     {{79, {}}, {1, {}}, {11, {}}},
     {"2: -1 returned 0 -> 79", "2: 79 returned 0 -> 1", "2: 1 returned 0 -> 11",
      "2: 11 returned 0 -> 4"},
     {}},
    {"NotesCheckFirst",
     [] { GetApplicationConfig().SetInt("notes_check", 2); },
     {{38, {}}},
     {"2: -1 returned 0 -> 38"},
     {}},
    {"BootTestRequest",
     [] { testModeRequested = true; },
     {{43, {}}},
     {"2: -1 returned 0 -> 3", "2: 3 returned 0 -> 4"},
     {2, 1}},
    {"TestDuringPlay",
     nullptr,
     Join(ToCardEntry(0), {{8, {}}, {17, {kRequest}}, {18, {0, 3, nullptr, true}}, {43, {}}}),
     Rows({"2: 21 returned 0 -> 8", "2: 8 returned 0 -> 17", "2: 17 returned 80 -> 18",
           "2: 18 returned 0 -> 3", "2: 3 returned 0 -> 4"}),
     {15, 2, 1}},
};

class MainFlowRunTest : public FlowTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(MainFlowRunTest, ChoicesRowByRow) {
  const RunCase &c = GetParam();
  // Setup has to come after the fixture's SetUp, which clears the configuration and the test
  // request, and before the start, because the very first choice depends on both. Calling an empty
  // std::function would throw.
  if (c.setup) c.setup();
  for (const Queued &queued : c.scenes) Queue(queued.id, queued.step);
  // 200 frames is an upper bound, not a timing: once the flow reaches a scene without a step it
  // waits there, and further frames add no rows.
  StartMainFlow(200);
  EXPECT_EQ(Choices(kMainFlowId), c.choices);
  EXPECT_EQ(network_testing::TakePcbEvents(), c.events);
  // The cases that raise the request, at boot or during play, must end with it consumed.
  EXPECT_FALSE(testModeRequested);
}

INSTANTIATE_TEST_SUITE_P(Rows, MainFlowRunTest, ::testing::ValuesIn(kRunCases),
                         [](const ::testing::TestParamInfo<RunCase> &info) {
                           // The name becomes part of the test's name, so it must be unique among
                           // the cases and made of characters GoogleTest accepts there.
                           return info.param.name;
                         });

class MainFlowTest : public FlowTest {
 protected:
  // The first argument is the id taken out of the table, the second the flow that asks for it and
  // so names itself in the log: flow 2 for the missing flow 4, flow 4 for the missing scene 13.
  void ExpectErrorUntilTest(int32_t missing, int32_t stalled_flow);
};

// The movie number is scripted only as scene 36 ends, so a question asked earlier is answered with
// 0. It is answered once, so scene 14 attaches a single time.
TEST_F(MainFlowTest, PlayRequestsAndMovieModesAreTheStartData) {
  for (const Queued &queued :
       Join(ToCardEntry(3, 1),
            {{8, {}},
             {36, {0, 1, [] { app_flow::ScriptStoryMovieNumber(2); }}},
             {14, {}},
             {35, {kSkillRequest, 1, SelectTwoTrackCourse}},
             {18, {}},
             {15, {}}}))
    Queue(queued.id, queued.step);
  StartMainFlow(200);
  EXPECT_EQ(Attaches(14), std::vector<std::string>({"14 attach 3 serial 0 credit 2 info 2"}));
  // The first track starts with the request that scene 35 returned, 96, and the second with the
  // play record's address.
  EXPECT_EQ(Attaches(18), std::vector<std::string>({"18 attach 96 serial 0 credit 2 info 2", CourseTrackAttach()}));
  EXPECT_EQ(GetCourseTrackPlayRecord()->musicId, 202) << "the course's second track";
}

// Serial display 1 only for the attract flow; credits and the information
// state follow the attract flow, the card entry and the reset. Each line is
// what a scene saw when it attached.
TEST_F(MainFlowTest, HookValuesAtEveryChange) {
  // Relies on PlayToGameOver staying the first entry of the table; the lines expected below are
  // that run's.
  for (const Queued &queued : kRunCases[0].scenes) Queue(queued.id, queued.step);
  StartMainFlow(200);
  std::vector<std::string> scenes;
  // The overlays are scripted scenes too and write attach lines of their own. Searching backwards
  // from position 0 matches only at the start of the line, so this tests the id and not a number
  // further on.
  for (const std::string &line : script_.journal)
    if (line.find(" attach ") != std::string::npos && line.rfind("99 ", 0) != 0 &&
        line.rfind("100 ", 0) != 0 && line.rfind("102 ", 0) != 0)
      scenes.push_back(line);
  EXPECT_EQ(scenes, std::vector<std::string>({
                        "1 attach 0 serial 0 credit 0 info 0",
                        "11 attach 0 serial 0 credit 0 info 0",
                        "42 attach 0 serial 1 credit 2 info 4",
                        "21 attach 0 serial 0 credit 2 info 2",
                        "8 attach 0 serial 0 credit 2 info 2",
                        "17 attach 0 serial 0 credit 2 info 2",
                        "18 attach 80 serial 0 credit 2 info 2",
                        "15 attach 0 serial 0 credit 2 info 2",
                        "16 attach 0 serial 0 credit 2 info 2",
                        "33 attach 0 serial 0 credit 2 info 2",
                        "9 attach 0 serial 0 credit 2 info 2",
                        "42 attach 0 serial 1 credit 2 info 4",
                    }));
  // The flow is waiting on scene 42. CTitleDemoFlow first sets the attract state when it attaches,
  // but its OnChildChange replaces that with the loop state for any scene other than the warning.
  EXPECT_EQ(GetNetworkInfoState(), kNetworkInfoAttractLoop);
}

TEST_F(MainFlowTest, CardEntryClearsTheEMoneyDeclinedFlag) {
  // Set before the start, so the run up to scene 21 has a flag to clear.
  SetOvcoinDeclined(1);
  for (const Queued &queued : ToCardEntry(0)) Queue(queued.id, queued.step);
  StartMainFlow(60);
  EXPECT_EQ(IsOvcoinDeclined(), 0);
}

TEST_F(MainFlowTest, ResetBetweenPlayersAfterGameOver) {
  for (const Queued &queued : Join(ToCardEntry(7), {{9, {0, 1, [] {
                                                           // Scene 9 leaves a counted game and a saved end
                                                           // behind, so the zeros expected below have to come
                                                           // from the reset and not from the fixture's start
                                                           // values.
                                                           CountGameEnd();
                                                           SetGameEndSaved(1);
                                                         }}}}))
    Queue(queued.id, queued.step);
  StartMainFlow(100);
  EXPECT_FALSE(IsGameEndSaved());
  EXPECT_EQ(GetGameCount(), 0);
  EXPECT_FALSE(IsMainFlowTutorialRequested());
}

// Scene 18 counts a game and presses TEST on its third frame. Scene 43 has no step here, unlike in
// the TestDuringPlay row, so the flow stays in the test mode and its state can be checked.
TEST_F(MainFlowTest, TestDuringPlayDisposesTheChainAndResets) {
  for (const Queued &queued : Join(
           ToCardEntry(0), {{8, {}}, {17, {kRequest}}, {18, {0, 3, [] { CountGameEnd(); }, true}}}))
    Queue(queued.id, queued.step);
  StartMainFlow(100);
  EXPECT_EQ(dispatcher_->Find(18), nullptr);
  EXPECT_NE(dispatcher_->Find(kTestModeFlowId), nullptr);
  EXPECT_NE(dispatcher_->Find(43), nullptr);
  EXPECT_EQ(GetGameCount(), 0);
  EXPECT_TRUE(IsMainFlowInTestMode());
  EXPECT_TRUE(GetCardPrinterDevice()->IsTestMode());
}

TEST_F(MainFlowTest, BootTestRequestTakesTheDevicesInAndOut) {
  testModeRequested = true;
  // Scene 43 stays for 20 frames, so after 10 the test mode must still be on, and after 50 it must
  // be over.
  Queue(43, {0, 20});
  StartMainFlow(10);
  EXPECT_TRUE(IsMainFlowInTestMode());
  EXPECT_TRUE(GetCardPrinterDevice()->IsTestMode());
  RunFrames(40);
  EXPECT_FALSE(IsMainFlowInTestMode());
  EXPECT_FALSE(GetCardPrinterDevice()->IsTestMode());
  EXPECT_EQ(network_testing::TakePcbEvents(), std::vector<int32_t>({2, 1}));
}

// A record without a factory: one warning, and the attract loop instead.
TEST_F(MainFlowTest, ProcessWithoutFactoryGivesWayToTheAttractFlow) {
  // The record stays in the table and only its factory goes, which the flow handles differently
  // from a missing record: it moves on to the attract flow without showing the error.
  RemoveFactory(11);
  Queue(1, {});
  StartMainFlow(20);
  EXPECT_EQ(Choices(kMainFlowId),
            std::vector<std::string>({"2: -1 returned 0 -> 1", "2: 1 returned 0 -> 11"}));
  EXPECT_EQ(Attaches(42).size(), 1u);
  std::istringstream lines(core_->logged());
  std::vector<std::string> about_11;
  for (std::string line; std::getline(lines, line);)
    if (line.find("process 11") != std::string::npos) about_11.push_back(line);
  // An ASSERT, because the next check indexes the first element.
  ASSERT_EQ(about_11.size(), 1u);
  EXPECT_NE(about_11[0].find("cannot call process 11"), std::string::npos);
}

// A table without a record the flows ask for: the flow neither waits
// unseen nor tries again every frame; it shows the error with the id until
// TEST, which leads to the test mode (a sub-flow returns to the main flow
// for it).
void MainFlowTest::ExpectErrorUntilTest(int32_t missing, int32_t stalled_flow) {
  // Done before the start, since the dispatcher is given the address of the table's data. The
  // other records keep their order, so the end marker stays last.
  table_.erase(std::remove_if(table_.begin(), table_.end(),
                              [&](const CProcessTable &record) { return record.id == missing; }),
               table_.end());
  Queue(1, {});
  Queue(11, {});
  // A result of 0 on the first pass sends the attract flow from 42 to the warning scene, which is
  // how it comes to ask for 13. When flow 4 itself is missing, this step is never played.
  Queue(42, {});
  Queue(43, {});
  StartMainFlow(30);
  std::string logged = core_->logged();
  std::string stall = std::to_string(stalled_flow) + ": process " + std::to_string(missing) +
                      " cannot be created; the error is shown until TEST";
  EXPECT_NE(logged.find(stall), std::string::npos) << logged;
  EXPECT_LT(std::count(logged.begin(), logged.end(), '\n'), 400) << "a retry every frame";
  CErrorStatus *status = GetErrorStatus();
  EXPECT_EQ(status->GetStatus(), kStatusProcessFault);
  // The id is padded to four digits: 4 gives 5-1510-0004 and 13 gives 5-1510-0013, eleven
  // characters and the terminator.
  char code[16];
  std::snprintf(code, sizeof code, "5-1510-%04d", (int)missing);
  EXPECT_STREQ(status->GetLine(CErrorStatus::kCodeLine).GetText(), code);
  EXPECT_TRUE(status->IsVisible());
  // The test menu must not open by itself; the step queued for 43 is still unused at this point.
  EXPECT_TRUE(Attaches(43).empty());
  // The press is scripted only now, after the error has been checked, as the fixture brought the
  // board up with an empty script. The update reads it, and the ASSERT makes sure TEST is down
  // before the flow runs on.
  BringUp("0 button 0 down\n1 button 0 up\n");
  UpdateIODevices();
  ASSERT_TRUE(IsButtonPressed(kInputTest));
  RunFrames(5);
  EXPECT_EQ(Attaches(43).size(), 1u) << "TEST does not lead to the test menu";
  // The next case raises its own.
  status->SetStatus(1, 0);
}

TEST_F(MainFlowTest, MissingAttractFlowShowsTheErrorUntilTest) {
  ExpectErrorUntilTest(kTitleDemoFlowId, kMainFlowId);
}

TEST_F(MainFlowTest, MissingAttractSceneShowsTheErrorUntilTest) {
  ExpectErrorUntilTest(13, kTitleDemoFlowId);
}

// The main flow's hooks are plain function pointers and cannot capture, so what they record goes
// into globals, which the test resets before use.
bool g_in_game = false;
void RecordInGame(bool in_game) { g_in_game = in_game; }
int g_story_reads = 0;
void CountStoryRead() { ++g_story_reads; }

TEST_F(MainFlowTest, AttachStartsEverythingInOrderAndDetachStopsIt) {
  g_in_game = false;
  g_story_reads = 0;
  // Both hooks have to be in place before the main flow attaches. They are taken out again after
  // three frames, so neither the dispose below nor a later case calls them.
  SetMainFlowInGameSetter(RecordInGame);
  SetMainFlowStoryScriptReader(CountStoryRead);
  StartMainFlow(3);
  SetMainFlowInGameSetter(nullptr);
  SetMainFlowStoryScriptReader(nullptr);
  EXPECT_TRUE(g_in_game);
  // Exactly one read over three frames, so the script is read at the start and not on every frame.
  EXPECT_EQ(g_story_reads, 1);
  EXPECT_TRUE(app_flow::StandInJournal().empty());
  EXPECT_TRUE(AreIODevicesCreated());
  EXPECT_NE(GetCabinetSettingGameData(), nullptr);
  EXPECT_TRUE(GetShopClosingWatch()->IsActive());
  EXPECT_NE(GetKnobPad(0, 0), nullptr);
  for (int32_t id : kOverlayIds) EXPECT_NE(dispatcher_->Find(id), nullptr) << id;
  // Emptied so that the comparison at the end sees only what the dispose writes.
  script_.journal.clear();
  dispatcher_->PostDispose(kMainFlowId);
  // The dispose is posted, so it takes effect when a frame runs.
  RunFrames(1);
  for (int32_t id : kOverlayIds) EXPECT_EQ(dispatcher_->Find(id), nullptr) << id;
  EXPECT_EQ(GetCabinetSettingGameData(), nullptr);
  // The order counts: 99, 102, then 100. Any other line written during that frame would fail the
  // comparison as well.
  EXPECT_EQ(script_.journal, std::vector<std::string>({"99 detach", "102 detach", "100 detach"}));
}

}  // namespace
}  // namespace flow_test
