// The component test scene: shutter close, shutter open, a component run
// to its settled end, then the return.
#include "app-component-test-scene.h"

#include "app-2d-component.h"
#include "app-scene.h"
#include "app-shutter.h"
#include "kzm-log.h"

namespace {

const char kComponentSceneModule[] = "StepScene";
constexpr char kProbeLayer[] = "panel";

// Waits, fades its layer out and waits for its "loop" label, logging each
// Setup; then it settles.
class CProbeComponent : public C2DComponent {
 public:
  explicit CProbeComponent(const char *sceneName) : sceneName_(sceneName) {}
  void Setup() override {
    int32_t step = GetStep();
    log_info(kComponentSceneModule, "%s: step 2: component setup %d", sceneName_, (int)step);
    SetStep(step + 1);
    switch (step) {
      case 0:
        if (AddLayerComponent(kProbeLayer, kShutterPackage, "shutter_1", 5, 0, nullptr))
          GetLayerComponent(kProbeLayer)->Show();
        StartWait(10, true);
        break;
      case 1:
        StartFadeOut(kProbeLayer, "/");
        break;
      case 2:
        SetLabelTrigger(kProbeLayer, "loop");
        break;
      default:
        ResetState();
        break;
    }
  }

 private:
  const char *sceneName_;
};

class CComponentTestScene : public CBaseScene {
 public:
  bool OnAttach(intptr_t) override { return CBaseScene::OnAttach(); }
  void OnDetach(bool releaseAll) override {
    component_.reset();
    CBaseScene::OnDetach(releaseAll);
  }
  void MoveIn() override { StartMain(); }
  void MoveMain() override;

 private:
  void Log(const char *what) { log_info(kComponentSceneModule, "%s: step %d: %s", GetInfo()->name, step_, what); }
  void Next(const char *what) {
    ++step_;
    Log(what);
  }

  int32_t step_ = -1;
  std::unique_ptr<CProbeComponent> component_;
};

void CComponentTestScene::MoveMain() {
  CShutter *shutter = CShutter::GetInstance();
  switch (step_) {
    case -1:
      Next("shutter close 0");
      shutter->Close(true, false, 0);
      break;
    case 0:
      if (shutter->GetState() != kShutterClosed) return;
      Log("shutter closed");
      Next("shutter open");
      shutter->Open(true, false);
      break;
    case 1:
      if (shutter->GetState() != kShutterOpen) return;
      Log("shutter opened");
      Next("component");
      component_ = std::make_unique<CProbeComponent>(GetInfo()->name);
      component_->Restart();
      break;
    case 2:
      component_->Update();
      if (!component_->IsIdleAndSettled()) return;
      Log("component settled");
      component_.reset();
      Next("return 0");
      ReturnProcess(0);
      break;
    default:
      break;
  }
}

}  // namespace

CProcess *MakeComponentTestScene() { return new CComponentTestScene; }
