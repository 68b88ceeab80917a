#include "settings/device-standins.h"

namespace gamedata_settings {

void MonitorSetLevels(int32_t, int32_t) {}
void SetAmplifierVolume(int32_t, int32_t, int32_t) {}
void PrinterSetInUse(bool) {}
void BookkeepingDataRollOver(CabinetBookkeeping *, int32_t) {}

}  // namespace gamedata_settings
