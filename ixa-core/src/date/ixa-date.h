// The Date class of both script dialects: a time in milliseconds since 1970
// broken into calendar fields, local or UTC, through the platform's
// calendar functions; its methods, properties, statics and text forms.
#ifndef IXA_DATE_H
#define IXA_DATE_H

#include <stdint.h>

#include "ixa-native-call.h"

enum { IXA_TYPE_DATE = 140, IXA_CLASS_DATE = 276 };

// The record behind a Date value; `refs` counts the holders beyond the
// first (the 16-bit share counter of the object types).
typedef struct ixa_date {
  uint64_t time;
  int16_t refs;
} ixa_date;

static_assert(sizeof(ixa_date) == 16, "Date records are 16 bytes");

// Calendar fields as numbers that may lie outside their ranges: year since
// 1900, month 0 to 11, day 1 to 31, hour, minute, second.
typedef struct ixa_date_fields {
  int64_t year, month, day, hour, minute, second;
} ixa_date_fields;

// Seconds since 1970 of the fields in local time or UTC; fields out of
// range carry over linearly (31 February is 3 March, minute 90 is 1:30).
int64_t ixa_date_compose(const ixa_date_fields *fields, bool utc);
void ixa_date_break_down(uint64_t time, bool utc, ixa_date_fields *fields, int32_t *weekday);
// The platform's offset of local time from UTC in seconds.
int32_t ixa_date_local_offset(void);

extern const char *const ixa_date_day_names[7];
extern const char *const ixa_date_month_names[12];

void ixa_date_init(void);
ixa_date *ixa_date_new(uint64_t time);
// 0 when the record may go back to the heap; -6 while others still hold it.
int32_t ixa_date_release(void *record);

int32_t ixa_date_construct(ixa_native_call *call);
// The statics "UTC" and "parse".
int32_t ixa_date_static(ixa_native_call *call);
// Properties and method values; property writes; method calls.
int32_t ixa_date_get(ixa_date *date, ixa_native_call *call);
int32_t ixa_date_set(ixa_date *date, ixa_native_call *call);
int32_t ixa_date_call(ixa_date *date, ixa_native_call *call);

// Text forms, each within 64 bytes.
enum {
  IXA_DATE_TEXT_VALUE,  // the value's text when a script converts it
  IXA_DATE_TEXT_LOCALE,
  IXA_DATE_TEXT_DATE,
  IXA_DATE_TEXT_LOCALE_TIME,
  IXA_DATE_TEXT_TIME,
  IXA_DATE_TEXT_UTC,
  IXA_DATE_TEXT_SIZE = 64
};
const char *ixa_date_format(const ixa_date *date, int32_t form, char *out, int32_t size);

// Milliseconds since 1970 of a date text; false when it is not one.
bool ixa_date_parse_text(const char *text, int64_t *ms);

#endif
