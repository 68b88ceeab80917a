// What the settings hand to the cabinet's devices, the bookkeeping data
// and the shop-closing watch. Their owners are not part of this library
// yet: each stand-in keeps what it was given and does nothing else, so
// the settings' calls stay in place for the real services.
#ifndef GAMEDATA_SETTINGS_DEVICE_STANDINS_H
#define GAMEDATA_SETTINGS_DEVICE_STANDINS_H

#include <cstdint>

#include "gamedata-cabinet-setting.h"

namespace gamedata_settings {

struct DeviceRequests {
  int32_t brightness = -1, contrast = -1;                 // monitor
  int32_t soundVolume = -1, wooferVolume = -1, third = -1;  // amplifier
  int32_t printerInUse = -1;
  int32_t printerRefreshes = 0;
  int32_t shopCloseFlag = -1, shopCloseSeconds = -1;      // shop-closing watch
};

DeviceRequests *LastDeviceRequests();

void MonitorSetLevels(int32_t brightness, int32_t contrast);
void SetAmplifierVolume(int32_t sound, int32_t woofer, int32_t third);
void PrinterSetInUse(bool in_use);
void ShopClosingWatchUpdate(int32_t local_seconds, int32_t close_seconds, int32_t close_flag);
// The bookkeeping data's roll-over to the current date; its layout belongs
// to the operator menu, so the 6220 bytes stay as they are here.
void BookkeepingDataRollOver(CabinetBookkeeping *book, int32_t local_seconds);

}  // namespace gamedata_settings

#endif
