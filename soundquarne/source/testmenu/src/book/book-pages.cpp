// The report pages. Sums run wider than the stored counters and are cut
// back to a counter's width for the page.
#include "book/book-pages.h"

#include "kzm-std-number.h"
#include "testmenu-base.h"

namespace testmenu_book {

namespace {

constexpr int32_t kLineY = 100;
constexpr int32_t kLinePitch = 24;
constexpr int32_t kAlignRight = 2;
constexpr int32_t kMonday = 1;
constexpr int32_t kSunday = 0;

const char *const kPageLabels[kBookPageCount] = {
    "COIN DATA OF LAST 7 DAYS", "COIN DATA OF LAST 52 WEEKS", "COIN DATA OF EACH DAY",
    "COIN DATA OF EACH HOUR", "PLAY DATA SUMMARY"};

const char *const kLast7Labels[11] = {"TODAY",   "LAST 7 DAYS AVERAGE", "LAST 7 DAYS TOTAL",
                                      "",        "YESTERDAY",           "-2 DAYS",
                                      "-3 DAYS", "-4 DAYS",             "-5 DAYS",
                                      "-6 DAYS", "-7 DAYS"};
constexpr int32_t kLast7Blank = 3;

const char *const kWeekdayLabels[7] = {"MONDAY", "TUESDAY",  "WEDNESDAY", "THURSDAY",
                                       "FRIDAY", "SATURDAY", "SUNDAY"};
const char *const kWeekdayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

enum Format { kNone, kHours, kMinutes, kCount };
struct SummaryRow {
  const char *label;
  Format format;
};
const SummaryRow kSummaryRows[kPlaySummaryRows] = {
    {"TOTAL ACTIVE TIME", kHours},
    {"TOTAL PLAY TIME", kHours},
    {"", kNone},
    {"AVERAGE PLAY TIME", kMinutes},
    {"LONGEST PLAY TIME", kMinutes},
    {"SHORTEST PLAY TIME", kMinutes},
    {"", kNone},
    {"TOTAL PLAY COUNT", kCount},
    {"", kNone},
    {"TOTAL PRINT COUNT (TESSUM)", kCount},
    {"TOTAL PRINT COUNT (CREDIT)", kCount},
    {"", kNone},
    {"TOTAL FREE FIRST PLAY COUNT", kCount}};

BookValue SlotValue(const BookSlotRow &row) { return {row.coins, row.recorded != 0}; }

void DrawValue(int32_t x, int32_t y, const BookValue &value) {
  if (value.has)
    PrintTextEx(x, y, kTestMenuWhite, kTestMenuFontPlain, kAlignRight, "%5d", (int)value.value);
  else
    PrintTextEx(x, y, kTestMenuRed, kTestMenuFontPlain, kAlignRight, "-");
}

void DrawLabel(int32_t x, int32_t y, const char *label) {
  PrintTextEx(x, y, kTestMenuWhite, kTestMenuFontPlain, kTestMenuAlignLeft, "%s", label);
}

void DrawSummaryValue(int32_t y, Format format, int32_t v) {
  const int32_t x = 740;
  if (format == kHours)
    PrintTextEx(x, y, kTestMenuWhite, kTestMenuFontPlain, kAlignRight, "%4dH%02dM%02dS",
                (int)(v / 3600), (int)(v % 3600 / 60), (int)(v % 60));
  else if (format == kMinutes)
    PrintTextEx(x, y, kTestMenuWhite, kTestMenuFontPlain, kAlignRight, "%02dM%02dS", (int)(v / 60),
                (int)(v % 60));
  else if (format == kCount)
    PrintTextEx(x, y, kTestMenuWhite, kTestMenuFontPlain, kAlignRight, "%5d", (int)v);
}

bool IsSummaryRowShown(int32_t row, const PlaySummaryShown &shown) {
  if (row >= 8 && row <= 10 && !shown.printer) return false;
  if (row == 9 && !shown.regionJ) return false;
  return row < 11 || shown.freeFirstPlay;
}

}  // namespace

const char *BookPageLabel(int32_t page) {
  return page >= 0 && page < kBookPageCount ? kPageLabels[page] : kPageLabels[0];
}

Last7Days ComputeLast7Days(const BookRecord &record) {
  Last7Days page{};
  page.lines[0] = {record.GetDayRow(0).coins, true};
  int64_t total = 0;
  int32_t recorded = 0;
  for (int32_t k = 1; k <= 7; ++k) {
    const BookDayRow &row = record.GetDayRow(k);
    page.lines[kLast7Blank + k] = {row.coins, row.recorded != 0};
    if (!row.recorded) continue;
    total += row.coins;
    ++recorded;
  }
  page.lines[1] = {(int32_t)(recorded ? total / recorded : 0), true};
  page.lines[2] = {(int32_t)(uint32_t)(uint64_t)total, true};
  page.lines[kLast7Blank] = {0, true};
  return page;
}

// Weeks run Monday to Sunday, walked from the newest Sunday backwards: a
// Monday closes its week.
Last52Weeks ComputeLast52Weeks(const BookRecord &record) {
  Last52Weeks page{};
  for (BookValue &week : page.weeks) week = {0, true};
  int32_t start = 0;
  for (int32_t k = 1; k < kBookDayRows && start == 0; ++k)
    if (record.GetDayRow(k).weekday == kSunday) start = k;
  int64_t sum = 0;
  bool any = false;
  int32_t week = 0;
  for (int32_t k = start; k < kBookDayRows && week < 52; ++k) {
    const BookDayRow &row = record.GetDayRow(k);
    if (row.recorded) {
      sum += row.coins;
      any = true;
    }
    if (row.weekday == kMonday) {
      page.weeks[week++] = {(int32_t)(uint32_t)(uint64_t)sum, any};
      sum = 0;
      any = false;
    } else if (k == kBookDayRows - 1) {
      page.weeks[week] = {(int32_t)(uint32_t)(uint64_t)sum, true};
    }
  }
  return page;
}

PlaySummary ComputePlaySummary(const BookkeepingTotals &stats) {
  PlaySummary page{};
  int64_t plays = (int64_t)stats.firstPlays + stats.playsAfterGameEnd;
  page.values[0] = stats.operationSeconds;
  page.values[1] = stats.playSeconds;
  page.values[3] = (int32_t)(plays != 0 ? stats.playSeconds / plays : 0);
  page.values[4] = stats.longestPlay;
  page.values[5] = stats.shortestPlay;
  page.values[7] = (int32_t)(uint32_t)(uint64_t)plays;
  page.values[9] = stats.drawsFirst;
  page.values[10] = stats.drawsSecond;
  page.values[12] = stats.newcomerPlays;
  return page;
}

void DrawLast7Days(const Last7Days &page) {
  for (int32_t line = 0; line < 11; ++line) {
    if (line == kLast7Blank) continue;
    int32_t y = kLineY + kLinePitch * line;
    DrawLabel(390, y, kLast7Labels[line]);
    DrawValue(690, y, page.lines[line]);
  }
}

void DrawLast52Weeks(const Last52Weeks &page) {
  for (int32_t j = 0; j < 52; ++j) {
    bool right = j >= 26;
    int32_t y = kLineY + kLinePitch * (j % 26);
    PrintTextEx(right ? 640 : 340, y, kTestMenuWhite, kTestMenuFontPlain, kTestMenuAlignLeft,
                "-%02d:", (int)(j + 1));
    DrawValue(right ? 740 : 440, y, page.weeks[j]);
  }
}

void DrawEachDay(const BookRecord &record) {
  PrintTextEx(640, kLineY, kTestMenuWhite, kTestMenuFontPlain, kAlignRight, "TOTAL");
  for (int32_t i = 0; i < 7; ++i) {
    int32_t y = kLineY + kLinePitch * (i + 1);
    DrawLabel(440, y, kWeekdayLabels[i]);
    DrawValue(640, y, SlotValue(record.GetWeekdayRow((i + 1) % 7)));
  }
}

void DrawEachHour(const BookRecord &record) {
  PrintTextEx(640, kLineY, kTestMenuWhite, kTestMenuFontPlain, kAlignRight, "TOTAL");
  for (int32_t h = 0; h < kBookHourRows; ++h) {
    int32_t y = kLineY + kLinePitch * (h + 1);
    PrintTextEx(440, y, kTestMenuWhite, kTestMenuFontPlain, kTestMenuAlignLeft, "%02d:00", (int)h);
    DrawValue(640, y, SlotValue(record.GetHourRow(h)));
  }
}

void DrawPlaySummary(const PlaySummary &page, const PlaySummaryShown &shown) {
  int32_t y = kLineY;
  for (int32_t row = 0; row < kPlaySummaryRows; ++row) {
    if (!IsSummaryRowShown(row, shown)) continue;
    if (kSummaryRows[row].format != kNone) {
      DrawLabel(340, y, kSummaryRows[row].label);
      DrawSummaryValue(y, kSummaryRows[row].format, page.values[row]);
    }
    y += kLinePitch;
  }
}

void DrawCabinetClock(int32_t now, bool clock_set) {
  std_tm t;
  std_gmtime(&t, (uint32_t)now);
  PrintTextEx(740, 436, kTestMenuWhite, kTestMenuFontPlain, kAlignRight, "%02d:%02d:%02d",
              (int)t.hour, (int)t.min, (int)t.sec);
  if (!clock_set)
    PrintTextEx(760, 436, kTestMenuWhite, kTestMenuFontPlain, kTestMenuAlignLeft, "CLOCK NOT SET");
  PrintTextEx(740, 460, kTestMenuWhite, kTestMenuFontPlain, kAlignRight, "%04d-%02d-%02d(%s)",
              (int)(t.year + 1900), (int)(t.mon + 1), (int)t.mday, kWeekdayNames[t.wday % 7]);
}

}  // namespace testmenu_book
