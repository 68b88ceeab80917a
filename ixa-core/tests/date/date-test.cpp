// Local time is the platform's UTC plus its offset; the tests set the offset
// themselves, so the machine's zone never matters.
#include <gtest/gtest.h>

#include <string>

#include "ixa-date.h"
#include "ixa-heap.h"
#include "ixa-value-describe.h"
#include "kzm-time.h"

namespace {

// Date objects are driven through the same native-call entry points for construction, methods,
// properties and statics, and their results are compared as text. SetUp fixes the local offset at
// nine hours, so the sample instant reads 13:04:05 in UTC and 22:04:05 locally. The object under
// test lives in the fixture's value_, and the tests work on a pointer into it, sometimes reading
// or changing its time directly. Since time is kept in UTC milliseconds, the offset matters only
// when local fields are read or composed.
const int64_t kJan5_2011_130405Utc = 1294232645000LL;  // Wed 2011-01-05 13:04:05 UTC
const int32_t kNineHours = 9 * 3600;

// The offset is a platform setting that outlives a test, so SetUp saves the old one before
// changing it and TearDown puts it back. The held date is freed before the player itself is torn
// down.
class DateTest : public IxaPlayerTest {
 protected:
  void SetUp() override {
    IxaPlayerTest::SetUp();
    saved_offset_ = kzm_time_ctrl(KZM_TIME_CTRL_GET_GMT_OFFSET);
    set_offset(kNineHours);
  }
  void TearDown() override {
    variant_object_free(&value_);
    kzm_time_ctrl(KZM_TIME_CTRL_SET_GMT_OFFSET, saved_offset_);
    IxaPlayerTest::TearDown();
  }
  void set_offset(int32_t seconds) { kzm_time_ctrl(KZM_TIME_CTRL_SET_GMT_OFFSET, seconds); }

  // new Date(args...), kept by the fixture.
  ixa_date *make(const std::vector<ixa_variant> &args) {
    NativeCall c("Date", args);
    EXPECT_EQ(ixa_date_construct(&c.call), 0);
    // value_ becomes the owner and the returned pointer is only borrowed from it. The next make()
    // puts another object into value_, so a pointer from an earlier call must not be used after
    // that.
    ixa_variant_move(&value_, &c.result);
    EXPECT_EQ(value_.tag, IXA_TAG_OBJECT);
    EXPECT_EQ(value_.sub, IXA_TYPE_DATE);
    return (ixa_date *)value_.v.p;
  }
  ixa_date *at(int64_t ms) { return make({S64Arg(ms)}); }

  // The result comes back as text with its type in front, such as "int:5" or "s64:0", so one
  // comparison checks both type and value. The call itself must return 0; a name the date does not
  // know needs a direct call instead.
  std::string call(ixa_date *d, const std::string &method, const std::vector<ixa_variant> &args = {}) {
    NativeCall c(method.c_str(), args);
    EXPECT_EQ(ixa_date_call(d, &c.call), 0) << method;
    return describe_value(&c.result);
  }
  std::string get(ixa_date *d, const std::string &property) {
    NativeCall c(property.c_str());
    EXPECT_EQ(ixa_date_get(d, &c.call), 0) << property;
    return describe_value(&c.result);
  }
  void set(ixa_date *d, const std::string &property, const ixa_variant &value) {
    NativeCall c(property.c_str());
    c.result = value;  // the value to store (the call takes it over)
    EXPECT_EQ(ixa_date_set(d, &c.call), 0) << property;
  }
  std::string statics(const std::string &name, const std::vector<ixa_variant> &args) {
    NativeCall c(name.c_str(), args);
    EXPECT_EQ(ixa_date_static(&c.call), 0) << name;
    return describe_value(&c.result);
  }

  ixa_variant value_ = {};

 private:
  int32_t saved_offset_ = 0;
};

std::string ms_text(int64_t ms) { return "s64:" + std::to_string(ms); }

}  // namespace

TEST_F(DateTest, SetMonthCarriesOverTheDaysTheMonthLacks) {
  ixa_date *d = make({IntArg(2011), IntArg(0), IntArg(31)});
  std::string result = call(d, "setMonth", {IntArg(1)});
  // A setter returns the new time, the same number that is now stored in the record.
  EXPECT_EQ(result, ms_text((int64_t)d->time));
  // February 2011 has 28 days, so day 31 runs three days over and lands on March 3. Months count
  // from 0, which makes March 2.
  EXPECT_EQ(call(d, "getMonth"), "int:2");
  EXPECT_EQ(call(d, "getDate"), "int:3");
  EXPECT_EQ(call(d, "getFullYear"), "int:2011");
  EXPECT_EQ(call(d, "getHours"), "int:0");
}

TEST_F(DateTest, ConstructorFormsAndUtc) {
  // A two-digit year is taken as 19xx, so 99 becomes 1999. The next line shows that a missing day
  // counts as 1, not 0.
  EXPECT_EQ(call(make({IntArg(99), IntArg(0)}), "getFullYear"), "int:1999");
  EXPECT_EQ(call(make({IntArg(2011), IntArg(0)}), "getDate"), "int:1");
  // The static reads its fields as UTC: with local time nine hours ahead, the start of 1970 still
  // gives 0.
  EXPECT_EQ(statics("UTC", {IntArg(1970), IntArg(0)}), "s64:0");
  EXPECT_EQ(statics("UTC", {IntArg(2011), IntArg(0), IntArg(5), IntArg(13), IntArg(4), IntArg(5), IntArg(250)}),
            ms_text(kJan5_2011_130405Utc + 250));
  // Local fields are nine hours ahead of UTC here.
  ixa_date *local = make({IntArg(2011), IntArg(0), IntArg(5), IntArg(22), IntArg(4), IntArg(5), IntArg(250)});
  EXPECT_EQ(local->time, (uint64_t)kJan5_2011_130405Utc + 250);
  EXPECT_EQ(call(at(1234), "getTime"), "s64:1234");
  // The clock is read before and after the construction, so the test holds however long the call
  // takes.
  uint64_t before = kzm_time_clock_get(0);
  ixa_date *now = make({});
  EXPECT_GE(now->time, before);
  EXPECT_LE(now->time, kzm_time_clock_get(0));
}

TEST_F(DateTest, ArgumentCountMisuseIsReportedAndTheCallGoesOn) {
  host.clear();
  // Seven fields are used, from year to milliseconds; the eighth, 99, is logged and ignored. The
  // result is local midnight, nine hours before midnight UTC.
  ixa_date *d = make({IntArg(2011), IntArg(0), IntArg(5), IntArg(0), IntArg(0), IntArg(0), IntArg(0), IntArg(99)});
  EXPECT_TRUE(host.logged(1, "new[Date] unsupported variable nr[8]"));
  EXPECT_EQ(d->time, (uint64_t)(1294185600LL - kNineHours) * 1000);
  host.clear();
  EXPECT_EQ(statics("UTC", {}), "undefined");
  EXPECT_TRUE(host.logged(1, "callMethod at DateClass [UTC"));
  host.clear();
  EXPECT_EQ(call(d, "getDate", {IntArg(1)}), "int:5");
  EXPECT_TRUE(host.logged(1, "callMethod at Date [getDate"));
  host.clear();
  uint64_t time = d->time;
  // Without an argument the setter changes nothing and still returns the current time, with the
  // misuse showing only in the log.
  EXPECT_EQ(call(d, "setHours"), ms_text((int64_t)time));
  EXPECT_EQ(d->time, time);
  EXPECT_TRUE(host.logged(1, "callMethod at Date [setHours"));
}

TEST_F(DateTest, GettersInLocalTimeAndUtc) {
  // The extra 678 milliseconds must come back unchanged from both millisecond getters. The
  // timezone offset is in minutes and counts from local time to UTC, so nine hours ahead reads as
  // -540.
  ixa_date *d = at(kJan5_2011_130405Utc + 678);
  struct Case {
    const char *method, *value;
  } cases[] = {
      {"getFullYear", "int:2011"},    {"getUTCFullYear", "int:2011"},  {"getMonth", "int:0"},
      {"getDate", "int:5"},           {"getUTCDate", "int:5"},          {"getDay", "int:3"},
      {"getUTCDay", "int:3"},         {"getHours", "int:22"},           {"getUTCHours", "int:13"},
      {"getMinutes", "int:4"},        {"getUTCSeconds", "int:5"},       {"getMilliseconds", "int:678"},
      {"getUTCMilliseconds", "int:678"}, {"getTimezoneOffset", "int:-540"},
      {"getTime", "s64:1294232645678"},
  };
  for (const Case &c : cases) EXPECT_EQ(call(d, c.method), c.value) << c.method;
  // Two hours later the local day has moved on, the UTC one has not.
  d->time += 2 * 3600 * 1000;
  // 22:04:05 plus two hours is 00:04:05 on Thursday the 6th, while UTC has only reached 15:04:05
  // on the 5th.
  EXPECT_EQ(call(d, "getDate"), "int:6");
  EXPECT_EQ(call(d, "getDay"), "int:4");
  EXPECT_EQ(call(d, "getUTCDate"), "int:5");
}

TEST_F(DateTest, SettersRecomposeWithCarryOver) {
  // Fields out of range carry into the next larger one. Minute 600 turns 22:04:05 into 32:00:05
  // local, which is 23:00:05 UTC. Hours 25:61:61 make 26:02:01 local and so 17:02:01 UTC; the 1500
  // milliseconds add no second.
  struct Case {
    const char *setter;
    std::vector<ixa_variant> args;
    const char *utc_text;
  } cases[] = {
      // From Wed 2011-01-05 22:04:05.678 local (13:04:05.678 UTC).
      {"setDate", {IntArg(0)}, "Fri Dec 31 13:04:05 2010 UTC"},
      {"setUTCDate", {IntArg(32)}, "Tue Feb 1 13:04:05 2011 UTC"},
      {"setFullYear", {IntArg(2012), IntArg(1), IntArg(29)}, "Wed Feb 29 13:04:05 2012 UTC"},
      {"setHours", {IntArg(25), IntArg(61), IntArg(61), IntArg(1500)}, "Wed Jan 5 17:02:01 2011 UTC"},
      {"setUTCHours", {IntArg(0)}, "Wed Jan 5 00:04:05 2011 UTC"},
      {"setMinutes", {IntArg(600)}, "Wed Jan 5 23:00:05 2011 UTC"},
      {"setUTCSeconds", {IntArg(-1)}, "Wed Jan 5 13:03:59 2011 UTC"},
      {"setMonth", {IntArg(13)}, "Sun Feb 5 13:04:05 2012 UTC"},
      {"setUTCMonth", {IntArg(-1)}, "Sun Dec 5 13:04:05 2010 UTC"},
      {"setTime", {S64Arg(0)}, "Thu Jan 1 00:00:00 1970 UTC"},
  };
  for (const Case &c : cases) {
    // A new object for each row, so that no setter starts from the result of the one before.
    ixa_date *d = at(kJan5_2011_130405Utc + 678);
    std::string result = call(d, c.setter, c.args);
    EXPECT_EQ(result, ms_text((int64_t)d->time)) << c.setter;
    EXPECT_EQ(call(d, "toUTCString"), std::string("text:") + c.utc_text) << c.setter;
  }
  ixa_date *d = at(kJan5_2011_130405Utc + 678);
  call(d, "setHours", {IntArg(1), IntArg(2), IntArg(3), IntArg(1500)});
  // The UTC text shows no milliseconds, so they are checked here: 1500 leaves 500 and 1234 leaves
  // 234, and the seconds stay at 3 both times.
  EXPECT_EQ(d->time % 1000, 500u);
  call(d, "setMilliseconds", {IntArg(1234)});
  EXPECT_EQ(call(d, "getSeconds"), "int:3");
  EXPECT_EQ(d->time % 1000, 234u);
}

TEST_F(DateTest, PropertiesOfTheNewerDialect) {
  ixa_date *d = at(kJan5_2011_130405Utc);
  EXPECT_EQ(get(d, "fullYear"), "int:2011");
  EXPECT_EQ(get(d, "hours"), "int:22");
  EXPECT_EQ(get(d, "hoursUTC"), "int:13");
  EXPECT_EQ(get(d, "dayUTC"), "int:3");
  EXPECT_EQ(get(d, "timezoneOffset"), "int:-540");
  EXPECT_EQ(get(d, "time"), ms_text(kJan5_2011_130405Utc));
  set(d, "month", IntArg(1));
  EXPECT_EQ(get(d, "month"), "int:1");
  EXPECT_EQ(get(d, "date"), "int:5");
  set(d, "fullYear", IntArg(2012));  // the year only
  EXPECT_EQ(get(d, "month"), "int:1");
  set(d, "millisecondsUTC", IntArg(7));
  EXPECT_EQ(get(d, "milliseconds"), "int:7");
  set(d, "time", S64Arg(86400000));
  // 86400000 milliseconds are exactly one day, which gives January 2, 1970.
  EXPECT_EQ(get(d, "dateUTC"), "int:2");
  host.clear();
  set(d, "day", IntArg(0));
  // Writing a read-only property still returns 0, as set() expects, and only the log tells of it.
  // The date read at the end confirms that the stored time did not move.
  EXPECT_TRUE(host.logged(1, "set Date.day is read only."));
  set(d, "timezoneOffset", IntArg(0));
  EXPECT_TRUE(host.logged(1, "set Date.timezoneOffset is read only."));
  EXPECT_EQ(get(d, "dateUTC"), "int:2");
}

TEST_F(DateTest, MethodsReadAsValues) {
  ixa_date *d = at(0);
  EXPECT_EQ(get(d, "getMonth"), "method:140.getMonth");
  EXPECT_EQ(get(d, "getUTCMilliseconds"), "method:140.getUTCMilliseconds");
  EXPECT_EQ(get(d, "setTime"), "method:140.setTime");
  NativeCall other("length", {});
  // An unknown name gives -4 from each of the four entry points. The fixture's helpers expect 0,
  // so the calls are made directly.
  EXPECT_EQ(ixa_date_get(d, &other.call), -4);
  EXPECT_EQ(ixa_date_set(d, &other.call), -4);
  EXPECT_EQ(ixa_date_call(d, &other.call), -4);
  EXPECT_EQ(ixa_date_static(&other.call), -4);
}

TEST_F(DateTest, TextForms) {
  ixa_date *d = at(kJan5_2011_130405Utc);
  struct Case {
    const char *method, *text;
  } cases[] = {
      {"toLocaleString", "text:Wed Jan 5 2011 10:04:05 PM"},
      {"toDateString", "text:Wed Jan 5 2011"},
      {"toLocaleDateString", "text:Wed Jan 5 2011"},
      {"toLocaleTimeString", "text:10:04:05 PM"},
      {"toTimeString", "text:22:04:05 GMT+0900"},
      {"toUTCString", "text:Wed Jan 5 13:04:05 2011 UTC"},
  };
  for (const Case &c : cases) EXPECT_EQ(call(d, c.method), c.text) << c.method;
  // Converting the object itself to text gives a form that none of the methods above returns, with
  // time and zone ahead of the year. The caller has to free the returned text.
  char *text = ixa_variant_get_string_core(&value_, nullptr, 0, 1);
  EXPECT_STREQ(text, "Wed Jan 5 22:04:05 GMT+0900 2011");
  ixa_free(text);

  set_offset(-(3 * 3600 + 30 * 60));
  // The stored time is untouched by the new offset: 13:04:05 UTC less three and a half hours reads
  // 09:34:05.
  EXPECT_EQ(call(d, "toTimeString"), "text:09:34:05 GMT-0330");
  set_offset(0);
  // On the 12-hour clock hour 0 is written as 12 AM, and hour 12 in the next check as 12 PM.
  EXPECT_EQ(call(make({IntArg(2011), IntArg(0), IntArg(5), IntArg(0), IntArg(5), IntArg(9)}), "toLocaleTimeString"),
            "text:12:05:09 AM");
  EXPECT_EQ(call(make({IntArg(2011), IntArg(0), IntArg(5), IntArg(12), IntArg(0), IntArg(1)}), "toLocaleTimeString"),
            "text:12:00:01 PM");
}

TEST_F(DateTest, ASharedRecordIsFreedByItsLastHolder) {
  ixa_date *d = at(5);
  EXPECT_EQ(ixa_object_object_share(d, IXA_TYPE_DATE), 0);
  // refs counts the holders beyond the first, so one share makes it 1.
  EXPECT_EQ(d->refs, 1);
  // With another holder left, release only gives up one share and answers -6; the record stays
  // readable.
  EXPECT_EQ(ixa_date_release(d), -6);
  EXPECT_EQ(d->time, 5u);
  ixa_variant copy = {};
  ixa_variant_copy(&copy, &value_, IXA_COPY_SHARE);
  // The copy shares the record, so freeing value_ must leave it alive. The last free, through the
  // copy, is the one that ends it.
  variant_object_free(&value_);
  EXPECT_EQ(((ixa_date *)copy.v.p)->time, 5u);
  variant_object_free(&copy);
}
