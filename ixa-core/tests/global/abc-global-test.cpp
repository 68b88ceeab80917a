/*
 * Exercises the global side of the ActionScript 3 runtime: building, casting and reading built-in
 * classes by number, and calling global functions by name. Most tests are tables whose rows go
 * through a NativeCall, which carries the name and arguments in and the result out. Both the
 * status and the result are checked, since several calls report a problem and still return 0.
 * Movie mode, the trace flag and the class aliases outlive a single call, so the tests switch or
 * clear them explicitly.
 */
#include <gtest/gtest.h>

#include <string>

#include "ixa-array.h"
#include "ixa-class-table.h"
#include "ixa-error.h"
#include "ixa-global.h"
#include "ixa-system.h"
#include "ixa-value-describe.h"

namespace {

class AbcGlobalTest : public IxaPlayerTest {
 protected:
  // The player is set up first, and AS3 mode is switched on afterwards on top of it.
  void SetUp() override {
    IxaPlayerTest::SetUp();
    ixa_class_set_as3_movie(true);
  }
  // Undoes the mode and the trace flag before the player goes down, so a later test does not
  // inherit them, even when this one stopped at a failed ASSERT.
  void TearDown() override {
    ixa_class_set_as3_movie(false);
    ixa_system_set_flags(kTrace, 0);
    IxaPlayerTest::TearDown();
  }
  // The name held in the call selects the function; the remaining parameters stay null or 0 in
  // these tests.
  int32_t global(NativeCall &call) { return ixa_abc_call_global(&call.call, nullptr, 0, 0); }

  // Passed as the first argument to select the flag, with the second giving its new state: 0
  // clears it and kTrace sets it.
  static constexpr uint32_t kTrace = 0x10;
};

// Makes a value that stands for the class itself, not an instance of it.
ixa_variant ClassArg(int32_t class_number) {
  ixa_variant v = {};
  ixa_variant_set_class_value(&v, class_number);
  return v;
}

}  // namespace

// For rows that give an object, sub is the class number less 136, as in 170 - 136 = 34 for Array.
// String, Number and int give plain values instead, and Number of "8" comes back as an integer.
TEST_F(AbcGlobalTest, ConstructorTableBuildsTheValueClasses) {
  struct Case {
    int32_t class_number;
    std::vector<ixa_variant> args;
    int32_t status;
    int16_t tag, sub;  // of the result
  } cases[] = {
      {168, {IntArg(2)}, 0, IXA_TAG_OBJECT, 32},     // Vector
      {170, {IntArg(3)}, 0, IXA_TAG_OBJECT, 34},     // Array
      {176, {IntArg(1), IntArg(2)}, 0, IXA_TAG_OBJECT, 40},  // Point
      {178, {IntArg(5)}, 0, IXA_TAG_STRING, 0},      // String
      {180, {TextArg("8")}, 0, IXA_TAG_INTEGER, 0},  // Number
      {186, {TextArg("m")}, 0, IXA_TAG_OBJECT, 50},  // Error
      {188, {TextArg("go")}, 0, IXA_TAG_OBJECT, 52},  // Event
      {206, {}, 0, IXA_TAG_OBJECT, 70},              // ByteArray
      {276, {IntArg(0)}, 0, IXA_TAG_OBJECT, 140},    // Date
      {303, {TextArg("9")}, 0, IXA_TAG_INTEGER, 0},  // int
      {245, {}, 0, IXA_TAG_UNDEFINED, 0},            // physics classes make nothing
      {169, {}, 0, IXA_TAG_OBJECT, 33},              // Sound
      {253, {}, -4, IXA_TAG_UNDEFINED, 0},           // b2Shape has no entry
      {305, {}, -4, IXA_TAG_UNDEFINED, 0},           // past the table
      {166, {}, -4, IXA_TAG_UNDEFINED, 0},
  };
  for (Case &c : cases) {
    SCOPED_TRACE(c.class_number);
    // The name has no bearing on the expected results; the class number passed below picks the
    // constructor.
    NativeCall call("toString", c.args);
    // Class 245 and the refused ones all leave the result undefined, so only the status separates
    // making nothing on purpose from having no constructor.
    EXPECT_EQ(ixa_abc_call_builtin_class(&call.call, c.class_number), c.status);
    EXPECT_EQ(call.result.tag, c.tag);
    EXPECT_EQ(call.result.sub, c.sub);
  }
  host.clear();
  // Class 253 is run again after the clear, so the report can only come from it and not from a
  // table row.
  NativeCall shape("toString");
  ixa_abc_call_builtin_class(&shape.call, 253);
  EXPECT_TRUE(host.logged(1, "construct b2Shape is not supported."));
}

// Reading a static method yields a value naming its class and itself, such as method:318.call, and
// does not run it. Members are looked up on the given class alone: ENTER_FRAME is found on 188 but
// not on 189.
TEST_F(AbcGlobalTest, StaticGetterTableReadsClassMembers) {
  struct Case {
    int32_t class_number;
    const char *name;
    int32_t status;
    std::string answer;
  } cases[] = {
      {351, "PI", 0, "float:3.1415927"},
      {303, "MAX_VALUE", 0, "int:2147483647"},
      {188, "ENTER_FRAME", 0, "const:enterFrame"},
      {189, "CLICK", 0, "const:click"},
      {189, "ENTER_FRAME", -4, "undefined"},  // declared on Event only
      {170, "NUMERIC", 0, "int:16"},
      {351, "nothing", -4, "undefined"},
      {400, "PI", -4, "undefined"},
      // Static methods read as values of their class.
      {350, "addAween", 0, "method:350.addAween"},
      {350, "get_version_full_str", 0, "method:350.get_version_full_str"},
      {350, "duration", -4, "undefined"},
      {296, "registerParentFrameHandler", 0, "method:296.registerParentFrameHandler"},
      {296, "processCurrentFrame", 0, "method:296.processCurrentFrame"},
      {327, "loadPolicyFile", 0, "method:327.loadPolicyFile"},
      {337, "RED", 0, "int:1"},
      {337, "GREEN", 0, "int:2"},
      {337, "BLUE", 0, "int:4"},
      {337, "ALPHA", 0, "int:8"},
      {352, "useCodePage", 0, "bool:false"},  // no layer
      {352, "totalMemory", -4, "undefined"},
      {318, "available", 0, "bool:true"},
      {318, "call", 0, "method:318.call"},  // read, not called: the host hears nothing
      {318, "addCallback", 0, "method:318.addCallback"},
      {345, "controller_available", 0, "bool:false"},
      {345, "set_controlled_XML", 0, "method:345.set_controlled_XML"},
      {345, "set_stage", 0, "method:345.set_stage"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    NativeCall call(c.name);
    EXPECT_EQ(ixa_abc_method_getproperty_builtin_class(&call.call, c.class_number), c.status);
    // The description holds the kind as well as the content, so a right number of the wrong type,
    // such as float for int, still fails.
    EXPECT_EQ(describe_value(&call.result), c.answer);
  }
  host.clear();
  NativeCall low("toString");
  // Replaces the id after construction, so the lookup works from 200. It must fail quietly: -4
  // with no report.
  low.call.name_id = 200;
  EXPECT_EQ(ixa_abc_method_getproperty_builtin_class(&low.call, 351), -4);
  EXPECT_TRUE(host.reports.empty());
  // Unlike the quiet failure above, these two classes are reported with their number and name. The
  // numbers differ, so no clear is needed between them.
  NativeCall clip("NUMERIC");
  EXPECT_EQ(ixa_abc_method_getproperty_builtin_class(&clip.call, 262), -4);
  EXPECT_TRUE(host.logged(1, "ixa_abc_method_getproperty_builtin_class unknown variant object type(262:MovieClip)"));
  NativeCall touch("NUMERIC");
  EXPECT_EQ(ixa_abc_method_getproperty_builtin_class(&touch.call, 336), -4);
  EXPECT_TRUE(host.logged(1, "unknown variant object type(336:Multitouch)"));
}

TEST_F(AbcGlobalTest, GetDefinitionByNameFindsFunctionsAndClassesElseGives1065) {
  // The status is the negated error number. The message waits as the pending error, and the result
  // stays undefined.
  NativeCall unknown("getDefinitionByName", {TextArg("com.nowhere.Thing")});
  EXPECT_EQ(global(unknown), -1065);
  EXPECT_EQ(unknown.result.tag, IXA_TAG_UNDEFINED);
  EXPECT_STREQ(ixa_error_pending_text(), "Error #1065: Variable com.nowhere.Thing is not defined.");

  // Functions are found as well as classes, and come back as methods of class number 357.
  NativeCall function("getDefinitionByName", {TextArg("parseInt")});
  EXPECT_EQ(global(function), 0);
  EXPECT_EQ(describe_value(&function.result), "method:357.parseInt");

  NativeCall packaged("getDefinitionByName", {TextArg("flash.display.Sprite")});
  EXPECT_EQ(global(packaged), 0);
  // A class comes back as a pointer value with its class number in sub, not as an object.
  EXPECT_EQ(packaged.result.tag, IXA_TAG_POINTER);
  EXPECT_EQ(packaged.result.sub, 263);

  // The double colon before the class name is accepted just like a dot.
  NativeCall qualified("getDefinitionByName", {TextArg("flash.geom::Point")});
  EXPECT_EQ(global(qualified), 0);
  EXPECT_EQ(qualified.result.sub, 176);
}

// Classes outside a package answer with the bare name, while packaged ones get package::name. The
// superclass of 263 is its direct parent, and a number is treated as an instance of int, whose
// parent is Object.
TEST_F(AbcGlobalTest, QualifiedNamesOfValuesAndClasses) {
  struct Case {
    const char *function;
    ixa_variant value;
    std::string answer;
  } cases[] = {
      {"getQualifiedClassName", IntArg(3), "const:int"},
      {"getQualifiedClassName", TextArg("x"), "const:String"},
      {"getQualifiedClassName", ClassArg(263), "text:flash.display::Sprite"},
      {"getQualifiedClassName", ClassArg(170), "const:Array"},
      {"getQualifiedSuperclassName", ClassArg(263), "text:flash.display::DisplayObjectContainer"},
      {"getQualifiedSuperclassName", IntArg(3), "const:Object"},
      {"getQualifiedSuperclassName", ClassArg(167), "tag12"},  // Object has none: null
  };
  for (Case &c : cases) {
    SCOPED_TRACE(describe_value(&c.value));
    NativeCall call(c.function, {c.value});
    EXPECT_EQ(global(call), 0);
    EXPECT_EQ(describe_value(&call.result), c.answer);
  }
}

TEST_F(AbcGlobalTest, ClassAliasesAnswerTheFirstRegistration) {
  NativeCall first("registerClassAlias", {TextArg("pt"), ClassArg(176)});
  EXPECT_EQ(global(first), 0);
  // The second registration of "pt" succeeds but does not replace the first, so the lookup below
  // still finds 176 and not 185.
  NativeCall second("registerClassAlias", {TextArg("pt"), ClassArg(185)});
  EXPECT_EQ(global(second), 0);
  NativeCall found("getClassByAlias", {TextArg("pt")});
  EXPECT_EQ(global(found), 0);
  EXPECT_EQ(found.result.sub, 176);
  // An unknown alias fails with the negated error number and, unlike an unknown definition, sets
  // the result to a null pointer instead of leaving it undefined.
  NativeCall missing("getClassByAlias", {TextArg("rect")});
  EXPECT_EQ(global(missing), -1014);
  EXPECT_EQ(missing.result.tag, IXA_TAG_POINTER);
  EXPECT_EQ(missing.result.v.p, nullptr);
  EXPECT_STREQ(ixa_error_pending_text(), "ERROR!!!!! #1014: Class rect could not be found.");
  // Registrations outlive the call that made them. After clearing, "pt" fails just as "rect" did.
  ixa_global_alias_clear();
  NativeCall cleared("getClassByAlias", {TextArg("pt")});
  EXPECT_EQ(global(cleared), -1014);
}

TEST_F(AbcGlobalTest, TraceWritesJoinedArgumentsOnlyWhenSwitchedOn) {
  // With the flag off, trace still succeeds and merely writes nothing.
  NativeCall quiet("trace", {TextArg("hidden")});
  EXPECT_EQ(global(quiet), 0);
  EXPECT_FALSE(host.logged(3, "hidden"));
  ixa_system_set_flags(kTrace, kTrace);
  NativeCall line("trace", {TextArg("a"), IntArg(1), BoolArg(true)});
  EXPECT_EQ(global(line), 0);
  // back() on an empty list is undefined behaviour, so the test must stop here if no line was
  // written.
  ASSERT_FALSE(host.at(3).empty());
  EXPECT_EQ(host.at(3).back().text, "a 1 true");
  EXPECT_EQ(host.at(3).back().module, "ixa-trace");
  // No arguments still produce a line, an empty one. Without it, the last text would remain "a 1
  // true".
  NativeCall empty("trace");
  EXPECT_EQ(global(empty), 0);
  EXPECT_EQ(host.at(3).back().text, "");
}

TEST_F(AbcGlobalTest, OtherGlobalFunctions) {
  // The leading zero makes "017" octal: 1 * 8 + 7 = 15. isXMLName refuses a leading digit, a
  // space, an empty text and a null, but allows a digit after the first character.
  struct Case {
    const char *name;
    std::vector<ixa_variant> args;
    int32_t status;
    std::string answer;
  } cases[] = {
      {"parseInt", {TextArg("017")}, 0, "int:15"},
      {"isXMLName", {TextArg("item")}, 0, "bool:true"},
      {"isXMLName", {TextArg("_a-1.b")}, 0, "bool:true"},
      {"isXMLName", {TextArg("1item")}, 0, "bool:false"},
      {"isXMLName", {TextArg("a b")}, 0, "bool:false"},
      {"isXMLName", {TextArg("")}, 0, "bool:false"},
      {"isXMLName", {ixa_variant{IXA_TAG_POINTER, 0, {}}}, 0, "bool:false"},
      {"encodeURIComponent", {TextArg("a/b c")}, 0, "text:a%2Fb%20c"},
      {"decodeURIComponent", {TextArg("a%2Fb%20c")}, 0, "text:a/b c"},
      {"int", {TextArg("12")}, 0, "int:12"},            // a class called as a function casts
      {"setInterval", {IntArg(1), IntArg(10)}, -18, "undefined"},  // 1 is no function
      {"clearTimeout", {IntArg(1)}, 0, "undefined"},              // no such timer: logged
  };
  for (Case &c : cases) {
    SCOPED_TRACE(c.name);
    NativeCall call(c.name, c.args);
    EXPECT_EQ(global(call), c.status);
    EXPECT_EQ(describe_value(&call.result), c.answer);
  }
  host.clear();
  NativeCall unknown("gotoAndPlay");
  EXPECT_EQ(global(unknown), -4);
  // The message is matched in two pieces because the hexadecimal id between them is not pinned by
  // the test.
  EXPECT_TRUE(host.logged(1, "unknown callproperty[gotoAndPlay:0x"));
  EXPECT_TRUE(host.logged(1, "] at global."));
  // describeType makes an XML object through the XML class.
  host.clear();
  // The call is reported as abnormal for a number but still succeeds with an object, so the status
  // alone would hide the report.
  NativeCall describe("describeType", {IntArg(1)});
  EXPECT_EQ(global(describe), 0);
  EXPECT_TRUE(host.logged(1, "describeType(int) is abnormal for ixa"));
  EXPECT_EQ(describe.result.tag, IXA_TAG_OBJECT);
}

// Only some names have a function value. Boolean is refused here with -4, although class 179 can
// be called as a cast.
TEST_F(AbcGlobalTest, GlobalFunctionNamesGiveFunctionValues) {
  struct Case {
    const char *name;
    int32_t status;
  } cases[] = {{"parseInt", 0}, {"fscommand", 0}, {"trace", 0}, {"getTimer", 0},
               {"Boolean", -4}, {"ASSetPropFlags", -4}, {"addFrameScript", -4}, {"updateAfterEvent", -4}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    NativeCall call(c.name);
    EXPECT_EQ(ixa_abc_global_function_value(&call.call), c.status);
    if (c.status == 0) {
      EXPECT_EQ(describe_value(&call.result), std::string("method:357.") + c.name);
    }
  }
}

// Casting a number to int drops the fraction, so 12.7 gives 12. Casting -1 to uint wraps to 2^32 -
// 1 = 4294967295.
TEST_F(AbcGlobalTest, BuiltInClassesCalledAsFunctions) {
  struct Case {
    int32_t class_number;
    std::vector<ixa_variant> args;
    std::string answer;
  } cases[] = {
      {303, {DoubleArg(12.7)}, "int:12"},
      {303, {TextArg("-3")}, "int:-3"},
      {304, {IntArg(-1)}, "uint:4294967295"},
      {178, {IntArg(7)}, "text:7"},
      {179, {TextArg("")}, "bool:false"},
      {180, {TextArg("1.5")}, "float:1.5"},
  };
  for (Case &c : cases) {
    SCOPED_TRACE(c.class_number);
    NativeCall call("toString", c.args);
    EXPECT_EQ(ixa_abc_cast_call(&call.call, c.class_number), 0);
    EXPECT_EQ(describe_value(&call.result), c.answer);
  }
  // Array is constructed, whatever the argument count.
  NativeCall array("toString", {IntArg(2)});
  EXPECT_EQ(ixa_abc_cast_call(&array.call, 170), 0);
  ixa_object *list = ixa_array_of_value(&array.result);
  // Stops the test when the cast gave no array, before its length is read.
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(ixa_array_length(list), 2);
  NativeCall two("toString", {IntArg(2), IntArg(3)});
  EXPECT_EQ(ixa_abc_cast_call(&two.call, 170), 0);
  // Both lengths are 2 for different reasons: a lone 2 is the wanted length, while 2 and 3 are the
  // two elements.
  EXPECT_EQ(ixa_array_length(ixa_array_of_value(&two.result)), 2);

  host.clear();
  // A surplus argument is reported, and the first one is cast anyway.
  NativeCall extra("toString", {IntArg(4), IntArg(5)});
  EXPECT_EQ(ixa_abc_cast_call(&extra.call, 303), 0);
  EXPECT_EQ(describe_value(&extra.result), "int:4");
  EXPECT_TRUE(host.logged(1, "cast to int vnr error(2 != 1)"));

  host.clear();
  NativeCall wrong("toString", {IntArg(4)});
  // A failed cast is not an error status: it returns 0 with a null pointer, so callers must look
  // at the result.
  EXPECT_EQ(ixa_abc_cast_call(&wrong.call, 176), 0);  // a number is no Point
  EXPECT_EQ(wrong.result.tag, IXA_TAG_POINTER);
  EXPECT_EQ(wrong.result.v.p, nullptr);
  EXPECT_TRUE(host.logged(1, "can not cast to [Point]."));
}
