// The host scene of the drawing experiments: it only switches the
// developer flag the experiments read and makes sure the frame timer is
// there; it creates no screen itself.
#include "app-debug-config.h"
#include "app-frame-timing.h"
#include "app-scene.h"
#include "common/developer-scene-log.h"
#include "devtest-scenes.h"

namespace {

constexpr uint32_t kTest3DebugFlag = 1u << 2;

class CPirskTest3Scene : public CBaseScene {
 public:
  using CBaseScene::OnAttach;
  using CBaseScene::OnDetach;

  CPirskTest3Scene() {
    SetDebugFlag(kTest3DebugFlag);
    GetFrameTiming();
  }
  bool OnAttach(intptr_t) override {
    LogDeveloperSceneReached(this);
    return true;
  }
  void OnDetach() override {}
  void OnMove(bool, intptr_t) override {}
  void OnRender() override {}
};

}  // namespace

CProcess *CreatePirskTest3Scene() { return new CPirskTest3Scene; }
