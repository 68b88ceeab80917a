// Calendar conversion of unsigned 32-bit seconds since 1970, and the date
// and time-stamp texts. Local time is UTC plus the library's GMT offset,
// never the host's zone. Every fourth year is a leap year (exact for 1970 to
// 2099; the same rule continues up to 2106).
#include <cstring>

#include "kzm-printf.h"
#include "kzm-std-number.h"
#include "kzm-time.h"

namespace {

const char *const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char *const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char *const kFullDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};

int64_t floor_div(int64_t a, int64_t b) {
  int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

int32_t local_offset() { return kzm_time_ctrl(KZM_TIME_CTRL_GET_GMT_OFFSET); }

void gmtime(std_tm *tm, uint32_t t) {
  int64_t days = t / 86400, rest = t % 86400;
  tm->wday = (uint8_t)((days + 4) % 7);
  tm->hour = (uint8_t)(rest / 3600);
  tm->min = (uint8_t)(rest / 60 % 60);
  tm->sec = (uint8_t)(rest % 60);
  int64_t a = (4 * days + 1226) / 1461;
  int64_t c = days - floor_div(1461 * a + 1, 4) + 306;
  int64_t d = (5 * c + 2) / 153;
  tm->mday = (uint8_t)(c - (153 * d + 2) / 5 + 1);
  if (d < 10) {
    tm->mon = (uint8_t)(d + 2);
    a -= 1;
  } else {
    tm->mon = (uint8_t)(d - 10);
  }
  tm->year = (uint16_t)(a + 70);
  tm->yday = (uint16_t)(days - floor_div(1461 * a + 1, 4));
  tm->gmtoff = 0;
}

uint32_t timegm(const std_tm *tm) {
  int64_t leap = tm->mon < 2 ? 1 : 0;
  int64_t days = floor_div(1461 * (int64_t)tm->year - 1461 * leap - 100808, 4) + tm->mday +
                 floor_div(1836 * leap + 153 * (int64_t)tm->mon - 304, 5) - 307;
  return (uint32_t)(((days * 24 + tm->hour) * 60 + tm->min) * 60 + tm->sec);
}

int32_t localtime(std_tm *tm, uint32_t t) {
  int32_t offset = local_offset();
  gmtime(tm, t + (uint32_t)offset);
  tm->gmtoff = offset;
  return offset;
}

// ---- Parsing ----

struct cursor {
  const char *p;
};

bool take(cursor *c, const char *literal) {
  size_t n = std::strlen(literal);
  if (std::strncmp(c->p, literal, n) != 0) return false;
  c->p += n;
  return true;
}

char fold(char ch) { return ch >= 'A' && ch <= 'Z' ? (char)(ch - 'A' + 'a') : ch; }

bool take_folded(cursor *c, const char *word) {
  size_t n = 0;
  for (; word[n]; ++n)
    if (fold(c->p[n]) != fold(word[n])) return false;
  c->p += n;
  return true;
}

// Index of the first name in the table that the text starts with, any case.
int take_name(cursor *c, const char *const *names, int count) {
  for (int i = 0; i < count; ++i)
    if (take_folded(c, names[i])) return i;
  return -1;
}

bool is_digit(char ch) { return ch >= '0' && ch <= '9'; }

bool take_number(cursor *c, int digits, int limit, int *value) {
  int v = 0;
  for (int i = 0; i < digits; ++i) {
    if (!is_digit(c->p[i])) return false;
    v = v * 10 + (c->p[i] - '0');
  }
  if (v > limit) return false;
  c->p += digits;
  *value = v;
  return true;
}

bool take_time(cursor *c, std_tm *tm) {
  int h, m, s;
  if (!take_number(c, 2, 24, &h) || !take(c, ":") || !take_number(c, 2, 60, &m) ||
      !take(c, ":") || !take_number(c, 2, 60, &s))
    return false;
  tm->hour = (uint8_t)h;
  tm->min = (uint8_t)m;
  tm->sec = (uint8_t)s;
  return true;
}

bool at_end_or_space(const cursor *c) {
  char ch = *c->p;
  return ch == 0 || ch == ' ' || (ch >= '\t' && ch <= '\r');
}

void set_date(std_tm *tm, int year, int mon, int mday) {
  tm->year = (uint16_t)(year - 1900);
  tm->mon = (uint8_t)mon;
  tm->mday = (uint8_t)mday;
}

bool take_zone(cursor *c, int32_t *zone) {
  char sign = *c->p;
  if (sign == 0) return true;
  if (sign != '+' && sign != '-') return false;
  ++c->p;
  int hours, minutes = 0;
  if (!take_number(c, 2, 24, &hours) && !take_number(c, 1, 24, &hours)) return false;
  if (take(c, ":")) {
    if (!take_number(c, 2, 60, &minutes)) return false;
  } else if (*c->p) {
    return false;
  }
  *zone = (hours * 3600 + minutes * 60) * (sign == '-' ? -1 : 1);
  return true;
}

bool parse_numeric(const char *text, std_tm *tm, int32_t *zone) {
  cursor c = {text};
  int year, mon, mday;
  if (!take_number(&c, 4, 2999, &year)) return false;
  char sep = *c.p;
  if (sep != '-' && sep != '/') return false;
  ++c.p;
  if (!take_number(&c, 2, 12, &mon) || *c.p++ != sep || !take_number(&c, 2, 31, &mday) ||
      !take(&c, " ") || !take_time(&c, tm) || !take_zone(&c, zone))
    return false;
  set_date(tm, year, mon - 1, mday);
  return true;
}

bool parse_rfc1123(const char *text, std_tm *tm) {
  cursor c = {text};
  int mday, mon, year;
  if (take_name(&c, kDays, 7) < 0 || !take(&c, ", ") || !take_number(&c, 2, 31, &mday) ||
      !take(&c, " ") || (mon = take_name(&c, kMonths, 12)) < 0 || !take(&c, " ") ||
      !take_number(&c, 4, 2999, &year) || !take(&c, " ") || !take_time(&c, tm) ||
      !take(&c, " GMT") || !at_end_or_space(&c))
    return false;
  set_date(tm, year, mon, mday);
  return true;
}

bool parse_rfc850(const char *text, std_tm *tm) {
  cursor c = {text};
  int mday, mon, year;
  if (take_name(&c, kFullDays, 7) < 0 || !take(&c, ", ") || !take_number(&c, 2, 31, &mday) ||
      !take(&c, "-") || (mon = take_name(&c, kMonths, 12)) < 0 || !take(&c, "-") ||
      !take_number(&c, 2, 99, &year) || !take(&c, " ") || !take_time(&c, tm) ||
      !take(&c, " GMT") || !at_end_or_space(&c))
    return false;
  set_date(tm, 1900 + year, mon, mday);
  return true;
}

bool take_asctime_day(cursor *c, int *mday) {
  if (*c->p == ' ') {
    ++c->p;
    return take_number(c, 1, 9, mday);
  }
  return take_number(c, 2, 31, mday);
}

bool parse_asctime(const char *text, std_tm *tm) {
  cursor c = {text};
  int mday, mon, year;
  if (take_name(&c, kDays, 7) < 0 || !take(&c, " ") || (mon = take_name(&c, kMonths, 12)) < 0 ||
      !take(&c, " ") || !take_asctime_day(&c, &mday) || !take(&c, " ") || !take_time(&c, tm) ||
      !take(&c, " ") || !take_number(&c, 4, 2999, &year) || !at_end_or_space(&c))
    return false;
  set_date(tm, year, mon, mday);
  return true;
}

bool parse_any_date(const char *text, uint32_t *out) {
  std_tm tm;
  int32_t zone = 0;
  std::memset(&tm, 0, sizeof tm);
  bool ok = parse_numeric(text, &tm, &zone);
  if (!ok) {
    zone = 0;
    std::memset(&tm, 0, sizeof tm);
    ok = parse_rfc1123(text, &tm);
  }
  if (!ok) {
    std::memset(&tm, 0, sizeof tm);
    ok = parse_rfc850(text, &tm);
  }
  if (!ok) {
    std::memset(&tm, 0, sizeof tm);
    ok = parse_asctime(text, &tm);
  }
  if (ok) *out = timegm(&tm) - (uint32_t)zone;
  return ok;
}

// Reads one piece of a time stamp, which must be a whole decimal number.
bool timestamp_piece(const char *text, int length, int *value) {
  char piece[5];
  std::memcpy(piece, text, (size_t)length);
  piece[length] = 0;
  char *end;
  *value = std_strtol(piece, &end, 10);
  return end == piece + length && is_digit(piece[length - 1]);
}

bool parse_timestamp(const char *text, uint32_t *out) {
  if (std::strlen(text) != 14) return false;
  static const int kWidths[] = {4, 2, 2, 2, 2, 2};
  int field[6];
  const char *p = text;
  for (int i = 0; i < 6; ++i) {
    if (!timestamp_piece(p, kWidths[i], &field[i])) return false;
    p += kWidths[i];
  }
  std_tm tm;
  std::memset(&tm, 0, sizeof tm);
  set_date(&tm, field[0], field[1] - 1, field[2]);
  tm.hour = (uint8_t)field[3];
  tm.min = (uint8_t)field[4];
  tm.sec = (uint8_t)field[5];
  *out = std_mktime(&tm);
  return true;
}

}  // namespace

extern "C" {

uint32_t std_gmtime(std_tm *tm, uint32_t t) {
  gmtime(tm, t);
  return tm->year;
}

uint32_t std_timegm(const std_tm *tm) {
  return timegm(tm);
}

int32_t std_localtime(std_tm *tm, uint32_t t) {
  return localtime(tm, t);
}

uint32_t std_mktime(const std_tm *tm) {
  return timegm(tm) - (uint32_t)local_offset();
}

uint8_t std_format_date(char *buffer, int size, uint32_t t, uint8_t utc) {
  std_tm tm;
  if (utc)
    gmtime(&tm, t);
  else
    localtime(&tm, t);
  char sign = tm.gmtoff >= 0 ? '+' : '-';
  uint32_t magnitude = tm.gmtoff >= 0 ? (uint32_t)tm.gmtoff : 0u - (uint32_t)tm.gmtoff;
  unsigned hours = magnitude / 3600, minutes = magnitude % 3600 / 60;
  unsigned year = tm.year + 1900u, mon = tm.mon + 1u;
  int n;
  if (minutes == 0)
    n = std_snprintf(buffer, size, "%04u-%02u-%02u %02u:%02u:%02u%c%u", year, mon, tm.mday,
                     tm.hour, tm.min, tm.sec, sign, hours);
  else
    n = std_snprintf(buffer, size, "%04u-%02u-%02u %02u:%02u:%02u%c%02u:%02u", year, mon,
                     tm.mday, tm.hour, tm.min, tm.sec, sign, hours, minutes);
  return n < size;
}

int std_format_httpdate(char *buffer, int size, uint32_t t) {
  std_tm tm;
  gmtime(&tm, t);
  return std_snprintf(buffer, size, "%s, %02u %s %04u %02u:%02u:%02u GMT", kDays[tm.wday],
                      tm.mday, kMonths[tm.mon], tm.year + 1900u, tm.hour, tm.min, tm.sec);
}

uint8_t std_format_timestamp(char *buffer, int size, uint32_t t) {
  std_tm tm;
  localtime(&tm, t);
  int n = std_snprintf(buffer, size, "%04u%02u%02u%02u%02u%02u", tm.year + 1900u, tm.mon + 1u,
                       tm.mday, tm.hour, tm.min, tm.sec);
  // A count of 14 from a 14-byte buffer means the text was cut.
  return n == 14 && n < size;
}

uint8_t std_parse_date(uint32_t *out, const char *text) {
  return parse_any_date(text, out);
}

uint8_t std_parse_timestamp(uint32_t *out, const char *text) {
  return parse_timestamp(text, out);
}

}  // extern "C"
