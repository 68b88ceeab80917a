// What the settings hand to the cabinet's devices and to the bookkeeping
// data. Their owners are not part of this library yet: each stand-in takes
// its arguments and does nothing, so the settings' calls stay in place for
// the real services.
#ifndef GAMEDATA_SETTINGS_DEVICE_STANDINS_H
#define GAMEDATA_SETTINGS_DEVICE_STANDINS_H

#include <cstdint>

#include "gamedata-cabinet-setting.h"

namespace gamedata_settings {

void MonitorSetLevels(int32_t brightness, int32_t contrast);
void SetAmplifierVolume(int32_t sound, int32_t woofer, int32_t third);
void PrinterSetInUse(bool in_use);
// The bookkeeping data's roll-over to the current date; its layout belongs
// to the operator menu, so the 6220 bytes stay as they are here.
void BookkeepingDataRollOver(CabinetBookkeeping *book, int32_t local_seconds);

}  // namespace gamedata_settings

#endif
