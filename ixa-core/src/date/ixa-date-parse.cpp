// Date texts: tokens split at blanks are classified (month name, number,
// h:m, h:m:s, a/b, a/b/c), the sequence of classes picks one of a fixed set
// of patterns, small fixers put the fields in order, and the time is
// composed in local time, UTC or a given offset.
#include <string.h>

#include "ixa-date.h"

// Turns a date text into milliseconds since 1970. tokenize cuts the text at blanks and classify
// either stores a token or, for AM/PM and zone offsets, notes it aside in the date_parse record;
// the stored kinds then form a string that must equal a row of kPatterns. The row says where each
// field comes from and which fixers run, in order, before the time is composed. Any step that
// fails ends the parse with false and leaves the caller's result untouched.
enum {
  kMaxTokens = 8,
  kMaxTokenLength = 63,
  kNumberCap = 999999999,  // keeps every sum of fields far from overflow
  kMaxOffsetDigits = 4,
  kNoToken = -1,
  kHalfDay = 43200
};

// Kinds are M for a month name, N for a number, C for h:m, D for h:m:s, S for a/b and T for a/b/c.
// Numbers the token does not carry are 0.
typedef struct date_token {
  char kind;
  int64_t n[3];
} date_token;

// Holds the state of one parse. AM/PM, offsets and day names take no place in `tokens`, so they
// can stand between the others without changing the pattern.
typedef struct date_parse {
  date_token tokens[kMaxTokens];
  int32_t count;
  int64_t meridiem_seconds;
  int32_t meridiem_position;
  bool have_offset, last_offset_gmt;
  int64_t utc_offset, gmt_offset;
} date_parse;

// Names a number by token index and by its place within that token; kNoToken stands for a field
// that reads as 0.
typedef struct field_source {
  int8_t token, number;
} field_source;

typedef struct date_pattern {
  const char *classes;
  field_source year, month, day, hour, minute, second;
  const char *fixers;
} date_pattern;

#define NONE {kNoToken, 0}
// "Jan 5 10:20:30 2024" has the kinds MNDN: month from token 0, day from token 1, the time from
// token 2 and year from token 3. Rows with a month name lack fixer 4, because the name index
// already counts from 0.
static const date_pattern kPatterns[] = {
    {"DT", {1, 0}, {1, 1}, {1, 2}, {0, 0}, {0, 1}, {0, 2}, "1245"},
    {"NMDN", {3, 0}, {1, 0}, {0, 0}, {2, 0}, {2, 1}, {2, 2}, "01"},
    {"NMND", {0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, "01"},
    {"NS", {0, 0}, {1, 0}, {1, 1}, NONE, NONE, NONE, "345"},
    {"NSD", {0, 0}, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {2, 2}, "1345"},
    {"MNCN", {3, 0}, {0, 0}, {1, 0}, {2, 0}, {2, 1}, NONE, "01"},
    {"MNCNN", {4, 0}, {0, 0}, {1, 0}, {2, 0}, {2, 1}, {3, 0}, "01"},
    {"MNDN", {3, 0}, {0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, "01"},
    {"MNN", {2, 0}, {0, 0}, {1, 0}, NONE, NONE, NONE, "0"},
    {"MNND", {2, 0}, {0, 0}, {1, 0}, {3, 0}, {3, 1}, {3, 2}, "01"},
    {"SN", {1, 0}, {0, 0}, {0, 1}, NONE, NONE, NONE, "345"},
    {"SND", {1, 0}, {0, 0}, {0, 1}, {2, 0}, {2, 1}, {2, 2}, "1345"},
    {"T", {0, 0}, {0, 1}, {0, 2}, NONE, NONE, NONE, "245"},
    {"TD", {0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, "1245"},
};
#undef NONE

static bool add_token(date_parse *p, char kind, const int64_t *n) {
  if (p->count >= kMaxTokens) return false;
  date_token *t = &p->tokens[p->count++];
  t->kind = kind;
  memcpy(t->n, n, sizeof t->n);
  return true;
}

static int32_t name_index(const char *token, const char *const *names, int32_t count) {
  for (int32_t i = 0; i < count; i++)
    if (strcmp(token, names[i]) == 0) return i;
  return -1;
}

static bool is_digit(char c) { return c >= '0' && c <= '9'; }

// "+hhmm" or "-hhmm" into seconds.
static bool offset_of(const char *text, int64_t *seconds) {
  if (*text != '+' && *text != '-') return false;
  size_t length = strlen(text + 1);
  if (length == 0 || length > kMaxOffsetDigits) return false;
  int64_t hhmm = 0;
  for (const char *c = text + 1; *c; c++) {
    if (!is_digit(*c)) return false;
    hhmm = hhmm * 10 + (*c - '0');
  }
  // "+0530" reads as 530, and 5 * 3600 + 30 * 60 gives 19800 seconds.
  int64_t magnitude = hhmm / 100 * 3600 + hhmm % 100 * 60;
  *seconds = *text == '-' ? -magnitude : magnitude;
  return true;
}

// A second offset may only repeat a zero one.
static bool add_offset(date_parse *p, int64_t seconds, bool gmt) {
  if (p->have_offset && seconds != 0) return false;
  p->have_offset = true;
  p->last_offset_gmt = gmt;
  if (gmt) p->gmt_offset = seconds;
  else p->utc_offset = seconds;
  return true;
}

// 1: an offset token, handled or refused (*ok); 0: not an offset token.
static int32_t classify_offset(date_parse *p, const char *token, bool *ok) {
  bool utc = strncmp(token, "UTC", 3) == 0, gmt = strncmp(token, "GMT", 3) == 0;
  if (!utc && !gmt) return 0;
  int64_t seconds = 0;
  if (!token[3]) seconds = utc ? 0 : ixa_date_local_offset();
  else if (!offset_of(token + 3, &seconds)) return 0;
  *ok = add_offset(p, seconds, gmt);
  return 1;
}

static bool classify_meridiem(date_parse *p, bool pm) {
  if (p->meridiem_position != kNoToken && p->meridiem_seconds != 0) return false;
  p->meridiem_seconds += pm ? kHalfDay : 0;
  // Records how many tokens came before, so apply_meridiem can tell whether the hour was among
  // them.
  p->meridiem_position = p->count;
  return true;
}

// Digits with ':' give C or D, with '/' S or T, with neither N; with both,
// N of the digits after the last separator.
static bool classify_number(date_parse *p, const char *token) {
  int64_t n[3] = {0, 0, 0}, current = 0;
  int32_t closed = 0;
  bool colon = false, slash = false;
  const char *c = token;
  for (; *c; c++) {
    if (is_digit(*c)) {
      current = current * 10 + (*c - '0');
      // Capping at each digit keeps the next multiplication by ten within range, however long the
      // number is.
      if (current > kNumberCap) current = kNumberCap;
      continue;
    }
    // Two separators are the limit, as a token holds three numbers. Signs, dots, commas and
    // letters are refused here too.
    if ((*c != ':' && *c != '/') || closed == 2) return false;
    colon = colon || *c == ':';
    slash = slash || *c == '/';
    n[closed++] = current;
    current = 0;
  }
  if (c > token && c[-1] == '/') return false;
  if (colon && slash) {
    int64_t last[3] = {current, 0, 0};
    return add_token(p, 'N', last);
  }
  n[closed++] = current;
  char kind = colon ? (closed == 2 ? 'C' : 'D') : slash ? (closed == 2 ? 'S' : 'T') : 'N';
  return add_token(p, kind, n);
}

static bool classify(date_parse *p, const char *token) {
  // The comparison is exact, so "Jan" matches while "jan" and "Jan," do not.
  int32_t month = name_index(token, ixa_date_month_names, 12);
  if (month >= 0) {
    int64_t n[3] = {month, 0, 0};
    return add_token(p, 'M', n);
  }
  // A day name is accepted and dropped; it is not compared with the day the date falls on.
  if (name_index(token, ixa_date_day_names, 7) >= 0) return true;
  if (strcmp(token, "AM") == 0 || strcmp(token, "PM") == 0) return classify_meridiem(p, token[0] == 'P');
  bool ok = false;
  if (classify_offset(p, token, &ok)) return ok;
  return classify_number(p, token);
}

static bool tokenize(date_parse *p, const char *text) {
  while (*text) {
    size_t length = strcspn(text, " \t\n");
    if (length > kMaxTokenLength) return false;
    // Leading blanks give an empty piece, which is skipped. A text of blanks alone passes with no
    // tokens and fails later, as no pattern is empty.
    if (length > 0) {
      char token[kMaxTokenLength + 1];
      memcpy(token, text, length);
      token[length] = 0;
      if (!classify(p, token)) return false;
    }
    text += length;
    text += strspn(text, " \t\n");
  }
  return true;
}

static const date_pattern *find_pattern(const date_parse *p) {
  char classes[kMaxTokens + 1];
  for (int32_t i = 0; i < p->count; i++) classes[i] = p->tokens[i].kind;
  classes[p->count] = 0;
  for (const date_pattern &row : kPatterns)
    if (strcmp(row.classes, classes) == 0) return &row;
  return nullptr;
}

static int64_t value_of(const date_parse *p, field_source s) {
  return s.token == kNoToken ? 0 : p->tokens[s.token].n[s.number];
}

static void swap(int64_t *a, int64_t *b) {
  int64_t t = *a;
  *a = *b;
  *b = t;
}

// The fixers put year, month and day in order; a number of 70 or more is
// taken for a year.
static bool run_fixer(char fixer, ixa_date_fields *f) {
  int64_t &y = f->year, &mo = f->month, &d = f->day;
  switch (fixer) {
    case '0':
      // Day and year may come either way round: "5 Jan 2024 10:00:00" starts with y = 5 and d =
      // 2024 and is swapped. If neither or both reach 70, the text is refused.
      if (y < 70 && d >= 70) swap(&y, &d);
      else if (!(y >= 70 && d < 70)) return false;
      return true;
    case '1':
      // The bound is looser than a clock's; ixa_date_compose carries the excess, so 10:65:00
      // becomes 11:05:00.
      return f->hour < 70 && f->minute < 70 && f->second < 70;
    case '2':
      // Month/day/year order: "3/4/2024" arrives as y = 3, mo = 4, d = 2024 and leaves as 4 March
      // 2024.
      if (y < 70 && mo < 70 && d >= 70) {
        int64_t year = d;
        d = mo;
        mo = y;
        y = year;
      } else if (y < 70 && d < 70) {
        swap(&y, &mo);
      } else if (!(y >= 70 && mo < 70 && d < 70)) {
        return false;
      }
      return true;
    case '3':
      if (y < 70 && mo < 70) swap(&y, &d);
      else if (!(y >= 70 && mo < 70 && d < 70)) return false;
      return true;
    case '4':
      // Changes the month from 1-based to 0-based and refuses month 0. It has to run before fixer
      // 5, which expects the 0-based form.
      return --mo >= 0;
    default:
      // Month 14 becomes month 2 of the next year.
      if (mo > 11) {
        y += mo / 12;
        mo %= 12;
      }
      return true;
  }
}

// The AM/PM token must follow the hour, which must lie on a 12-hour clock.
static bool apply_meridiem(const date_parse *p, const date_pattern *row, ixa_date_fields *f) {
  if (p->meridiem_position == kNoToken) return true;
  if (row->hour.token == kNoToken || row->hour.token >= p->meridiem_position) return false;
  if (f->hour < 0 || f->hour > 12) return false;
  // Hour 12 counts as 0, and the half day for PM is added at the end: 12:30 PM is 0:30 plus 43200
  // seconds, 12:30 AM stays 0:30.
  if (f->hour == 12) f->hour = 0;
  return true;
}

static int64_t seconds_of(const date_parse *p, const ixa_date_fields *f) {
  if (!p->have_offset) return ixa_date_compose(f, false);
  if (!p->last_offset_gmt) return ixa_date_compose(f, true) - p->utc_offset;
  // Adding the local offset cancels the one ixa_date_compose subtracted, which leaves the fields
  // as UTC less the given offset. With GMT+0200 that is 7200 seconds earlier.
  return ixa_date_compose(f, false) + ixa_date_local_offset() - p->gmt_offset;
}

bool ixa_date_parse_text(const char *text, int64_t *ms) {
  date_parse p;
  memset(&p, 0, sizeof p);
  p.meridiem_position = kNoToken;
  if (!text || !tokenize(&p, text)) return false;
  const date_pattern *row = find_pattern(&p);
  if (!row) return false;
  ixa_date_fields f = {value_of(&p, row->year),   value_of(&p, row->month),
                       value_of(&p, row->day),    value_of(&p, row->hour),
                       value_of(&p, row->minute), value_of(&p, row->second)};
  for (const char *fixer = row->fixers; *fixer; fixer++)
    if (!run_fixer(*fixer, &f)) return false;
  if (!apply_meridiem(&p, row, &f)) return false;
  // Years count from 1900 from here on: 99 stays and 2024 becomes 124. The fixers must have run
  // before this, because they compare the year as written with 70.
  f.year = f.year < 100 ? f.year : f.year - 1900;
  *ms = (seconds_of(&p, &f) + p.meridiem_seconds) * 1000;
  return true;
}
