// Date records, calendar arithmetic over the platform's functions, the
// constructor and the statics UTC and parse.
#include "ixa-date.h"

#include <string.h>

#include "ixa-heap.h"
#include "kzm-std-number.h"
#include "kzm-time.h"

// Creates and releases Date records, converts between a time and its calendar fields, and runs the
// constructor and the two statics. A record holds unsigned milliseconds, while the composing
// functions work in signed seconds with years counted from 1900 and months from 0. The constructor
// and UTC share time_of_fields and differ in whether the fields are read as local time or UTC.
static const char kDateClass[] = "DateClass";

enum { kUtcId = 1208, kParseId = 2400, kMaxFields = 7, kMsPerSecond = 1000 };

// Rounds down where C++ division rounds towards zero: -1 / 12 gives -1 here, not 0.
static int64_t floor_div(int64_t a, int64_t b) {
  int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Seconds that local time is ahead of UTC; ixa_date_compose subtracts them to reach UTC.
int32_t ixa_date_local_offset(void) { return kzm_time_ctrl(KZM_TIME_CTRL_GET_GMT_OFFSET); }

// The platform composes the first of the month; days and times are added
// here so that no field has to fit the platform's byte-sized ones.
int64_t ixa_date_compose(const ixa_date_fields *f, bool utc) {
  // Folding year and month into one count lets any month value carry: year 124 with month -1 is
  // 1487 months, which gives year 123, month 11.
  int64_t months = f->year * 12 + f->month;
  int64_t year = floor_div(months, 12);
  std_tm tm;
  memset(&tm, 0, sizeof tm);
  tm.year = (uint16_t)year;
  tm.mon = (uint8_t)(months - year * 12);
  tm.mday = 1;
  int64_t seconds = (int64_t)std_timegm(&tm) - (utc ? 0 : ixa_date_local_offset());
  // Day 0 subtracts one day from the first and so lands on the last day of the month before.
  return seconds + (f->day - 1) * 86400 + f->hour * 3600 + f->minute * 60 + f->second;
}

void ixa_date_break_down(uint64_t time, bool utc, ixa_date_fields *f, int32_t *weekday) {
  std_tm tm;
  // The milliseconds are dropped here; callers that need them take them from the time itself.
  uint32_t seconds = (uint32_t)(time / kMsPerSecond);
  if (utc) std_gmtime(&tm, seconds);
  else std_localtime(&tm, seconds);
  *f = {tm.year, tm.mon, tm.mday, tm.hour, tm.min, tm.sec};
  if (weekday) *weekday = tm.wday;
}

void ixa_date_init(void) { ixa_variant_set_class_release(IXA_TYPE_DATE, ixa_date_release); }

ixa_date *ixa_date_new(uint64_t time) {
  auto *d = (ixa_date *)ixa_alloc(sizeof(ixa_date));
  memset(d, 0, sizeof *d);
  d->time = time;
  return d;
}

int32_t ixa_date_release(void *record) {
  auto *d = (ixa_date *)record;
  // While references remain, one is given up and -6 returned. With none left the record is cleared
  // and 0 returned; the memory itself is not freed here.
  if (d->refs > 0) {
    d->refs--;
    return -6;
  }
  memset(d, 0, sizeof *d);
  return 0;
}

static int64_t int_arg(ixa_native_call *call, int32_t i, int64_t fallback) {
  ixa_variant *v = i < call->argc ? ixa_native_call_arg(call, i) : nullptr;
  return v ? ixa_variant_get_integer(v) : fallback;
}

// Milliseconds of (year, month[, day, hour, minute, second, ms]); a year
// whose low 16 bits are below 100 is one of the 1900s.
static int64_t time_of_fields(ixa_native_call *call, bool utc) {
  int64_t year = int_arg(call, 0, 0);
  ixa_date_fields f = {(uint16_t)year < 100 ? (uint16_t)year : year - 1900, int_arg(call, 1, 0),
                       int_arg(call, 2, 1), int_arg(call, 3, 0), int_arg(call, 4, 0),
                       int_arg(call, 5, 0)};
  // Milliseconds are added last and may have any size or sign: 1500 moves the time on by a second
  // and a half. A missing day defaults to 1, the other missing fields to 0.
  return ixa_date_compose(&f, utc) * kMsPerSecond + int_arg(call, 6, 0);
}

int32_t ixa_date_construct(ixa_native_call *call) {
  // Surplus arguments are reported but do not stop the construction; the first seven are used.
  if (call->argc > kMaxFields) ixa_report_new_argc(ixa_class_text(IXA_CLASS_DATE), call->argc);
  uint64_t time;
  if (call->argc <= 0) time = kzm_time_clock_get(0);
  else if (call->argc == 1) time = (uint64_t)ixa_variant_get_s64(ixa_native_call_arg(call, 0));
  else time = (uint64_t)time_of_fields(call, false);
  ixa_date *d = ixa_date_new(time);
  // The time has been computed from the arguments by now, so the old result can be freed before
  // the new record takes its place.
  variant_object_free(call->result);
  call->result->tag = IXA_TAG_OBJECT;
  call->result->sub = IXA_TYPE_DATE;
  call->result->v.p = d;
  return 0;
}

static void parse(ixa_native_call *call) {
  if (call->argc != 1) ixa_report_method_argc_of(kDateClass, call);
  ixa_variant *arg = call->argc >= 1 ? ixa_native_call_arg(call, 0) : nullptr;
  if (!arg) return ixa_variant_set_nan(call->result);
  alignas(4) char buffer[64];
  char *text = ixa_variant_get_string_core(arg, buffer, sizeof buffer, 1);
  int64_t ms = 0;
  bool parsed = ixa_date_parse_text(text, &ms);
  // The text may lie in the local buffer or in a separate allocation; only the latter is freed,
  // and not before parsing is done with it.
  if (text != buffer) ixa_free(text);
  if (parsed) return ixa_variant_set_s64(call->result, ms);
  ixa_report_arg_error(ixa_class_text(IXA_CLASS_DATE), ixa_native_call_member(call), "date", arg);
  ixa_variant_set_nan(call->result);
}

int32_t ixa_date_static(ixa_native_call *call) {
  if (call->name_id == kParseId) {
    parse(call);
    return 0;
  }
  if (call->name_id != kUtcId) return -4;
  // Unlike the constructor, a wrong count ends the call here without setting a result, and the id
  // still counts as handled.
  if (call->argc < 1 || call->argc > kMaxFields) {
    ixa_report_method_argc_of(kDateClass, call);
    return 0;
  }
  ixa_variant_set_s64(call->result, time_of_fields(call, true));
  return 0;
}
