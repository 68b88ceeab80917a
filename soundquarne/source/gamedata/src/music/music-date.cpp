// Distribution dates (YYYYMMDD) to seconds since 1970 by the March-based
// civil calendar: January and February count as months 13 and 14 of the
// previous year, so the leap day ends the counted year. The sum is taken in
// 64 bits and the result keeps its low 32 bits.
#include "gamedata-music-info.h"

namespace {

// Days from the calendar's origin to 1970-01-01.
int64_t days_from_origin(int64_t year, int64_t month, int64_t day) {
  int64_t month_term;
  if (month <= 2) {
    year -= 1;
    month_term = (month * 306 + 3978) / 10;
  } else {
    month_term = (month * 306 + 306) / 10;
  }
  return year * 365 + year / 4 - year / 100 + year / 400 + month_term + day;
}

}  // namespace

int32_t DateToSeconds(uint32_t yyyymmdd) {
  int64_t year = yyyymmdd / 10000, month = yyyymmdd / 100 % 100, day = yyyymmdd % 100;
  int64_t epoch = days_from_origin(1970, 1, 1);
  int64_t seconds = (days_from_origin(year, month, day) - epoch) * 86400;
  return (int32_t)(uint32_t)(uint64_t)seconds;
}
