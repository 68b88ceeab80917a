// The module's process table. The step scenes stand in for the boot scene
// and the main flow until those exist: 0 hands over to 2, which calls the
// test scene 3; the test scene waits, fades, calls the loading scene 1,
// waits again and calls the component test scene 4 (shutter and 2D
// component steps). TEST in the test scene returns to 2.
#include "app-shell-table.h"

#include "app-component-test-scene.h"
#include "app-pjo-scene.h"
#include "app-step-scene.h"
#include "kzm-log.h"
#include "kzm-thread.h"
#include "kzmx-worker-pool.h"
#include "ui-credit-footer.h"
#include "ui-network-info.h"
#include "ui-serial-number.h"

namespace {

const int32_t kNoIds[] = {kProcessTableEnd};

// Loads by posting a job to the background pool and waiting for it, then
// returns its start data plus one.
class CShellLoadScene : public CPJOBaseScene {
 public:
  bool OnAttachScene(intptr_t data) override {
    data_ = data;
    return true;
  }
  void LoadInThread() override {
    auto job = KzmX::GetBackgroundJobPool().Post([] { log_info("StepScene", "LOADER: job ran"); });
    while (!job->IsDone() && !job->IsDropped()) kzm_thread_delay(1);
  }
  void MoveMain(bool) override { FinishScene(data_ + 1); }

 private:
  intptr_t data_ = 0;
};

const SceneStep kBootSteps[] = {{kStepChange, 2, 0}};
const SceneStep kFlowSteps[] = {{kStepCall, 3, 0}, {kStepWait, 1, 0}};
const SceneStep kTestSteps[] = {
    {kStepWait, 10, 0}, {kStepFade, 0, 20}, {kStepCall, 1, 7}, {kStepWait, 10, 0}, {kStepCall, 4, 0}};
const SceneStepList kBootList = {kBootSteps, 1};
const SceneStepList kFlowList = {kFlowSteps, 2};
const SceneStepList kTestList = {kTestSteps, 5};

// A step scene that runs its own list whatever its start data.
template <const SceneStepList *List>
class CListedStepScene : public CStepScene {
 public:
  bool OnAttach(intptr_t) override { return CStepScene::OnAttach((intptr_t)List); }
};

template <const SceneStepList *List>
CProcess *MakeListedStepScene() {
  return new CListedStepScene<List>;
}

CProcess *MakeShellLoadScene() { return new CShellLoadScene; }

const CProcessTable kShellTable[] = {
    {0, 1, MakeListedStepScene<&kBootList>, "BOOT", kNoIds, kNoIds},
    {1, 1, MakeShellLoadScene, "LOADER", kNoIds, kNoIds},
    {2, 1, MakeListedStepScene<&kFlowList>, "FLOW", kNoIds, kNoIds},
    {3, 1, MakeListedStepScene<&kTestList>, "TESTSCENE", kNoIds, kNoIds},
    {4, 1, MakeComponentTestScene, "COMPONENTS", kNoIds, kNoIds},
    {kCreditFooterProcessId, kCreditFooterProcessList, CreateCreditInfoDisplayProcess,
     "CREDITDISPPROCESS", kNoIds, kNoIds},
    {42, 4, MakeNetworkErrorCheckScene, "NETWORK_ERROR_CHECK_SCENE", kNoIds, kNoIds},
    {100, 6, MakeSerialNumberDisplay, "SERIAL_NUMBER_DISPPROCESS", kNoIds, kNoIds},
    {102, 6, MakeNetworkInformation, "NETWORK_INFORMATION", kNoIds, kNoIds},
    {kProcessTableEnd, 0, nullptr, nullptr, nullptr, nullptr},
};

}  // namespace

const CProcessTable *GetShellProcessTable() { return kShellTable; }
