// What the test title and warning share: they draw from their per-frame
// step (the scene base's render there, none of their own), step their
// state once a frame after the scene base, and fail to attach, with the
// data error shown, when a package is missing.
#ifndef DEVTEST_ATTRACT_TEST_ATTRACT_SCENE_H
#define DEVTEST_ATTRACT_TEST_ATTRACT_SCENE_H

#include "app-scene.h"
#include "common/developer-scene-log.h"
#include "gamedata-boot-check.h"
#include "tl2d-layer-set.h"
#include "tl2d-package-loader.h"

class CDrebTestScene : public CBaseScene {
 public:
  using CBaseScene::OnAttach;
  using CBaseScene::OnDetach;

  ~CDrebTestScene() override { layers_.Release(); }
  void OnMove(bool returned, intptr_t data) override {
    CBaseScene::OnMove(returned, data);
    StepState();
  }
  void MoveAlways() override { CBaseScene::OnRender(); }
  void OnRender() override {}
  void OnDetach() override { CBaseScene::OnDetach(false); }

 protected:
  // The scene base's attach, then the packages; false with the data error
  // shown when one is missing.
  bool AttachWithPackages(const int32_t *ids, int32_t count) {
    CBaseScene::OnAttach();
    LogDeveloperSceneReached(this);
    if (GraphicUtility::LoadPackages(ids, count)) return true;
    ShowHddDataError();
    return false;
  }
  virtual void StepState() = 0;

  GraphicUtility::CLayerSet layers_;
};

#endif
