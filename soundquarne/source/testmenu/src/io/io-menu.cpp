// CIOTestMenuScene (I/O CHECK): the hub of the device checks. Its rows
// lead to the input and the lamp check; the other device checks have no
// row and are reached through their process ids alone.
#include <climits>

#include "page/test-menu-page.h"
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

class CIOTestMenuScene : public CTestMenuPage<CIOTestMenuScene> {
 public:
  bool AttachPage(intptr_t) override {
    cursor_ = 0;
    ShowHubTitles();
    return true;
  }
  void MovePage(bool returned) override;
  void DrawPage() override;

 private:
  void ShowHubTitles() { ShowTitles("I/O CHECK", nullptr, kFooterExecute); }

  int32_t cursor_ = 0;
};

void CIOTestMenuScene::MovePage(bool returned) {
  if (returned) {
    ClearTestMenuPressedKeys();
    ShowHubTitles();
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

void CIOTestMenuScene::DrawPage() {
  for (int32_t i = 0; i < kHubRowCount; ++i)
    PrintTextEx(kTestMenuRowX, kTestMenuFirstRowY + kTestMenuRowPitch * i,
                i == cursor_ ? kTestMenuRed : kTestMenuWhite, kTestMenuFontPlain,
                kTestMenuAlignLeft, "%s", kHubRows[i].label);
}

}  // namespace

CProcess *CreateIOTestMenuScene() { return new CIOTestMenuScene; }
