// The scene base: its phases frame by frame, the next phase, MoveAlways
// and the counters, the fade step, the TEST return, the draw record.

#include "app-frame-draw-record.h"
#include "app-process-table.h"
#include "app-scene.h"
#include "device-input.h"
#include "device-script-board.h"
#include "device-table.h"
#include "process/process-fixture.h"

namespace {

using app_test::g_script;
using Lines = std::vector<std::string>;

// Writes its phase steps to the journal; asks for main and out on the
// frames it is told to.
struct PhaseScene : CBaseScene {
  void MoveIn() override { Step("in"); }
  void MoveMain() override { Step("main"); }
  void MoveOut() override { Step("out"); }
  // Runs after the step of the same frame, so the phase logged here already holds what that step
  // asked for. With main_at 0, frame 0 writes "in 0" and then "always 2".
  void MoveAlways() override { g_script->Log(GetId(), "always " + std::to_string(GetPhase())); }
  // Logs before it asks, so the line shows the phase the frame began in. The frame counter is 0 in
  // the first step, so -1 matches no frame.
  void Step(const char *what) {
    g_script->Log(GetId(), std::string(what) + " " + std::to_string(GetPhase()));
    if (GetFrameCount() == start_main_at) StartMain();
    if (GetFrameCount() == start_out_at) StartOut();
  }
  // Static because the factory in the table takes no arguments. They keep their values from one
  // scene to the next, so a test that checks phases sets both before Start.
  static inline int start_main_at = -1, start_out_at = -1;
};

CProcess *MakePhaseScene() { return new PhaseScene; }

// The cabinet's TEST button through the I/O board's script back end: down
// in the board's next frame, up in the one after.
void PressTestButton() {
  // ASSERT macros return from the function they stand in, so this helper has to return void.
  ASSERT_NO_FATAL_FAILURE(device_test::StartScriptBoard("0 button 0 down\n1 button 0 up\n", "base-scene-test-press"));
  UpdateIODevices();
  ASSERT_TRUE(IsButtonPressed(kInputTest));
}

// Belongs after PressTestButton, as this second update reads the script's frame 1, where the
// button goes up.
void ReleaseTestButton() { UpdateIODevices(); }

const CProcessTable kSceneTable[] = {
    {2, 1, app_test::MakeScriptedProcess, "TEST_MODE", app_test::kNoIds, app_test::kNoIds},
    {7, 1, MakePhaseScene, "PHASES", app_test::kNoIds, app_test::kNoIds},
    {kProcessTableEnd, 0, nullptr, nullptr, nullptr, nullptr},
};

class BaseSceneTest : public app_test::DispatcherTest {
 protected:
  // The base goes first, since it sets g_script and builds a dispatcher over the default table,
  // which is then replaced by one over the scene table.
  void SetUp() override {
    DispatcherTest::SetUp();
    table_ = kSceneTable;
    dispatcher_ = std::make_unique<CDispatcher>(table_);
    testModeRequested = false;
    SetTestButtonReturn(true);
  }
  void TearDown() override {
    device_test::EndScriptBoard();
    DispatcherTest::TearDown();
  }
  // The cast holds because row 7 of the table makes a PhaseScene; id 2 must not be fetched this
  // way.
  PhaseScene *Scene() { return static_cast<PhaseScene *>(dispatcher_->Find(7)); }
};

// With main at 1 and out at 3, the request in frame 1 turns phase 1 into 2, frame 2 is the first
// main step and goes on to 3, and the request in frame 3 gives 4. Phases 1, 3 and 5 hold until
// something is asked.
TEST_F(BaseSceneTest, Phases) {
  struct Case {
    int main_at, out_at;
    Lines steps;  // the step and MoveAlways of frames 0..5
  } cases[] = {
      {-1, -1, {"in 0", "always 1", "in 1", "always 1", "in 1", "always 1"}},
      {1,
       3,
       {"in 0", "always 1", "in 1", "always 2", "main 2", "always 3", "main 3", "always 4", "out 4",
        "always 5", "out 5", "always 5"}},
      {0, -1, {"in 0", "always 2", "main 2", "always 3", "main 3", "always 3"}},
  };
  for (const Case &c : cases) {
    dispatcher_ = std::make_unique<CDispatcher>(table_);
    PhaseScene::start_main_at = c.main_at;
    PhaseScene::start_out_at = c.out_at;
    Start(7);
    Lines lines;
    // Two lines are expected per frame, so 12 steps mean 6 frames. Render lines are dropped, and
    // substr(2) cuts the id: "7 in 0" becomes "in 0".
    for (size_t frame = 0; frame < c.steps.size() / 2; ++frame)
      for (const std::string &line : Frames())
        if (line.find("render") == std::string::npos) lines.push_back(line.substr(2));
    EXPECT_EQ(lines, c.steps) << c.main_at << " " << c.out_at;
    EXPECT_EQ(Scene()->GetFrameCount(), (int)c.steps.size() / 2);
  }
}

TEST_F(BaseSceneTest, FadeStepsOncePerFrame) {
  Start(7);
  // Start takes only a kind and a step count, so the priority was set by the scene. Its frames do
  // the stepping: 2 of 4 steps bring kind 1 to alpha 0.5.
  ScreenFade_Start(Scene()->GetFade(), 1, 4);
  EXPECT_EQ(Scene()->GetFade()->priority, kSceneFadePriority);
  Frames(2);
  EXPECT_EQ(Scene()->GetFade()->step, 2);
  EXPECT_FLOAT_EQ(Scene()->GetFade()->alpha, 0.5f);
}

TEST_F(BaseSceneTest, TestButtonReturnsToTheTestMode) {
  struct Case {
    bool return_enabled, chain_has_2;
    bool raised;
    std::vector<int32_t> left;
  } cases[] = {
      {true, true, true, {2}},
      {false, true, false, {2, 7}},
      {true, false, true, {7}},  // logged, nothing else
  };
  for (const Case &c : cases) {
    dispatcher_ = std::make_unique<CDispatcher>(table_);
    testModeRequested = false;
    if (c.chain_has_2) {
      Start(2);
      // The scene has to be called by process 2, not posted, to have 2 in its chain. Three frames
      // cover the call, the creation and the attach.
      Queue(2, [](app_test::ScriptedProcess *p) { p->CallProcess(7, 0, false, false); });
      Frames(3);
    } else {
      Start(7);
    }
    // Set once this case's scene runs, because a detaching scene turns the return back on.
    SetTestButtonReturn(c.return_enabled);
    PressTestButton();
    // Runs between press and release, so the scene moves while the button is down.
    Frames();
    ReleaseTestButton();
    EXPECT_EQ(testModeRequested, c.raised);
    EXPECT_EQ(dispatcher_->GetProcessIds(), c.left);
  }
}

TEST_F(BaseSceneTest, DetachTurnsTheTestReturnBackOn) {
  Start(7);
  SetTestButtonReturn(false);
  dispatcher_->PostDispose(7);
  Frames();
  EXPECT_TRUE(IsTestButtonReturnEnabled());
}

// The hooks capture nothing, so they record here.
std::vector<std::string> g_stage_calls;

// Attaching loads the scene stage; only a detach that releases everything
// gives the scene packages' stage back.
TEST_F(BaseSceneTest, AttachLoadsTheSceneStageAndAFullDetachReleasesStageFive) {
  ScenePackageHooks hooks = {};
  hooks.load_packages_of_stage = [](int32_t stage) { g_stage_calls.push_back("load " + std::to_string(stage)); };
  hooks.release_packages_of_stage = [](int32_t stage) {
    g_stage_calls.push_back("release " + std::to_string(stage));
  };
  SetScenePackageHooks(&hooks);
  g_stage_calls.clear();
  Start(7);
  EXPECT_EQ(g_stage_calls, (Lines{"load 2"}));
  // Called directly, not through a disposal, so the same scene can be detached three times with
  // different arguments.
  Scene()->OnDetach(false);
  EXPECT_EQ(g_stage_calls, (Lines{"load 2"}));
  Scene()->OnDetach(true);
  EXPECT_EQ(g_stage_calls, (Lines{"load 2", "release 5"}));
  SetScenePackageHooks(nullptr);
  Scene()->OnDetach(true);
  EXPECT_EQ(g_stage_calls.size(), 2u) << "without hooks nothing is asked";
}

TEST_F(BaseSceneTest, RenderKeepsTheFrameDrawRecord) {
  InitFrameDrawRecord();
  Start(7);
  Frames(3);
  FrameDrawRecord *record = GetFrameDrawRecord();
  EXPECT_EQ(record->renders, 3);
  EXPECT_EQ(record->last_process_id, 7);
  // The counter has already moved on when RunFrame returns, so the last drawn frame is one less.
  EXPECT_EQ(record->frame, dispatcher_->GetFrame() - 1);
  // Clears the record in place: the pointer taken earlier reads 0 renders.
  InitFrameDrawRecord();
  EXPECT_EQ(record->renders, 0);
}

}  // namespace
