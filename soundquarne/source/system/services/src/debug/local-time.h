// Local civil time of the cabinet: the platform's wall clock plus its
// time-zone offset, never the host's zone.
#ifndef APP_DEBUG_LOCAL_TIME_H
#define APP_DEBUG_LOCAL_TIME_H

#include <cstdint>

struct LocalTime {
  int32_t year, month, day, hour, minute, second, millisecond;
};

LocalTime GetLocalTime();

#endif
