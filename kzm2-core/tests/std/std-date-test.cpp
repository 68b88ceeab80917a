/*
 * Checks the conversions between 32-bit UTC seconds and calendar fields, and the date texts built
 * on them. Golden values and the host's gmtime_r fix the calendar, and std_timegm has to lead back
 * to the starting second. The formatting and parsing tests cover exact buffer sizes, local offsets
 * and near misses. The local offset is shared library state, so the fixture saves it before each
 * test and restores it afterwards.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>

#include "kzm-std-number.h"
#include "kzm-time.h"

namespace {

// Runs with a chosen local offset and puts the previous one back.
class StdDate : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = kzm_time_ctrl(KZM_TIME_CTRL_GET_GMT_OFFSET); }
  void TearDown() override { kzm_time_ctrl(KZM_TIME_CTRL_SET_GMT_OFFSET, saved_); }
  // The offset is in seconds to add to UTC: 9 * 3600 is nine hours ahead, -19800 is five and a
  // half hours behind.
  void set_offset(int32_t seconds) { kzm_time_ctrl(KZM_TIME_CTRL_SET_GMT_OFFSET, seconds); }
  int32_t saved_ = 0;
};

constexpr uint32_t kRfcSample = 784111777;  // 1994-11-06 08:49:37 UTC

// Years are written in full and months from 1, while std_tm counts years from 1900 and months from
// 0, so the checks add 1900 and 1. In both, wday 0 is Sunday and yday 0 is 1 January.
struct civil {
  uint32_t t;
  int year, mon, mday, hour, min, sec, wday, yday;
};

TEST_F(StdDate, GmtimeGoldenDates) {
  // The rows include leap days, the last second of a leap year (yday 365) and the two seconds on
  // either side of the signed 32-bit limit.
  const civil cases[] = {
      {0, 1970, 1, 1, 0, 0, 0, 4, 0},
      {68169600, 1972, 2, 29, 0, 0, 0, 2, 59},
      {951782400, 2000, 2, 29, 0, 0, 0, 2, 59},
      {978307199, 2000, 12, 31, 23, 59, 59, 0, 365},
      {kRfcSample, 1994, 11, 6, 8, 49, 37, 0, 309},
      {1709164800, 2024, 2, 29, 0, 0, 0, 4, 59},
      {2147483647, 2038, 1, 19, 3, 14, 7, 2, 18},
      {2147483648u, 2038, 1, 19, 3, 14, 8, 2, 18},
      {4102444799u, 2099, 12, 31, 23, 59, 59, 4, 364},
  };
  for (const civil &c : cases) {
    std_tm tm;
    // A field that std_gmtime failed to set would keep this pattern and fail its check.
    std::memset(&tm, 0xee, sizeof tm);
    // The result is the year counted from 1900, so 1994 gives 94.
    EXPECT_EQ(std_gmtime(&tm, c.t), (uint32_t)(c.year - 1900)) << c.t;
    EXPECT_EQ(tm.year + 1900, c.year) << c.t;
    EXPECT_EQ(tm.mon + 1, c.mon) << c.t;
    EXPECT_EQ(tm.mday, c.mday) << c.t;
    EXPECT_EQ(tm.hour, c.hour) << c.t;
    EXPECT_EQ(tm.min, c.min) << c.t;
    EXPECT_EQ(tm.sec, c.sec) << c.t;
    EXPECT_EQ(tm.wday, c.wday) << c.t;
    EXPECT_EQ(tm.yday, c.yday) << c.t;
    EXPECT_EQ(tm.gmtoff, 0) << c.t;
    EXPECT_EQ(std_timegm(&tm), c.t);
  }
}

// Every day from 1970 to 2099 against the host's UTC calendar.
TEST_F(StdDate, GmtimeMatchesTheHostCalendarThrough2099) {
  // 130 years of 365 days plus 32 leap days make 47482 days; the last one tested is 31 December
  // 2099.
  for (uint32_t day = 0; day < 47482; ++day) {
    // Moves the time of day by 7919 seconds from one day to the next, so hours, minutes and
    // seconds vary too. Day 1 is tested at 02:11:59.
    uint32_t t = day * 86400u + (day * 7919u) % 86400u;
    time_t host_t = t;
    struct tm host;
    gmtime_r(&host_t, &host);
    std_tm tm;
    std_gmtime(&tm, t);
    ASSERT_EQ(tm.year, host.tm_year) << t;
    ASSERT_EQ(tm.mon, host.tm_mon) << t;
    ASSERT_EQ(tm.mday, host.tm_mday) << t;
    ASSERT_EQ(tm.yday, host.tm_yday) << t;
    ASSERT_EQ(tm.wday, host.tm_wday) << t;
    ASSERT_EQ(tm.hour * 3600 + tm.min * 60 + tm.sec, host.tm_hour * 3600 + host.tm_min * 60 + host.tm_sec);
    ASSERT_EQ(std_timegm(&tm), t);
  }
}

// Past 2099 the four-year rule goes on: it stays self-consistent up to the
// end of the 32-bit range.
TEST_F(StdDate, FourYearRuleContinuesTo2106) {
  // The counter has 64 bits because a 32-bit one would wrap before it could pass 0xffffffff, and
  // the loop would not end. No host comparison is made here: the real calendar has no 29 February
  // 2100, the four-year rule does.
  for (uint64_t t = 4102444800u; t <= 0xffffffffu; t += 86399) {
    std_tm tm;
    std_gmtime(&tm, (uint32_t)t);
    ASSERT_EQ(std_timegm(&tm), (uint32_t)t);
  }
  std_tm tm;
  std_gmtime(&tm, 0xffffffffu);
  EXPECT_EQ(tm.year + 1900, 2106);
}

TEST_F(StdDate, LocalTimeUsesTheLibraryOffset) {
  set_offset(9 * 3600);
  std_tm tm;
  // The result is the offset that was applied: 08:49:37 UTC becomes 17:49:37, and std_mktime takes
  // the nine hours off again.
  EXPECT_EQ(std_localtime(&tm, kRfcSample), 9 * 3600);
  EXPECT_EQ(tm.gmtoff, 9 * 3600);
  EXPECT_EQ(tm.hour, 17);
  EXPECT_EQ(std_mktime(&tm), kRfcSample);

  set_offset(-19800);
  // 0 - 19800 wraps to 4294947496 in 32 unsigned bits, which falls in 2106.
  EXPECT_EQ(std_localtime(&tm, 0), -19800);
  EXPECT_EQ(tm.year + 1900, 1970 + 136);  // before 1970 wraps to the top of the range
  // 86400 - 19800 is 66600 seconds, which is 18:30 on 1 January.
  EXPECT_EQ(std_localtime(&tm, 86400), -19800);
  EXPECT_EQ(tm.mday, 1);
  EXPECT_EQ(tm.hour, 18);
  EXPECT_EQ(tm.min, 30);
  EXPECT_EQ(std_mktime(&tm), 86400u);
}

TEST_F(StdDate, FormatDate) {
  char text[32];
  set_offset(9 * 3600);
  // A last argument of 1 asks for UTC, so the nine-hour offset set above must not show up.
  EXPECT_EQ(std_format_date(text, sizeof text, 0, 1), 1);
  EXPECT_STREQ(text, "1970-01-01 00:00:00+0");
  EXPECT_EQ(std_format_date(text, sizeof text, 1516774679, 0), 1);
  EXPECT_STREQ(text, "2018-01-24 15:17:59+9");
  set_offset(-19800);
  EXPECT_EQ(std_format_date(text, sizeof text, 1516774679, 0), 1);
  // 06:17:59 UTC less 5:30 is 00:47:59. An offset with minutes is written with two-digit hours,
  // whereas whole hours are written unpadded, as in "+9".
  EXPECT_STREQ(text, "2018-01-24 00:47:59-05:30");
  set_offset(-10 * 3600);
  EXPECT_EQ(std_format_date(text, sizeof text, 1516774679, 0), 1);
  EXPECT_STREQ(text, "2018-01-23 20:17:59-10");
  set_offset(5 * 3600 + 45 * 60);
  EXPECT_EQ(std_format_date(text, sizeof text, 2147483647, 0), 1);
  EXPECT_STREQ(text, "2038-01-19 08:59:07+05:45");
  // 21 characters need 22 bytes.
  EXPECT_EQ(std_format_date(text, 22, 0, 1), 1);
  // One byte short: the text is cut and terminated, and the 0 result tells the caller not to use
  // it.
  EXPECT_EQ(std_format_date(text, 21, 0, 1), 0);
  EXPECT_STREQ(text, "1970-01-01 00:00:00+");
  EXPECT_EQ(std_format_date(text, 0, 0, 1), 0);
}

TEST_F(StdDate, FormatHttpDate) {
  char text[40];
  EXPECT_EQ(std_format_httpdate(text, sizeof text, kRfcSample), 29);
  EXPECT_STREQ(text, "Sun, 06 Nov 1994 08:49:37 GMT");
  EXPECT_EQ(std_format_httpdate(text, sizeof text, 951782400), 29);
  EXPECT_STREQ(text, "Tue, 29 Feb 2000 00:00:00 GMT");
  EXPECT_EQ(std_format_httpdate(text, 30, 0), 29);
  EXPECT_STREQ(text, "Thu, 01 Jan 1970 00:00:00 GMT");
  // The result is the full length even when the text is cut, so a result not below the buffer size
  // means truncation.
  EXPECT_EQ(std_format_httpdate(text, 29, 0), 29);
  EXPECT_STREQ(text, "Thu, 01 Jan 1970 00:00:00 GM");
}

TEST_F(StdDate, FormatTimestamp) {
  char text[16];
  set_offset(9 * 3600);
  EXPECT_EQ(std_format_timestamp(text, sizeof text, 1516774679), 1);
  EXPECT_STREQ(text, "20180124151759");
  EXPECT_EQ(std_format_timestamp(text, 15, 2147483648u), 1);
  EXPECT_STREQ(text, "20380119121408");
  // 14 bytes hold only 13 characters and the terminator: not a time stamp.
  EXPECT_EQ(std_format_timestamp(text, 14, 1516774679), 0);
  // The buffer is written even though the call reports failure.
  EXPECT_STREQ(text, "2018012415175");
  EXPECT_EQ(std_format_timestamp(text, 0, 1516774679), 0);
}

TEST_F(StdDate, ParseDateAcceptsTheFourForms) {
  // The offset is taken off the written time: 14:19:37+05:30 and 03:19:37-05:30 are both 08:49:37
  // UTC. Names of days and months match in any case, and text may follow the date after white
  // space.
  const char *accepted[] = {
      "Sun, 06 Nov 1994 08:49:37 GMT",
      "Sunday, 06-Nov-94 08:49:37 GMT",
      "Sun Nov  6 08:49:37 1994",
      "1994-11-06 17:49:37+9",
      "1994-11-06 17:49:37+09",
      "1994/11/06 08:49:37",
      "1994-11-06 14:19:37+05:30",
      "1994-11-06 03:19:37-05:30",
      "1994-11-06 14:19:37+05:30 trailing",
      "sUN, 06 nOV 1994 08:49:37 GMT",
      "SUNDAY, 06-nov-94 08:49:37 GMT",
      "Sun, 06 Nov 1994 08:49:37 GMT extra",
      "Sun, 06 Nov 1994 08:49:37 GMT\r\n",
      "Mon Nov  6 08:49:37 1994 more",  // the weekday is not checked
  };
  for (const char *text : accepted) {
    uint32_t t = 0;
    EXPECT_EQ(std_parse_date(&t, text), 1) << text;
    EXPECT_EQ(t, kRfcSample) << text;
  }
  uint32_t t = 0;
  EXPECT_EQ(std_parse_date(&t, "Wed Feb 29 12:00:00 2012"), 1);
  EXPECT_EQ(t, 1330516800u);
  EXPECT_EQ(std_parse_date(&t, "2038-01-19 03:14:08"), 1);
  EXPECT_EQ(t, 2147483648u);
  EXPECT_EQ(std_parse_date(&t, "1970-01-01 00:00:00"), 1);
  EXPECT_EQ(t, 0u);
}

TEST_F(StdDate, ParseDateRejectsNearMisses) {
  // Most entries break one rule of an accepted form: "GMT" has to be in capitals, the day needs
  // two places, both date separators must agree, and each number must be in range.
  const char *rejected[] = {
      "1994-11-06",
      "Sun, 6 Nov 1994 08:49:37 GMT",
      "Sun, 06 Nov 1994 08:49:37 gmt",
      "Sun, 06 Nov 1994 08:49:37 GMTx",
      "Sun, 06 Nov 1994 08:49:37 GMT; extra",
      "Sun, 06 Nov 94 08:49:37 GMT",
      "Sun, 06 Foo 1994 08:49:37 GMT",
      "Sunday, 06-Nov-1994 08:49:37 GMT",
      "Sun Nov 6 08:49:37 1994",
      "Sun Nov  6 08:49:37 94",
      "1994-11/06 08:49:37",
      "1994-13-06 08:49:37",
      "1994-11-32 08:49:37",
      "3000-01-01 00:00:00",
      "1994-11-06 25:00:00",
      "1994-11-06 08:61:00",
      "1994-11-06  08:49:37",
      "1994-11-06 08:49:37Z",
      "1994-11-06 08:49:37+25",
      "1994-11-06 08:49:37+9:3",
      "1994-11-06 8:49:37",
      "",
      "Sun",
  };
  for (const char *text : rejected) {
    // The marker must survive, because a failed parse leaves the caller's value alone.
    uint32_t t = 12345;
    EXPECT_EQ(std_parse_date(&t, text), 0) << text;
    EXPECT_EQ(t, 12345u) << text;
  }
}

TEST_F(StdDate, ParseTimestamp) {
  set_offset(9 * 3600);
  uint32_t t = 0;
  // The text is read as local time, so 17:49:37 less nine hours gives 08:49:37 UTC.
  EXPECT_EQ(std_parse_timestamp(&t, "19941106174937"), 1);
  EXPECT_EQ(t, kRfcSample);
  set_offset(0);
  EXPECT_EQ(std_parse_timestamp(&t, "20000229000000"), 1);
  EXPECT_EQ(t, 951782400u);
  // No range check: 24:00:00 is the next midnight.
  EXPECT_EQ(std_parse_timestamp(&t, "20000228240000"), 1);
  EXPECT_EQ(t, 951782400u);
  // Exactly 14 digits are required; these have 13, 15, a letter or blanks among them, or nothing.
  const char *rejected[] = {"2000022900000", "200002290000000", "2000022900000x",
                            "2000x229000000", "20000229  0000", ""};
  for (const char *text : rejected) {
    t = 777;
    EXPECT_EQ(std_parse_timestamp(&t, text), 0) << text;
    EXPECT_EQ(t, 777u) << text;
  }
}

}  // namespace
