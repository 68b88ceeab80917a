// The cabinet clock: the platform's wall clock 0 in whole seconds plus the
// operator's clock offset, and the calendar values the front end and the
// bookkeeping read from it. Main thread only (the settings are).
#ifndef UI_CABINET_CLOCK_H
#define UI_CABINET_CLOCK_H

#include <cstdint>

#include "gamedata-book-record.h"  // WeekdayAdd
#include "kzm-std-number.h"

constexpr int32_t kSecondsPerCabinetDay = 86400;

// Without the operator settings (before the game data exist) the offset is 0.
int32_t GetCabinetTime();
// Days since 1970-01-01.
int32_t GetCabinetDay();
// 0 Sunday .. 6 Saturday.
int32_t GetCabinetWeekday();
int32_t GetCabinetHour();
// The cabinet time broken down as UTC (years since 1900).
void FormatCurrentTime(std_tm *out);

#endif
