// The coin record's roll-over: a fresh record, midnight, a gap of days, a
// long gap, a clock set back, and indexes outside the rows.
#include <gtest/gtest.h>

#include "gamedata-book-record.h"

namespace {

constexpr int32_t kDay = 86400;
// 2026-12-30 (a Wednesday) 00:00 as cabinet time.
constexpr int32_t kToday = 20817 * kDay;

// Init alone gives the rows no dates; the first RollOver or CountCoins does that, so a test can
// choose which of the two comes first.
BookRecord FreshRecord() {
  BookRecord record;
  record.Init();
  return record;
}

// Weekdays count from Sunday as 0. Day 0 is 1970-01-01, a Thursday, hence 4; day 20817 lies 20817
// % 7 = 6 weekdays further, and (4 + 6) % 7 = 3.
TEST(BookRecordTest, CalendarOfTheCabinetTime) {
  EXPECT_EQ(CabinetWeekdayOf(0), 4);
  EXPECT_EQ(CabinetWeekdayOf(kToday), 3);
  EXPECT_EQ(CabinetHourOf(kToday + 13 * 3600 + 59), 13);
  // Negative offsets have to wrap: 0 - 1 is 6, where a plain % in C++ would give -1. The offset
  // -371 is 53 whole weeks and leaves the weekday as it was.
  const struct {
    int32_t w, d, sum;
  } cases[] = {{3, 0, 3}, {3, 5, 1}, {3, -1, 2}, {0, -1, 6}, {2, -7, 2}, {1, -371, 1}};
  for (const auto &c : cases) EXPECT_EQ(WeekdayAdd(c.w, c.d), c.sum) << c.w << " " << c.d;
}

TEST(BookRecordTest, FreshRecordIsStampedWholeAtTheFirstRollOver) {
  BookRecord record = FreshRecord();
  // A record without a date reports the full row count as its age, so the first roll-over stamps
  // every row instead of shifting some.
  EXPECT_EQ(record.DaysSinceLastRecord(kToday), kBookDayRows);
  EXPECT_EQ(record.GetDayRow(5).weekday, kBookEmptyWeekday);
  record.RollOver(kToday + 10 * 3600);
  for (int32_t k = 0; k < kBookDayRows; ++k) {
    const BookDayRow &row = record.GetDayRow(k);
    ASSERT_EQ(row.valid, 1) << k;
    // Stamping gives each row its date, but only the day the cabinet really runs counts as
    // recorded.
    EXPECT_EQ(row.recorded, k == 0 ? 1 : 0) << k;
    EXPECT_EQ(row.day, kToday / kDay - k) << k;
    EXPECT_EQ(row.weekday, WeekdayAdd(3, -k)) << k;
  }
  EXPECT_EQ(record.GetWeekdayRow(3).recorded, 1);
  EXPECT_EQ(record.GetHourRow(10).recorded, 1);
  EXPECT_EQ(record.GetHourRow(11).recorded, 0);
}

TEST(BookRecordTest, CoinsJustAfterMidnightMoveYesterdayDown) {
  BookRecord record = FreshRecord();
  // Tuesday 23:59:30. No RollOver follows: the second CountCoins has to notice the new day itself
  // before it adds its coins, or the 3 would land on Tuesday's 5.
  record.RollOver(kToday - 30);
  record.CountCoins(5, kToday - 10);
  record.CountCoins(3, kToday + 10);
  EXPECT_EQ(record.GetDayRow(0).coins, 3);
  EXPECT_EQ(record.GetDayRow(0).day, kToday / kDay);
  EXPECT_EQ(record.GetDayRow(1).coins, 5);
  EXPECT_EQ(record.GetDayRow(1).recorded, 1);
  EXPECT_EQ(record.GetWeekdayRow(2).coins, 5);
  EXPECT_EQ(record.GetWeekdayRow(3).coins, 3);
  EXPECT_EQ(record.GetHourRow(23).coins, 5);
  EXPECT_EQ(record.GetHourRow(0).coins, 3);
}

TEST(BookRecordTest, DaysNotRunAreValidButNotRecorded) {
  const struct {
    const char *name;
    int32_t gap;
    int32_t coinsRow;  // where the first day's coins end up, -1 gone
  } cases[] = {{"three days", 3, 3}, {"the last row", 370, 370}, {"past every row", 371, -1},
               {"a year and more", 500, -1}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    BookRecord record = FreshRecord();
    record.CountCoins(7, kToday);
    // The largest gap gives 1,841,788,800 seconds, which still fits int32_t.
    record.RollOver(kToday + c.gap * kDay);
    EXPECT_EQ(record.GetDayRow(0).coins, 0);
    for (int32_t k = 1; k < kBookDayRows; ++k) {
      const BookDayRow &row = record.GetDayRow(k);
      ASSERT_EQ(row.valid, 1) << k;
      ASSERT_EQ(row.day, kToday / kDay + c.gap - k) << k;
      // The first day's row moves down by the gap, so gap 370 reaches the last index and 371 drops
      // it. The days between are dated but hold no coins.
      ASSERT_EQ(row.recorded, k == c.coinsRow ? 1 : 0) << k;
      ASSERT_EQ(row.coins, k == c.coinsRow ? 7 : 0) << k;
    }
    // Weekday totals are not shifted with the days, so Wednesday keeps its 7 coins even when the
    // day row is gone.
    EXPECT_EQ(record.GetWeekdayRow(3).coins, 7);
  }
}

// A clock set back puts the rows back on their own days; what was counted
// per weekday, per hour and in the statistics stays.
TEST(BookRecordTest, ClockSetBackKeepsTheStatisticsAndSlots) {
  BookRecord record = FreshRecord();
  record.CountCoins(4, kToday - kDay + 3600);
  record.CountCoins(6, kToday + 7200);
  record.stats.playSeconds = 900;
  record.stats.firstPlays = 3;
  // From Wednesday 02:00 back to Tuesday 05:00. Row 0 becomes Tuesday again with its 4 coins, and
  // Wednesday's 6 remain only in the weekday and hour rows.
  record.RollOver(kToday - kDay + 5 * 3600);
  EXPECT_EQ(record.DaysSinceLastRecord(kToday - kDay), 0);
  EXPECT_EQ(record.GetDayRow(0).day, kToday / kDay - 1);
  EXPECT_EQ(record.GetDayRow(0).coins, 4);
  EXPECT_EQ(record.GetDayRow(0).recorded, 1);
  EXPECT_EQ(record.GetDayRow(1).day, kToday / kDay - 2);
  EXPECT_EQ(record.GetDayRow(1).recorded, 0);
  EXPECT_EQ(record.GetStats().playSeconds, 900);
  EXPECT_EQ(record.GetStats().firstPlays, 3);
  EXPECT_EQ(record.GetWeekdayRow(3).coins, 6);
  EXPECT_EQ(record.GetWeekdayRow(2).coins, 4);
  EXPECT_EQ(record.GetHourRow(2).coins, 6);
  EXPECT_EQ(record.GetHourRow(5).recorded, 1);
}

TEST(BookRecordTest, IndexesOutsideTheRowsGiveRowZero) {
  BookRecord record = FreshRecord();
  record.CountCoins(2, kToday + 3600);
  // Addresses are compared because most rows hold equal values, and a wrong row could otherwise
  // pass for row 0.
  for (int32_t k : {-1, kBookDayRows}) EXPECT_EQ(&record.GetDayRow(k), &record.GetDayRow(0));
  for (int32_t w : {-1, 7}) EXPECT_EQ(&record.GetWeekdayRow(w), &record.GetWeekdayRow(0));
  for (int32_t h : {-1, 24}) EXPECT_EQ(&record.GetHourRow(h), &record.GetHourRow(0));
}

}  // namespace
