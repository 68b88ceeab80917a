// The step scene: lists of waits, fades, calls of a loading child (whose
// load thread posts a job to the background pool), returns and changes,
// and the lines it logs for each.
#include <sstream>

#include "app-pjo-scene.h"
#include "app-step-scene.h"
#include "kzm-log.h"
#include "kzm-thread.h"
#include "kzmx-worker-pool.h"
#include "process/process-fixture.h"

namespace {

using Lines = std::vector<std::string>;

// Loads by posting a job to the background pool and waiting for it; then
// returns its start data plus one.
struct PostingLoadScene : CPJOBaseScene {
  bool OnAttachScene(intptr_t data) override {
    data_ = data;
    return true;
  }
  void LoadInThread() override {
    auto job = KzmX::GetBackgroundJobPool().Post([] { log_info("StepScene", "LOADER: job ran"); });
    while (!job->IsDone() && !job->IsDropped()) kzm_thread_delay(1);
  }
  void MoveMain(bool) override { FinishScene(data_ + 1); }
  intptr_t data_ = 0;
};

CProcess *MakePostingLoadScene() { return new PostingLoadScene; }

const SceneStep kReturnFour[] = {{kStepReturn, 4, 0}};
const SceneStepList kReturnFourList = {kReturnFour, 1};

const CProcessTable kStepTable[] = {
    {1, 1, app_test::MakeScriptedProcess, "CALLER", app_test::kNoIds, app_test::kNoIds},
    {50, 1, MakePostingLoadScene, "LOADER", app_test::kNoIds, app_test::kNoIds},
    {60, 1, MakeStepScene, "STEPS", app_test::kNoIds, app_test::kNoIds},
    {61, 1, MakeStepScene, "STEPS2", app_test::kNoIds, app_test::kNoIds},
    {kProcessTableEnd, 0, nullptr, nullptr, nullptr, nullptr},
};

class StepSceneTest : public app_test::DispatcherTest {
 protected:
  void SetUp() override {
    DispatcherTest::SetUp();
    table_ = kStepTable;
    dispatcher_ = std::make_unique<CDispatcher>(table_);
  }
  void TearDown() override {
    dispatcher_.reset();
    KzmX::ReleaseBackgroundJobPool();
    DispatcherTest::TearDown();
  }
  // The step scene's lines, in order, once the last one has arrived.
  Lines StepLines(const std::string &last) {
    EXPECT_TRUE(WaitLogged(last)) << last;
    Lines lines;
    std::istringstream in(Logged());
    for (std::string line; std::getline(in, line);) {
      size_t at = line.find("StepScene");
      if (at == std::string::npos) continue;
      size_t text = line.find(": ", at);
      lines.push_back(line.substr(text + 2));
    }
    return lines;
  }
};

TEST_F(StepSceneTest, StepLists) {
  const SceneStep kWaitFadeCallReturn[] = {
      {kStepWait, 2, 0}, {kStepFade, 1, 3}, {kStepCall, 50, 7}, {kStepReturn, 9, 0}};
  const SceneStep kChange[] = {{kStepChange, 61, (intptr_t)&kReturnFourList}};
  const SceneStep kRefusedCallThenEnd[] = {{kStepCall, 99, 0}, {kStepWait, 0, 0}};
  const SceneStepList lists[] = {{kWaitFadeCallReturn, 4}, {kChange, 1}, {kRefusedCallThenEnd, 2}};
  struct Case {
    const SceneStepList *list;
    const char *caller_line;  // what the caller sees, or null
    Lines logged;
  } cases[] = {
      {&lists[0],
       "1 move returned 9",
       {"STEPS: step 0: wait 2", "STEPS: step 1: fade 1 over 3", "STEPS: step 2: call 50",
        "LOADER: job ran", "STEPS: step 2: returned 8", "STEPS: step 3: return 9"}},
      {&lists[1], "1 move returned 4", {"STEPS: step 0: change 61", "STEPS2: step 0: return 4"}},
      {&lists[2],
       nullptr,
       {"STEPS: step 0: call 99", "STEPS: step 0: call refused", "STEPS: step 1: wait 0",
        "STEPS: step 2: done"}},
  };
  for (const Case &c : cases) {
    dispatcher_ = std::make_unique<CDispatcher>(table_);
    Start(1);
    Queue(1, [&](app_test::ScriptedProcess *p) {
      p->CallProcess(60, (intptr_t)c.list, false, false);
    });
    bool caller_saw = false;
    for (int frame = 0; frame < 5000 && !caller_saw; ++frame) {
      Lines lines = Frames();
      caller_saw = c.caller_line && Has(lines, c.caller_line);
      if (!c.caller_line && frame == 20) break;
      kzm_thread_delay(1);
    }
    EXPECT_EQ(caller_saw, c.caller_line != nullptr);
    EXPECT_EQ(StepLines(c.logged.back()), c.logged);
    dispatcher_.reset();
    // Each case reads only its own lines.
    ResetLogged();
  }
}

}  // namespace
