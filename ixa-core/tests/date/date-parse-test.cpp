// Local time is UTC plus nine hours in these tests (the platform's offset,
// set by the test).
#include <gtest/gtest.h>

#include <string>

#include "ixa-date.h"
#include "ixa-value-describe.h"
#include "kzm-time.h"

namespace {

const int64_t kHour = 3600;
const int64_t kOffset = 9 * kHour;
const int64_t kJan5_2011 = 1294185600;  // 2011-01-05 00:00:00 UTC
const int64_t kJan5_2012 = 1325721600;
const int64_t kNaN = INT64_MIN;

// Milliseconds of a UTC second count read as local time.
int64_t local(int64_t utc_seconds) { return (utc_seconds - kOffset) * 1000; }
int64_t utc(int64_t utc_seconds) { return utc_seconds * 1000; }

class DateParseTest : public IxaPlayerTest {
 protected:
  void SetUp() override {
    IxaPlayerTest::SetUp();
    saved_offset_ = kzm_time_ctrl(KZM_TIME_CTRL_SET_GMT_OFFSET, (int32_t)kOffset);
  }
  void TearDown() override {
    kzm_time_ctrl(KZM_TIME_CTRL_SET_GMT_OFFSET, saved_offset_);
    IxaPlayerTest::TearDown();
  }

 private:
  int32_t saved_offset_ = 0;
};

int64_t parsed(const std::string &text) {
  int64_t ms = 0;
  return ixa_date_parse_text(text.c_str(), &ms) ? ms : kNaN;
}

}  // namespace

TEST_F(DateParseTest, PatternsTable) {
  const int64_t t1030 = kJan5_2011 + 10 * kHour + 30 * 60;
  struct Case {
    std::string text;
    int64_t ms;
  } cases[] = {
      {"Jan 5 2011", local(kJan5_2011)},
      {"Wed Jan 5 2011", local(kJan5_2011)},
      {"Jan  5\t2011\n", local(kJan5_2011)},
      {"Jan 5 99", local(kJan5_2011 - 4383 * 86400)},
      {"Jan 70 5", local(4 * 86400)},  // a day of 70 or more is the year
      {"2011/1/5", local(kJan5_2011)},
      {"1/5/2011", local(kJan5_2011)},
      {"13/5/2011", local(kJan5_2012)},  // month 13 carries into the next year
      {"2011 1/5", local(kJan5_2011)},
      {"1/5 2011", local(kJan5_2011)},
      {"2011 1/5 10:30:00", local(t1030)},
      {"1/5 2011 10:30:00", local(t1030)},
      {"2011/1/5 10:30:00", local(t1030)},
      {"10:30:00 2011/1/5", local(t1030)},
      {"2011 Jan 5 10:30:00", local(t1030)},
      {"5 Jan 10:30:00 2011", local(t1030)},
      {"Jan 5 10:30 2011", local(t1030)},
      {"Jan 5 10:30 45 2011", local(t1030 + 45)},
      {"Jan 5 10:30:15 2011", local(t1030 + 15)},
      {"Jan 5 2011 10:30:15", local(t1030 + 15)},
      {"Jan 5 1:2/2011", local(kJan5_2011)},  // both separators: the digits after the last
      {"Jan 5 2011 10:30:00 AM", local(t1030)},
      {"Jan 5 2011 10:30:00 PM", local(t1030 + 12 * kHour)},
      {"Jan 5 2011 10:30:00 AM PM", local(t1030 + 12 * kHour)},
      {"Jan 5 2011 12:30:00 AM", local(kJan5_2011 + 30 * 60)},
      {"Jan 5 2011 10:30:00 UTC", utc(t1030)},
      {"Jan 5 2011 10:30:00 UTC+0900", utc(t1030 - 9 * kHour)},
      {"Jan 5 2011 10:30:00 UTC-0130", utc(t1030 + kHour + 30 * 60)},
      {"Jan 5 2011 10:30:00 GMT+0100", utc(t1030 - kHour)},
      {"Jan 5 2011 10:30:00 GMT", local(t1030)},
      {"Jan 5 2011 10:30:00 UTC+0900 GMT+0000", utc(t1030)},  // the later offset counts
      {"Jan 5 " + std::string(59, '0') + "2011", local(kJan5_2011)},  // a token of 63
  };
  for (const Case &c : cases) EXPECT_EQ(parsed(c.text), c.ms) << c.text;
}

TEST_F(DateParseTest, TextsThatAreNoDates) {
  const char *cases[] = {
      "2011",                                  // a lone number has no pattern
      "1 2 3 4 5 6 7 8 9",                     // nine classified tokens
      "Jan 5 2011 10:30 1 2 3 4 5",            // nine with other classes
      "Jan 5 2011 10:30:00 UTC GMT",           // GMT alone is the non-zero local offset
      "Jan 5 11",                              // neither number a year
      "jan 5 2011",                            // names are case-sensitive
      "Jan 5 2011 10:30",                      // no such pattern
      "Jan 5 2011 70:00:00",                   // a time field of 70
      "Jan 5 2011 13:00:00 PM",                // not a 12-hour clock
      "PM Jan 5 2011 10:30:00",                // AM/PM before the hour
      "Jan 5 2011 PM",                         // AM/PM without an hour
      "Jan 5 2011 10:30:00 PM PM",             // a second one after PM
      "Jan 5 2011 10:30:00 UTC+0900 UTC+0100", // a second non-zero offset
      "Jan 5 2011 10:30:00 UTC+09000",         // offsets have at most four digits
      "Jan 5 2011 10:30:00 UTC+09a0",
      "1/5/2011/",                             // '/' at the end
      "1/2/3/4",                               // a separator after the third number
      "1:2:3:4 2011/1/5",
      "5x Jan 2011",
      "-5 Jan 2011",
      "",
  };
  for (const char *text : cases) EXPECT_EQ(parsed(text), kNaN) << text;
  EXPECT_EQ(parsed("Jan 5 " + std::string(60, '0') + "2011"), kNaN);  // a token of 64
}

TEST_F(DateParseTest, TheStaticReportsFailuresAndGivesNaN) {
  host.clear();
  NativeCall bad("parse", {TextArg("Jan 5 2011 13:00:00 PM")});
  EXPECT_EQ(ixa_date_static(&bad.call), 0);
  EXPECT_EQ(describe_value(&bad.result), "NaN");
  EXPECT_TRUE(host.logged(1, "Date.parse date value("));

  host.clear();
  NativeCall none("parse", {});
  EXPECT_EQ(ixa_date_static(&none.call), 0);
  EXPECT_EQ(describe_value(&none.result), "NaN");
  EXPECT_TRUE(host.logged(1, "callMethod at DateClass [parse"));

  NativeCall number("parse", {IntArg(5)});
  EXPECT_EQ(ixa_date_static(&number.call), 0);
  EXPECT_EQ(describe_value(&number.result), "NaN");

  // Longer than the 64-byte buffer: converted in a block of its own.
  std::string padded = "Wed Jan 5 2011 10:30:00 PM" + std::string(80, ' ');
  NativeCall long_text("parse", {TextArg(padded.c_str())});
  EXPECT_EQ(ixa_date_static(&long_text.call), 0);
  EXPECT_EQ(describe_value(&long_text.result),
            "s64:" + std::to_string(local(kJan5_2011 + 22 * kHour + 30 * 60)));
}
