// Text forms of a Date: the value's own text, the locale forms on a
// 12-hour clock, the time with its offset and the UTC form.
#include "ixa-date.h"
#include "kzm-printf.h"

// Formats a Date record as text: view_of breaks the time into plain integers and names, and
// ixa_date_format prints the chosen form into the caller's buffer and returns it. The parser
// compares its tokens with these same two name tables, so their spelling and order decide both
// what is printed and what can be read back.
const char *const ixa_date_day_names[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char *const ixa_date_month_names[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

typedef struct date_view {
  int year, month, day, hour, minute, second, weekday;
  const char *day_name, *month_name;
} date_view;

static date_view view_of(const ixa_date *d, bool utc) {
  ixa_date_fields f;
  int32_t weekday;
  ixa_date_break_down(d->time, utc, &f, &weekday);
  // The remainders keep both lookups inside their tables whatever the break-down delivers.
  return {(int)f.year + 1900, (int)f.month, (int)f.day,  (int)f.hour,
          (int)f.minute,      (int)f.second, (int)weekday, ixa_date_day_names[weekday % 7],
          ixa_date_month_names[f.month % 12]};
}

// Hours 0 and 12 both show as 12, and 13 shows as 1.
static int hour12(int hour) { return hour % 12 == 0 ? 12 : hour % 12; }
static const char *meridiem(int hour) { return hour < 12 ? "AM" : "PM"; }

const char *ixa_date_format(const ixa_date *d, int32_t form, char *out, int32_t size) {
  date_view v = view_of(d, form == IXA_DATE_TEXT_UTC);
  int32_t offset = ixa_date_local_offset();
  char sign = offset < 0 ? '-' : '+';
  // Splitting the magnitude keeps the sign out of both parts: -19800 prints as "-0530".
  int magnitude = offset < 0 ? -offset : offset;
  int offset_hours = magnitude / 3600, offset_minutes = magnitude / 60 % 60;
  switch (form) {
    case IXA_DATE_TEXT_VALUE:
      // With the offset taken aside, the parser sees this text as its MNDN pattern, so a change of
      // field order here affects reading it back.
      std_snprintf(out, size, "%s %s %d %02d:%02d:%02d GMT%c%02d%02d %d", v.day_name, v.month_name,
                   v.day, v.hour, v.minute, v.second, sign, offset_hours, offset_minutes, v.year);
      break;
    case IXA_DATE_TEXT_LOCALE:
      // The AM/PM mark has to follow the time, as the parser refuses one placed before the hour.
      std_snprintf(out, size, "%s %s %d %d %02d:%02d:%02d %s", v.day_name, v.month_name, v.day,
                   v.year, hour12(v.hour), v.minute, v.second, meridiem(v.hour));
      break;
    case IXA_DATE_TEXT_DATE:
      std_snprintf(out, size, "%s %s %d %d", v.day_name, v.month_name, v.day, v.year);
      break;
    case IXA_DATE_TEXT_LOCALE_TIME:
      std_snprintf(out, size, "%02d:%02d:%02d %s", hour12(v.hour), v.minute, v.second,
                   meridiem(v.hour));
      break;
    case IXA_DATE_TEXT_TIME:
      std_snprintf(out, size, "%02d:%02d:%02d GMT%c%02d%02d", v.hour, v.minute, v.second, sign,
                   offset_hours, offset_minutes);
      break;
    default:
      std_snprintf(out, size, "%s %s %d %02d:%02d:%02d %d UTC", v.day_name, v.month_name, v.day,
                   v.hour, v.minute, v.second, v.year);
      break;
  }
  return out;
}
