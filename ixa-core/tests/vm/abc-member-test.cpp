/*
 * Runs small hand-assembled bytecode methods through the interpreter and checks member access:
 * property reads, stores, deletes and calls, scope lookups, slots, iteration and typed Vectors. An
 * interpreted test enters names and constants in a Block, chains opcodes that refer to them by
 * index into Code, adds the code as methods, calls prepare and then runs methods by index. Results
 * come back in an Outcome with status, tag and text, while reports collect in the host. A failure
 * the script survives therefore shows as status 0 together with a logged line, and both have to be
 * checked.
 */
#include <gtest/gtest.h>

#include "abc-vm-fixture.h"
#include "ixa-call-fixture.h"
#include "ixa-abc-member.h"
#include "ixa-array.h"
#include "ixa-date.h"
#include "ixa-geom.h"

using namespace vmtest;
using ixaw::Code;
using ixaw::MethodInfo;

using AbcMemberTest = IxaPlayerTest;

namespace {

// Opcode numbers for Code::op, besides those that come with the fixture. The operands chained
// after an op must have the form that opcode reads, such as u30 for a name index or s24 for a
// branch distance, or the bytes after them would be taken for the wrong instructions.
enum {
  kSetProperty = 64, kInitProperty = 70, kDeleteProperty = 71, kFindPropStrict = 61, kFindProperty = 62,
  kCallPropVoid = 53, kCallPropLex = 51, kNewObject = 55, kNewArray = 56, kGetLex2 = 126
};

// Counts reports, not occurrences: a report that holds the text twice adds one, and reports of
// every level are looked at. It serves where a warning must appear an exact number of times, which
// a yes-or-no test of the log cannot show.
size_t count_logged(const IxaHost &host, const std::string &part) {
  size_t n = 0;
  for (const IxaReport &r : host.reports)
    if (r.text.find(part) != std::string::npos) n++;
  return n;
}

// Code that leaves [1, 2] on the operand stack.
Code two_elements() {
  // The array takes the two values in push order, so index 0 holds 1 and index 1 holds 2. Each
  // value differs from its index, which lets a row tell the two apart: reading index 1 must give
  // 2.
  Code c;
  c.op(kPushByte).byte(1).op(kPushByte).byte(2).op(kNewArray).u30(2);
  return c;
}

// A method per row of a block holding only those, run without arguments: its result's text, and the
// line it logs (no error-level line at all when none is given).
struct TextRow {
  const char *what;
  Code code;
  const char *text;
  // Null demands silence at level 1. A text only asks that it be logged, so other reports in the
  // same run do not fail the row.
  const char *logged;
};

// The block must hold no methods yet, because row m is called as method m. The rows are taken by
// value since a returnvalue is appended to each one's code, which therefore has to leave a value
// on the stack. The 6 and 2 are the stack depth and the register count, so a row can use registers
// 0 and 1 only.
void expect_rows(IxaHost &host, Block &block, std::vector<TextRow> rows) {
  for (TextRow &row : rows) block.method(row.code.op(kReturnValue), {}, 6, 2);
  // A failed ASSERT leaves this helper but not the test that called it, so no row runs on a block
  // that did not prepare.
  ASSERT_EQ(block.prepare(), 0);
  for (size_t m = 0; m < rows.size(); m++) {
    // Without this a report from an earlier row would fail a later row that expects silence, or
    // satisfy one that expects the same text.
    host.clear();
    Outcome out = call(block, (int32_t)m);
    EXPECT_EQ(out.status, 0) << rows[m].what;
    EXPECT_EQ(out.text, rows[m].text) << rows[m].what;
    if (rows[m].logged) {
      EXPECT_TRUE(host.logged(1, rows[m].logged)) << rows[m].what;
    } else {
      // The front() in the message is evaluated only when the expectation fails, which is just
      // when the list is not empty. Moving it out of the streamed message would read the front of
      // an empty list in each passing row.
      EXPECT_TRUE(host.at(1).empty()) << rows[m].what << ": " << host.at(1).front().text;
    }
  }
}

// The type is read from the object itself, so o must not be null. The caller sets the tag to
// IXA_TAG_OBJECT afterwards.
ixa_variant object_arg(ixa_object *o) {
  ixa_variant v = {};
  ixa_variant_set_pointer(&v, o, o->type);
  return v;
}

}  // namespace

// A failed read leaves its warning for the next instruction: dropped when
// that instruction tests the value, logged once when the value is kept.
TEST_F(AbcMemberTest, AMissingMemberWarnsOnlyWhenItsValueIsUsedUntested) {
  Block block;
  uint16_t width = block.name("width");
  // The branch distance is 0, so both outcomes go on at returnvoid. The iftrue is there only to
  // consume the value by testing it.
  block.method(Code().op(kGetLocal0).op(kGetProperty).u30(width).op(kIfTrue).s24(0).op(kReturnVoid), {}, 2, 2);
  // Here the instruction after the read is a setlocal, which keeps the value. The later getlocal
  // and returnvalue handle the same undefined again and must not add a second warning.
  block.method(Code().op(kGetLocal0).op(kGetProperty).u30(width).op(kSetLocal1).op(kGetLocal1).op(kReturnValue), {},
               2, 2);
  ASSERT_EQ(block.prepare(), 0);
  // Only the fixed start of the message is matched, so a warning for a getproperty of whatever
  // name is counted.
  const std::string warning = "ABC getproperty [" ;
  EXPECT_EQ(call(block, 0).status, 0);
  // The host is not cleared between the two calls, so this zero is also what makes the count of 1
  // below belong to the second method alone.
  EXPECT_EQ(count_logged(host, warning), 0u);
  Outcome out = call(block, 1);
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(out.tag, IXA_TAG_UNDEFINED);
  EXPECT_EQ(count_logged(host, warning), 1u);
  EXPECT_TRUE(host.logged(1, ":width] in [")) << "the warning names the member";
}

// Elements named by integer values: read, missing (printed "array(%d)"),
// negative, stored past the end.
TEST_F(AbcMemberTest, IntegerNamesReachArrayElements) {
  Block block;
  // A name without a fixed text: the instruction takes it off the stack, above the receiver and,
  // for a store, below the value. One such name serves all rows, whatever index they push.
  uint16_t at = block.runtime_name();
  uint16_t length = block.name("length");
  // pushbyte sign-extends its operand, so 0xFF names element -1. The storing rows duplicate the
  // array first, because setproperty uses up receiver, index and value and leaves nothing to read
  // from. Storing at 5 in an array of length 2 logs 5>=2 and still succeeds, giving length 6;
  // storing 7 at index 0 stays in range and logs nothing.
  expect_rows(host, block, {
      {"element 1", two_elements().op(kPushByte).byte(1).op(kGetProperty).u30(at), "2", nullptr},
      {"element 3 of 2", two_elements().op(kPushByte).byte(3).op(kGetProperty).u30(at), "undefined",
       "ABC getproperty [0:array(3)] in ["},
      {"element -1", two_elements().op(kPushByte).byte(0xFF).op(kGetProperty).u30(at), "undefined",
       "ABC getproperty [0:array(-1)] in ["},
      {"store at 5 grows the length",
       two_elements().op(kDup).op(kPushByte).byte(5).op(kPushByte).byte(9).op(kSetProperty).u30(at)
           .op(kGetProperty).u30(length),
       "6", "Array index overflow(5>=2)."},
      {"stored element reads back",
       two_elements().op(kDup).op(kPushByte).byte(0).op(kPushByte).byte(7).op(kSetProperty).u30(at)
           .op(kPushByte).byte(0).op(kGetProperty).u30(at),
       "7", nullptr},
  });
}

// Reads, stores and calls on values of the class library through
// assembled methods; register 1 holds the argument.
TEST_F(AbcMemberTest, NativeMembersAreReadStoredAndCalled) {
  Block block;
  // Entries made with name() are multinames for property instructions, while those made with
  // string() are constants for pushstring. The two kinds of index are not interchangeable,
  // although both are uint16_t.
  uint16_t length = block.name("length"), push = block.name("push"), x = block.name("x");
  uint16_t upper = block.name("toUpperCase"), to_string = block.name("toString"), join = block.name("join");
  uint16_t full_year = block.name("getFullYear"), width = block.string("width");
  // Negative operands are written as bytes: 0xF9 is 249, and 249 - 256 = -7. Storing 1 as the
  // length cuts [1, 2] to [1], so join gives "1". After callpropvoid the duplicated array is on
  // top again, and its length of 3 shows that the push took place.
  struct Row {
    const char *what;
    Code code;
    const char *text;
  } rows[] = {
      {"Array length", two_elements().op(kGetProperty).u30(length), "2"},
      {"Array push answers the new length",
       two_elements().op(kPushByte).byte(3).op(kCallProperty).u30(push).u30(1), "3"},
      {"callpropvoid leaves nothing",
       two_elements().op(kDup).op(kPushByte).byte(3).op(kCallPropVoid).u30(push).u30(1)
           .op(kGetProperty).u30(length),
       "3"},
      {"Array length stored",
       two_elements().op(kDup).op(kPushByte).byte(1).op(kSetProperty).u30(length).op(kCallProperty)
           .u30(join).u30(0),
       "1"},
      {"String length", Code().op(kPushString).u30(width).op(kGetProperty).u30(length), "5"},
      {"String method", Code().op(kPushString).u30(width).op(kCallPropLex).u30(upper).u30(0), "WIDTH"},
      {"toString of an integer", Code().op(kPushByte).byte(0xF9).op(kCallProperty).u30(to_string).u30(0), "-7"},
      {"Point x", Code().op(kGetLocal1).op(kGetProperty).u30(x), "3"},
      {"Point x stored",
       Code().op(kGetLocal1).op(kPushByte).byte(8).op(kSetProperty).u30(x).op(kGetLocal1).op(kGetProperty).u30(x),
       "8"},
      {"Date method", Code().op(kGetLocal1).op(kCallProperty).u30(full_year).u30(0), "2000"},
  };
  // One parameter is declared, which puts the argument in register 1 after the receiver in
  // register 0. Rows that never read register 1 are declared the same way, so one calling loop
  // serves them all.
  for (Row &row : rows) block.method(row.code.op(kReturnValue), MethodInfo{0, 1, 0, {}}, 6, 3);
  ASSERT_EQ(block.prepare(), 0);
  for (int32_t m = 0; m < (int32_t)(sizeof rows / sizeof rows[0]); m++) {
    std::vector<ixa_variant> args;
    // The expected text picks the argument: the row that expects "2000" gets a Date and the others
    // get a Point. A new row with that same text would get a Date too. The std::string makes this
    // a comparison of characters and not of pointers.
    if (rows[m].text == std::string("2000")) {
      ixa_variant d = {};
      // This is 29 February 2000, 00:00 UTC in milliseconds, so far from either end of the year
      // that no time zone offset changes what getFullYear answers.
      ixa_variant_set_pointer(&d, ixa_date_new(951782400000ull), IXA_TYPE_DATE);
      d.tag = IXA_TAG_OBJECT;
      args.push_back(d);
    } else {
      // Each row gets its own Point, so the row that stores 8 in x cannot disturb one that expects
      // 3.
      ixa_object *p = ixa_geom_new_point();
      ixa_geom_point_data(p)[0] = 3;
      ixa_variant v = object_arg(p);
      v.tag = IXA_TAG_OBJECT;
      args.push_back(v);
    }
    // The arguments are moved into the call, so args is empty or unspecified afterwards and is
    // built anew for each row.
    Outcome out = call(block, m, std::move(args));
    EXPECT_EQ(out.status, 0) << rows[m].what;
    EXPECT_EQ(out.text, rows[m].text) << rows[m].what;
  }
}

// Dynamic members of a plain Object: stored, read, called as a script
// function with the object as `this`, deleted; failures on the way.
TEST_F(AbcMemberTest, DynamicMembersAndStoredFunctions) {
  Block block;
  uint16_t width = block.name("width"), height = block.name("height"), join = block.name("join");
  // The function body that one row stores in an object: it returns width of its receiver, so the
  // answer 5 proves that the object came in as register 0. It is added first and takes a method
  // index of its own, which is why the rows below are called through collected indexes and not by
  // row number.
  int32_t answer = block.method(Code().op(kGetLocal0).op(kGetProperty).u30(width).op(kReturnValue), {}, 2, 1);
  // Deleting twice leaves true and then false, and add turns them into 1 + 0 = 1. The swap between
  // the deletes brings the object back above the first answer. The failing rows expect the negated
  // player error numbers: 1006 for calling what is no function, 1009 for a member of null or
  // undefined.
  struct Row {
    const char *what;
    Code code;
    int32_t status;
    const char *text;
  } rows[] = {
      {"stored and read",
       Code().op(kNewObject).u30(0).op(kDup).op(kPushByte).byte(7).op(kSetProperty).u30(width).op(kGetProperty)
           .u30(width),
       0, "7"},
      {"initproperty stores too",
       Code().op(kNewObject).u30(0).op(kDup).op(kPushByte).byte(4).op(kInitProperty).u30(width).op(kGetProperty)
           .u30(width),
       0, "4"},
      {"stored function runs with the object as this",
       Code().op(kNewObject).u30(0).op(kDup).op(kPushByte).byte(5).op(kSetProperty).u30(width).op(kDup)
           .op(kNewFunction).u30((uint32_t)answer).op(kSetProperty).u30(height).op(kCallProperty).u30(height).u30(0),
       0, "5"},
      {"deleted member is gone",
       Code().op(kNewObject).u30(0).op(kDup).op(kPushByte).byte(7).op(kSetProperty).u30(width).op(kDup)
           .op(kDeleteProperty).u30(width).op(kPop).op(kGetProperty).u30(width),
       0, "undefined"},
      {"deleteproperty answers whether it removed one",
       Code().op(kNewObject).u30(0).op(kDup).op(kPushByte).byte(7).op(kSetProperty).u30(width).op(kDup)
           .op(kDeleteProperty).u30(width).op(kSwap).op(kDeleteProperty).u30(width).op(kAdd),
       0, "1"},
      {"a stored number is not a function",
       Code().op(kNewObject).u30(0).op(kDup).op(kPushByte).byte(7).op(kSetProperty).u30(width).op(kCallProperty)
           .u30(width).u30(0),
       -1006, ""},
      {"member of undefined", Code().op(kPushUndefined).op(kGetProperty).u30(width), -1009, ""},
      {"call on undefined", Code().op(kPushUndefined).op(kCallProperty).u30(join).u30(0), -1009, ""},
      {"store on a number", Code().op(kPushByte).byte(1).op(kPushByte).byte(2).op(kSetProperty).u30(width)
           .op(kPushNull), -1009, ""},
  };
  std::vector<int32_t> methods;
  for (Row &row : rows) methods.push_back(block.method(row.code.op(kReturnValue), {}, 6, 2));
  ASSERT_EQ(block.prepare(), 0);
  for (size_t i = 0; i < methods.size(); i++) {
    Outcome out = call(block, methods[i]);
    EXPECT_EQ(out.status, rows[i].status) << rows[i].what;
    // A failed call has no result to compare, so the empty texts of the failing rows are never
    // looked at.
    if (rows[i].status == 0) {
      EXPECT_EQ(out.text, rows[i].text) << rows[i].what;
    }
  }
}

// A call no class answers is logged and leaves undefined; a store a
// sealed object refuses is reported.
TEST_F(AbcMemberTest, UnansweredCallsAndRefusedStoresAreReported) {
  Block block;
  uint16_t width = block.name("width");
  // The name is taken from the multiname and no argument is passed. Status 0 below means that the
  // script runs on to its returnvalue after the unanswered call.
  block.method(two_elements().op(kCallProperty).u30(width).u30(0).op(kReturnValue), {}, 4, 1);
  // Stores 1 in the argument's width and reads it back. An undefined result shows that the refused
  // store left nothing behind, and status 0 that it did not stop the script.
  block.method(Code().op(kGetLocal1).op(kPushByte).byte(1).op(kSetProperty).u30(width).op(kGetLocal1)
                   .op(kGetProperty).u30(width).op(kReturnValue),
               MethodInfo{0, 1, 0, {}}, 4, 2);
  ASSERT_EQ(block.prepare(), 0);
  Outcome out = call(block, 0);
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(out.tag, IXA_TAG_UNDEFINED);
  EXPECT_TRUE(host.logged(1, "unknown callproperty[width] [vnr=0] at "));
  ixa_variant date = {};
  ixa_variant_set_pointer(&date, ixa_date_new(0), IXA_TYPE_DATE);
  date.tag = IXA_TAG_OBJECT;
  out = call(block, 1, {date});  // a Date keeps no members of its own
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(out.tag, IXA_TAG_UNDEFINED);
  EXPECT_TRUE(host.logged(1, ".width[0x")) << "the failed store is reported";
}

// Names found through the scopes, the receiver, the built-in classes and
// the global object.
TEST_F(AbcMemberTest, LookupsThroughScopesClassesAndTheGlobalObject) {
  Block block;
  uint16_t width = block.name("width"), nan = block.name("NaN"), infinity = block.name("Infinity");
  uint16_t undefined = block.name("undefined"), math = block.name("Math"), abs = block.name("abs");
  uint16_t array = block.name("Array");
  uint16_t is_nan = block.name("isNaN"), floor = block.name("floor");
  // findproperty leaves the scope object and not the value, so that row needs a getproperty to
  // reach 6. Statics are called with the class value as receiver: 0xFD is -3 as a signed byte, so
  // abs gives 3, and floor of 2.5 gives 2.
  struct Row {
    const char *what;
    Code code;
    const char *text;
  } rows[] = {
      {"getlex through a pushed scope",
       Code().op(kNewObject).u30(0).op(kDup).op(kPushByte).byte(6).op(kSetProperty).u30(width).op(kPushScope)
           .op(kGetLex).u30(width),
       "6"},
      {"findproperty answers the scope that has it",
       Code().op(kNewObject).u30(0).op(kDup).op(kPushByte).byte(6).op(kSetProperty).u30(width).op(kPushScope)
           .op(kFindProperty).u30(width).op(kGetProperty).u30(width),
       "6"},
      {"getlex NaN", Code().op(kGetLex).u30(nan), "NaN"},
      {"getlex Infinity", Code().op(kGetLex).u30(infinity), "Infinity"},
      {"getlex undefined", Code().op(kGetLex).u30(undefined), "undefined"},
      {"getlex of a built-in class", Code().op(kGetLex).u30(array), "[class Array]"},
      {"getlex2 kind 2 finds built-in classes only", Code().op(kGetLex2).u30(array).byte(2), "[class Array]"},
      {"static method of a class", Code().op(kGetLex).u30(math).op(kPushByte).byte(0xFD).op(kCallProperty).u30(abs)
           .u30(1), "3"},
      {"findpropstrict of a built-in class calls its statics",
       Code().op(kFindPropStrict).u30(math).op(kGetProperty).u30(math).op(kPop).op(kGetLex).u30(math)
           .op(kPushDouble).u30(block.number(2.5)).op(kCallProperty).u30(floor).u30(1),
       "2"},
  };
  std::vector<int32_t> methods;
  for (Row &row : rows) methods.push_back(block.method(row.code.op(kReturnValue), {}, 6, 2));
  // Nothing defines width here, yet the strict lookup ends with status 0 and the global object,
  // where one might expect an error.
  int32_t unknown = block.method(Code().op(kFindPropStrict).u30(width).op(kReturnValue), {}, 2, 1);
  // The object that findpropstrict finds stays below the argument and becomes the receiver of the
  // call, which is the usual shape of a plain function call in bytecode.
  int32_t global_call = block.method(
      Code().op(kFindPropStrict).u30(is_nan).op(kPushNan).op(kCallProperty).u30(is_nan).u30(1).op(kReturnValue), {}, 3,
      1);
  int32_t missing = block.method(Code().op(kGetLex).u30(width).op(kReturnValue), {}, 2, 1);
  ASSERT_EQ(block.prepare(), 0);
  for (size_t i = 0; i < methods.size(); i++) {
    Outcome out = call(block, methods[i]);
    EXPECT_EQ(out.status, 0) << rows[i].what;
    EXPECT_EQ(out.text, rows[i].text) << rows[i].what;
  }
  bool global = false;
  Outcome out_of_global;
  // The callback sees the returned variant itself, which is needed because the identity of the
  // global object cannot be read from an Outcome. The flag starts as false, so a callback that
  // never ran would fail the check.
  EXPECT_EQ(call(block, unknown, {}, [&](ixa_variant *v) { global = ixa_abc_is_global_object(v); }).status, 0);
  EXPECT_TRUE(global) << "findproperty of a name nothing defines";
  out_of_global = call(block, global_call);
  EXPECT_EQ(out_of_global.status, 0);
  EXPECT_EQ(out_of_global.text, "true") << "the call reaches the global functions";
  Outcome out = call(block, missing);
  EXPECT_EQ(out.tag, IXA_TAG_UNDEFINED);
  EXPECT_TRUE(host.logged(1, "ABC getlex [")) << "a failed getlex leaves its warning";
}

// Run-time names from the stack, and names that cannot name a member.
TEST_F(AbcMemberTest, RunTimeNamesComeOffTheStack) {
  Block block;
  uint16_t at = block.runtime_name();
  // A string constant this time, not a name: it is pushed as a value, and the run-time name turns
  // it into the member length.
  uint16_t length = block.string("length");
  block.method(two_elements().op(kPushString).u30(length).op(kGetProperty).u30(at).op(kReturnValue), {},
               4, 1);
  // Undefined can name no member. The read ends with status 0 and an undefined result, and the log
  // prints the bad name in the place where a member name would be.
  block.method(two_elements().op(kPushUndefined).op(kGetProperty).u30(at).op(kReturnValue), {}, 4, 1);
  ASSERT_EQ(block.prepare(), 0);
  Outcome out = call(block, 0);
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(out.text, "2");
  out = call(block, 1);
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(out.tag, IXA_TAG_UNDEFINED);
  EXPECT_TRUE(host.logged(1, "ABC getproperty [undefined] in ["));
}

// Slots of activation and catch scopes, and the in test.
TEST_F(AbcMemberTest, ScopeSlotsAndTheInTest) {
  Block block;
  uint16_t length = block.string("length"), width = block.name("width"), height = block.string("height");
  uint16_t width_text = block.string("width");
  // Opcode numbers only this test needs.
  enum { kGetSlot = 72, kSetSlot = 73, kIn = 110 };
  // setslot leaves nothing on the stack, so the rows that end with it push null to have something
  // to return. The in instruction wants the name below the object, hence the swap after
  // two_elements, whose array is pushed first. For an Array it tests indexes and not values: 1 is
  // an index of [1, 2], 5 is not. Both setslot failures, a slot of 300 and a receiver that is no
  // scope object, let the method carry on to its null.
  expect_rows(host, block, {
      {"activation slot", Code().op(kNewActivation).op(kDup).op(kPushByte).byte(5).op(kSetSlot).u30(2).op(kGetSlot).u30(2),
       "5", nullptr},
      {"catch scope slot", Code().op(kNewCatch).u30(0).op(kDup).op(kPushByte).byte(3).op(kSetSlot).u30(1).op(kGetSlot)
           .u30(1), "3", nullptr},
      {"slot never stored", Code().op(kNewActivation).op(kGetSlot).u30(2), "undefined", "getslot data not exist(2/0)."},
      {"slot number too large",
       Code().op(kNewActivation).op(kPushByte).byte(1).op(kSetSlot).u30(300).op(kPushNull), "null",
       "setslot slot out of range(300)"},
      {"setslot on an object", Code().op(kGetLocal0).op(kPushByte).byte(1).op(kSetSlot).u30(1).op(kPushNull), "null",
       "setslot unknown obj type("},
      {"length in an Array", two_elements().op(kPushString).u30(length).op(kSwap).op(kIn), "true", nullptr},
      {"element 1 in [1, 2]", two_elements().op(kPushByte).byte(1).op(kSwap).op(kIn), "true", nullptr},
      {"element 5 in [1, 2]", two_elements().op(kPushByte).byte(5).op(kSwap).op(kIn), "false", nullptr},
      {"a stored member",
       Code().op(kPushString).u30(width_text).op(kNewObject).u30(0).op(kDup).op(kPushByte).byte(1)
           .op(kSetProperty).u30(width).op(kIn),
       "true", nullptr},
      {"a member never stored", Code().op(kPushString).u30(height).op(kNewObject).u30(0).op(kIn), "false", nullptr},
  });
}

// for-in and for-each loops: hasnext2 over register 1 with the index in
// register 2, folding nextname or nextvalue into register 3.
TEST_F(AbcMemberTest, IterationWalksElementsThenMembersNewestFirst) {
  enum { kNextName = 25, kNextValue = 28, kHasNext2 = 41 };
  Block block;
  uint16_t width = block.name("width"), height = block.name("height"), prefix = block.string("x");
  // Assembles one whole loop. The code in make leaves the object to walk, start leaves the first
  // value of the accumulator, and next is the opcode that turns object and index into a key or a
  // value. No step advances the index, since hasnext2 writes the new object and index back to
  // registers 1 and 2 itself.
  auto loop = [&](Code make, uint8_t next, Code start) {
    Code c = make;
    c.op(kSetLocal1).op(kPushByte).byte(0).op(kSetLocal2);
    // Appending raw bytes works because constants are referred to by index in the block shared by
    // both pieces.
    for (uint8_t b : start.bytes()) c.byte(b);
    c.op(kSetLocal).u30(3);
    // The distance counts from the end of the branch: five one-byte instructions, two bytes of
    // setlocal and four of jump make 11, landing on the final getlocal. A change to the loop body
    // has to change this number too.
    c.op(kHasNext2).u30(1).u30(2).op(kIfFalse).s24(11);
    // Going back covers the 11 bytes of the body, 4 of iffalse and 3 of hasnext2, 18 in all, and
    // so reaches hasnext2 again.
    c.op(kGetLocal3).op(kGetLocal1).op(kGetLocal2).op(next).op(kAdd).op(kSetLocal).u30(3).op(kJump).s24(-18);
    return c.op(kGetLocal3).op(kReturnValue);
  };
  // Width is stored before height, so newest first means height and then width: "x" + "height" +
  // "width" for the keys, 0 + 2 + 1 = 3 for the values.
  Code object;
  object.op(kNewObject).u30(0).op(kDup).op(kPushByte).byte(1).op(kSetProperty).u30(width).op(kDup).op(kPushByte)
      .byte(2).op(kSetProperty).u30(height);
  // An array with a named member besides its elements. The keys give "x" + "0" + "1" + "width",
  // the values 0 + 1 + 2 + 4 = 7.
  Code list = two_elements();
  list.op(kDup).op(kPushByte).byte(4).op(kSetProperty).u30(width);
  // The start value decides what add does in the loop: a string makes it join the keys, a number
  // makes it sum the values.
  Code text, zero;
  text.op(kPushString).u30(prefix);
  zero.op(kPushByte).byte(0);
  struct Row {
    const char *what;
    Code code;
    const char *text;
  } rows[] = {
      {"Object keys, newest first", loop(object, kNextName, text), "xheightwidth"},
      {"Object values", loop(object, kNextValue, zero), "3"},
      {"Array keys: elements, then members", loop(list, kNextName, text), "x01width"},
      {"Array values", loop(list, kNextValue, zero), "7"},
      {"null has nothing", loop(Code().op(kPushNull), kNextName, text), "x"},
  };
  // The loop code already ends in returnvalue, so none is appended. Four registers are needed: the
  // receiver, the object, the index and the accumulator.
  for (Row &row : rows) block.method(row.code, {}, 5, 4);
  // Register 2 holds true in place of a numeric index. It is added after the rows so that they
  // keep the method indexes 0 to 4.
  int32_t bad = block.method(Code().op(kNewObject).u30(0).op(kSetLocal1).op(kPushTrue).op(kSetLocal2)
                                 .op(kHasNext2).u30(1).u30(2).op(kReturnValue),
                             {}, 3, 3);
  ASSERT_EQ(block.prepare(), 0);
  for (int32_t m = 0; m < (int32_t)(sizeof rows / sizeof rows[0]); m++) {
    Outcome out = call(block, m);
    EXPECT_EQ(out.status, 0) << rows[m].what;
    EXPECT_EQ(out.text, rows[m].text) << rows[m].what;
  }
  EXPECT_EQ(call(block, bad).status, IXA_SCRIPT_ABANDONED);
  EXPECT_TRUE(host.logged(1, "unknown index type(boolean(true)) to check hasnext2 at Object"));
}

// Native methods read as values run on the receiver the call opcode gives
// them; a built-in class called as a function casts.
TEST_F(AbcMemberTest, MethodValuesRunOnTheReceiverOfTheCall) {
  Block block;
  uint16_t push = block.name("push"), integer_class = block.name("int");
  bool method_value = false;
  block.method(two_elements().op(kGetProperty).u30(push).op(kReturnValue), {}, 4, 1);
  // call expects function, receiver and arguments in that order. Reading push from the duplicate
  // leaves array and function, so the swap puts the function below its receiver. The answer 3 is
  // the new length of [1, 2, 3].
  block.method(two_elements().op(kDup).op(kGetProperty).u30(push).op(kSwap).op(kPushByte).byte(3).op(kCall).u30(1)
                   .op(kReturnValue),
               {}, 5, 1);
  // The null fills the receiver's place, which call takes off the stack even when a class is
  // called as a function.
  block.method(Code().op(kGetLex).u30(integer_class).op(kPushNull).op(kPushDouble).u30(block.number(2.5)).op(kCall)
                   .u30(1).op(kReturnValue),
               {}, 4, 1);
  ASSERT_EQ(block.prepare(), 0);
  // The tag tells a method value from the result of a call, which the text alone would not show as
  // clearly.
  Outcome out = call(block, 0, {}, [&](ixa_variant *v) { method_value = v->tag == IXA_TAG_BUILTIN_METHOD; });
  EXPECT_TRUE(method_value) << "Array's push read as a value";
  out = call(block, 1);
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(out.text, "3");
  out = call(block, 2);
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(out.text, "2") << "int called as a function converts its argument";
}

// Vector.<T>: the Vector class bound to an element type constructs typed
// Vectors, converts an Array when called, and tests Vectors by their
// element type; Vector.<*> is the untyped Vector.
TEST_F(AbcMemberTest, ApplytypeBindsTheVectorClassToAnElementType) {
  enum { kApplyType = 54, kConstruct = 44, kIsTypeLate = 109 };
  Block block;
  uint16_t vector = block.name("Vector"), integer_class = block.name("int"), string_class = block.name("String");
  uint16_t array = block.name("Array");
  // Leaves the bound class on the stack: the base class first, then the type argument, then
  // applytype with a count of 1.
  auto bound = [&](uint16_t type) { return Code().op(kGetLex).u30(vector).op(kGetLex).u30(type).op(kApplyType).u30(1); };
  // Joins two pieces of code. The first is taken by value, so pieces such as int_vector can be
  // used in several rows without growing.
  auto then = [](Code c, Code more) {
    for (uint8_t b : more.bytes()) c.byte(b);
    return c;
  };
  Code int_vector = then(bound(integer_class), Code().op(kConstruct).u30(0));
  // Only usable after code that leaves a value: it pushes the bound class above that value, and
  // istypelate takes both and leaves a boolean.
  Code is_int_vector = then(bound(integer_class), Code().op(kIsTypeLate));
  // A null type argument stands for the * in Vector.<*>. A base that is no Vector class gives
  // undefined and a report, and the method still runs to its end with status 0.
  expect_rows(host, block, {
      {"new Vector.<int> is Vector.<int>", then(int_vector, is_int_vector), "true", nullptr},
      {"new Vector.<int> is Vector.<String>",
       then(int_vector, then(bound(string_class), Code().op(kIsTypeLate))), "false", nullptr},
      {"new Vector is no Vector.<int>", then(Code().op(kGetLex).u30(vector).op(kConstruct).u30(0), is_int_vector),
       "false", nullptr},
      {"Vector.<*> is the untyped Vector",
       Code().op(kGetLex).u30(vector).op(kPushNull).op(kApplyType).u30(1).op(kConstruct).u30(0).op(kGetLex)
           .u30(vector).op(kIsTypeLate),
       "true", nullptr},
      {"Vector.<int>([1, 2]) converts the Array",
       then(then(then(bound(integer_class), Code().op(kPushNull)), two_elements().op(kCall).u30(1)), is_int_vector), "true", nullptr},
      {"a base that is no Vector", Code().op(kGetLex).u30(array).op(kGetLex).u30(integer_class).op(kApplyType).u30(1),
       "undefined", "abc code unknown 0x53 failed base("},
  });
}

// A wrong count of type arguments stops the script, unlike a wrong base class, which only yields
// undefined. The message calls the instruction 0x53 although it is assembled here as 54.
TEST_F(AbcMemberTest, ApplytypeTakesExactlyOneTypeArgument) {
  Block block;
  uint16_t vector = block.name("Vector"), integer_class = block.name("int");
  block.method(Code().op(kGetLex).u30(vector).op(kGetLex).u30(integer_class).op(kGetLex).u30(integer_class).op(54)
                   .u30(2).op(kReturnValue), {}, 4, 1);
  ASSERT_EQ(block.prepare(), 0);
  EXPECT_EQ(call(block, 0).status, IXA_SCRIPT_ABANDONED);
  EXPECT_TRUE(host.logged(1, "abc code unknown 0x53 unknown nr(2)"));
}

// The native library classes and SharedObject answer their static methods
// when a script calls them on the class value.
TEST_F(AbcMemberTest, ClassValuesOfTheNativeLibrariesAnswerTheirStatics) {
  // Classes are addressed by number here, without a block or an interpreter; the name and the
  // arguments travel in the NativeCall.
  struct Row {
    int32_t class_number;
    const char *method;
    std::vector<ixa_variant> args;
    const char *text;
  } rows[] = {
      {343, "get_version_str", {}, "0.0.11"},
      {347, "num2str_comma", {IntArg(1234567)}, "1,234,567"},
      {350, "get_version_full_str", {}, "Rirodez ver 0.0.12 2011/09/02 11:30"},
      {173, "getLocal", {TextArg("a")}, "[object SharedObject]"},
  };
  for (Row &row : rows) {
    // A new call object for each row, since the result is read back from the same object that
    // carried the arguments.
    NativeCall c(row.method, row.args);
    EXPECT_EQ(ixa_abc_call_static(row.class_number, &c.call), 0) << row.method;
    EXPECT_EQ(c.text(), row.text) << row.method;
  }
  NativeCall policy("loadPolicyFile", {TextArg("http://example.invalid/crossdomain.xml")});
  EXPECT_EQ(ixa_abc_call_static(327, &policy.call), 0) << "accepted, nothing fetched";
  NativeCall other("allowDomain", {TextArg("*")});
  // The failure is handed back to the C++ caller as a status different from 0, so both answers of
  // class 327 are told apart by the return value.
  EXPECT_EQ(ixa_abc_call_static(327, &other.call), -4);

  Block block;  // through the interpreter: getlex of the class, then callproperty
  // The class is now found by its name through getlex, and its value serves as the receiver of
  // callproperty.
  uint16_t tweens = block.name("Voraziv3"), version = block.name("get_version");
  int32_t m = block.method(Code().op(kGetLex).u30(tweens).op(kCallProperty).u30(version).u30(0).op(kReturnValue), {},
                           2, 1);
  ASSERT_EQ(block.prepare(), 0);
  Outcome out = call(block, m);
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(out.text, "12");
}

// A static method read on its class and called later runs the class's
// static: Voraziv3.get_version as a value, called with the class.
TEST_F(AbcMemberTest, AStaticMethodReadAsAValueCallsTheClassStatic) {
  Block block;
  uint16_t tweens = block.name("Voraziv3"), version = block.name("get_version");
  // getproperty uses up one copy of the class and leaves the function above the other; the swap
  // then makes the class the receiver. The expected "12" is the same as for the direct call in the
  // test before.
  int32_t m = block.method(Code().op(kGetLex).u30(tweens).op(kDup).op(kGetProperty).u30(version).op(kSwap).op(kCall)
                               .u30(0).op(kReturnValue),
                           {}, 3, 1);
  ASSERT_EQ(block.prepare(), 0);
  Outcome out = call(block, m);
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(out.text, "12");
}
