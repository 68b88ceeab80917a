// The PC clock against the partner server's time. The server's time is
// outside input: one before this program was built is refused, so a board
// with a wrong clock cannot set the cabinet back.
#include "boot/boot-clock.h"

#include <time.h>

#include <cstdio>
#include <cstring>

#include "kzm-log.h"

namespace {

const int64_t kAllowedDrift = 300;

int64_t NowSeconds() {
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  return (int64_t)now.tv_sec;
}

// Midnight (UTC) of the day this file was compiled.
int64_t BuildDate() {
  static const char kMonths[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
  char month[4] = {};
  int day = 0, year = 0;
  if (sscanf(__DATE__, "%3s %d %d", month, &day, &year) != 3) return 0;
  const char *found = strstr(kMonths, month);
  struct tm date = {};
  date.tm_year = year - 1900;
  date.tm_mon = found ? (int)(found - kMonths) / 3 : 0;
  date.tm_mday = day;
  return (int64_t)timegm(&date);
}

}  // namespace

bool SetRealTimeClock(int64_t seconds) {
  struct timespec when = {};
  when.tv_sec = (time_t)seconds;
  return clock_settime(CLOCK_REALTIME, &when) == 0;
}

bool IsSystemClockInSync(int64_t server_seconds) {
  if (server_seconds < 0) return true;
  int64_t drift = NowSeconds() - server_seconds;
  return drift <= kAllowedDrift && drift >= -kAllowedDrift;
}

bool SetSystemTimeFromServer(int64_t server_seconds, bool (*set_clock)(int64_t)) {
  if (server_seconds < 0) return false;
  if (server_seconds < BuildDate()) {
    log_warning(kBootModule, "server time %lld is before the build date, the clock stays",
                (long long)server_seconds);
    return false;
  }
  if (!set_clock(server_seconds)) {
    log_warning(kBootModule, "cannot set the clock to the server time %lld",
                (long long)server_seconds);
    return false;
  }
  return true;
}
