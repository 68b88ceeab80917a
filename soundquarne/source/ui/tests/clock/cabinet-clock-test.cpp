// The cabinet clock's calendar values and the weekday arithmetic of the
// bookkeeping's day rows.
#include <gtest/gtest.h>

#include "clock/clock-fixture.h"
#include "ui-cabinet-clock.h"

namespace {

class CabinetClockTest : public ui_test::CabinetClockFixture {};

// Weekdays count from Sunday as 0, and day 0 was a Thursday, so the weekday is (day + 4) % 7:
// 20004 % 7 = 5.
TEST_F(CabinetClockTest, DayWeekdayAndHourFollowThePinnedClock) {
  // 1970-01-05 was a Monday; day 20000 (2024-10-04) a Friday.
  struct Case {
    int32_t time, day, weekday, hour;
  } cases[] = {
      {4 * 86400 + 3600, 4, 1, 1},
      {20000 * 86400 + 23 * 3600 + 59 * 60, 20000, 5, 23},
      {20003 * 86400, 20003, 1, 0},
  };
  for (const Case &c : cases) {
    // The step may run more than once if the second turns meanwhile, so it only reads the clock
    // and compares.
    AtCabinetTime(c.time, [&] {
      EXPECT_EQ(GetCabinetDay(), c.day) << c.time;
      EXPECT_EQ(GetCabinetWeekday(), c.weekday) << c.time;
      EXPECT_EQ(GetCabinetHour(), c.hour) << c.time;
    });
  }
}

TEST_F(CabinetClockTest, FormatCurrentTimeBreaksTheCabinetTimeDownAsUtc) {
  std_tm now;
  AtCabinetTime(20000 * 86400 + 13 * 3600 + 5 * 60 + 9, [&] { FormatCurrentTime(&now); });
  // Years count from 1900 and months from 0, so 124 and 9 mean October 2024.
  EXPECT_EQ(now.year, 124);
  EXPECT_EQ(now.mon, 9);
  EXPECT_EQ(now.mday, 4);
  EXPECT_EQ(now.hour, 13);
  EXPECT_EQ(now.min, 5);
  EXPECT_EQ(now.sec, 9);
}

// Negative sums must wrap upwards, where a plain % would stay negative: 0 - 370 leaves -6 after 52
// weeks, which is weekday 1.
TEST(WeekdayAddTest, StaysWithinTheWeekBothWays) {
  struct Case {
    int32_t weekday, days, expected;
  } cases[] = {
      {3, 0, 3}, {3, 4, 0}, {6, 15, 0}, {0, -1, 6}, {2, -2, 0},
      {2, -3, 6}, {0, -7, 0}, {0, -370, 1}, {5, -370, 6},
  };
  for (const Case &c : cases)
    EXPECT_EQ(WeekdayAdd(c.weekday, c.days), c.expected) << c.weekday << " " << c.days;
}

}  // namespace
