// The cabinet's coin and play record: coins per day for the last 371 days,
// per weekday and per hour since the last clear, and the play statistics.
// The layout is the stored "book" file's (little-endian, 6220 bytes), so
// every field keeps its width and place.
#ifndef GAMEDATA_BOOK_RECORD_H
#define GAMEDATA_BOOK_RECORD_H

#include <cstdint>

constexpr int32_t kBookDayRows = 371;
constexpr int32_t kBookWeekdayRows = 7;
constexpr int32_t kBookHourRows = 24;
constexpr int32_t kBookEmptyWeekday = 9;

struct BookDayRow {
  uint8_t valid;     // the row has a day
  uint8_t recorded;  // the cabinet counted on that day with recording on
  uint8_t reserved[2];
  int32_t day;  // days since 1970-01-01
  int32_t weekday;  // 0 Sunday .. 6, 9 in an empty row
  int32_t coins;
};

struct BookSlotRow {
  uint8_t recorded;
  uint8_t reserved[3];
  int32_t coins;  // since the last clear
};

// The nine play counters; the total play count is A + B.
struct BookkeepingTotals {
  int32_t operationSeconds;
  int32_t playSeconds;
  int32_t longestPlay;
  int32_t shortestPlay;  // 0: none yet
  int32_t firstPlays;          // play count A
  int32_t playsAfterGameEnd;   // play count B
  int32_t drawsFirst;          // e-money prints
  int32_t drawsSecond;         // credit prints
  int32_t newcomerPlays;       // free first plays
};

// The cabinet time's calendar: days since 1970-01-01, the weekday (0
// Sunday; day 0 was a Thursday) and the hour, all of a UTC breakdown.
int32_t CabinetDayOf(int32_t seconds);
int32_t CabinetWeekdayOf(int32_t seconds);
int32_t CabinetHourOf(int32_t seconds);
// The weekday (0..6) a signed number of days away.
int32_t WeekdayAdd(int32_t weekday, int32_t days);

// "now" is the cabinet time in seconds. The caller checks that recording
// is on.
struct BookRecord {
  BookDayRow days[kBookDayRows];  // 0 today, k: k days ago
  BookSlotRow weekdays[kBookWeekdayRows];
  BookSlotRow hours[kBookHourRows];
  BookkeepingTotals stats;

  void Init() { Clear(); }
  void Clear();
  // Brings row 0 to today: older rows move down by the days gone by, days
  // not run are stamped as not recorded, today's weekday and hour rows are
  // marked. A clock set back behind the newest row puts every row back on
  // its own day and keeps the weekday, hour and play data.
  void RollOver(int32_t now);
  void CountCoins(int32_t coins, int32_t now);
  // Days from the newest row to today; 371 when no row has a day.
  int32_t DaysSinceLastRecord(int32_t now) const;
  // An index outside the rows gives row 0.
  const BookDayRow &GetDayRow(int32_t k) const;
  const BookSlotRow &GetWeekdayRow(int32_t w) const;
  const BookSlotRow &GetHourRow(int32_t h) const;
  const BookkeepingTotals &GetStats() const { return stats; }

 private:
  void ShiftDays(int32_t n);
  void PlaceRowsOnTheirDays(int32_t today);
  void StampDays(int32_t now);
  void MarkCurrentSlots(int32_t now);
};

static_assert(sizeof(BookDayRow) == 16, "day row");
static_assert(sizeof(BookSlotRow) == 8, "slot row");
static_assert(sizeof(BookRecord) == 6220, "book record");

#endif
