// The record's day roll-over and coin counting.
#include <cstring>

#include "gamedata-book-record.h"

namespace {

constexpr int64_t kBookDaySeconds = 86400;

// Rounds down instead of toward zero, for positive b: -1 / 86400 is 0 with remainder -1, which
// gives day -1.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - (a % b < 0 ? 1 : 0); }

const BookDayRow kEmptyDayRow = {0, 0, {0, 0}, 0, kBookEmptyWeekday, 0};

// A stored count wraps like the counter it came from instead of overflowing.
void AddCoins(int32_t *count, int32_t coins) {
  *count = (int32_t)((uint32_t)*count + (uint32_t)coins);
}

}  // namespace

int32_t CabinetDayOf(int32_t seconds) { return (int32_t)FloorDiv(seconds, kBookDaySeconds); }

// Day 0 gives weekday 4 and day 3 gives 0. The added 7 and second modulo bring negative days into
// 0..6: day -5 goes from -1 to 6.
int32_t CabinetWeekdayOf(int32_t seconds) {
  return (int32_t)(((int64_t)CabinetDayOf(seconds) + 4) % 7 + 7) % 7;
}

// The day start is rounded down, so the rest is never negative and the hour stays in 0..23: second
// -1 belongs to day -1, hour 23.
int32_t CabinetHourOf(int32_t seconds) {
  return (int32_t)((seconds - (int64_t)CabinetDayOf(seconds) * kBookDaySeconds) / 3600);
}

// Expects a weekday in 0..6. Going back, 2 - 5 = -3 becomes 6 - (2 % 7) = 4.
int32_t WeekdayAdd(int32_t weekday, int32_t days) {
  if (days > 0) return (weekday + days) % 7;
  if (days == 0) return weekday;
  int32_t sum = weekday + days;
  return sum >= 0 ? sum : 6 - ((-sum - 1) % 7);
}

// Day rows are written separately because an empty one carries kBookEmptyWeekday.
void BookRecord::Clear() {
  std::memset(this, 0, sizeof *this);
  for (BookDayRow &row : days) row = kEmptyDayRow;
}

// Negative when the clock was set back behind the newest row. With no dated row the answer is
// kBookDayRows, which makes RollOver() push every row out.
int32_t BookRecord::DaysSinceLastRecord(int32_t now) const {
  int32_t newest = 0;
  for (const BookDayRow &row : days)
    if (row.day > newest) newest = row.day;
  if (newest == 0) return kBookDayRows;
  return (int32_t)((int64_t)CabinetDayOf(now) - newest);
}

// Brings the day rows to the date of now. StampDays() must come after the move, since it fills
// just the rows the move left empty.
void BookRecord::RollOver(int32_t now) {
  int32_t n = DaysSinceLastRecord(now);
  if (n != 0) {
    if (n > 0)
      ShiftDays(n);
    else
      PlaceRowsOnTheirDays(CabinetDayOf(now));
    StampDays(now);
  }
  MarkCurrentSlots(now);
}

// Runs from the last row down, so a source row is read before it is overwritten. With n = 2 row k
// takes row k - 2, and rows 0 and 1 become empty.
void BookRecord::ShiftDays(int32_t n) {
  for (int32_t k = kBookDayRows - 1; k >= 0; --k)
    days[k] = k - (int64_t)n >= 0 ? days[k - n] : kEmptyDayRow;
}

// Rows dated after today have no place and are dropped.
void BookRecord::PlaceRowsOnTheirDays(int32_t today) {
  // Built aside because writing into days directly could overwrite rows not yet read.
  BookDayRow placed[kBookDayRows];
  for (BookDayRow &row : placed) row = kEmptyDayRow;
  for (const BookDayRow &row : days) {
    int64_t k = (int64_t)today - row.day;
    if (row.valid && k >= 0 && k < kBookDayRows) placed[k] = row;
  }
  std::memcpy(days, placed, sizeof days);
}

// Leaves row k dated today - k with no gaps. Days the cabinet missed become valid rows whose
// recorded flag is 0.
void BookRecord::StampDays(int32_t now) {
  int32_t today = CabinetDayOf(now);
  int32_t weekday = CabinetWeekdayOf(now);
  // Only a clock set back finds today's row still there, with its coins.
  if (!days[0].valid) days[0] = BookDayRow{1, 1, {0, 0}, today, weekday, 0};
  days[0].recorded = 1;
  for (int32_t k = 1; k < kBookDayRows; ++k)
    if (!days[k].valid) days[k] = BookDayRow{1, 0, {0, 0}, today - k, WeekdayAdd(weekday, -k), 0};
}

// The weekday and hour slots are not emptied by a roll-over; their coins keep adding up over all
// dates.
void BookRecord::MarkCurrentSlots(int32_t now) {
  weekdays[CabinetWeekdayOf(now)].recorded = 1;
  hours[CabinetHourOf(now)].recorded = 1;
}

// Row 0 must be today's before coins go in, hence the roll-over first. The hour is marked here
// because it can change without a roll-over.
void BookRecord::CountCoins(int32_t coins, int32_t now) {
  if (days[0].day != CabinetDayOf(now) || days[0].weekday != CabinetWeekdayOf(now)) RollOver(now);
  AddCoins(&days[0].coins, coins);
  AddCoins(&weekdays[CabinetWeekdayOf(now)].coins, coins);
  BookSlotRow &hour = hours[CabinetHourOf(now)];
  hour.recorded = 1;
  AddCoins(&hour.coins, coins);
}

// An index out of range yields row 0, so the reference is valid for any k; the two getters below
// do the same.
const BookDayRow &BookRecord::GetDayRow(int32_t k) const {
  return k >= 0 && k < kBookDayRows ? days[k] : days[0];
}

const BookSlotRow &BookRecord::GetWeekdayRow(int32_t w) const {
  return w >= 0 && w < kBookWeekdayRows ? weekdays[w] : weekdays[0];
}

const BookSlotRow &BookRecord::GetHourRow(int32_t h) const {
  return h >= 0 && h < kBookHourRows ? hours[h] : hours[0];
}
