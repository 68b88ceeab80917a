// The warning picture on its own. It would return on a developer key,
// which never triggers here, so it stays up until TEST leaves it.
#include "app-debug-config.h"
#include "app-scene.h"
#include "app-state-func.h"
#include "common/developer-scene-log.h"
#include "devtest-scenes.h"
#include "gamedata-boot-check.h"
#include "tl2d-layer-set.h"
#include "tl2d-layer.h"
#include "tl2d-package-loader.h"

namespace {

constexpr int32_t kTestWarningPackages[] = {29, 30};

class CDrebTestWarning : public CBaseScene {
 public:
  using CBaseScene::OnAttach;
  using CBaseScene::OnDetach;

  ~CDrebTestWarning() override { layers_.Release(); }
  bool OnAttach(intptr_t) override {
    CBaseScene::OnAttach();
    LogDeveloperSceneReached(this);
    if (!GraphicUtility::LoadPackages(kTestWarningPackages, 2)) {
      ShowHddDataError();
      return false;
    }
    if (!layers_.Allocate(1)) return false;
    layers_.CreateLayerAt(0, 29, "warning", 10, 1, true);
    layers_.CenterAll();
    if (TL2D::CLayer *layer = layers_.GetLayer(0)) layer->SetOrigin(0, 0);
    states_.Init(this, &CDrebTestWarning::StateShow);
    StartMain();
    return true;
  }
  void OnMove(bool returned, intptr_t data) override {
    CBaseScene::OnMove(returned, data);
    states_.Step();
  }
  void MoveAlways() override { CBaseScene::OnRender(); }
  void OnRender() override {}
  void OnDetach() override { CBaseScene::OnDetach(false); }

 private:
  void StateShow() {
    if (IsDebugKeyTriggered(0)) ReturnProcess(0);
  }

  CStateFuncHolder<CDrebTestWarning> states_;
  GraphicUtility::CLayerSet layers_;
};

}  // namespace

CProcess *CreateDrebTestWarning() { return new CDrebTestWarning; }
