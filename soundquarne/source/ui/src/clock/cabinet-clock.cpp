// The cabinet clock follows the operator's offset rather than the host's
// zone, so every screen and the bookkeeping agree on the day.
#include "ui-cabinet-clock.h"

#include "gamedata-book-record.h"
#include "gamedata-manager.h"
#include "kzm-time.h"

int32_t GetCabinetTime() {
  CCabinetSettingGameData *settings = GetCabinetSettingGameData();
  if (settings) return settings->GetClockSettings()->GetLocalSeconds();
  return (int32_t)(uint32_t)(kzm_time_clock_get(0) / 1000);
}

int32_t GetCabinetDay() { return CabinetDayOf(GetCabinetTime()); }

int32_t GetCabinetWeekday() { return CabinetWeekdayOf(GetCabinetTime()); }

void FormatCurrentTime(std_tm *out) { std_gmtime(out, (uint32_t)GetCabinetTime()); }

int32_t GetCabinetHour() {
  std_tm now;
  FormatCurrentTime(&now);
  return now.hour;
}
