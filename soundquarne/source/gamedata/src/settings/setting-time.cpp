// Time-of-day rules of the settings: the schedule window, measured in an
// operator day that starts at 05:00, and the plain unit conversions.
#include "gamedata-setting-rules.h"

namespace {

const int32_t kDayMinutes = 1440;
const int32_t kOperatorDayStart = 300;

// Minutes of the day moved into the operator day, 300 .. 1739.
int32_t operator_minutes(int64_t minutes) {
  int64_t r = (minutes - kOperatorDayStart) % kDayMinutes;
  if (r < 0) r += kDayMinutes;
  return (int32_t)r + kOperatorDayStart;
}

}  // namespace

bool IsInScheduleWindow(int32_t start_minutes, int32_t end_minutes, int32_t hours,
                        int32_t minutes) {
  int32_t start = operator_minutes(start_minutes);
  int32_t end = operator_minutes(end_minutes);
  int32_t now = operator_minutes((int64_t)hours * 60 + minutes);
  if (end <= start) end += kDayMinutes;
  return start <= now && now < end;
}

void SecondsAsHoursMinutes(int32_t seconds, int32_t *hours, int32_t *minutes) {
  if (hours) *hours = seconds / 3600;
  if (minutes) *minutes = seconds % 3600 / 60;
}

// The same split as of minutes x 60 seconds, without the multiplication.
void MinutesAsHoursMinutes(int32_t minutes, int32_t *hours_out, int32_t *minutes_out) {
  if (hours_out) *hours_out = minutes / 60;
  if (minutes_out) *minutes_out = minutes % 60;
}

int32_t HoursMinutesAsSeconds(int32_t hours, int32_t minutes) {
  return hours * 3600 + minutes * 60;
}

int32_t HoursMinutesAsMinutes(int32_t hours, int32_t minutes) { return hours * 60 + minutes; }
