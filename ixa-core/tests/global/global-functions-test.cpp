/*
 * Puts a function name and its arguments into a NativeCall, hands that to one of the engine's
 * handlers and compares the result, turned into text by describe_value, with the expected text. A
 * handler reports through its return status, 0 when it answered and -4 when it does not know the
 * name, and leaves the value in the call's result. Conversion constructors and class lookups by
 * name are checked in the same way. Class lookup depends on an as3 mode set by a separate call, so
 * the mode must be set before a lookup. The last test needs a loaded layer and reads the layer's
 * state after the calls.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ixa-class-table.h"
#include "ixa-global-function.h"
#include "ixa-global.h"
#include "ixa-movie-work.h"
#include "ixa-play-fixture.h"
#include "ixa-value-describe.h"

using GlobalFunctionsTest = IxaPlayerTest;

namespace {

// The answer text includes the value's type, so "int:12" and "double:12" are different answers and
// a case checks the result's type as well as its number.
struct Case {
  const char *name;
  std::vector<ixa_variant> args;
  std::string answer;
};

// Runs each case through the handler and compares the described result.
void expect_answers(int32_t (*handler)(ixa_native_call *), std::vector<Case> cases) {
  for (Case &c : cases) {
    // The trace text joins the function name and the described arguments, so a failing case can be
    // told from the others that run through the same two checks.
    std::string what = c.name;
    for (ixa_variant &a : c.args) what += " " + describe_value(&a);
    SCOPED_TRACE(what);
    NativeCall call(c.name, c.args);
    EXPECT_EQ(handler(&call.call), 0);
    EXPECT_EQ(describe_value(&call.result), c.answer);
  }
}

}  // namespace

// A leading 0 means octal only if the digits allow it: "017" is 1*8+7 = 15, but "019" holds a 9
// and reads as decimal 19. Digits outside the radix end the number, so "102" in radix 2 reads "10"
// and gives 2. Radix 0 acts as if none was given. Values up to 2147483647 come back as int and
// larger ones as s64, -2147483648 is already s64, and a number too long for 64 bits stops at
// 9223372036854775807.
TEST_F(GlobalFunctionsTest, ParseIntReadsSignsPrefixesAndRadixes) {
  expect_answers(ixa_global_shared_call,
                 {
                     {"parseInt", {TextArg("0x1F")}, "int:31"},
                     {"parseInt", {TextArg("-0x10")}, "int:-16"},
                     {"parseInt", {TextArg("0x-10")}, "int:-16"},
                     {"parseInt", {TextArg("017")}, "int:15"},
                     {"parseInt", {TextArg("019")}, "int:19"},
                     {"parseInt", {TextArg("0")}, "int:0"},
                     {"parseInt", {TextArg("12abc")}, "int:12"},
                     {"parseInt", {TextArg("abc")}, "NaN"},
                     {"parseInt", {TextArg("")}, "NaN"},
                     {"parseInt", {TextArg("-")}, "NaN"},
                     {"parseInt", {TextArg("+-5")}, "NaN"},
                     {"parseInt", {TextArg("z"), IntArg(36)}, "int:35"},
                     {"parseInt", {TextArg("Z"), IntArg(36)}, "int:35"},
                     {"parseInt", {TextArg("102"), IntArg(2)}, "int:2"},
                     {"parseInt", {TextArg("ff"), IntArg(16)}, "int:255"},
                     {"parseInt", {TextArg("0x10"), IntArg(10)}, "int:10"},  // prefix skipped, radix kept
                     {"parseInt", {TextArg("17"), IntArg(0)}, "int:17"},
                     {"parseInt", {TextArg("4294967296")}, "s64:4294967296"},
                     {"parseInt", {TextArg("2147483647")}, "int:2147483647"},
                     {"parseInt", {TextArg("-2147483648")}, "s64:-2147483648"},
                     {"parseInt", {TextArg("99999999999999999999999")}, "s64:9223372036854775807"},
                     {"parseInt", {IntArg(-42)}, "int:-42"},
                     {"parseInt", {DoubleArg(12.9)}, "int:12"},
                     {"parseInt", {}, "NaN"},
                 });
}

// Parsing stops at the first character that does not fit: "-.25e2x" is -0.25 * 100 = -25. The word
// "Infinity" is not read as a number. 16777217 is 2^24 + 1, which a 32-bit float cannot hold, so
// that case fails if the value passes through one. isNaN and isFinite turn text into a number
// first, and a missing argument counts as not a number.
TEST_F(GlobalFunctionsTest, ParseFloatAndTheNumberTests) {
  expect_answers(ixa_global_shared_call,
                 {
                     {"parseFloat", {TextArg(".5")}, "double:0.5"},
                     {"parseFloat", {TextArg("-.25e2x")}, "double:-25"},
                     {"parseFloat", {TextArg("3.5 apples")}, "double:3.5"},
                     {"parseFloat", {TextArg("x1")}, "NaN"},
                     {"parseFloat", {TextArg("Infinity")}, "NaN"},
                     {"parseFloat", {TextArg("")}, "NaN"},
                     {"parseFloat", {IntArg(16777217)}, "double:16777217"},
                     {"parseFloat", {NanArg()}, "NaN"},
                     {"isNaN", {}, "bool:true"},
                     {"isNaN", {NanArg()}, "bool:true"},
                     {"isNaN", {DoubleArg(NAN)}, "bool:true"},
                     {"isNaN", {DoubleArg(-NAN)}, "bool:true"},  // any NaN bit pattern
                     {"isNaN", {DoubleArg(1.5)}, "bool:false"},
                     {"isNaN", {IntArg(0)}, "bool:false"},
                     {"isNaN", {InfArg(-1)}, "bool:false"},
                     {"isNaN", {TextArg("abc")}, "bool:true"},
                     {"isNaN", {TextArg("12")}, "bool:false"},
                     {"isFinite", {}, "bool:false"},
                     {"isFinite", {IntArg(3)}, "bool:true"},
                     {"isFinite", {InfArg(1)}, "bool:false"},
                     {"isFinite", {NanArg()}, "bool:false"},
                     {"isFinite", {TextArg("2.5")}, "bool:true"},
                     {"isFinite", {TextArg("x")}, "bool:false"},
                     {"escape", {TextArg("a b&c")}, "text:a%20b%26c"},
                     {"unescape", {TextArg("a%20b%26c")}, "text:a b&c"},
                 });
  NativeCall timer("getTimer");
  EXPECT_EQ(ixa_global_shared_call(&timer.call), 0);
  EXPECT_EQ(describe_value(&timer.result), "int:0");  // no layer
  // An unknown name is told apart by the status -4, not by a special result.
  NativeCall other("trace");
  EXPECT_EQ(ixa_global_shared_call(&other.call), -4);
}

// The older dialect's global function handler reaches the same functions.
TEST_F(GlobalFunctionsTest, TheOlderDialectReachesTheSharedFunctions) {
  NativeCall call("parseInt", {TextArg("0x1F")});
  EXPECT_EQ(ixa_global_function_call(&call.call), 0);
  EXPECT_EQ(describe_value(&call.result), "int:31");
  NativeCall unknown("gotoAndPlay");
  EXPECT_EQ(ixa_global_function_call(&unknown.call), -4);
}

// The class number alone selects the conversion; the call is named "toString" throughout.
// Converting to int drops the fraction toward zero, so -7.9 gives -7, and converting to uint
// wraps, so -1 gives 2^32 - 1 = 4294967295. Under 180 the result's type follows the value: int:0
// without arguments, float:2.5 for the text "2.5".
TEST_F(GlobalFunctionsTest, ConversionConstructors) {
  struct ConvertCase {
    int32_t class_number;
    std::vector<ixa_variant> args;
    std::string answer;
  } cases[] = {
      {178, {}, "text:"},
      {178, {IntArg(12)}, "text:12"},
      {179, {}, "bool:false"},
      {179, {TextArg("x")}, "bool:true"},
      {179, {IntArg(0)}, "bool:false"},
      {180, {}, "int:0"},
      {180, {TextArg("2.5")}, "float:2.5"},
      {180, {TextArg("z")}, "NaN"},
      {303, {}, "int:0"},
      {303, {DoubleArg(-7.9)}, "int:-7"},
      {304, {}, "uint:0"},
      {304, {IntArg(-1)}, "uint:4294967295"},
      {304, {TextArg("12")}, "uint:12"},
  };
  for (ConvertCase &c : cases) {
    SCOPED_TRACE(c.class_number);
    NativeCall call("toString", c.args);
    EXPECT_EQ(ixa_convert_construct(c.class_number, &call.call), 0);
    EXPECT_EQ(describe_value(&call.result), c.answer);
  }
  NativeCall point("toString", {IntArg(1)});
  EXPECT_EQ(ixa_convert_construct(176, &point.call), -4);
  // Clearing the log first ties the message to the next call. A surplus argument is reported with
  // the argument count in brackets, yet the call succeeds and converts the first argument.
  host.clear();
  NativeCall two("toString", {IntArg(1), IntArg(2)});
  EXPECT_EQ(ixa_convert_construct(303, &two.call), 0);
  EXPECT_EQ(describe_value(&two.result), "int:1");
  EXPECT_TRUE(host.logged(1, "new[int] unsupported variable nr[2]"));
}

TEST_F(GlobalFunctionsTest, ObjectOfNullIsANewObjectAndOfAnObjectTheSameObject) {
  ixa_variant null_value = {};
  ixa_variant_set_null(&null_value);
  // No argument, null and a zeroed variant lead to the same outcome, a newly made object. The two
  // ASSERT checks come before the uses they guard: the pointer is read only once the tag says
  // object, and followed only once it is not null.
  for (std::vector<ixa_variant> args : {std::vector<ixa_variant>{}, {null_value}, {ixa_variant{}}}) {
    NativeCall call("toString", args);
    EXPECT_EQ(ixa_convert_construct(IXA_CLASS_OBJECT, &call.call), 0);
    ASSERT_EQ(call.result.tag, IXA_TAG_OBJECT);
    EXPECT_EQ(call.result.sub, IXA_TYPE_OBJECT);
    ixa_object *made = (ixa_object *)call.result.v.p;
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->type, IXA_TYPE_OBJECT);
  }
  ixa_object *o = ixa_object_new(IXA_TYPE_OBJECT);
  ixa_variant held = {};
  ixa_variant_set_counted_object(&held, o, IXA_TYPE_OBJECT);
  ixa_variant argument = {};
  // The call gets a shared copy while held keeps its own hold on o. The inner block ends the call
  // before held is freed, so the object is still alive when its address is compared.
  ixa_variant_copy(&argument, &held, IXA_COPY_SHARE);
  {
    NativeCall call("toString", {argument});
    EXPECT_EQ(ixa_convert_construct(IXA_CLASS_OBJECT, &call.call), 0);
    EXPECT_EQ(call.result.v.p, o);
  }
  variant_object_free(&held);
  ixa_variant nothing = {};
  // Storing a null object yields a pointer variant that keeps the type number in sub, so the type
  // survives although there is nothing to point to.
  EXPECT_EQ(ixa_variant_set_counted_object(&nothing, nullptr, 52), IXA_TAG_POINTER);
  EXPECT_EQ(nothing.sub, 52);
  EXPECT_EQ(nothing.v.p, nullptr);
}

// In as3 mode a package may be joined to the class by "::" or ".", but not by a single ":".
// Outside that mode the packaged name and "Array" are not found, "Boolean" still is, and 0 means
// no class.
TEST_F(GlobalFunctionsTest, ClassesFoundByName) {
  struct LookupCase {
    bool as3;
    const char *text;
    int32_t class_number;
  } cases[] = {
      {true, "flash.display::Sprite", 263},
      {true, "flash.display.Sprite", 263},
      {true, "Array", 170},
      {true, "Sprite", 0},  // a packaged class needs its package
      {true, "Boolean", 179},
      {true, "nothing::Here", 0},
      {true, "flash.display:Sprite", 0},
      {false, "flash.display::Sprite", 0},
      {false, "Array", 0},
      {false, "Boolean", 179},
      {false, "ExternalInterface", IXA_CLASS_NUMBER_EXTERNAL_INTERFACE},
      {false, "asdlib", IXA_CLASS_NUMBER_ASDLIB},
      {false, "aeplib", IXA_CLASS_NUMBER_AEPLIB},
  };
  for (const LookupCase &c : cases) {
    SCOPED_TRACE(c.text);
    // The mode is not part of the lookup's arguments, so it is set anew for each case; the table
    // mixes both modes.
    ixa_class_set_as3_movie(c.as3);
    Str32 text(c.text);
    EXPECT_EQ(ixa_class_find_by_name(ixa_builtin_name_find(text), text, true), c.class_number);
  }
  // The last table case left the mode off, so it is switched on again here. A class found by name
  // comes back as a pointer variant with a null pointer and the class identified by sub; an
  // unknown name leaves the result undefined.
  ixa_class_set_as3_movie(true);
  NativeCall found("Math");
  EXPECT_EQ(ixa_class_value_of_name(&found.call), 0);
  EXPECT_EQ(found.result.tag, IXA_TAG_POINTER);
  EXPECT_EQ(found.result.sub, 351);
  EXPECT_EQ(found.result.v.p, nullptr);
  NativeCall missing("no such class");
  EXPECT_EQ(ixa_class_value_of_name(&missing.call), -4);
  EXPECT_EQ(missing.result.tag, IXA_TAG_UNDEFINED);
  // Switches the mode off again, so that it does not carry over into tests that run later in the
  // same process.
  ixa_class_set_as3_movie(false);
}

namespace {
using GlobalLayerTest = IxaPlayFixture;
}

// getTimer counts from the layer's start; "ixa_complete" marks the layer.
TEST_F(GlobalLayerTest, TimerAndCompletionOfTheCurrentLayer) {
  LoadCurrent();
  NativeCall timer("getTimer");
  EXPECT_EQ(ixa_global_shared_call(&timer.call), 0);
  // Only the type is checked, because the elapsed time varies from run to run.
  EXPECT_EQ(timer.result.tag, IXA_TAG_INTEGER);
  EXPECT_NE(Layer()->creation_time, 0u);  // the start on clock 0

  NativeCall stop("ixa_complete", {NameArg("stop")});
  EXPECT_EQ(ixa_ixalib_complete(&stop.call), 0);
  EXPECT_TRUE(Layer()->state & IXA_LAYER_STOPPED);
  // Must be checked before the "erase" call below, which sets this very flag. The two words set
  // separate flags: "stop" does not erase the layer.
  EXPECT_FALSE(Layer()->state & IXA_LAYER_ERASED);
  NativeCall erase("ixa_complete", {TextArg("erase")});
  EXPECT_EQ(ixa_ixalib_complete(&erase.call), 0);
  EXPECT_TRUE(Layer()->state & IXA_LAYER_ERASED);
}
