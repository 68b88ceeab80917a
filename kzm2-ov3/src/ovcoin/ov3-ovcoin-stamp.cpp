// The consume stamp, and the forms in which card secrets reach the log.
#include <cstdio>
#include <cstring>
#include <ctime>

#include "kzm-mdigest.h"
#include "kzm-time.h"
#include "ovcoin.h"

void ovcoin_stamp_now(ovcoin_stamp *out) {
  uint64_t ms = kzm_time_clock_get(1);
  time_t seconds = (time_t)(ms / 1000);
  struct tm t {};
  gmtime_r(&seconds, &t);
  char date[48];
  std::snprintf(date, sizeof date, "%04d-%02d-%02dT%02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                t.tm_hour, t.tm_min, t.tm_sec);
  std::memcpy(out->esdate, date, sizeof out->esdate - 1);
  out->esdate[sizeof out->esdate - 1] = '\0';
  char text[64];
  int length = std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", t.tm_year + 1900,
                             t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, (int)(ms % 1000));
  uint8_t digest[32];
  mdigest_calc(MDIGEST_SHA256, text, (uint32_t)length, digest, sizeof digest);
  for (int i = 0; i < 32; ++i) std::snprintf(out->esid + 2 * i, 3, "%02x", digest[i]);
}

const char *ovcoin_hidden_password(const char *) { return "****"; }

const char *ovcoin_hidden_id(const char *id, char out[6]) {
  size_t length = id ? std::strlen(id) : 0;
  const char *tail = length > 4 ? id + length - 4 : (id ? id : "");
  std::snprintf(out, 6, "*%s", tail);
  return out;
}
