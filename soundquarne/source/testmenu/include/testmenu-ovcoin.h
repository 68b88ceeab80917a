// What the e-money menus draw from the credit library's answers: the PIN
// boxes and the log table, list, date and period lines of a log record.
// The record bytes come from outside: every field is read within its
// place and a count is taken within what the record holds.
#ifndef TESTMENU_OVCOIN_H
#define TESTMENU_OVCOIN_H

#include <cstddef>
#include <cstdint>

// Stars for the digits entered, then a box for every place, centred at
// (540, y); split sets a gap before the middle place.
void DrawPasswordBoxes(int32_t y, int32_t entered, int32_t length, bool split);

constexpr size_t kOvcoinLogRowSize = 136;
constexpr int32_t kOvcoinLogRowsHeld = 20;
// lines lines from y 124 numbered -1 down; the first filled of them the
// rows (each kOvcoinLogRowSize bytes of rows).
void DrawOvcoinLogTable(const uint8_t *rows, int32_t filled, int32_t lines);
// The aggregated-at line; nothing for a null text.
void DrawOvcoinLogDate(const char *text);
void DrawOvcoinLogPeriod(const char *from, const char *to);

struct OvcoinLogEntry {
  const char *label;  // null: the entry's line stays empty
  const char *text;   // drawn instead of the value when not null
  int32_t value;      // negative: no data
};
void DrawOvcoinLogList(const OvcoinLogEntry *entries, int32_t count);

// The e-money service answers its status with 0.
bool IsOvcoinAvailable();

// The income log's pages (0 the last 7 days, 1 the last 2 months, 2 the
// last 52 weeks, 3 each day, 4 each hour, 5 the detail) of a record of
// the credit library's income log size; the player log's table.
constexpr int32_t kIncomeLogPageCount = 6;
void DrawIncomeLogPage(int32_t page, const uint8_t *record);
void DrawPlayerLog(const uint8_t *record);

// A signed 32-bit value of the record at offset.
int32_t OvcoinLogValue(const uint8_t *record, size_t offset);
// A text field of the record: at most size - 1 bytes, always terminated.
void OvcoinLogText(const uint8_t *record, size_t offset, size_t field, char *out, size_t size);

#endif
