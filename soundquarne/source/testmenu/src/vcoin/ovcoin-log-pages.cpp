// The pages of the income log and the player log's table, read from the
// records the credit library fills. A section the service is still
// aggregating shows only that.
#include <algorithm>
#include <cstdio>

#include "gamehelper-cabinet.h"
#include "testmenu-base.h"
#include "testmenu-ovcoin.h"

namespace {

constexpr size_t kSectionText = 23;

struct IncomeSection {
  size_t start;  // the aggregating flag, then the texts
  bool has_period;
};
// In page order.
const IncomeSection kIncomeSections[kIncomeLogPageCount] = {
    {0, true}, {3416, true}, {112, true}, {392, true}, {492, true}, {660, false}};
const char *const kIncomeHeadings[kIncomeLogPageCount] = {
    "COIN DATA OF LAST 7 DAYS", "COIN DATA OF LAST 2 MONTHS", "COIN DATA OF LAST 52 WEEKS",
    "COIN DATA OF EACH DAY",    "COIN DATA OF EACH HOUR",     "DETAIL"};
const char kAggregatingText[] =
    "只今集計中のため情報を取得できません\nしばらくたってから再度実行してください";

void DrawPageValue(int32_t x, int32_t y, int32_t value) {
  if (value < 0)
    PrintTextEx(x, y, kTestMenuRed, kTestMenuFontPlain, kTestMenuAlignRight, "-");
  else
    PrintTextEx(x, y, kTestMenuWhite, kTestMenuFontPlain, kTestMenuAlignRight, "%d", (int)value);
}

void DrawSevenDays(const uint8_t *record) {
  static const char *const kLabels[11] = {"TODAY",  "LAST 7 DAYS AVERAGE", "LAST 7 DAYS TOTAL",
                                          nullptr,  "YESTERDAY",           "-2 DAY",
                                          "-3 DAY", "-4 DAY",              "-5 DAY",
                                          "-6 DAY", "-7 DAY"};
  OvcoinLogEntry entries[11];
  for (int32_t i = 0, value = 0; i < 11; ++i) {
    entries[i] = {kLabels[i], nullptr, 0};
    if (kLabels[i]) entries[i].value = OvcoinLogValue(record, 72 + 4 * (size_t)value++);
  }
  DrawOvcoinLogList(entries, 11);
}

void DrawTwoMonths(const uint8_t *record) {
  int32_t months = std::clamp(OvcoinLogValue(record, 3492), 0, 2);
  for (int32_t m = 0; m < months; ++m) {
    const size_t block = 3496 + 136 * (size_t)m;
    int32_t x = m == 0 ? 315 : 640, value_x = m == 0 ? 440 : 765;
    PrintTextEx(x, 100, kTestMenuWhite, kTestMenuFontPlain, kTestMenuAlignLeft, "%04d-%02d:",
                (int)OvcoinLogValue(record, block), (int)OvcoinLogValue(record, block + 4));
    int32_t days = std::clamp(OvcoinLogValue(record, block + 8), 0, 31);
    for (int32_t j = 0; j < days; ++j) {
      PrintTextEx(x, 148 + 24 * j, kTestMenuWhite, kTestMenuFontPlain, kTestMenuAlignLeft, " %2d:", (int)j + 1);
      DrawPageValue(value_x, 148 + 24 * j, OvcoinLogValue(record, block + 12 + 4 * (size_t)j));
    }
  }
}

void DrawWeeks(const uint8_t *record) {
  for (int32_t i = 0; i < 52; ++i) {
    int32_t x = i < 26 ? 315 : 640, y = 100 + 24 * (i % 26);
    PrintTextEx(x, y, kTestMenuWhite, kTestMenuFontPlain, kTestMenuAlignLeft, "-%02d:", (int)i + 1);
    DrawPageValue(i < 26 ? 440 : 765, y, OvcoinLogValue(record, 184 + 4 * (size_t)i));
  }
}

void DrawWeekdays(const uint8_t *record) {
  static const char *const kDays[7] = {"MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY", "SUNDAY"};
  OvcoinLogEntry entries[8] = {{"", "TOTAL", 0}};
  for (int32_t i = 0; i < 7; ++i) entries[i + 1] = {kDays[i], nullptr, OvcoinLogValue(record, 464 + 4 * (size_t)i)};
  DrawOvcoinLogList(entries, 8);
}

void DrawHours(const uint8_t *record) {
  PrintTextEx(640, 100, kTestMenuWhite, kTestMenuFontPlain, kTestMenuAlignRight, "TOTAL");
  for (int32_t h = 0; h < 24; ++h) {
    PrintTextEx(440, 124 + 24 * h, kTestMenuWhite, kTestMenuFontPlain, kTestMenuAlignLeft, "%02d:00", (int)h);
    DrawPageValue(640, 124 + 24 * h, OvcoinLogValue(record, 564 + 4 * (size_t)h));
  }
}

void DrawDetail(const uint8_t *record) {
  DrawOvcoinLogTable(record + 696, OvcoinLogValue(record, 692), OvcoinLogValue(record, 688));
}

void (*const kPageContents[kIncomeLogPageCount])(const uint8_t *) = {
    DrawSevenDays, DrawTwoMonths, DrawWeeks, DrawWeekdays, DrawHours, DrawDetail};

void DrawAggregating(const char *text) {
  PrintTextEx(kTestMenuCentreX, 100, kTestMenuWhite, kTestMenuFontJapanese, kTestMenuAlignCentre, "%s", text);
}

}  // namespace

void DrawIncomeLogPage(int32_t page, const uint8_t *record) {
  if (page < 0 || page >= kIncomeLogPageCount) return;
  PrintTextEx(kTestMenuCentreX, 64, kTestMenuWhite, kTestMenuFontPlain, kTestMenuAlignCentre, "%s",
              kIncomeHeadings[page]);
  const IncomeSection &section = kIncomeSections[page];
  if (record[section.start] != 0) {
    DrawAggregating(ShiftJisText(kAggregatingText));
    return;
  }
  kPageContents[page](record);
  char date[kSectionText + 1], from[kSectionText + 1], to[kSectionText + 1];
  OvcoinLogText(record, section.start + 1, kSectionText, date, sizeof date);
  DrawOvcoinLogDate(date);
  if (!section.has_period) return;
  OvcoinLogText(record, section.start + 1 + kSectionText, kSectionText, from, sizeof from);
  OvcoinLogText(record, section.start + 1 + 2 * kSectionText, kSectionText, to, sizeof to);
  DrawOvcoinLogPeriod(from, to);
}

void DrawPlayerLog(const uint8_t *record) {
  if (record[0] != 0) {
    DrawAggregating(ShiftJisText("只今、TESSUMの情報を取得できません\nしばらくたってから再度試してください"));
    return;
  }
  DrawOvcoinLogTable(record + 36, OvcoinLogValue(record, 32), OvcoinLogValue(record, 28));
  char date[kSectionText + 1];
  OvcoinLogText(record, 1, kSectionText, date, sizeof date);
  PrintTextEx(850, 16, kTestMenuWhite, kTestMenuFontJapanese, kTestMenuAlignLeft, ShiftJisText("集計日時\n%s\n残高 %d %s"), date,
              (int)OvcoinLogValue(record, 24), GetEmptyString());
}
