// The warning picture on its own. It would return on a developer key,
// which never triggers here, so it stays up until TEST leaves it.
#include "app-debug-config.h"
#include "app-state-func.h"
#include "attract/test-attract-scene.h"
#include "devtest-scenes.h"
#include "tl2d-layer.h"

namespace {

constexpr int32_t kTestWarningPackages[] = {29, 30};

class CDrebTestWarning : public CDrebTestScene {
 public:
  using CDrebTestScene::OnAttach;

  bool OnAttach(intptr_t) override {
    if (!AttachWithPackages(kTestWarningPackages, 2)) return false;
    if (!layers_.Allocate(1)) return false;
    layers_.CreateLayerAt(0, 29, "warning", 10, 1, true);
    layers_.CenterAll();
    if (TL2D::CLayer *layer = layers_.GetLayer(0)) layer->SetOrigin(0, 0);
    states_.Init(this, &CDrebTestWarning::StateShow);
    StartMain();
    return true;
  }

 private:
  void StepState() override { states_.Step(); }
  void StateShow() {
    if (IsDebugKeyTriggered(0)) ReturnProcess(0);
  }

  CStateFuncHolder<CDrebTestWarning> states_;
};

}  // namespace

CProcess *CreateDrebTestWarning() { return new CDrebTestWarning; }
