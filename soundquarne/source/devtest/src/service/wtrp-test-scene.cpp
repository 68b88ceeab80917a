// The service tests' menu: the request test, the event test, or back.
#include "device-input.h"
#include "devtest-scenes.h"
#include "service/service-list.h"

namespace {

// Runs a three-row menu: the base scene supplies the cursor, OnMove turns a press of start into a
// call to the chosen row's process or a return, and the table ties text to scene id, with id 0
// standing for leaving.
struct WtrpTestRow {
  int32_t index;
  char name[32];
  int32_t process_id;
};

const WtrpTestRow kWtrpTestRows[] = {
    {0, "TO SERVER TEST", kWtrpToServerSceneId}, {1, "PCB_EVENT TEST", kWtrpPcbEventSceneId}, {2, "> Exit", 0}};
constexpr int32_t kWtrpTestExitIndex = 2;

class CWtrpTestScene : public CServiceTestScene {
 public:
  using CServiceTestScene::OnAttach;

  bool OnAttach(intptr_t data) override {
    // OnMove divides by this count, so it must be set before the first move.
    rows_ = CountServiceRows(kWtrpTestRows, kWtrpTestExitIndex);
    return CServiceTestScene::OnAttach(data);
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
    DrawServiceRows(kWtrpTestRows, rows_, cursor_);
  }

 private:
  int32_t rows_ = 0;
};

}  // namespace

CProcess *CreateWtrpTestScene() { return new CWtrpTestScene; }
