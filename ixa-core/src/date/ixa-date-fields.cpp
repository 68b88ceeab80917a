// Date members: the getters and setters of the older dialect, the
// properties of the newer one and the text methods.
#include "ixa-class-methods.h"
#include "ixa-date.h"

// Maps a Date member's name id to a field, a local or UTC form and a handler. Reads go through
// ixa_date_get and writes through ixa_date_set, while ixa_date_call runs the getter, setter and
// text methods; they return 0 for an id they handled and -4 for one they do not know. field_value
// and set_fields break the record's single millisecond time into calendar fields, and set_fields
// composes it again, so no field is stored on its own. The id ranges, the tables and the field
// numbers index one another and must change together.
static const char kDate[] = "Date";

// Fields in the order setters with several arguments run through them.
enum Field { kYear, kMonth, kDay, kHours, kMinutes, kSeconds, kMilliseconds, kWeekday, kTime, kOffset };

enum {
  kFirstProperty = 1859,  // fullYear, fullYearUTC, month ... millisecondsUTC
  kOffsetProperty = 1875,
  kTimeProperty = 1876,
  kFirstSetter = 2304,  // setDate, setUTCDate ... setSeconds, setUTCSeconds
  kSetTime = 2318,
  kToLocaleString = 2375,
  kToDateString = 2395,  // ... toUTCString 2399
  kToUTCString = 2399
};

typedef struct date_member {
  uint16_t id;
  uint8_t field;
  bool utc;
} date_member;

static const date_member kGetters[] = {
    {1193, kYear, false},    {1194, kYear, true},      {1195, kMonth, false},
    {1196, kMonth, true},    {1197, kDay, false},      {1198, kDay, true},
    {1199, kWeekday, false}, {1246, kWeekday, true},   {1200, kHours, false},
    {1201, kHours, true},    {1202, kMinutes, false},  {1203, kMinutes, true},
    {1204, kSeconds, false}, {1205, kSeconds, true},   {1206, kTime, false},
    {1207, kOffset, false},  {1247, kMilliseconds, false}, {1248, kMilliseconds, true}};

// Properties in pairs (local, UTC), in the order of their names.
static const uint8_t kPropertyFields[] = {kYear, kMonth, kDay, kWeekday, kHours, kMinutes, kSeconds,
                                          kMilliseconds};
// Setters in pairs (local, UTC): the first field and how many follow it.
static const struct {
  // `most` is the largest argument count with the first field included: {kHours, 4} takes hours,
  // minutes, seconds and milliseconds. A larger count would need more room in call_setter's value
  // array.
  uint8_t field, most;
} kSetters[] = {{kDay, 1}, {kYear, 3}, {kHours, 4}, {kMilliseconds, 1}, {kMinutes, 1}, {kMonth, 1},
                {kSeconds, 1}};

static const date_member *find_getter(int32_t id) {
  for (const date_member &m : kGetters)
    if (m.id == id) return &m;
  return nullptr;
}

static int64_t field_value(const ixa_date *d, int32_t field, bool utc) {
  if (field == kTime) return (int64_t)d->time;
  // The local offset is counted in whole seconds, so local time and UTC share their milliseconds
  // and `utc` does not matter here.
  if (field == kMilliseconds) return (int64_t)(d->time % 1000);
  // Turns seconds ahead of UTC into minutes behind it: an offset of 3600 gives -60.
  if (field == kOffset) return ixa_date_local_offset() / -60;
  ixa_date_fields f;
  int32_t weekday;
  ixa_date_break_down(d->time, utc, &f, &weekday);
  const int64_t values[] = {f.year + 1900, f.month, f.day, f.hour, f.minute, f.second};
  return field == kWeekday ? weekday : values[field];
}

// The time is always a 64-bit integer; fields are integers while they fit.
static void set_field_result(ixa_variant *result, int32_t field, int64_t value) {
  if (field != kTime && value >= INT32_MIN && value <= INT32_MAX) ixa_variant_set_integer(result, (int32_t)value);
  else ixa_variant_set_s64(result, value);
}

// Maps negative input into 0 to 999 as well: -1 gives (-1 + 1000) % 1000 = 999, where a plain %
// would leave -1.
static int64_t mod1000(int64_t ms) { return ((ms % 1000) + 1000) % 1000; }

// Sets `count` fields from `first` on (values in script units: the full
// year, month 0 to 11 ...), recomposing in local time or UTC; milliseconds
// replace the part below the second.
static void set_fields(ixa_date *d, int32_t first, int32_t count, const int64_t *values, bool utc) {
  if (first == kTime) {
    d->time = (uint64_t)values[0];
    return;
  }
  if (first == kMilliseconds) {
    // Nothing carries into the second: with a time of 12345, setting 1500 gives 12000 + 500 =
    // 12500.
    d->time = d->time / 1000 * 1000 + (uint64_t)mod1000(values[0]);
    return;
  }
  ixa_date_fields f;
  // Starting from the current fields keeps those the caller did not name. Out-of-range values may
  // be stored as they are, since ixa_date_compose carries them over: month 12 becomes January of
  // the next year.
  ixa_date_break_down(d->time, utc, &f, nullptr);
  int64_t *slots[] = {&f.year, &f.month, &f.day, &f.hour, &f.minute, &f.second};
  int64_t ms = (int64_t)(d->time % 1000);
  for (int32_t i = 0; i < count; i++) {
    int32_t field = first + i;
    // Reached by a four-argument hours setter, as kHours + 3 is kMilliseconds. It must be caught
    // before the slot lookup, which has no entry for it.
    if (field == kMilliseconds) ms = mod1000(values[i]);
    else *slots[field] = field == kYear ? values[i] - 1900 : values[i];
  }
  d->time = (uint64_t)(ixa_date_compose(&f, utc) * 1000 + ms);
}

static bool is_property(int32_t id) { return id >= kFirstProperty && id <= kTimeProperty; }

// The field and form a property names.
static void property_field(int32_t id, int32_t *field, bool *utc) {
  *utc = false;
  // Offset and time have no UTC twin, so they are settled before the pair arithmetic. For id 1862
  // that arithmetic gives 3 / 2 = 1, the month, and the odd remainder selects UTC.
  if (id == kOffsetProperty) *field = kOffset;
  else if (id == kTimeProperty) *field = kTime;
  else {
    *field = kPropertyFields[(id - kFirstProperty) / 2];
    *utc = (id - kFirstProperty) % 2 == 1;
  }
}

static bool is_method_value(int32_t id) {
  return find_getter(id) || (id >= kFirstSetter && id <= kSetTime);
}

int32_t ixa_date_get(ixa_date *d, ixa_native_call *call) {
  int32_t id = call->name_id;
  // A getter or setter read without a call yields a method value, not the field it works on.
  if (is_method_value(id)) {
    ixa_native_method_value(call->result, IXA_TYPE_DATE, id);
    return 0;
  }
  if (!is_property(id)) return -4;
  int32_t field;
  bool utc;
  property_field(id, &field, &utc);
  set_field_result(call->result, field, field_value(d, field, utc));
  return 0;
}

int32_t ixa_date_set(ixa_date *d, ixa_native_call *call) {
  int32_t id = call->name_id;
  if (!is_property(id)) return -4;
  int32_t field;
  bool utc;
  property_field(id, &field, &utc);
  // set_fields has no slot for these two, so they must be turned away here. The assignment still
  // counts as handled.
  if (field == kWeekday || field == kOffset) {
    ixa_report_read_only_of(kDate, call);
    return 0;
  }
  // On a write, call->result carries the value to assign. A time needs the 64-bit read because
  // milliseconds since 1970 outgrow 32 bits.
  int64_t value = field == kTime ? ixa_variant_get_s64(call->result) : ixa_variant_get_integer(call->result);
  set_fields(d, field, 1, &value, utc);
  return 0;
}

static void call_getter(ixa_date *d, ixa_native_call *call, const date_member *m) {
  // A wrong argument count is reported, but the value is still delivered.
  if (call->argc != 0) ixa_report_method_argc_of(kDate, call);
  set_field_result(call->result, m->field, field_value(d, m->field, m->utc));
}

// A setter without arguments changes nothing; each gives the new time.
static void call_setter(ixa_date *d, ixa_native_call *call) {
  int32_t id = call->name_id;
  int32_t first = kTime, most = 1;
  bool utc = false;
  if (id != kSetTime) {
    // Id 2307 gives (2307 - 2304) / 2 = 1, the year entry with up to three values, and the odd
    // remainder makes it the UTC form. kSetTime lies behind the last pair and must not index the
    // table.
    first = kSetters[(id - kFirstSetter) / 2].field;
    most = kSetters[(id - kFirstSetter) / 2].most;
    utc = (id - kFirstSetter) % 2 == 1;
  }
  // The report does not end the call: the loop below stops at `most`, so surplus arguments are
  // ignored and `values` cannot overflow.
  if (call->argc < 1 || call->argc > most) ixa_report_method_argc_of(kDate, call);
  int64_t values[4];
  int32_t count = 0;
  for (; count < most && count < call->argc; count++) {
    ixa_variant *arg = ixa_native_call_arg(call, count);
    // The arguments read before a missing one still take effect.
    if (!arg) break;
    values[count] = first == kTime ? ixa_variant_get_s64(arg) : ixa_variant_get_integer(arg);
  }
  if (count > 0) set_fields(d, first, count, values, utc);
  ixa_variant_set_s64(call->result, (int64_t)d->time);
}

// Gives the format for a text method id, or -1, which ixa_date_call turns into -4.
static int32_t text_form(int32_t id) {
  switch (id) {
    case kToLocaleString: return IXA_DATE_TEXT_LOCALE;
    case kToDateString: case kToDateString + 1: return IXA_DATE_TEXT_DATE;
    case kToDateString + 2: return IXA_DATE_TEXT_LOCALE_TIME;
    case kToDateString + 3: return IXA_DATE_TEXT_TIME;
    case kToUTCString: return IXA_DATE_TEXT_UTC;
    default: return -1;
  }
}

int32_t ixa_date_call(ixa_date *d, ixa_native_call *call) {
  int32_t id = call->name_id;
  if (const date_member *m = find_getter(id)) {
    call_getter(d, call, m);
    return 0;
  }
  if (id >= kFirstSetter && id <= kSetTime) {
    call_setter(d, call);
    return 0;
  }
  int32_t form = text_form(id);
  if (form < 0) return -4;
  if (call->argc != 0) ixa_report_method_argc_of(kDate, call);
  char text[IXA_DATE_TEXT_SIZE];
  ixa_variant_set_text(call->result, ixa_date_format(d, form, text, sizeof text));
  return 0;
}
