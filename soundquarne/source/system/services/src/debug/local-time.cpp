#include "debug/local-time.h"

#include <ctime>

#include "kzm-time.h"

LocalTime GetLocalTime() {
  int64_t msec =
      (int64_t)kzm_time_clock_get(0) + (int64_t)kzm_time_ctrl(KZM_TIME_CTRL_GET_GMT_OFFSET) * 1000;
  time_t seconds = (time_t)(msec / 1000);
  struct tm broken {};
  gmtime_r(&seconds, &broken);
  return {broken.tm_year + 1900, broken.tm_mon + 1, broken.tm_mday,        broken.tm_hour,
          broken.tm_min,         broken.tm_sec,     (int32_t)(msec % 1000)};
}
