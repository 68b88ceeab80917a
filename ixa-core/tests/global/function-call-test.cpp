/*
 * Tests Function.call, Function.apply and length on function values, and the text that describes
 * each kind of call. Small functions are assembled from bytecode by ScriptFunctions, wrapped as
 * values and invoked through ixa_abc_function_method, so their return value reveals which receiver
 * and arguments arrived. The script depth is shared state outside the fixture, and the test that
 * raises it has to put it back. Built-in functions take another route to the same result and are
 * checked separately.
 */
#include <gtest/gtest.h>

#include <string>

#include "ixa-array.h"
#include "ixa-global.h"
#include "ixa-play-work.h"
#include "ixa-script-functions.h"
#include "ixa-value-describe.h"

namespace {

class FunctionCallTest : public IxaPlayerTest {
 protected:
  // The functions are released while the player is still up; the base teardown comes last.
  void TearDown() override {
    scripts.release();
    IxaPlayerTest::TearDown();
  }
  ScriptFunctions scripts;
};

// Starts with an empty array and fills it in index order, so its length ends up equal to the
// number of items.
ixa_variant ArrayArg(std::vector<int32_t> items) {
  ixa_object *list = ixa_array_new(0);
  for (size_t i = 0; i < items.size(); i++) {
    ixa_variant v = IntArg(items[i]);
    ixa_array_set_element(list, (int32_t)i, &v);
  }
  ixa_variant value = {};
  ixa_array_set_value(&value, list);
  return value;
}

// A null is a value of its own kind; the default ixa_variant{} used in the tests is undefined.
ixa_variant NullArg() {
  ixa_variant v = {};
  ixa_variant_set_null(&v);
  return v;
}

}  // namespace

// apply takes its arguments from an Array (none for null or undefined, and
// none with a message for anything else); call takes those after thisArg.
TEST_F(FunctionCallTest, CallAndApplyPassTheirArguments) {
  using namespace vmtest;
  using ixaw::Code;
  // Adds nothing, despite its name: it returns local 1, the first argument after the receiver in
  // local 0. Calling with "this", 4, 5 must therefore give 4, which shows that thisArg was taken
  // off the list.
  ixa_variant sum = scripts.make(Code().op(kGetLocal1).op(kReturnValue), 2);
  // Declares no parameters, so an argument passed on to it would fail with -1063, as the last row
  // shows. An answer of 7 thus proves that apply passed none.
  ixa_variant no_arguments = scripts.make(Code().op(kPushByte).byte(7).op(kReturnValue), 0);
  struct Case {
    const char *what;
    const char *member;
    ixa_variant function;
    std::vector<ixa_variant> args;
    int32_t status;
    std::string answer;
    const char *message;  // an expected report, or null
  } cases[] = {
      {"call", "call", sum, {TextArg("this"), IntArg(4), IntArg(5)}, 0, "int:4", nullptr},
      {"apply with a list", "apply", sum, {TextArg("this"), ArrayArg({8, 9})}, 0, "int:8", nullptr},
      {"apply with null", "apply", no_arguments, {TextArg("this"), NullArg()}, 0, "int:7", nullptr},
      {"apply with undefined", "apply", no_arguments, {TextArg("this"), ixa_variant{}}, 0, "int:7", nullptr},
      {"apply without a list", "apply", no_arguments, {TextArg("this")}, 0, "int:7", nullptr},
      {"apply with a number", "apply", no_arguments, {TextArg("this"), IntArg(3)}, 0, "int:7",
       "Function.apply argArray is not Array("},
      {"apply with too many", "apply", no_arguments, {TextArg("this"), NullArg(), IntArg(1)}, 0, "int:7",
       "callMethod at function_W [apply:"},
      {"call with an argument too many", "call", no_arguments, {TextArg("this"), IntArg(1)}, -1063,
       "undefined", nullptr},
  };
  for (Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Needed for each row, because quiet successes below require an empty report list.
    host.clear();
    ixa_variant function = c.function;
    NativeCall call(c.member, c.args);
    EXPECT_EQ(ixa_abc_function_method(&function, &call.call), c.status);
    if (c.status == 0) {
      EXPECT_EQ(describe_value(&call.result), c.answer);
    }
    // A row that succeeds without an expected message must report nothing. For the failing row,
    // reports are left unchecked.
    if (c.message) {
      EXPECT_TRUE(host.logged(1, c.message));
    } else if (c.status == 0) {
      EXPECT_TRUE(host.reports.empty());
    }
  }
  NativeCall other("toString");
  EXPECT_EQ(ixa_abc_function_method(&sum, &other.call), -4);
}

TEST_F(FunctionCallTest, AClosureKeepsItsOwnReceiver) {
  using namespace vmtest;
  using ixaw::Code;
  // Returns local 0, the receiver, so the result shows which this the function really saw.
  ixa_variant self = scripts.make(Code().op(kGetLocal0).op(kReturnValue), 0);
  const auto *closure = (const ixa_closure *)self.v.p;
  // Without this check a missing receiver and a null result would compare equal, and the test
  // would pass for the wrong reason.
  ASSERT_NE(closure->receiver, nullptr);
  for (const char *member : {"call", "apply"}) {
    SCOPED_TRACE(member);
    // The closure already has a receiver, so the text given as thisArg must have no effect.
    NativeCall call(member, {TextArg("another this")});
    EXPECT_EQ(ixa_abc_function_method(&self, &call.call), 0);
    EXPECT_EQ(call.result.v.p, closure->receiver);
  }
  // A throwing function hands its status and thrown value back.
  ixa_variant thrower = scripts.make(Code().op(kPushByte).byte(9).op(kThrow), 0);
  // The thrown 9 travels in the result, and the status is what tells it apart from a returned 9.
  NativeCall thrown("call", {NullArg()});
  EXPECT_EQ(ixa_abc_function_method(&thrower, &thrown.call), IXA_SCRIPT_THROWN);
  EXPECT_EQ(describe_value(&thrown.result), "int:9");
}

TEST_F(FunctionCallTest, CallAndApplyStayInsideTheDepthLimit) {
  using namespace vmtest;
  using ixaw::Code;
  ixa_variant answer = scripts.make(Code().op(kPushByte).byte(1).op(kReturnValue), 0);
  // Starts at the limit, so one more call must be abandoned before it can return 1. The depth has
  // to be the same afterwards, or repeated refusals would shift the count.
  ixa_script_restore_depth(IXA_SCRIPT_MAX_DEPTH);
  NativeCall call("apply", {NullArg(), NullArg()});
  EXPECT_EQ(ixa_abc_function_method(&answer, &call.call), IXA_SCRIPT_ABANDONED);
  EXPECT_EQ(ixa_script_depth(), IXA_SCRIPT_MAX_DEPTH);
  // Puts the shared depth back to 0 so that later script calls can run.
  ixa_script_restore_depth(0);
}

TEST_F(FunctionCallTest, LengthIsTheDeclaredParameterCount) {
  using namespace vmtest;
  using ixaw::Code;
  // The body is the same each time and uses no parameters, so the answer can only come from the
  // declared count.
  for (uint8_t params : {0, 1, 3}) {
    ixa_variant f = scripts.make(Code().op(kReturnVoid), params);
    NativeCall call("length");
    EXPECT_EQ(ixa_abc_function_get(&f, &call.call), 0);
    EXPECT_EQ(describe_value(&call.result), "int:" + std::to_string(params));
  }
  ixa_variant not_closure = IntArg(1);
  NativeCall call("length");
  EXPECT_EQ(ixa_abc_function_get(&not_closure, &call.call), -4);
}

// Built-in method values are not script code: they go through the
// interpreter's call, which runs a global function value as that function.
TEST_F(FunctionCallTest, BuiltInMethodValuesGoThroughTheInterpretersCall) {
  NativeCall value("parseInt");
  // The result is used as the function below, so there is no point in going on without it.
  ASSERT_EQ(ixa_abc_global_function_value(&value.call), 0);
  // The null is thisArg and is dropped, leaving "12" as the only argument to parseInt.
  NativeCall call("call", {NullArg(), TextArg("12")});
  EXPECT_EQ(ixa_abc_function_method(&value.result, &call.call), 0);
  EXPECT_EQ(call.text(), "12");
}

TEST_F(FunctionCallTest, CallKindDescriptions) {
  ixa_play_work clip = {};
  clip.header.type = IXA_TYPE_MOVIECLIP;
  clip.level = 1;
  // Owns the characters that clip.name points to, so it has to outlive the describe calls. The
  // cast only fits the field's type.
  Str32 menu("menu");
  clip.name.text = const_cast<char *>(menu.c_str());
  clip.play_flags |= IXA_PLAY_NAMED;
  ixa_variant clip_value = {};
  ixa_variant_set_pointer(&clip_value, &clip, IXA_TYPE_MOVIECLIP);
  // Left zeroed, with neither a name nor the named flag, and described as _root.
  ixa_play_work root = {};
  NativeCall named("onEnterFrame");
  struct Case {
    int32_t kind;
    const ixa_native_call *call;
    const ixa_play_work *work;
    const ixa_variant *clip;
    int32_t number;
    std::string text;
  } cases[] = {
      {1, nullptr, &clip, nullptr, 0, "FrameAction[menu:1]"},
      {1, nullptr, &root, nullptr, 4, "FrameAction[_root:5]"},
      {1, nullptr, nullptr, nullptr, 0, "FrameAction[???:1]"},
      {3, &named.call, nullptr, nullptr, 0, "initclip[onEnterFrame]"},
      {22, &named.call, nullptr, &clip_value, 0, "Interval"},
      {4, &named.call, nullptr, &clip_value, 0, "onClipEvent(onEnterFrame)[menu]"},
      {28, &named.call, nullptr, nullptr, 0, "on(onEnterFrame)"},
      {30, &named.call, nullptr, &clip_value, 0, "Function.call[menu.onEnterFrame:0x"},
      {31, &named.call, nullptr, nullptr, 0, "Function.apply[onEnterFrame:0x"},
      {16, &named.call, nullptr, nullptr, 0, "callFunction[_global.onEnterFrame:0x"},
      {35, nullptr, nullptr, nullptr, 12, "script initialize[method=12]"},
      {32, nullptr, nullptr, nullptr, 0, "ABC callproperty[???:0]"},
      {40, nullptr, nullptr, nullptr, 0, "unknown function type(40)[???:0]"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.kind);
    char text[128];
    ixa_function_describe(text, sizeof text, c.kind, c.call, c.work, c.clip, c.number);
    // Only the start is compared, as some texts go on with a hexadecimal id after "0x" that the
    // test does not fix.
    EXPECT_EQ(std::string(text).substr(0, c.text.size()), c.text);
  }
  // Eight bytes hold seven characters and the terminator, so the text is cut to "FrameAc" and
  // still ends properly.
  char small[8];
  ixa_function_describe(small, sizeof small, 1, nullptr, &clip, nullptr, 0);
  EXPECT_STREQ(small, "FrameAc");
}
