// CIOTestMenuScene (I/O CHECK): the hub of the device checks. Its rows
// lead to the input and the lamp check; the other device checks have no
// row and are reached through their process ids alone.
#include <climits>

#include "app-state-func.h"
#include "testmenu-menus.h"
#include "testmenu-tables.h"

namespace {

struct HubRow {
  int32_t target;
  const char *label;
};

constexpr int32_t kSpacer = INT_MIN;
constexpr int32_t kExit = INT_MAX;

const HubRow kHubRows[] = {
    {kIoInputCheckMenuId, "INPUT CHECK"},
    {kIoLampCheckMenuId, "LAMP CHECK"},
    {kSpacer, ""},
    {kSpacer, ""},
    {kExit, "EXIT"},
};
constexpr int32_t kHubRowCount = sizeof kHubRows / sizeof kHubRows[0];

// The walk over rows whose target is not the spacer.
int32_t WalkHub(int32_t cursor, int32_t direction) {
  int32_t index = cursor;
  for (int32_t tries = 0; tries < kHubRowCount; ++tries) {
    index = (index + direction + kHubRowCount) % kHubRowCount;
    if (kHubRows[index].target != kSpacer) return index;
  }
  return cursor;
}

class CIOTestMenuScene : public CBaseTestMenuScene {
 public:
  using CBaseTestMenuScene::OnAttach;
  using CBaseTestMenuScene::OnDetach;

  bool OnAttach(intptr_t data) override {
    CBaseTestMenuScene::OnAttach(data);
    cursor_ = 0;
    ShowTitles();
    return true;
  }
  void OnMove(bool returned, intptr_t data) override;
  void OnRender() override;

 private:
  void ShowTitles() {
    SetTitle("I/O CHECK");
    SetSubtitle(nullptr);
    SetFooter(kFooterExecute);
  }

  int32_t cursor_ = 0;
};

void CIOTestMenuScene::OnMove(bool returned, intptr_t data) {
  CBaseTestMenuScene::OnMove(returned, data);
  if (returned) {
    ClearTestMenuPressedKeys();
    ShowTitles();
  }
  if (IsTestMenuKeyPressed(kTestKeysExecute)) {
    int32_t target = kHubRows[cursor_].target;
    if (target == kExit)
      ReturnProcess(0);
    else
      CallProcess(target, 0, false, false);
  } else if (IsTestMenuKeyRepeat(kTestKeysDown)) {
    cursor_ = WalkHub(cursor_, 1);
  } else if (IsTestMenuKeyRepeat(kTestKeysUp)) {
    cursor_ = WalkHub(cursor_, -1);
  }
}

void CIOTestMenuScene::OnRender() {
  CBaseTestMenuScene::OnRender();
  for (int32_t i = 0; i < kHubRowCount; ++i)
    PrintTextEx(kTestMenuRowX, kTestMenuFirstRowY + kTestMenuRowPitch * i,
                i == cursor_ ? kTestMenuRed : kTestMenuWhite, kTestMenuFontPlain,
                kTestMenuAlignLeft, "%s", kHubRows[i].label);
}

}  // namespace

CProcess *CreateIOTestMenuScene() { return new CIOTestMenuScene; }
