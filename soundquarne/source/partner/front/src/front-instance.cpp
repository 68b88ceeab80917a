// The process's one front over the partner device and the card unit.
#include <memory>

#include "cabinet-state-report.h"
#include "device-card-unit.h"
#include "device-mirtintr.h"
#include "device-table.h"
#include "kzm-time.h"
#include "online-updater-front.h"
#include "ovm-serv.h"

namespace {

// Like the other hooks here, it looks the device up on each call and keeps no pointer. The 0
// returned without a device is what the front reads as no message waiting.
int64_t FrontTakeUnasked(uint8_t *buffer, int *length) {
  MirtINTRDevice *device = GetMirtINTRDevice();
  return device ? device->TakeUnsolicitedComm(buffer, length) : 0;
}

// The front records only ids above 0, so the -1 for a missing device leaves no report marked as
// pending.
int64_t FrontSend(const uint8_t *data, int length) {
  MirtINTRDevice *device = GetMirtINTRDevice();
  return device ? device->SendCommRequest(data, length) : -1;
}

bool FrontIsAnswered(int64_t id) {
  MirtINTRDevice *device = GetMirtINTRDevice();
  return device && device->IsCommAnswered(id);
}

bool FrontTakeReply(int64_t id, uint8_t *buffer, int *length) {
  MirtINTRDevice *device = GetMirtINTRDevice();
  return device && device->TakeCommData(id, buffer, length);
}

void FrontClear(int64_t id) {
  if (MirtINTRDevice *device = GetMirtINTRDevice()) device->ClearComm(id);
}

bool FrontKeyHeld(int32_t key) {
  CCardUnitDevice *unit = GetCardUnitDevice();
  return unit && unit->IsKeyHeld(key);
}

bool FrontKeyPressed(int32_t key) {
  CCardUnitDevice *unit = GetCardUnitDevice();
  return unit && unit->IsKeyPressed(key);
}

MirtOvOnlineUpdater::OnlineUpdaterSettings &FrontSettings() {
  static MirtOvOnlineUpdater::OnlineUpdaterSettings settings;
  return settings;
}

// Both readers may stay null: the report then leaves out the module and ROM check pieces.
OnlineUpdaterReportSources g_report_sources = {nullptr, nullptr};

std::unique_ptr<OnlineUpdaterFront> &FrontSlot() {
  static std::unique_ptr<OnlineUpdaterFront> front;
  return front;
}

}  // namespace

// The front is made on the first call, from the settings and hooks as they stand then. Start,
// Stop, Enable and Update all come through here, so any of them can be that first call.
OnlineUpdaterFront &OnlineUpdater_GetInstance() {
  if (!FrontSlot()) FrontSlot() = std::make_unique<OnlineUpdaterFront>(FrontSettings(), OnlineUpdaterFront_DeviceHooks());
  return *FrontSlot();
}

void OnlineUpdater_Release() { FrontSlot().reset(); }

// Enable belongs after Start, because Start turns the enabled flag off and Update does nothing
// until both have been done.
bool OnlineUpdater_Start() { return OnlineUpdater_GetInstance().Start(); }
void OnlineUpdater_Stop() { OnlineUpdater_GetInstance().Stop(); }
void OnlineUpdater_Enable() { OnlineUpdater_GetInstance().SetEnabled(true); }
void OnlineUpdater_Update() { OnlineUpdater_GetInstance().Update(); }

// The slot is read directly, so asking for the status never creates a front. Without one the
// caller gets a default status.
void OnlineUpdater_GetStatus(MirtOvOnlineUpdater::OnlineUpdaterStatus *status) {
  if (status) *status = FrontSlot() ? FrontSlot()->GetStatus() : MirtOvOnlineUpdater::OnlineUpdaterStatus{};
}

// The table is writable because the last hook, the overlay's text drawing, starts null and is
// filled in by OnlineUpdater_SetOverlayDraw. The front draws nothing while it is null.
OnlineUpdaterFrontHooks &FrontDeviceHooks() {
  static OnlineUpdaterFrontHooks hooks = {FrontTakeUnasked, FrontSend,    FrontIsAnswered, FrontTakeReply,
                                          FrontClear,       FrontKeyHeld, FrontKeyPressed, nullptr};
  return hooks;
}

const OnlineUpdaterFrontHooks &OnlineUpdaterFront_DeviceHooks() { return FrontDeviceHooks(); }

void OnlineUpdater_SetOverlayDraw(void (*draw_text)(const char *text)) { FrontDeviceHooks().draw_text = draw_text; }

void OnlineUpdater_Configure(const MirtOvOnlineUpdater::OnlineUpdaterSettings &settings) { FrontSettings() = settings; }

void OnlineUpdater_SetReportSources(const OnlineUpdaterReportSources &sources) { g_report_sources = sources; }

void OnlineUpdater_BuildPcbStateReport() {
  // The step must outlive the call, since it holds the due time and whether a request is out. One
  // call only starts a request or checks on it, so this has to be called repeatedly.
  static PcbStateReportStep step;
  static const ShopRequestPort shop = {OvmServ::StartShop, OvmServ::GetShopState, OvmServ::GetShopResult};
  // The division turns the clock value into the seconds that Run counts in. The due time in an
  // answer is compared with this same value, so both must be on one clock. The sources are read
  // when the record is built, so newly set ones apply from the next report.
  step.Run(static_cast<uint32_t>(kzm_time_clock_get(1) / 1000), shop, [](PcbStateReport *report, bool answered) {
    BuildPcbStateReport(report, answered, g_report_sources);
  });
}
