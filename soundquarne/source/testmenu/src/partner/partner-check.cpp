// CMirtINTRDeviceCheckMenuScene (WIRELESS NETWORK DEVICE CHECK): whether
// the partner board answers and whether it reaches its server.
#include "device-mirtintr.h"
#include "device-table.h"
#include "testmenu-menus.h"
#include "testmenu-tables.h"

namespace {

void PrintVerdict(int32_t y, bool ok) {
  PrintTextEx(kTestMenuValueX, y, ok ? kTestMenuGreen : kTestMenuRed, kTestMenuFontPlain,
              kTestMenuAlignLeft, "%s", ok ? "OK" : "NG");
}

class CMirtINTRDeviceCheckMenuScene : public CBaseTestMenuScene {
 public:
  using CBaseTestMenuScene::OnAttach;
  using CBaseTestMenuScene::OnDetach;

  bool OnAttach(intptr_t data) override {
    CBaseTestMenuScene::OnAttach(data);
    SetTitle("WIRELESS NETWORK DEVICE CHECK");
    SetFooter(kFooterExitOnly);
    return true;
  }
  void OnMove(bool returned, intptr_t data) override {
    CBaseTestMenuScene::OnMove(returned, data);
    if (IsTestMenuKeyPressed(kTestKeysExecute)) ReturnProcess(0);
  }
  void OnRender() override {
    CBaseTestMenuScene::OnRender();
    PrintTextEx(kTestMenuRowX, kTestMenuFirstRowY, kTestMenuWhite, kTestMenuFontPlain,
                kTestMenuAlignLeft, "DEVICE :");
    PrintTextEx(kTestMenuRowX, kTestMenuFirstRowY + kTestMenuRowPitch, kTestMenuWhite,
                kTestMenuFontPlain, kTestMenuAlignLeft, "NETWORK :");
    MirtINTRDevice *board = GetMirtINTRDevice();
    PrintVerdict(kTestMenuFirstRowY, board && board->IsInComm());
    PrintVerdict(kTestMenuFirstRowY + kTestMenuRowPitch, board && board->IsServerConnected());
  }
};

}  // namespace

CProcess *CreateMirtINTRDeviceCheckMenuScene() { return new CMirtINTRDeviceCheckMenuScene; }
