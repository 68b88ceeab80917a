#include "settings/device-standins.h"

namespace gamedata_settings {

DeviceRequests *LastDeviceRequests() {
  static DeviceRequests requests;
  return &requests;
}

void MonitorSetLevels(int32_t brightness, int32_t contrast) {
  LastDeviceRequests()->brightness = brightness;
  LastDeviceRequests()->contrast = contrast;
}

void SetAmplifierVolume(int32_t sound, int32_t woofer, int32_t third) {
  DeviceRequests *r = LastDeviceRequests();
  r->soundVolume = sound;
  r->wooferVolume = woofer;
  r->third = third;
}

void PrinterSetInUse(bool in_use) {
  LastDeviceRequests()->printerInUse = in_use ? 1 : 0;
  ++LastDeviceRequests()->printerRefreshes;
}

void ShopClosingWatchUpdate(int32_t, int32_t close_seconds, int32_t close_flag) {
  LastDeviceRequests()->shopCloseFlag = close_flag;
  LastDeviceRequests()->shopCloseSeconds = close_seconds;
}

void BookkeepingDataRollOver(CabinetBookkeeping *, int32_t) {}

}  // namespace gamedata_settings
