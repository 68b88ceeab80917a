/*
 * Checks how numbers are turned into text and what a set of constant classes answer for their
 * names. number_text runs a Number method on a receiver, and expect_statics runs getters that need
 * no receiver; both compare describe_value's typed text. The debug mode tests share the player's
 * system flags, so one of them has to leave bit 0x100 clear for others to read false. The last
 * test needs a loaded layer, since the code page setting is a bit of that layer's state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ixa-movie-work.h"
#include "ixa-play-fixture.h"
#include "ixa-value-describe.h"
#include "ixa-number.h"
#include "ixa-sys-state.h"
#include "ixa-system.h"

using NumberTest = IxaPlayerTest;

namespace {

// Calls a Number method on a receiver and gives the result's text.
std::string number_text(const ixa_variant &self, const std::string &method,
                        const std::vector<ixa_variant> &args) {
  NativeCall c(method.c_str(), args);
  // This call is never made. It holds the receiver as its argument 0, which yields the non-const
  // variant pointer that ixa_number_call takes.
  NativeCall receiver("toString", {self});
  ixa_variant *value = ixa_native_call_arg(&receiver.call, 0);
  // Arguments out of range must succeed as well, as the tests of reported digit counts pass
  // through here too.
  EXPECT_EQ(ixa_number_call(value, &c.call), 0) << method;
  return describe_value(&c.result);
}

// The value is a std::string and not a pointer, so a row can own a text joined at run time, as the
// version row does.
struct StaticCase {
  int32_t (*handler)(ixa_native_call *);
  const char *name;
  std::string value;
};

// The log is neither cleared nor examined here; a getter is judged by its status and value.
void expect_statics(const std::vector<StaticCase> &cases) {
  for (const StaticCase &c : cases) {
    NativeCall call(c.name, {});
    EXPECT_EQ(c.handler(&call.call), 0) << c.name;
    EXPECT_EQ(describe_value(&call.result), c.value) << c.name;
  }
}

}  // namespace

// toExponential cuts surplus digits while toPrecision rounds: 123.456 with 3 digits gives
// 1.234e+2, but 12346 with 4 gives 1.235e+4. A zero exponent is left out, so 1.5 stays 1.5.
// toString with radix 2 drops the fraction, turning 3.75 into 11, whereas radix 10 keeps it. NaN
// and the infinities give their names whatever digits or radix are asked for.
TEST_F(NumberTest, TextFormsOfNumbers) {
  struct Case {
    ixa_variant self;
    const char *method;
    std::vector<ixa_variant> args;
    const char *text;
  } cases[] = {
      {DoubleArg(123.456), "toExponential", {IntArg(3)}, "text:1.234e+2"},
      {DoubleArg(-123.456), "toExponential", {IntArg(3)}, "text:-1.234e+2"},
      {DoubleArg(1.5), "toExponential", {IntArg(1)}, "text:1.5"},
      {DoubleArg(123.456), "toExponential", {IntArg(0)}, "text:1e+2"},
      {DoubleArg(0.00123), "toExponential", {IntArg(2)}, "text:1.23e-3"},
      {DoubleArg(1e100), "toExponential", {IntArg(1)}, "text:1.0e+100"},
      {DoubleArg(3.14159), "toFixed", {IntArg(2)}, "text:3.14"},
      {IntArg(7), "toFixed", {}, "text:7"},
      {DoubleArg(-1.25), "toFixed", {IntArg(1)}, "text:-1.2"},
      {DoubleArg(0.00123), "toPrecision", {IntArg(2)}, "text:0.0012"},
      {IntArg(12345), "toPrecision", {IntArg(2)}, "text:1.2e+4"},
      {IntArg(12345), "toPrecision", {IntArg(5)}, "text:12345"},
      {IntArg(12346), "toPrecision", {IntArg(4)}, "text:1.235e+4"},
      {DoubleArg(123.456), "toPrecision", {IntArg(4)}, "text:123.5"},
      // A negative value takes the form of its magnitude.
      {IntArg(-12345), "toPrecision", {IntArg(2)}, "text:-1.2e+4"},
      // A power of ten with as many digits as asked has no fixed form.
      {IntArg(100), "toPrecision", {IntArg(2)}, "text:1.0e+2"},
      {IntArg(255), "toString", {IntArg(16)}, "text:ff"},
      {IntArg(-255), "toString", {IntArg(2)}, "text:-11111111"},
      {DoubleArg(3.75), "toString", {IntArg(2)}, "text:11"},
      {IntArg(42), "toString", {}, "text:42"},
      {DoubleArg(0.5), "toString", {IntArg(10)}, "text:0.5"},
      {NanArg(), "toFixed", {IntArg(2)}, "text:NaN"},
      {InfArg(-1), "toExponential", {IntArg(2)}, "text:-Infinity"},
      {DoubleArg(INFINITY), "toPrecision", {IntArg(3)}, "text:Infinity"},
      {NanArg(), "toString", {IntArg(16)}, "text:NaN"},
  };
  for (const Case &c : cases) {
    host.clear();
    EXPECT_EQ(number_text(c.self, c.method, c.args), c.text) << c.method;
    // These rows are all valid uses, a missing digit count for toFixed included, so nothing may be
    // logged.
    EXPECT_TRUE(host.at(1).empty()) << c.method << " " << c.text;
  }
}

// A bad count is reported and the method carries on with a fallback. Radix 1 and 37 give decimal
// text. Rejected fraction digits count as 0, so 1.75 becomes 2 through toFixed, which rounds, and
// 1 through toExponential, which cuts. A rejected or missing precision gives the plain number, and
// a surplus argument is logged while the first still applies.
TEST_F(NumberTest, DigitCountsOutsideTheirRangesAreReported) {
  struct Case {
    ixa_variant self;
    const char *method;
    std::vector<ixa_variant> args;
    const char *text, *report;
  } cases[] = {
      {IntArg(255), "toString", {IntArg(1)}, "text:255", "Number.toString radix value("},
      {IntArg(255), "toString", {IntArg(37)}, "text:255", "Number.toString radix value("},
      {DoubleArg(1.75), "toFixed", {IntArg(21)}, "text:2", "Number.toFixed fractionDigits value("},
      {DoubleArg(1.75), "toExponential", {IntArg(-1)}, "text:1",
       "Number.toExponential fractionDigits value("},
      {IntArg(5), "toPrecision", {IntArg(37)}, "text:5", "Number.toPrecision precision value("},
      {IntArg(5), "toPrecision", {}, "text:5", "Number.toPrecision precision value(undefined)"},
      {IntArg(5), "toFixed", {IntArg(1), IntArg(2)}, "text:5.0", "callMethod at Number [toFixed"},
  };
  for (const Case &c : cases) {
    host.clear();
    EXPECT_EQ(number_text(c.self, c.method, c.args), c.text) << c.report;
    EXPECT_TRUE(host.logged(1, c.report)) << c.report;
  }
}

TEST_F(NumberTest, LongFixedTextsAreCutToTheirBuffer) {
  // In full this text would have 71 digits, a point and two zeros, 74 characters in all. The call
  // still succeeds with the first 63.
  std::string text = number_text(DoubleArg(1e70), "toFixed", {IntArg(2)});
  EXPECT_EQ(text.size(), 5u + 63u);  // "text:" and 63 characters
  // Searching backwards from position 0 can match at the start only, so this is a test of the
  // prefix.
  EXPECT_EQ(text.rfind("text:1000", 0), 0u);
}

TEST_F(NumberTest, MethodsReadAsValuesAndOtherNamesAreNotNumbers) {
  NativeCall c("toFixed", {});
  // Reading a method as a value needs no receiver, so null is accepted here.
  EXPECT_EQ(ixa_number_get(nullptr, &c.call), 0);
  EXPECT_EQ(describe_value(&c.result), "method:44.toFixed");
  NativeCall other("length", {});
  ixa_variant self = {};
  ixa_variant_set_integer(&self, 1);
  EXPECT_EQ(ixa_number_get(&self, &other.call), -4);
  EXPECT_EQ(ixa_number_call(&self, &other.call), -4);
}

// The upper limit of uint, 4294967295, exceeds a signed 32-bit int and is therefore an s64, while
// its lower limit stays an int. Number's MIN_VALUE is the smallest positive double and not the
// most negative one.
TEST_F(NumberTest, LimitsOfNumberIntAndUint) {
  expect_statics({
      {ixa_number_class_get, "NaN", "NaN"},
      {ixa_number_class_get, "MAX_VALUE", "double:1.7976931348623157e+308"},
      {ixa_number_class_get, "MIN_VALUE", "double:4.9406564584124654e-324"},
      {ixa_number_class_get, "NEGATIVE_INFINITY", "-Infinity"},
      {ixa_number_class_get, "POSITIVE_INFINITY", "Infinity"},
      {ixa_int_class_get, "MAX_VALUE", "int:2147483647"},
      {ixa_int_class_get, "MIN_VALUE", "int:-2147483648"},
      {ixa_uint_class_get, "MAX_VALUE", "s64:4294967295"},
      {ixa_uint_class_get, "MIN_VALUE", "int:0"},
  });
  // The int class does not share Number's names, so NaN is refused there.
  NativeCall other("NaN", {});
  EXPECT_EQ(ixa_int_class_get(&other.call), -4);
}

TEST_F(NumberTest, ConstantClasses) {
  std::string version = std::string("text:IXA ") + ixa_sys_version_text;
  // The prefix tells the kinds of constant apart: blend modes are const values in lower case,
  // while the capabilities are texts. Letter and digit keys have their character codes, such as 65
  // for A and 48 for 0. The debug_mode row holds only while system flag 0x100 is clear.
  expect_statics({
      {ixa_capabilities_get, "playerType", "text:ixa"},
      {ixa_capabilities_get, "os", "text:win64"},
      {ixa_capabilities_get, "manufacturer", "text:ixa windows"},
      {ixa_capabilities_get, "version", version},
      {ixa_blend_mode_get, "ADD", "const:add"},
      {ixa_blend_mode_get, "HARDLIGHT", "const:hardlight"},
      {ixa_blend_mode_get, "NORMAL", "const:normal"},
      {ixa_blend_mode_get, "SHADER", "const:shader"},
      {ixa_blend_mode_get, "SUBTRACT", "const:subtract"},
      {ixa_keyboard_get, "BACKSPACE", "int:8"},
      {ixa_keyboard_get, "DELETEKEY", "int:46"},
      {ixa_keyboard_get, "PGDN", "int:34"},
      {ixa_keyboard_get, "TAB", "int:9"},
      {ixa_keyboard_get, "UP", "int:38"},
      {ixa_keyboard_get, "NUMBER_0", "int:48"},
      {ixa_keyboard_get, "NUMBER_9", "int:57"},
      {ixa_keyboard_get, "A", "int:65"},
      {ixa_keyboard_get, "Z", "int:90"},
      {ixa_script_version_get, "ACTIONSCRIPT2", "int:2"},
      {ixa_script_version_get, "ACTIONSCRIPT3", "int:3"},
      {ixa_ixalib3_get, "NEARLY_ZERO", "int:0"},
      {ixa_ixalib3_get, "EXACTLY_ZERO", "int:1"},
      {ixa_ixalib3_get, "debug_mode", "bool:false"},
  });
  for (auto handler : {ixa_capabilities_get, ixa_blend_mode_get, ixa_keyboard_get,
                       ixa_script_version_get, ixa_ixalib3_get}) {
    // One name unknown to all five classes shows that each refuses it with -4 and does not answer
    // with a default.
    NativeCall other("ARROW", {});
    EXPECT_EQ(handler(&other.call), -4);
  }
}

TEST_F(NumberTest, DebugModeFollowsThePlayerFlagAndWritesAreIgnored) {
  ixa_system_set_flags(0x100, 0x100);
  NativeCall on("debug_mode", {});
  EXPECT_EQ(ixa_ixalib3_get(&on.call), 0);
  EXPECT_EQ(describe_value(&on.result), "bool:true");
  // The same call is used again for the write, its result now holding false. The write returns 0,
  // yet the flag read afterwards is still set: scripts get no error and change nothing.
  ixa_variant_set_boolean(&on.result, 0);
  EXPECT_EQ(ixa_ixalib3_set(&on.call), 0);
  EXPECT_EQ(ixa_system_get_flags() & 0x100, 0x100u);
  // The flag is shared by the whole player, so it is put back for tests that expect debug mode to
  // be off.
  ixa_system_set_flags(0x100, 0);
  NativeCall info("info", {});
  EXPECT_EQ(ixa_ixalib3_set(&info.call), 0);
  // Ignored writes are limited to certain names: debug_mode and info are accepted, a constant such
  // as NEARLY_ZERO is refused with -4.
  NativeCall other("NEARLY_ZERO", {});
  EXPECT_EQ(ixa_ixalib3_set(&other.call), -4);
}

using SystemClassTest = IxaPlayFixture;

TEST_F(SystemClassTest, UseCodePageFollowsTheLayersCodePageFlag) {
  LoadCurrent();
  // The order matters: the loop sets the bit for true and never clears it, so false has to be read
  // first.
  for (bool on : {false, true}) {
    if (on) Layer()->state |= IXA_LAYER_CODE_PAGE;
    NativeCall read("useCodePage", {});
    EXPECT_EQ(ixa_system_class_get(&read.call), 0);
    EXPECT_EQ(describe_value(&read.result), on ? "bool:true" : "bool:false");
  }
}
