// CMirtINTRDeviceCheckMenuScene (WIRELESS NETWORK DEVICE CHECK): whether
// the partner board answers and whether it reaches its server.
#include "device-mirtintr.h"
#include "device-table.h"
#include "page/test-menu-page.h"
#include "testmenu-menus.h"
#include "testmenu-tables.h"

namespace {

void PrintVerdict(int32_t y, bool ok) {
  PrintTextEx(kTestMenuValueX, y, ok ? kTestMenuGreen : kTestMenuRed, kTestMenuFontPlain,
              kTestMenuAlignLeft, "%s", ok ? "OK" : "NG");
}

class CMirtINTRDeviceCheckMenuScene : public CTestMenuPage<CMirtINTRDeviceCheckMenuScene> {
 protected:
  bool AttachPage(intptr_t) override {
    ShowTitles("WIRELESS NETWORK DEVICE CHECK", nullptr, kFooterExitOnly);
    return true;
  }
  void MovePage(bool) override {
    if (IsTestMenuKeyPressed(kTestKeysExecute)) ReturnProcess(0);
  }
  void DrawPage() override {
    PrintTextEx(kTestMenuRowX, kTestMenuFirstRowY, kTestMenuWhite, kTestMenuFontPlain,
                kTestMenuAlignLeft, "DEVICE :");
    PrintTextEx(kTestMenuRowX, TestMenuRowY(1), kTestMenuWhite,
                kTestMenuFontPlain, kTestMenuAlignLeft, "NETWORK :");
    MirtINTRDevice *board = GetMirtINTRDevice();
    PrintVerdict(kTestMenuFirstRowY, board && board->IsInComm());
    PrintVerdict(TestMenuRowY(1), board && board->IsServerConnected());
  }
};

}  // namespace

CProcess *CreateMirtINTRDeviceCheckMenuScene() { return new CMirtINTRDeviceCheckMenuScene; }
