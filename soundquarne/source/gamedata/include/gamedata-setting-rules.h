// Value rules of the operator settings: the cyclic "next"/"previous" steps
// of the menu items, the time-of-day window of a schedule entry and the
// conversions between seconds, minutes and hours with minutes.
#ifndef GAMEDATA_SETTING_RULES_H
#define GAMEDATA_SETTING_RULES_H

#include <cstdint>

enum { kStepPrevious = 0, kStepNext = 1 };

constexpr int32_t kMinutesPerDay = 1440;

// The value one step on within low .. low + count - 1, wrapping at both
// ends; a negative intermediate wraps to the top. A range of one value (or
// none) always gives low.
int32_t StepInRange(int32_t value, int32_t low, int32_t count, int32_t direction);

// 10 .. 100 in tens: above 100 gives 10, below 10 gives 100.
int32_t StepByTens(int32_t value, int32_t direction);

// A credits-per-play item after the lowest item was set: capped at 10, then
// raised to at least the lowest value. The item steps within lowest .. 9
// (StepInRange(value, lowest, 10 - lowest, direction)).
int32_t RaiseToLowestCredit(int32_t item, int32_t lowest);

// Whether hours:minutes lies in [start, end) of a schedule entry (minutes
// of the day). The operator's day starts at 05:00, so every time is moved
// into 300 .. 1739 first; an end not after the start lies on the next day.
bool IsInScheduleWindow(int32_t start_minutes, int32_t end_minutes, int32_t hours,
                        int32_t minutes);

// Whole hours, then whole minutes of the rest; leftover seconds dropped; a
// null output is skipped.
void SecondsAsHoursMinutes(int32_t seconds, int32_t *hours, int32_t *minutes);
void MinutesAsHoursMinutes(int32_t minutes, int32_t *hours_out, int32_t *minutes_out);
int32_t HoursMinutesAsSeconds(int32_t hours, int32_t minutes);
int32_t HoursMinutesAsMinutes(int32_t hours, int32_t minutes);

#endif
