// The e-money menus' drawing of PIN boxes and log records.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "testmenu-base.h"
#include "testmenu-ovcoin.h"

namespace {

constexpr int32_t kLogTableX = 150;
constexpr int32_t kLogFirstLineY = 124;
constexpr int32_t kLogLineLimit = 60;  // more lines than the screen holds
constexpr size_t kDateField = 24, kCardOffset = 36, kCardField = 41;
constexpr int32_t kBoxesMax = 32;

// A negative amount is no data.
void DrawLogAmount(int32_t y, const char *width_format, const char *dash_format, int32_t value) {
  if (value < 0)
    PrintTextEx(kLogTableX, y, kTestMenuRed, kTestMenuFontJapanese, kTestMenuAlignLeft, dash_format, "-");
  else
    PrintTextEx(kLogTableX, y, kTestMenuWhite, kTestMenuFontJapanese, kTestMenuAlignLeft, width_format,
                (int)value);
}

}  // namespace

int32_t OvcoinLogValue(const uint8_t *record, size_t offset) {
  int32_t value;
  std::memcpy(&value, record + offset, sizeof value);
  return value;
}

void OvcoinLogText(const uint8_t *record, size_t offset, size_t field, char *out, size_t size) {
  size_t length = strnlen(reinterpret_cast<const char *>(record + offset), std::min(field, size - 1));
  std::memcpy(out, record + offset, length);
  out[length] = 0;
}

void DrawPasswordBoxes(int32_t y, int32_t entered, int32_t length, bool split) {
  std::string stars, boxes;
  length = std::clamp(length, 0, kBoxesMax);
  for (int32_t i = 0; i < length; ++i) {
    if (split && i == length / 2) {
      stars += ShiftJisText("　");
      boxes += ShiftJisText("－");
    }
    stars += i < entered ? ShiftJisText("＊") : ShiftJisText("　");
    boxes += ShiftJisText("□");
  }
  PrintTextEx(kTestMenuCentreX, y, kTestMenuWhite, kTestMenuFontJapanese, kTestMenuAlignCentre, "%s",
              stars.c_str());
  PrintTextEx(kTestMenuCentreX, y, kTestMenuWhite, kTestMenuFontJapanese, kTestMenuAlignCentre, "%s",
              boxes.c_str());
}

void DrawOvcoinLogTable(const uint8_t *rows, int32_t filled, int32_t lines) {
  PrintTextEx(kLogTableX, 100, kTestMenuWhite, kTestMenuFontJapanese, kTestMenuAlignLeft,
              "         DATE     TIME  CONSUME SUPPLY CARD");
  lines = std::clamp(lines, 0, kLogLineLimit);
  filled = std::clamp(filled, 0, std::min(lines, kOvcoinLogRowsHeld));
  for (int32_t i = 0; i < lines; ++i) {
    int32_t y = kLogFirstLineY + 24 * i;
    if (i >= filled) {
      PrintTextEx(kLogTableX, y, kTestMenuWhite, kTestMenuFontJapanese, kTestMenuAlignLeft, "%3d", (int)(-1 - i));
      continue;
    }
    const uint8_t *row = rows + i * kOvcoinLogRowSize;
    char date[kDateField + 1], card[kCardField + 1];
    OvcoinLogText(row, 0, kDateField, date, sizeof date);
    OvcoinLogText(row, kCardOffset, kCardField, card, sizeof card);
    PrintTextEx(kLogTableX, y, kTestMenuWhite, kTestMenuFontJapanese, kTestMenuAlignLeft,
                "%3d %s                 %s", (int)(-1 - i), date, card);
    DrawLogAmount(y, "%31d", "%31s", OvcoinLogValue(row, 24));
    DrawLogAmount(y, "%38d", "%38s", OvcoinLogValue(row, 28));
  }
}

void DrawOvcoinLogDate(const char *text) {
  if (!text) return;
  PrintTextEx(800, 64, kTestMenuWhite, kTestMenuFontJapanese, kTestMenuAlignLeft, "%s", ShiftJisText("集計日時"));
  if (*text)
    PrintTextEx(800, 88, kTestMenuWhite, kTestMenuFontJapanese, kTestMenuAlignLeft, "%s", text);
  else
    PrintTextEx(800, 88, kTestMenuRed, kTestMenuFontJapanese, kTestMenuAlignLeft, "%s", ShiftJisText("未集計です"));
}

void DrawOvcoinLogPeriod(const char *from, const char *to) {
  PrintTextEx(800, 16, kTestMenuWhite, kTestMenuFontJapanese, kTestMenuAlignLeft, "%s", ShiftJisText("集計期間"));
  if (!*from && !*to)
    PrintTextEx(800, 40, kTestMenuRed, kTestMenuFontJapanese, kTestMenuAlignLeft, "%s", ShiftJisText("未集計です"));
  else
    PrintTextEx(800, 40, kTestMenuWhite, kTestMenuFontJapanese, kTestMenuAlignLeft, ShiftJisText("%s～%s"), from, to);
}

void DrawOvcoinLogList(const OvcoinLogEntry *entries, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    const OvcoinLogEntry &entry = entries[i];
    if (!entry.label) continue;
    int32_t y = 100 + 24 * i;
    PrintTextEx(340, y, kTestMenuWhite, kTestMenuFontPlain, kTestMenuAlignLeft, "%s", entry.label);
    if (entry.text)
      PrintTextEx(740, y, kTestMenuWhite, kTestMenuFontPlain, kTestMenuAlignRight, "%s", entry.text);
    else if (entry.value < 0)
      PrintTextEx(740, y, kTestMenuRed, kTestMenuFontPlain, kTestMenuAlignRight, "-");
    else
      PrintTextEx(740, y, kTestMenuWhite, kTestMenuFontPlain, kTestMenuAlignRight, "%d", (int)entry.value);
  }
}
