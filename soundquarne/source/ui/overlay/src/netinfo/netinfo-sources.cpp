// The cabinet's own answers to what the network information reads: the
// partner device of the device table, the eco schedule of the operator's
// settings, the monitor and the I/O board, and the online updater's state
// as the shell installs its reader (idle while none is installed).
#include "device-jrma.h"
#include "device-mirtintr.h"
#include "device-monitor.h"
#include "device-table.h"
#include "gamedata-cabinet-setting.h"
#include "gamedata-manager.h"
#include "netinfo/netinfo-internal.h"

namespace ui_overlay {

namespace {

void ReadPartnerDevice(bool *play_allowed, bool *server_connected) {
  MirtINTRDevice *device = GetMirtINTRDevice();
  *play_allowed = device != nullptr && device->IsPlayAllowed();
  *server_connected = device != nullptr && device->IsServerConnected();
}

int32_t (*g_updaterStateReader)() = nullptr;

int32_t ReadInstalledUpdaterState() { return g_updaterStateReader ? g_updaterStateReader() : 0; }

bool EcoScheduleNow() {
  CCabinetSettingGameData *settings = GetCabinetSettingGameData();
  return settings != nullptr && settings->IsEcoModeTime();
}

void SetCabinetEcoOutputs(bool eco) {
  if (CMonitorDevice *monitor = GetMonitorDevice()) monitor->SetBacklight(!eco);
  if (CJRMADevice *board = GetJRMADevice()) board->SetEcoMode(eco);
}

const NetworkInfoSources kCabinetSources = {ReadPartnerDevice, ReadInstalledUpdaterState, EcoScheduleNow,
                                            SetCabinetEcoOutputs};
NetworkInfoSources g_netinfoSources = kCabinetSources;

}  // namespace

void SetNetworkInfoSources(const NetworkInfoSources *sources) {
  g_netinfoSources = sources ? *sources : kCabinetSources;
}

const NetworkInfoSources &GetNetworkInfoSources() { return g_netinfoSources; }

}  // namespace ui_overlay

void SetNetworkInfoUpdaterState(int32_t (*read_state)()) { ui_overlay::g_updaterStateReader = read_state; }
