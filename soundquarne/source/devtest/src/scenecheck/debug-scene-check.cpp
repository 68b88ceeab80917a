// DEBUG SCENE CHECK: a short list that starts the caution or the game-over
// scene. Separator rows are never rested on; EXIT hands the caller a value
// no scene returns, so that the caller can tell the menu was left.
#include "devtest-scenes.h"
#include "testmenu-base.h"

namespace {

constexpr int32_t kDebugCheckSeparator = (int32_t)0x80000001u;
constexpr int32_t kDebugCheckLast = (int32_t)0x80000000u;
constexpr intptr_t kDebugCheckExitData = 0x7FFFFFFF;

class CDebugMenuSceneCheckScene;

struct DebugSceneCheckRow {
  const char *name;
  int32_t id;
  void (CDebugMenuSceneCheckScene::*action)();
};

const char *const kDebugSceneCheckFooter[] = {"A/B BUTTON      = SELECT ITEM", "START BUTTON   = EXECUTE     ",
                                              "TEST BUTTON     = SELECT ITEM", "SERVICE BUTTON = EXECUTE     ",
                                              nullptr};

class CDebugMenuSceneCheckScene : public CBaseTestMenuScene {
 public:
  using CBaseTestMenuScene::OnAttach;

  bool OnAttach(intptr_t data) override;
  void OnMove(bool returned, intptr_t data) override;
  void OnRender() override;
  void Leave() { ReturnProcess(kDebugCheckExitData); }

 private:
  void Step(int32_t direction);

  int32_t rows_ = 0;
  int32_t cursor_ = 0;
};

const DebugSceneCheckRow kDebugSceneCheckRows[] = {
    {"", kDebugCheckSeparator, nullptr},
    {"CAUTION", 8, nullptr},
    {"GAME OVER", 9, nullptr},
    {"", kDebugCheckSeparator, nullptr},
    {"EXIT", kDebugCheckLast, &CDebugMenuSceneCheckScene::Leave},
};

bool CDebugMenuSceneCheckScene::OnAttach(intptr_t data) {
  CBaseTestMenuScene::OnAttach(data);
  rows_ = 0;
  while (kDebugSceneCheckRows[rows_++].id != kDebugCheckLast) {
  }
  SetTitle("DEBUG SCENE CHECK");
  SetFooter(kDebugSceneCheckFooter);
  return true;
}

void CDebugMenuSceneCheckScene::Step(int32_t direction) {
  do {
    cursor_ = (cursor_ + direction + rows_) % rows_;
  } while (kDebugSceneCheckRows[cursor_].id == kDebugCheckSeparator);
}

void CDebugMenuSceneCheckScene::OnMove(bool returned, intptr_t data) {
  CBaseTestMenuScene::OnMove(returned, data);
  if (IsTestMenuKeyRepeat(kTestKeysDown))
    Step(1);
  else if (IsTestMenuKeyRepeat(kTestKeysUp))
    Step(-1);
  if (!IsTestMenuKeyPressed(kTestKeysExecute)) return;
  const DebugSceneCheckRow &row = kDebugSceneCheckRows[cursor_];
  if (row.action) {
    (this->*row.action)();
    return;
  }
  SetTestButtonReturn(true);
  CallProcess(row.id, 0, false, false);
}

void CDebugMenuSceneCheckScene::OnRender() {
  CBaseTestMenuScene::OnRender();
  for (int32_t row = 0; row < rows_; ++row)
    PrintTextEx(kTestMenuRowX, kTestMenuFirstRowY + kTestMenuRowPitch * row,
                row == cursor_ ? kTestMenuRed : kTestMenuWhite, kTestMenuFontPlain, kTestMenuAlignLeft, "%s",
                kDebugSceneCheckRows[row].name);
}

}  // namespace

CProcess *CreateDebugMenuSceneCheckScene() { return new CDebugMenuSceneCheckScene; }
