// The service tests' menu: the request test, the event test, or back.
#include "app-scene.h"
#include "common/developer-scene-log.h"
#include "device-input.h"
#include "devtest-scenes.h"
#include "service/service-list.h"

namespace {

struct WtrpTestRow {
  int32_t index;
  char name[32];
  int32_t process_id;
};

const WtrpTestRow kWtrpTestRows[] = {
    {0, "TO SERVER TEST", kWtrpToServerSceneId}, {1, "PCB_EVENT TEST", kWtrpPcbEventSceneId}, {2, "> Exit", 0}};
constexpr int32_t kWtrpTestExitIndex = 2;

class CWtrpTestScene : public CBaseScene {
 public:
  using CBaseScene::OnAttach;
  using CBaseScene::OnDetach;

  bool OnAttach(intptr_t) override {
    CBaseScene::OnAttach();
    LogDeveloperSceneReached(this);
    rows_ = 0;
    while (kWtrpTestRows[rows_++].index != kWtrpTestExitIndex) {
    }
    cursor_ = 0;
    return true;
  }
  void OnDetach() override {
    cursor_ = 0;
    CBaseScene::OnDetach(false);
  }
  void OnMove(bool returned, intptr_t data) override {
    CBaseScene::OnMove(returned, data);
    if (IsButtonPressed(kInputStart)) {
      const int32_t id = kWtrpTestRows[cursor_].process_id;
      if (id == 0)
        ReturnProcess(0);
      else
        CallProcess(id, 0, false, false);
    }
    if (IsButtonPressed(kInputBtA + 1))
      cursor_ = (cursor_ + 1) % rows_;
    else if (IsButtonPressed(kInputBtA))
      cursor_ = (cursor_ - 1 + rows_) % rows_;
    const char *names[kWtrpTestExitIndex + 1];
    for (int32_t row = 0; row < rows_; ++row) names[row] = kWtrpTestRows[row].name;
    DrawServiceList(names, rows_, cursor_);
  }

 private:
  int32_t rows_ = 0;
  int32_t cursor_ = 0;
};

}  // namespace

CProcess *CreateWtrpTestScene() { return new CWtrpTestScene; }
