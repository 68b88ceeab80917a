// CIOMechanismCheckTestMenuScene (MECHANISM CHECK): opens and closes the
// coin blocker by hand. The blocker starts open and is closed again when
// the check is left.
#include "device-buttons.h"
#include "device-input.h"
#include "device-jrma.h"
#include "device-table.h"
#include "testmenu-menus.h"
#include "testmenu-tables.h"

namespace {

const char *const kFooter[] = {"A BUTTON = CHANGE VALUE", "TEST BUTTON = CHANGE VALUE",
                               "START BUTTON = EXIT", "SERVICE BUTTON = EXIT", nullptr};

void SetBlocker(bool open) {
  if (CJRMADevice *board = GetJRMADevice()) board->SetCoinBlocker(open);
}

class CIOMechanismCheckTestMenuScene : public CBaseTestMenuScene {
 public:
  using CBaseTestMenuScene::OnAttach;
  using CBaseTestMenuScene::OnDetach;

  bool OnAttach(intptr_t data) override {
    CBaseTestMenuScene::OnAttach(data);
    SetTitle("I/O CHECK");
    SetSubtitle("MECHANISM CHECK");
    SetFooter(kFooter);
    open_ = true;
    SetBlocker(true);
    return true;
  }
  void OnDetach() override { SetBlocker(false); }
  void OnMove(bool returned, intptr_t data) override {
    CBaseTestMenuScene::OnMove(returned, data);
    if (IsButtonPressed(kInputBtA) || IsButtonPressed(kInputTest)) {
      open_ = !open_;
      SetBlocker(open_);
    }
    if (IsButtonPressed(kInputStart) || IsButtonPressed(kInputService)) ReturnProcess(0);
  }
  void OnRender() override {
    CBaseTestMenuScene::OnRender();
    PrintTextEx(kTestMenuRowX, kTestMenuFirstRowY, kTestMenuWhite, kTestMenuFontPlain,
                kTestMenuAlignLeft, "COIN BLOCKER");
    PrintTextEx(kTestMenuValueX, kTestMenuFirstRowY, open_ ? kTestMenuWhite : kTestMenuRed,
                kTestMenuFontPlain, kTestMenuAlignLeft, open_ ? "OPEN" : "CLOSE");
  }

 private:
  bool open_ = true;
};

}  // namespace

CProcess *CreateIOMechanismCheckTestMenuScene() { return new CIOMechanismCheckTestMenuScene; }
