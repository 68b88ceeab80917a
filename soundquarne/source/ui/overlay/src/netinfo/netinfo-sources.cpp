// The cabinet's own answers to what the network information reads: the
// partner device of the device table, the eco schedule of the operator's
// settings, the monitor and the I/O board. The online updater is not part
// of this build yet, so its state reads idle.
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

int32_t UpdaterNotBuilt() { return 0; }

bool EcoScheduleNow() {
  CCabinetSettingGameData *settings = GetCabinetSettingGameData();
  return settings != nullptr && settings->IsEcoModeTime();
}

void SetCabinetEcoOutputs(bool eco) {
  if (CMonitorDevice *monitor = GetMonitorDevice()) monitor->SetBacklight(!eco);
  if (CJRMADevice *board = GetJRMADevice()) board->SetEcoMode(eco);
}

const NetworkInfoSources kCabinetSources = {ReadPartnerDevice, UpdaterNotBuilt, EcoScheduleNow,
                                            SetCabinetEcoOutputs};
NetworkInfoSources g_netinfoSources = kCabinetSources;

}  // namespace

void SetNetworkInfoSources(const NetworkInfoSources *sources) {
  g_netinfoSources = sources ? *sources : kCabinetSources;
}

const NetworkInfoSources &GetNetworkInfoSources() { return g_netinfoSources; }

}  // namespace ui_overlay
