// The installed device operations; the main thread installs and calls them.
#include "gamedata-setting-devices.h"
#include "settings/setting-devices.h"

namespace {

const SettingDeviceOps *g_ops;

}  // namespace

void SetSettingDeviceOps(const SettingDeviceOps *ops) { g_ops = ops; }

namespace gamedata_settings {

void MonitorSetLevels(int32_t brightness, int32_t contrast) {
  if (g_ops && g_ops->set_monitor_levels) g_ops->set_monitor_levels(brightness, contrast);
}

void SetAmplifierVolume(int32_t sound, int32_t woofer, int32_t third) {
  if (g_ops && g_ops->set_amplifier_volume) g_ops->set_amplifier_volume(sound, woofer, third);
}

void PrinterSetInUse(bool in_use) {
  if (g_ops && g_ops->set_printer_in_use) g_ops->set_printer_in_use(in_use);
}

}  // namespace gamedata_settings
