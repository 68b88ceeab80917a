// The operations of the small operator records: their stored forms, edit
// steps and bounds. Stored values are taken as read; the bounds apply where
// a value is set or where it indexes a table.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "gamedata-cabinet-blob.h"
#include "gamedata-cabinet-setting.h"
#include "gamedata-setting-rules.h"
#include "gamedata-value-rules.h"
#include "kzm-time.h"
#include "settings/setting-devices.h"

namespace {

constexpr int32_t kOffsetLimit = 43200;
constexpr int32_t kSecondsPerDay = 86400;
const uint8_t kAttractVolumeBytes[11] = {0, 12, 25, 38, 50, 63, 76, 88, 101, 114, 127};

}  // namespace

// --- monitor -------------------------------------------------------------

void CabinetMonitorSettings::Apply() const {
  gamedata_settings::MonitorSetLevels(brightness, contrast);
}

bool LoadMonitorSettings(CabinetMonitorSettings *monitor) {
  return LoadCabinetBlob("monitor", monitor, sizeof *monitor);
}

bool SaveMonitorSettings(const CabinetMonitorSettings &monitor) {
  return SaveCabinetBlob("monitor", &monitor, sizeof monitor);
}

// --- game ----------------------------------------------------------------

void CabinetGameSettings::SetDefaults() { *this = CabinetGameSettings{0, 0, 1380, -1}; }

void CabinetGameSettings::Load() {
  if (!LoadCabinetBlob("game", &shopClose, 8)) {
    operationMode = 0;
    shopClose = 0;
    shopCloseMinutes = 1380;
  }
  if (!LoadCabinetBlob("game2", &continueLimit, 4)) continueLimit = -1;
}

bool CabinetGameSettings::Save() const {
  bool second = SaveCabinetBlob("game2", &continueLimit, 4);
  bool first = SaveCabinetBlob("game", &shopClose, 8);
  return first && second;
}

void CabinetGameSettings::SetShopCloseMinutes(int32_t minutes) {
  shopCloseMinutes = std::clamp(minutes, 0, kMinutesPerDay) % kMinutesPerDay;
}

void CabinetGameSettings::StepShopCloseMinutes(int32_t direction) {
  if (direction == kStepNext) {
    shopCloseMinutes = shopCloseMinutes + 5 >= kMinutesPerDay ? 0 : shopCloseMinutes + 5;
  } else {
    shopCloseMinutes -= 5;
    if (shopCloseMinutes < 0) shopCloseMinutes += kMinutesPerDay;
  }
}

void CabinetGameSettings::StepContinueLimit(int32_t direction) {
  if (direction == kStepNext)
    continueLimit = continueLimit == -1 ? 0 : -1;
  else
    continueLimit = continueLimit == -1 ? 0 : std::max(continueLimit - 1, -1);
}

void CabinetGameSettings::ContinueLimitText(char *buffer, uint32_t size) const {
  if (continueLimit == -1)
    std::snprintf(buffer, size, "ON");
  else if (continueLimit == 0)
    std::snprintf(buffer, size, "OFF");
  else
    std::snprintf(buffer, size, "%d", (int)continueLimit);
}

// --- clock ---------------------------------------------------------------

void CabinetClockSettings::SetDefaults(int32_t soft_region) {
  clockSet = 0;
  offsetSeconds = soft_region == kSoftRegionJ ? 32400 : 0;
}

int32_t CabinetClockSettings::GetLocalSeconds() const {
  // A stored offset is outside data: the sum wraps rather than overflows.
  return (int32_t)((uint32_t)(kzm_time_clock_get(0) / 1000) + (uint32_t)offsetSeconds);
}

void CabinetClockSettings::StepTimeField(int32_t field, int32_t direction) {
  int32_t sign = direction == kStepNext ? 1 : -1;
  // A stored offset past the window (the menu never writes one) is first
  // brought back into it, a whole number of days away.
  if (offsetSeconds > kOffsetLimit || offsetSeconds < -kOffsetLimit) {
    int32_t of_day = ((offsetSeconds % kSecondsPerDay) + kSecondsPerDay) % kSecondsPerDay;
    offsetSeconds = of_day > kOffsetLimit ? of_day - kSecondsPerDay : of_day;
  }
  int32_t local = GetLocalSeconds();
  int32_t of_day = ((local % kSecondsPerDay) + kSecondsPerDay) % kSecondsPerDay;
  int32_t minutes = of_day / 60 % 60, seconds = of_day % 60;
  if (field == kClockHours) {
    offsetSeconds += 3600 * sign;
  } else if (field == kClockMinutes) {
    offsetSeconds += 60 * sign;
    if (minutes + sign > 59) offsetSeconds -= 3600;
    if (minutes + sign < 0) offsetSeconds += 3600;
  } else {
    offsetSeconds += sign;
    if (seconds + sign > 59) offsetSeconds -= 60;
    if (seconds + sign < 0) offsetSeconds += 60;
  }
  if (offsetSeconds > kOffsetLimit) offsetSeconds -= kSecondsPerDay;
  if (offsetSeconds < -kOffsetLimit) offsetSeconds += kSecondsPerDay;
}

// --- sound ---------------------------------------------------------------

float CabinetSoundSettings::AttractVolumeFloat() const {
  return (float)std::clamp(attractVolume, 0, 10) / 10.0f;
}

uint8_t CabinetSoundSettings::AttractVolumeByte() const {
  return kAttractVolumeBytes[std::clamp(attractVolume, 0, 10)];
}

void CabinetSoundSettings::SetAttractVolume(int32_t index) { attractVolume = std::clamp(index, 0, 10); }

void CabinetSoundSettings::StepAttractVolume(int32_t direction) {
  SetAttractVolume(std::clamp(attractVolume, 0, 10) + (direction == kStepNext ? 1 : -1));
}
void CabinetSoundSettings::SetSoundVolume(int32_t volume) { soundVolume = std::clamp(volume, 0, 30); }
void CabinetSoundSettings::SetWooferVolume(int32_t volume) { wooferVolume = std::clamp(volume, 0, 30); }

void CabinetSoundSettings::Apply() const {
  gamedata_settings::SetAmplifierVolume(soundVolume, wooferVolume, 0);
}

// --- network -------------------------------------------------------------

void CabinetNetSettings::SetShopName(const char *name) {
  std::memset(shopName, 0, sizeof shopName);
  if (!name) return;
  size_t length = 0, limit = sizeof shopName - 1;
  // Double-byte characters (lead byte 0x81..0xFE) go whole or not at all.
  while (name[length]) {
    size_t width = ((uint8_t)name[length] >= 0x81 && (uint8_t)name[length] <= 0xfe &&
                    name[length + 1])
                       ? 2
                       : 1;
    if (length + width > limit) break;
    length += width;
  }
  std::memcpy(shopName, name, length);
}

bool CabinetNetSettings::Save() const { return SaveCabinetBlob("net", this, sizeof *this); }

void CabinetNetSettings::SetCabinetGroup(int32_t group) { cabinetGroup = std::clamp(group, 0, 15); }

void CabinetNetSettings::StepCabinetGroup(int32_t direction) {
  cabinetGroup = StepInRange(cabinetGroup, 0, 16, direction);
}

// --- printer -------------------------------------------------------------

void CabinetPrinterSettings::StepPurchaseLimitCode(int32_t direction) {
  purchaseLimitCode = StepInRange(purchaseLimitCode, 0, 5, direction);
}

void CabinetPrinterSettings::SetUsePrinter(int32_t value) {
  PickInRangeOrDefault(value, 0, 2, 0, &usePrinter);
}

void CabinetPrinterSettings::SetShowRemaining(int32_t value) {
  PickInRangeOrDefault(value, 0, 2, 1, &showRemaining);
}

void CabinetPrinterSettings::SetPurchaseLimitCode(int32_t value) {
  PickInRangeOrDefault(value, 0, 5, 4, &purchaseLimitCode);
}

bool CabinetPrinterSettings::Equals(const CabinetPrinterSettings &other) const {
  return std::memcmp(this, &other, sizeof *this) == 0;
}

bool CabinetPrinterSettings::Load() {
  bool loaded = LoadCabinetBlob("printer", this, sizeof *this);
  if (loaded) purchaseLimitCode = 4;
  return loaded;
}

bool CabinetPrinterSettings::Save() {
  purchaseLimitCode = 4;
  Apply();
  return SaveCabinetBlob("printer", this, sizeof *this);
}

void CabinetPrinterSettings::Apply() const { gamedata_settings::PrinterSetInUse(usePrinter == 1); }

// --- power saving --------------------------------------------------------

bool IsEcoModeTimeAt(const CabinetEcoSettings &eco, int32_t soft_region, int32_t weekday,
                     int32_t hour, int32_t minute) {
  if (soft_region != kSoftRegionJ || weekday < 0 || weekday > 6) return false;
  int32_t w = eco.weekly[weekday];
  if (w != 0 && w != 1) return false;
  const CabinetEcoPattern &p = eco.patterns[w];
  int32_t t = hour * 60 + minute;
  auto covers = [t](int32_t s, int32_t e) {
    if (s == e) return true;
    if (s < e) return s <= t && t <= e;
    return t <= e || (s <= t && t <= kMinutesPerDay);
  };
  return covers(p.part1Start, p.part1End) || covers(p.part2Start, p.part2End);
}
