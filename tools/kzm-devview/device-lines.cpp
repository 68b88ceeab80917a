// The state each device shows: what its own queries answer. Devices that
// do not drive their hardware yet show only the base flags.
#include <cstring>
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
  // The comma goes in before every index but the first: answers at 0, 2 and 5 give "0,2,5". The
  // "-" for none keeps a field from being empty in a line split at spaces.
  std::string list;
  for (int i = 0; i < count; ++i) {
    if (!test(i)) continue;
    if (!list.empty()) list += ',';
    list += std::to_string(i);
  }
  return list.empty() ? "-" : list;
}

// Like the other lines, it starts with the frame and the device name, then key=value fields. The
// masks are zero-padded to a fixed width, so changes between frames are easy to spot.
void PrintInputSwitch(FILE *out, int frame, CInputSwitchDevice *device) {
  std::fprintf(out, "%d input-switch pressed=0x%08x held=0x%08x third=0x%08x packed=0x%03x\n",
               frame, device->GetPressedMask(), device->GetHeldMask(), device->GetThirdMask(),
               device->GetPackedPressed());
}

void PrintCardUnit(FILE *out, int frame, CCardUnitDevice *device) {
  // A disabled unit gets this short line alone, and none of its other queries are made.
  if (!device->IsEnabled()) {
    std::fprintf(out, "%d card-unit disabled\n", frame);
    return;
  }
  std::string keys = List(kCardKeyCount, [&](int k) { return device->IsKeyHeld(k); });
  // Both start as "-", so there is something to print without a card. CopyCardCode is given no
  // size, so kCardTextSize must be enough for whatever it writes.
  char uid[kCardTextSize] = "-", code[kCardTextSize] = "-";
  // The text is looked at only after a copy that succeeded; an empty one is turned back into "-".
  if (device->CopyCardUid(uid, sizeof uid) && uid[0] == '\0') std::strcpy(uid, "-");
  if (device->CopyCardCode(code) && code[0] == '\0') std::strcpy(code, "-");
  std::fprintf(out, "%d card-unit state=%d read=%d unsupported=%d type=%d uid=%s code=%s keys=%s\n",
               frame, device->GetState(), device->IsCardRead(), device->IsUnsupported(),
               device->GetCardType(), uid, code, keys.c_str());
}

void PrintTower(FILE *out, int frame, CTowerLEDDevice *tower) {
  // GetColor fills all three values, which are printed in the order it gives them.
  int32_t rgb[3];
  tower->GetColor(rgb);
  std::fprintf(out, "%d tower-led healthy=%d rgb=%d,%d,%d pattern=0x%05x rotation=%d updates=%d\n", frame,
               tower->IsTowerHealthy(), rgb[0], rgb[1], rgb[2], tower->GetPattern(), tower->GetRotation(),
               tower->GetUpdateCount());
}

void PrintMonitor(FILE *out, int frame, CMonitorDevice *monitor) {
  // An empty id text becomes "-", as in the lists, so that the field keeps a value.
  std::fprintf(out, "%d monitor type=%d configured=%d detected=%d ids=%s port=%d\n", frame, monitor->GetMonitorType(),
               monitor->GetConfiguredType(), monitor->GetDetectedType(),
               monitor->GetIdsText()[0] ? monitor->GetIdsText() : "-", monitor->IsPortOpen());
}

void PrintBoard(FILE *out, int frame, CJRMADevice *board) {
  // Held and pressed are asked separately for every input, with the same numbering, so an index in
  // one list can be looked up in the other.
  std::string held = List(kInputCount, [&](int i) { return board->IsInputHeld(i); });
  std::string pressed = List(kInputCount, [&](int i) { return board->IsInputPressed(i); });
  // Sized by the device's own channel count, as GetVolume gets no size. Three entries are printed
  // below, so that count must not fall under 3.
  int volume[kVolumeChannelCount];
  board->GetVolume(volume);
  // The format and its arguments match by position only, so a field has to be added to both at the
  // same place. Positions are shown for knobs 0 to 3, movement for 0 and 1.
  std::fprintf(out,
               "%d jrma active=%d held=%s pressed=%s knobs=%d,%d,%d,%d moved=%d,%d coin=%d "
               "changed=%d volume=%d,%d,%d headphone=%d recorder=%d pattern=%d\n",
               frame, board->IsBoardActive(), held.c_str(), pressed.c_str(),
               board->GetKnobPosition(0), board->GetKnobPosition(1), board->GetKnobPosition(2),
               board->GetKnobPosition(3), board->GetKnobMovement(0), board->GetKnobMovement(1),
               board->GetCoinStock(), board->HasCoinStockChanged(), volume[0], volume[1], volume[2],
               board->GetHeadphoneCount(), board->GetRecorderCount(), board->GetLampPattern());
}

// Has no short form for a printer that is not ready: the initialized and loaded flags stand in the
// same line as the other values.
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

// The order is fixed, so the lines of two frames can be compared one by one. The device pointers
// are used without a null test, so the devices must exist before the first call.
void PrintDeviceLines(FILE *out, int frame) {
  PrintInputSwitch(out, frame, GetInputSwitchDevice());
  PrintTower(out, frame, GetTowerLEDDevice());
  PrintCardUnit(out, frame, GetCardUnitDevice());
  PrintBoard(out, frame, GetJRMADevice());
  PrintMonitor(out, frame, GetMonitorDevice());
  PrintPrinter(out, frame, GetCardPrinterDevice());
  // Only whether a camera object is there is shown; the object itself is not used.
  CRgbCameraDevice *camera = GetRgbCameraDevice();
  std::fprintf(out, "%d rgb-camera ready=%d camera=%s\n", frame, camera->IsCameraReady(),
               camera->GetCamera() ? "attached" : "none");
  PrintPartner(out, frame, GetMirtINTRDevice());
}
