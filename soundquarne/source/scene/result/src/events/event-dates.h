// The dates the event windows show: seconds since the epoch in the
// cabinet's local time.
#ifndef RESULT_EVENTS_EVENT_DATES_H
#define RESULT_EVENTS_EVENT_DATES_H

#include <cstdint>
#include <ctime>

struct EventLocalDate {
  int year, month, day, hour, minute;
};

inline EventLocalDate ToEventLocalDate(uint32_t seconds) {
  time_t t = (time_t)seconds;
  struct tm local = {};
  localtime_r(&t, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min};
}

#endif
