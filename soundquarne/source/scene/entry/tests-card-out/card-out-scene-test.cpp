// The card out on the real dispatcher over the content's manifests, called
// by a caller, with the game server's save, the card manager and the
// continue's conditions faked per case: when the continue is offered,
// what the countdown and START choose, how a save that is answered,
// refused or never answered ends, and that a card manager busy for ever
// does not hold the screen.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app-debug-trace.h"
#include "app-dispatcher.h"
#include "app-shutter.h"
#include "card-out-fixture.h"
#include "device-knob-steps.h"
#include "entry-card-out.h"
#include "gamedata-boot-check.h"
#include "gamedata-fixed-tables.h"
#include "gamedata-manager.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-player.h"
#include "network-report-counters.h"
#include "ui-volume.h"

namespace card_out_scene_test {

using card_out_test::kCallerId;
using card_out_test::kNoReturn;
using card_out_test::MakeCaller;
using card_out_test::Plan;
constexpr int32_t kSaveFailed = 5;
constexpr int32_t kCardMngDone = 0, kCardMngBusy = 2;

struct CaseRun {
  CardOutConditions conditions = {-1, 0, true, false, false, false, false};
  // The save's state at the n-th question (0 first).
  std::function<int32_t(int32_t)> saveState = [](int32_t) { return 0; };
  bool saveQueued = true;
  int32_t logoutStart = 0;
  int32_t logoutWait = kCardMngDone;
  std::vector<std::string> events;
  int32_t saveQuestions = 0;
  int32_t result = -1;  // the save window's result once shown
  bool offered = false;
};
CaseRun g_case;
int32_t g_knobStep = 0;  // of the VOL-L knob, in the next frame
CCardOutScene *g_scene = nullptr;

const CardOutServices kFakeServices = {
    [] { return g_case.conditions; },
    [] {
      g_case.events.push_back("save");
      return g_case.saveQueued;
    },
    [] { return g_case.saveState(g_case.saveQuestions++); },
    [] { g_case.events.push_back("checkout"); },
    [] {
      g_case.events.push_back("logout");
      return g_case.logoutStart;
    },
    [](int32_t *) { return g_case.logoutWait; },
    [] { g_case.events.push_back("continue"); },
};

// The scene the case looks at while it lives.
class WatchedScene : public CCardOutScene {
 public:
  WatchedScene() { g_scene = this; }
  ~WatchedScene() override { g_scene = nullptr; }
};

CProcess *MakeScene() { return new WatchedScene; }

const int32_t kNoIds[] = {kProcessTableEnd};
const CProcessTable kTable[] = {
    {kCallerId, 4, MakeCaller, "CALLER", kNoIds, kNoIds},
    {kCardOutSceneProcessId, 4, MakeScene, "CARD_OUT_SCENE", kNoIds, kNoIds},
    {kProcessTableEnd, 0, nullptr, nullptr, nullptr, nullptr},
};

class CardOutSceneTest : public card_out_test::CardOutTest {
 protected:
  void SetUp() override {
    CardOutTest::SetUp();
    g_case = CaseRun();
    SetCardOutServices(&kFakeServices);
    SetKnobStepReader([](int32_t knob, int32_t) { return knob == 0 ? g_knobStep : 0; });
    ClearDataErrorReport();
    ClearDebugTraces();
    SetGameEndSaved(0);
    ResetContinueCount();
  }
  void TearDown() override {
    dispatcher_.reset();
    CShutter::Destroy();
    SetCardOutServices(nullptr);
    SetKnobStepReader(nullptr);
    CardOutTest::TearDown();
  }
  // The frames until the scene returned, -1 past the limit; `each` runs
  // after every frame while the scene lives.
  int RunUntilReturned(int limit, const std::function<void(int)> &each = nullptr) {
    Plan() = {kCardOutSceneProcessId, 0, kNoReturn};
    dispatcher_ = std::make_unique<CDispatcher>(kTable);
    EXPECT_TRUE(dispatcher_->PostCreate(kCallerId, 0));
    for (int frame = 1; frame <= limit; ++frame) {
      dispatcher_->RunFrame();
      Frame();
      UpdateShutter();
      if (Plan().returned != kNoReturn) return frame;
      if (g_scene == nullptr) continue;
      g_case.offered = g_case.offered || g_scene->WasContinueOffered();
      if (g_scene->GetSaveWindow().IsShowingResult()) g_case.result = g_scene->GetSaveWindow().GetResult();
      if (each) each(frame);
    }
    return -1;
  }
  static bool Traced(const std::string &line) {
    for (const std::string &traced : ReadDebugTrace())
      if (traced.find(line) != std::string::npos) return true;
    return false;
  }

  std::unique_ptr<CDispatcher> dispatcher_;
};

using Events = std::vector<std::string>;

TEST(CardOutContinueRule, TheLimitAndEveryConditionDecide) {
  const CardOutConditions open = {-1, 0, true, false, false, false, false};
  struct Row {
    const char *what;
    CardOutConditions conditions;
    bool offered;
  } rows[] = {
      {"no limit after many continues", {-1, 9, true, false, false, false, false}, true},
      {"a limit equal to the continues made", {2, 2, true, false, false, false, false}, false},
      {"a limit above the continues made", {3, 2, true, false, false, false, false}, true},
      {"a limit of 0", {0, 0, true, false, false, false, false}, false},
      {"the partner's link down", {-1, 0, false, false, false, false, false}, false},
      {"e-money declined", {-1, 0, true, true, false, false, false}, false},
      {"the shop closing", {-1, 0, true, false, true, false, false}, false},
      {"the tournament mode", {-1, 0, true, false, false, true, false}, false},
      {"region C", {-1, 0, true, false, false, false, true}, false},
  };
  EXPECT_TRUE(IsContinueOffered(open));
  for (const Row &row : rows) EXPECT_EQ(IsContinueOffered(row.conditions), row.offered) << row.what;
}

// Without a continue the save runs and the card is logged out, whatever
// the save answered; a saved play reads the saved text, any other the
// end text. Every save step counts a play end for the state report.
TEST_F(CardOutSceneTest, WithoutAContinueEverySaveEndsInALogOut) {
  struct Row {
    const char *what;
    bool queued;
    int32_t state;
    int32_t result;
  } rows[] = {
      {"answered", true, 0, CardOutComponent::CCardOutSave::kResultSaved},
      {"answered with an error", true, kSaveFailed, CardOutComponent::CCardOutSave::kResultEnd},
      {"refused by the queue", false, 0, CardOutComponent::CCardOutSave::kResultEnd},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.what);
    g_case = CaseRun();
    g_case.conditions.partnerLinked = false;
    g_case.saveQueued = row.queued;
    g_case.saveState = [&row](int32_t) { return row.state; };
    int32_t ends_before = 0, ends_after = 0;
    GetReportPlayCounters(nullptr, nullptr, &ends_before);
    ASSERT_GT(RunUntilReturned(2000), 0);
    GetReportPlayCounters(nullptr, nullptr, &ends_after);
    EXPECT_EQ(ends_after - ends_before, 1);
    EXPECT_FALSE(g_case.offered);
    EXPECT_EQ(g_case.events, (Events{"save", "checkout", "logout"}));
    EXPECT_EQ(g_case.result, row.result);
    EXPECT_EQ(Plan().returned, 0);
    EXPECT_FALSE(IsGameEndSaved());
    EXPECT_FALSE(GetDataErrorReport().raised);
  }
}

// START takes the choice shown (yes first, a knob turns it); the
// countdown's end forces no. Only a yes with a save the server answered
// keeps the player.
TEST_F(CardOutSceneTest, TheContinueIsKeptOnlyForAYesWithASavedPlay) {
  struct Row {
    const char *what;
    const char *input;
    int32_t state;
    Events events;
    bool kept;
    int knobFrame = 0;  // a step toward no in this frame
  } rows[] = {
      {"yes and saved", "100 button 3 down\n101 button 3 up\n", 0, {"save", "continue"}, true},
      {"yes and a failed save", "100 button 3 down\n101 button 3 up\n", kSaveFailed, {"save", "checkout", "logout"},
       false},
      {"the countdown's end on yes", "", 0, {"save", "checkout", "logout"}, false},
      {"a knob turned to no, then START", "200 button 3 down\n201 button 3 up\n", 0, {"save", "checkout", "logout"},
       false, 120},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.what);
    g_case = CaseRun();
    g_case.saveState = [&row](int32_t) { return row.state; };
    SetGameEndSaved(0);
    ResetContinueCount();
    ScriptButtons(row.input);
    ASSERT_GT(RunUntilReturned(3000, [&row](int frame) { g_knobStep = frame + 1 == row.knobFrame ? 1 : 0; }), 0);
    EXPECT_TRUE(g_case.offered);
    EXPECT_EQ(g_case.events, row.events);
    EXPECT_EQ(IsGameEndSaved(), row.kept);
    EXPECT_EQ(g_case.result, row.state == 0 ? CardOutComponent::CCardOutSave::kResultSaved
                                            : CardOutComponent::CCardOutSave::kResultEnd);
  }
}

// The save's minute: still running at its 3600th frame it keeps waiting,
// one frame later it has failed, with the trace.
TEST_F(CardOutSceneTest, ASaveFailsAfterAMinuteOfRunning) {
  struct Row {
    int32_t runningFrames;
    int32_t result;
    bool traced;
  } rows[] = {
      {kCardOutSaveTimeoutFrames, CardOutComponent::CCardOutSave::kResultSaved, false},
      {kCardOutSaveTimeoutFrames + 1, CardOutComponent::CCardOutSave::kResultEnd, true},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.runningFrames);
    g_case = CaseRun();
    g_case.conditions.partnerLinked = false;
    g_case.saveState = [&row](int32_t question) { return question < row.runningFrames ? 1 : 0; };
    ClearDebugTraces();
    ASSERT_GT(RunUntilReturned(6000), 0);
    EXPECT_EQ(g_case.result, row.result);
    EXPECT_EQ(Traced("CCardOutScene::StateFuncSave timeout"), row.traced);
    EXPECT_EQ(g_case.events, (Events{"save", "checkout", "logout"}));
  }
}

// A log-out the card manager refuses goes on at once; one it never
// finishes ends after a minute with the trace, and the scene still returns.
TEST_F(CardOutSceneTest, ALogOutBusyForEverEndsAfterAMinute) {
  struct Row {
    int32_t start, wait;
    bool traced;
  } rows[] = {{1, kCardMngBusy, false}, {0, kCardMngDone, false}, {0, kCardMngBusy, true}};
  for (const Row &row : rows) {
    g_case = CaseRun();
    g_case.conditions.partnerLinked = false;
    g_case.logoutStart = row.start;
    g_case.logoutWait = row.wait;
    ClearDebugTraces();
    ASSERT_GT(RunUntilReturned(6000), 0) << row.start << " " << row.wait;
    EXPECT_EQ(Traced("CCardOutScene::StateLogout timeout"), row.traced);
    EXPECT_EQ(Plan().returned, 0);
  }
}

// The headphone step the player left the cabinet at goes into the play
// settings the save sends, in effect and to restore.
TEST_F(CardOutSceneTest, TheAttachKeepsTheHeadphoneStepInThePlaySettings) {
  CreateAllGameData();
  PlayerSettingData *settings = GetPlayerSettingRecord();
  ASSERT_NE(settings, nullptr);
  ScriptButtons("");
  for (int32_t step : {0, 4, kMaxHeadphoneStep}) {
    SCOPED_TRACE(step);
    g_case = CaseRun();
    g_case.conditions.partnerLinked = false;
    SetHeadphoneStep(step);
    ASSERT_EQ(GetHeadphoneStep(), step);
    settings->headphone = settings->headphone_saved = 7;
    ASSERT_GT(RunUntilReturned(2000), 0);
    EXPECT_EQ(settings->headphone, step);
    EXPECT_EQ(settings->headphone_saved, step);
  }
  DestroyAllGameData();
}

}  // namespace card_out_scene_test
