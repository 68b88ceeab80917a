// The settings' calls into the installed device operations.
#ifndef GAMEDATA_SETTINGS_SETTING_DEVICES_H
#define GAMEDATA_SETTINGS_SETTING_DEVICES_H

#include <cstdint>

namespace gamedata_settings {

void MonitorSetLevels(int32_t brightness, int32_t contrast);
void SetAmplifierVolume(int32_t sound, int32_t woofer, int32_t third);
void PrinterSetInUse(bool in_use);

}  // namespace gamedata_settings

#endif
