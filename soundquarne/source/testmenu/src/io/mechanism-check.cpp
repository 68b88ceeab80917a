// CIOMechanismCheckTestMenuScene (MECHANISM CHECK): opens and closes the
// coin blocker by hand. The blocker starts open and is closed again when
// the check is left.
#include "device-buttons.h"
#include "device-input.h"
#include "device-jrma.h"
#include "device-table.h"
#include "page/test-menu-page.h"
#include "testmenu-menus.h"
#include "testmenu-tables.h"

namespace {

const char *const kFooter[] = {"A BUTTON = CHANGE VALUE", "TEST BUTTON = CHANGE VALUE",
                               "START BUTTON = EXIT", "SERVICE BUTTON = EXIT", nullptr};

void SetBlocker(bool open) {
  if (CJRMADevice *board = GetJRMADevice()) board->SetCoinBlocker(open);
}

class CIOMechanismCheckTestMenuScene : public CTestMenuPage<CIOMechanismCheckTestMenuScene> {
 protected:
  bool AttachPage(intptr_t) override {
    ShowTitles("I/O CHECK", "MECHANISM CHECK", kFooter);
    open_ = true;
    SetBlocker(true);
    return true;
  }
  void DetachPage() override { SetBlocker(false); }
  void MovePage(bool) override {
    if (IsButtonPressed(kInputBtA) || IsButtonPressed(kInputTest)) {
      open_ = !open_;
      SetBlocker(open_);
    }
    if (IsButtonPressed(kInputStart) || IsButtonPressed(kInputService)) ReturnProcess(0);
  }
  void DrawPage() override {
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
