// The state each device shows: what its own queries answer. Devices that
// do not drive their hardware yet show only the base flags.
#include <string>

#include "device-base.h"
#include "device-card-printer.h"
#include "device-card-unit.h"
#include "device-input-switch.h"
#include "device-jrma.h"
#include "device-mirtintr.h"
#include "device-monitor.h"
#include "device-rgb-camera.h"
#include "device-table.h"
#include "device-tower-led.h"
#include "devview.h"

namespace {

// The indexes for which test answers true, "-" for none.
template <typename Test>
std::string List(int count, Test test) {
  std::string list;
  for (int i = 0; i < count; ++i) {
    if (!test(i)) continue;
    if (!list.empty()) list += ',';
    list += std::to_string(i);
  }
  return list.empty() ? "-" : list;
}

void PrintBase(FILE *out, int frame, const char *name, CIODeviceBase *device) {
  std::fprintf(out, "%d %s initialized=%d available=%d\n", frame, name, device->IsInitialized(),
               device->IsAvailable());
}

void PrintInputSwitch(FILE *out, int frame, CInputSwitchDevice *device) {
  std::fprintf(out, "%d input-switch pressed=0x%08x held=0x%08x third=0x%08x packed=0x%03x\n",
               frame, device->GetPressedMask(), device->GetHeldMask(), device->GetThirdMask(),
               device->GetPackedPressed());
}

void PrintCardUnit(FILE *out, int frame, CCardUnitDevice *device) {
  std::string keys = List(kCardKeyCount, [&](int k) { return device->IsKeyHeld(k); });
  std::fprintf(out, "%d card-unit read=%d unsupported=%d type=%d keys=%s\n", frame,
               device->IsCardRead(), device->IsUnsupported(), device->GetCardType(), keys.c_str());
}

void PrintBoard(FILE *out, int frame, CJRMADevice *board) {
  std::string held = List(kInputCount, [&](int i) { return board->IsInputHeld(i); });
  std::string pressed = List(kInputCount, [&](int i) { return board->IsInputPressed(i); });
  int volume[kVolumeChannelCount];
  board->GetVolume(volume);
  std::fprintf(out,
               "%d jrma active=%d held=%s pressed=%s knobs=%d,%d,%d,%d moved=%d,%d coin=%d "
               "changed=%d volume=%d,%d,%d headphone=%d recorder=%d pattern=%d\n",
               frame, board->IsBoardActive(), held.c_str(), pressed.c_str(),
               board->GetKnobPosition(0), board->GetKnobPosition(1), board->GetKnobPosition(2),
               board->GetKnobPosition(3), board->GetKnobMovement(0), board->GetKnobMovement(1),
               board->GetCoinStock(), board->HasCoinStockChanged(), volume[0], volume[1], volume[2],
               board->GetHeadphoneCount(), board->GetRecorderCount(), board->GetLampPattern());
}

void PrintPrinter(FILE *out, int frame, CCardPrinterDevice *printer) {
  std::fprintf(out, "%d card-printer initialized=%d loaded=%d state=%d error=%d paper=%d prints=%d\n",
               frame, printer->IsInitialized(), printer->IsDriverLoaded(), printer->GetState(),
               printer->GetErrorCode(), printer->GetPaperRemain(), printer->GetTotalPrints());
}

void PrintPartner(FILE *out, int frame, MirtINTRDevice *partner) {
  std::fprintf(out, "%d mirtintr linked=%d comm=%d server=%d play=%d link-error=%d\n", frame,
               partner->IsLinked(), partner->IsInComm(), partner->IsServerConnected(),
               partner->IsPlayAllowed(), partner->GetLinkError());
}

}  // namespace

void PrintDeviceLines(FILE *out, int frame) {
  PrintInputSwitch(out, frame, GetInputSwitchDevice());
  PrintBase(out, frame, "tower-led", GetTowerLEDDevice());
  PrintCardUnit(out, frame, GetCardUnitDevice());
  PrintBoard(out, frame, GetJRMADevice());
  PrintBase(out, frame, "monitor", GetMonitorDevice());
  PrintPrinter(out, frame, GetCardPrinterDevice());
  PrintBase(out, frame, "rgb-camera", GetRgbCameraDevice());
  PrintPartner(out, frame, GetMirtINTRDevice());
}
