/*
 * Calls the script library's functions by name, the way a script would, and checks the answer
 * together with the log. Bad arguments do not fail a call: the status stays 0, the answer is a
 * default such as an empty text, and a message is logged at level 1. An unknown function name
 * gives a negative status, and fatal leaves the running script altogether. The last tests load a
 * small movie and read from its clips which frames and positions num2mc has set.
 */
#include <gtest/gtest.h>
#include <math.h>

#include <string>

#include "ixa-call-fixture.h"
#include "ixa-ixalib.h"
#include "ixa-play-fixture.h"
#include "ixa-script-status.h"

namespace {

class IxalibTest : public IxaPlayerTest {};

// Also serves the refused calls, which return status 0 and an empty text. EXPECT is used because
// ASSERT cannot return from a function with a result.
std::string CallText(const char *method, std::vector<ixa_variant> args) {
  NativeCall call(method, std::move(args));
  EXPECT_EQ(ixa_ixalib_call(&call.call), 0) << method;
  return call.text();
}

}  // namespace

// -0.4 becomes 0 without a minus. A true second argument selects full-width signs and marks zero
// with ±. NaN, numbers too large and a missing argument give an empty text. The half in -1234.5 is
// not rounded away from zero, unlike -1.25 in num2str_period.
TEST_F(IxalibTest, Num2strCommaGroupsRoundedDigitsWithTheChosenSign) {
  struct Case {
    std::vector<ixa_variant> args;
    const char *text;
  } cases[] = {
      {{IntArg(1234567)}, "1,234,567"},
      {{IntArg(999)}, "999"},
      {{DoubleArg(-1234.5)}, "-1,234"},
      {{DoubleArg(1000000.4)}, "1,000,000"},
      {{DoubleArg(-0.4)}, "0"},
      {{IntArg(0), BoolArg(true)}, "±0"},
      {{IntArg(1000), BoolArg(true)}, "＋1,000"},
      {{IntArg(-5), BoolArg(true)}, "－5"},
      {{IntArg(-5), BoolArg(false)}, "-5"},
      {{DoubleArg(9007199254740992.0)}, "9,007,199,254,740,992"},
      {{DoubleArg(NAN)}, ""},
      {{DoubleArg(1e300)}, ""},
      {{}, ""},
  };
  for (auto &c : cases) EXPECT_EQ(CallText("num2str_comma", c.args), c.text) << c.text;
}

// 1.005 is stored slightly below its decimal value and must still give 1.01, so rounding the
// binary value directly would fail here. With a true third argument a small positive number is
// shown as the smallest step, 0.01, instead of 0.00.
TEST_F(IxalibTest, Num2strPeriodRoundsHalfUpToTheDecimals) {
  struct Case {
    std::vector<ixa_variant> args;
    std::string text;
  } cases[] = {
      {{IntArg(3), IntArg(2)}, "3.00"},
      {{IntArg(-12), IntArg(0)}, "-12"},
      {{DoubleArg(1.005), IntArg(2)}, "1.01"},
      {{DoubleArg(2.5), IntArg(0)}, "3"},
      {{DoubleArg(-1.25), IntArg(1)}, "-1.3"},
      {{DoubleArg(0.0), IntArg(3)}, "0.000"},
      {{DoubleArg(0.001), IntArg(2)}, "0.00"},
      {{DoubleArg(0.001), IntArg(2), BoolArg(true)}, "0.01"},
      {{DoubleArg(0.25), IntArg(500)}, "0.25000000000000000000"},  // decimals kept to 20
      {{DoubleArg(1e20), IntArg(1)}, "100000000000000000000.0"},
      {{IntArg(5)}, ""},  // decimals missing
  };
  for (auto &c : cases) EXPECT_EQ(CallText("num2str_period", c.args), c.text);
}

TEST_F(IxalibTest, NonNumbersAreReportedAsArgumentErrors) {
  EXPECT_EQ(CallText("num2str_period", {TextArg("x"), IntArg(2)}), "");
  EXPECT_TRUE(host.logged(1, "ixalib3.num2str_period num is not Number"));
  NativeCall columns("get_columns", {TextArg("x")});
  ASSERT_EQ(ixa_ixalib_call(&columns.call), 0);
  // The answer to a value that is no number is 1, the same as for 0.
  EXPECT_EQ(columns.result.v.i, 1);
  EXPECT_TRUE(host.logged(1, "ixalib3.get_columns num is not Number"));
}

// Counts the digits of the whole part: the sign and the fraction do not count, 0.5 has the one
// digit 0, and infinity answers 1.
TEST_F(IxalibTest, GetColumnsCountsDecimalDigits) {
  struct Case {
    ixa_variant value;
    int32_t columns;
  } cases[] = {
      {IntArg(0), 1},         {IntArg(9), 1},          {IntArg(10), 2},
      {IntArg(-12345), 5},    {DoubleArg(123.4), 3},   {DoubleArg(0.5), 1},
      {DoubleArg(1000.0), 4}, {DoubleArg(INFINITY), 1},
  };
  for (auto &c : cases) {
    NativeCall call("get_columns", {c.value});
    ASSERT_EQ(ixa_ixalib_call(&call.call), 0);
    EXPECT_EQ(call.result.tag, IXA_TAG_INTEGER);
    EXPECT_EQ(call.result.v.i, c.columns) << c.columns;
  }
  // The lowest 64-bit integer has no positive counterpart in its type, so negating it to count
  // digits would overflow. Its magnitude, 9223372036854775808, has 19 digits.
  ixa_variant lowest = {};
  ixa_variant_set_s64(&lowest, INT64_MIN);
  NativeCall call("get_columns", {lowest});
  ASSERT_EQ(ixa_ixalib_call(&call.call), 0);
  EXPECT_EQ(call.result.v.i, 19);
}

// The second argument chooses whether the suffix is kept, and leaving it out keeps it: 東京都 becomes
// 東京 with false.
TEST_F(IxalibTest, Areacode2strNamesCountriesPrefecturesAndStates) {
  struct Case {
    std::vector<ixa_variant> args;
    const char *text;
  } cases[] = {
      {{TextArg("JP-13")}, "東京都"},
      {{TextArg("JP-13"), BoolArg(false)}, "東京"},
      {{TextArg("JP-01")}, "北海道"},
      {{TextArg("JP-26")}, "京都府"},
      {{TextArg("JP-27")}, "大阪府"},
      {{TextArg("JP-47")}, "沖縄県"},
      {{TextArg("US-CA")}, "カリフォルニア州"},
      {{TextArg("US-AK"), BoolArg(false)}, "アラスカ"},
      {{TextArg("FR-*")}, "フランス"},
      {{TextArg("JP-*")}, "日本"},
      {{TextArg("MO-*"), BoolArg(true)}, "マカオ"},
  };
  for (auto &c : cases) EXPECT_EQ(CallText("areacode2str", c.args), c.text) << c.text;

  // 00 and 48 lie just outside the prefectures 01 to 47. The others are too short, too long, not
  // numeric, or name an unknown state or country.
  const char *refused[] = {"JP-00", "JP-48", "JP-1", "JP-1a", "US-XX", "XX-*", "US", "FR-**", "JP-13-"};
  for (const char *code : refused) {
    // The same message is expected for each code, so one left over from the previous round would
    // hide a missing report.
    host.clear();
    EXPECT_EQ(CallText("areacode2str", {TextArg(code)}), "") << code;
    EXPECT_TRUE(host.logged(1, "ixalib3.areacode2str code value")) << code;
  }
}

TEST_F(IxalibTest, VersionQueriesAndUnknownNames) {
  NativeCall version("get_version");
  ASSERT_EQ(ixa_ixalib_call(&version.call), 0);
  EXPECT_EQ(version.result.v.i, 65536);
  EXPECT_EQ(CallText("get_version_str", {}), "1.0.0");
  EXPECT_EQ(CallText("get_version_full_str", {}), "ixalib3 ver 1.0.0 2011/04/20 11:00");
  NativeCall available("ixa_available");
  ASSERT_EQ(ixa_ixalib_call(&available.call), 0);
  // Just the type is checked, not whether the answer is true or false.
  EXPECT_EQ(available.result.tag, IXA_TAG_BOOLEAN);
  NativeCall other("toString");
  EXPECT_EQ(ixa_ixalib_call(&other.call), -4);
  // A wrong argument count is reported and the call still answers.
  EXPECT_EQ(CallText("get_version_str", {IntArg(1)}), "1.0.0");
  EXPECT_TRUE(host.logged(1, "ixalib"));
}

TEST_F(IxalibTest, FatalAbandonsOnlyTheRunningScript) {
  NativeCall call("fatal", {TextArg("boom")});
  // fatal does not come back to its caller in the normal way, so it has to run inside the guard,
  // which turns the abandoned script into a status.
  int32_t status = ixa_script_guarded([&] { return ixa_ixalib_call(&call.call); });
  EXPECT_EQ(status, IXA_SCRIPT_ABANDONED);
  EXPECT_TRUE(host.logged(1, "boom"));
  // The player is still up and answers the next call.
  EXPECT_EQ(CallText("get_version_str", {}), "1.0.0");
}

class Num2mcTest : public IxaPlayFixture {
 protected:
  // Digit clips d0..d3 from right to left 10 apart, comma c0, sign s; each
  // an eleven-frame clip.
  void SetUp() override {
    IxaPlayFixture::SetUp();
    ixaw::Movie m;
    ixaw::Timeline digit;
    // Frames 0 to 9 stand for the digits and frame 10 for a blank position.
    for (int i = 0; i < 11; i++) ixaw::add_frame(digit, {});
    std::vector<ixaw::Tag> tags = {ixaw::sprite_tag(30, digit, strings, false)};
    const struct {
      const char *name;
      float x;
    } clips[] = {{"d0", 40}, {"d1", 30}, {"d2", 20}, {"d3", 10}, {"c0", 15}, {"s", 0}};
    // The six clips share one character, and each takes a depth of its own.
    uint16_t depth = 1;
    for (auto &c : clips) {
      ixaw::Place p = ixaw::place_at(depth++, 30, c.x, 0);
      p.flags |= 0x20;  // named
      p.name = c.name;
      tags.push_back(ixaw::place_tag(p, strings));
    }
    ixaw::add_frame(m.root, tags);
    Load(m);
    ixa_layer_select(Layer());
    // The clips exist once the first frame has run, so this must come before Child() can find
    // them.
    Tick();
  }
  // FrameOf, XOf and Hidden dereference the clip without a check, so the name must be one placed
  // in SetUp.
  int32_t FrameOf(const char *name) { return Child(Root(), name)->frame; }
  // Element 12 of the matrix is the horizontal translation.
  float XOf(const char *name) { return Child(Root(), name)->matrix[12]; }
  bool Hidden(const char *name) { return (Child(Root(), name)->play_flags & IXA_PLAY_HIDDEN) != 0; }
  // Passes the root as the clip that holds the digits, with "d" as the name prefix and 4
  // positions, d0 to d3.
  void Draw(int32_t value, bool zero_fill) {
    ixa_variant clip = {};
    ixa_variant_set_pointer(&clip, Root(), IXA_TYPE_MOVIECLIP);
    NativeCall call("num2mc", {IntArg(value), clip, TextArg("d"), IntArg(4), BoolArg(zero_fill),
                               TextArg("c"), TextArg("s")});
    ASSERT_EQ(ixa_ixalib_call(&call.call), 0);
  }
};

TEST_F(Num2mcTest, DrawsDigitsBlanksCommaAndSign) {
  ASSERT_NE(Child(Root(), "d0"), nullptr);
  Draw(42, false);
  // 42 puts 2 into d0 and 4 into d1; the two unused positions go blank and the comma is hidden.
  // The sign clip shows frame 2 for positive, 1 for zero and 0 for negative numbers.
  EXPECT_EQ(FrameOf("d0"), 2);
  EXPECT_EQ(FrameOf("d1"), 4);
  EXPECT_EQ(FrameOf("d2"), 10);
  EXPECT_EQ(FrameOf("d3"), 10);
  EXPECT_TRUE(Hidden("c0"));
  EXPECT_EQ(FrameOf("s"), 2);
  // The leading digit d1 stands at 30 and the digits are 10 apart, so the sign goes to 20.
  EXPECT_FLOAT_EQ(XOf("s"), 20.0f);  // beside the leading digit

  // Zero fill makes it 0007: d3 at 10 is now the leading position, the comma shows and the sign
  // moves to 0.
  Draw(-7, true);
  EXPECT_EQ(FrameOf("d0"), 7);
  EXPECT_EQ(FrameOf("d1"), 0);
  EXPECT_EQ(FrameOf("d3"), 0);
  EXPECT_FALSE(Hidden("c0"));
  EXPECT_EQ(FrameOf("s"), 0);
  EXPECT_FLOAT_EQ(XOf("s"), 0.0f);  // beside the last position

  Draw(0, false);
  EXPECT_EQ(FrameOf("d0"), 0);
  // Zero still shows one digit, in d0, and blanks the rest.
  EXPECT_EQ(FrameOf("d1"), 10);
  EXPECT_EQ(FrameOf("s"), 1);
}

TEST_F(Num2mcTest, RefusesWhatIsNotAClipAndAMissingSign) {
  NativeCall not_clip("num2mc", {IntArg(1), IntArg(2), TextArg("d"), IntArg(4)});
  ASSERT_EQ(ixa_ixalib_call(&not_clip.call), 0);
  EXPECT_TRUE(host.logged(1, "ixalib3.num2mc p_mc is not MovieClip"));
  // Remembered so that the check after the failed call shows that a missing sign clip is noticed
  // before the first digit is set.
  int32_t before = FrameOf("d0");
  ixa_variant clip = {};
  ixa_variant_set_pointer(&clip, Root(), IXA_TYPE_MOVIECLIP);
  NativeCall no_sign("num2mc", {IntArg(5), clip, TextArg("d"), IntArg(4), BoolArg(false),
                                TextArg("c"), TextArg("nothing")});
  ASSERT_EQ(ixa_ixalib_call(&no_sign.call), 0);
  EXPECT_TRUE(host.logged(1, "ixalib3.num2mc sgn value"));
  EXPECT_EQ(FrameOf("d0"), before);  // nothing drawn
  // Too few arguments are reported as well, with status 0.
  NativeCall short_call("num2mc", {IntArg(5)});
  ASSERT_EQ(ixa_ixalib_call(&short_call.call), 0);
  EXPECT_TRUE(host.logged(1, "num2mc"));
}
