/*
 * Runs short hand-assembled opcode sequences and checks the status, the result's text or the lines
 * logged on the host. A test adds its constants to a Block first, because their pool indexes go
 * into the code, then adds the methods and calls prepare, which serialises what the block holds at
 * that moment; call then runs one method by its index and releases the result before returning.
 * The last two tests leave the step loop out and call the lookup warning check and the scope mask
 * functions directly.
 */
#include <gtest/gtest.h>

#include "abc-vm-fixture.h"

using namespace vmtest;
using ixaw::Code;
using ixaw::MethodInfo;

using AbcOpcodeTest = IxaPlayerTest;

// Offsets are relative to the opcode at 2; cases at 16, 19, 22, the
// default at 25.
TEST_F(AbcOpcodeTest, LookupswitchTakesCasesZeroToCountElseTheDefault) {
  struct Row {
    int8_t index;
    const char *text;
  } rows[] = {{0, "10"}, {1, "11"}, {2, "12"}, {3, "13"}, {-1, "13"}};
  for (const Row &row : rows) {
    Block block;
    Code c;
    // The cast turns -1 into the byte 0xFF, which pushbyte sign-extends back to -1, so the row
    // tests a negative index and not 255.
    c.op(kPushByte).byte((uint8_t)row.index);
    // The operand 2 is the highest case index, not the number of cases, so three case offsets
    // follow. The instruction takes 1 + 3 + 1 + 9 = 14 bytes, which puts the first arm at 2 + 14 =
    // 16; index 3 is already out of range and goes to 2 + 23 = 25.
    c.op(kLookupSwitch).s24(23).u30(2).s24(14).s24(17).s24(20);
    // Each arm is three bytes long, which gives the spacing of the targets, and returns at once,
    // so no arm can run into the next and hide a wrong jump.
    for (uint8_t n : {10, 11, 12, 13}) c.op(kPushByte).byte(n).op(kReturnValue);
    block.method(c);
    ASSERT_EQ(block.prepare(), 0);
    Outcome out = call(block, 0);
    // An int8_t would be streamed as a character; the cast prints the number.
    EXPECT_EQ(out.status, 0) << (int)row.index;
    EXPECT_EQ(out.text, row.text) << (int)row.index;
  }
}

// Each row's code leaves its result with returnvalue.
TEST_F(AbcOpcodeTest, StackArithmeticBitAndConversionOpcodes) {
  Block block;
  // Pool entry 0 is a placeholder, so these calls return 1 for each pool. They have to come before
  // the table, whose rows write the indexes into their code.
  uint16_t big = block.integer(-1);
  uint16_t half = block.number(0.5);
  uint16_t name = block.string("width");
  struct Row {
    const char *what;
    Code code;
    const char *text;
  } rows[] = {
      {"urshift -1 by 0", Code().op(kPushInt).u30(big).op(kPushByte).byte(0).op(kUrshift), "-1"},
      {"urshift -1 by 1", Code().op(kPushInt).u30(big).op(kPushByte).byte(1).op(kUrshift), "2147483647"},
      {"urshift by 33 is by 1", Code().op(kPushInt).u30(big).op(kPushByte).byte(33).op(kUrshift), "2147483647"},
      {"rshift keeps the sign", Code().op(kPushByte).byte(0xF8).op(kPushByte).byte(1).op(kRshift), "-4"},
      {"lshift", Code().op(kPushByte).byte(3).op(kPushByte).byte(4).op(kLshift), "48"},
      {"bitand", Code().op(kPushByte).byte(12).op(kPushByte).byte(10).op(kBitAnd), "8"},
      {"bitxor", Code().op(kPushByte).byte(12).op(kPushByte).byte(10).op(kBitXor), "6"},
      {"bitnot", Code().op(kPushZero).op(kBitNot), "-1"},
      {"add", Code().op(kPushByte).byte(2).op(kPushDouble).u30(half).op(kAdd), "2.5"},
      {"subtract keeps the order", Code().op(kPushByte).byte(2).op(kPushByte).byte(5).op(kSubtract), "-3"},
      {"multiply", Code().op(kPushByte).byte(6).op(kPushByte).byte(7).op(kMultiply), "42"},
      {"modulo", Code().op(kPushByte).byte(7).op(kPushByte).byte(3).op(kModulo), "1"},
      {"negate", Code().op(kPushByte).byte(5).op(kNegate), "-5"},
      {"increment", Code().op(kPushByte).byte(5).op(kIncrement), "6"},
      {"not", Code().op(kPushZero).op(kNot), "true"},
      {"equals 1 and true", Code().op(kPushByte).byte(1).op(kPushTrue).op(kEquals), "true"},
      {"strictequals 1 and true", Code().op(kPushByte).byte(1).op(kPushTrue).op(kStrictEquals), "false"},
      {"lessthan", Code().op(kPushByte).byte(1).op(kPushByte).byte(2).op(kLessThan), "true"},
      {"typeof", Code().op(kPushByte).byte(1).op(kTypeof), "number"},
      {"swap", Code().op(kPushByte).byte(1).op(kPushByte).byte(2).op(kSwap).op(kPop), "2"},
      {"dup", Code().op(kPushByte).byte(4).op(kDup).op(kAdd), "8"},
      {"pushstring", Code().op(kPushString).u30(name), "width"},
      {"pushshort", Code().op(kPushShort).u30(300), "300"},
      {"pushnull", Code().op(kPushNull), "null"},
      {"convert_s of an integer", Code().op(kPushByte).byte(0xF9).op(kConvertS), "-7"},
      {"convert_i", Code().op(kPushDouble).u30(half).op(kConvertI), "0"},
      {"convert_u of -1", Code().op(kPushInt).u30(big).op(kConvertU), "4294967295"},
      {"convert_b", Code().op(kPushByte).byte(2).op(kConvertB), "true"},
      {"coerce_s keeps null", Code().op(kPushNull).op(kCoerceS), "null"},
      {"getlocal after setlocal", Code().op(kPushByte).byte(9).op(kSetLocal1).op(kGetLocal1), "9"},
      {"inclocal_i", Code().op(kPushByte).byte(9).op(kSetLocal1).op(kIncLocalI).u30(1).op(kGetLocal1), "10"},
      {"declocal_i does nothing", Code().op(kPushByte).byte(9).op(kSetLocal1).op(kDecLocalI).u30(1).op(kGetLocal1), "9"},
      {"initlocal 1 is 0", Code().op(kInitLocal).u30(1).byte(1).op(kGetLocal1), "0"},
      {"local2local", Code().op(kPushByte).byte(5).op(kSetLocal1).op(kLocal2Local).u30(1).u30(2).op(kGetLocal2), "5"},
      {"convertsetlocal 6 keeps null", Code().op(kPushNull).op(kConvertSetLocal).u30(1).byte(6).op(kGetLocal1), "null"},
      {"convertsetlocal 0x86 on a number", Code().op(kPushByte).byte(3).op(kConvertSetLocal).u30(1).byte(0x86).op(kGetLocal1), "null"},
      {"convertsetlocal 3", Code().op(kPushDouble).u30(half).op(kConvertSetLocal).u30(1).byte(3).op(kGetLocal1), "0"},
      {"iftrue jumps", Code().op(kPushTrue).op(kIfTrue).s24(2).op(kPushByte).byte(1).op(kPushByte).byte(2), "2"},
      {"ifeq does not jump", Code().op(kPushByte).byte(1).op(kPushByte).byte(2).op(kIfEq).s24(2).op(kPushByte).byte(1).op(kReturnValue).op(kPushByte).byte(2), "1"},
      {"getglobalscope is undefined without an owner", Code().op(kGetGlobalScope), "undefined"},
      {"newfunction", Code().op(kNewFunction).u30(0).op(kTypeof), "function"},
      {"newactivation as a scope", Code().op(kNewActivation).op(kPushScope).op(kGetScopeObject).byte(0).op(kPop).op(kPopScope).op(kPushTrue), "true"},
  };
  std::vector<int32_t> methods;
  // All rows share one block, so newfunction 0 in the table makes a closure of the first row's
  // method, which is never called through it. The limits of 3 leave room for registers 1 and 2 and
  // for the deepest operand stack of the rows.
  for (Row &row : rows) methods.push_back(block.method(row.code.op(kReturnValue), {}, 3, 3));
  // Preparing comes after the loop because it turns the block into bytes once; a method added
  // later would not be in them.
  ASSERT_EQ(block.prepare(), 0);
  for (size_t i = 0; i < methods.size(); i++) {
    Outcome out = call(block, methods[i]);
    EXPECT_EQ(out.status, 0) << rows[i].what;
    EXPECT_EQ(out.text, rows[i].text) << rows[i].what;
  }
}

// The pairs lie on the stack as name, value, name, value. Two pairs are four entries, exactly the
// default max_stack of Block::method, so a third pair would need a larger one.
TEST_F(AbcOpcodeTest, NewobjectStoresItsPairsAsMembers) {
  Block block;
  uint16_t width = block.string("width"), height = block.string("height");
  Code code;
  code.op(kPushString).u30(width).op(kPushByte).byte(5).op(kPushString).u30(height).op(kPushNull);
  code.op(55).u30(2).op(kReturnValue);
  block.method(code);
  ASSERT_EQ(block.prepare(), 0);
  // These live outside the callback so that the values read there can be checked and released
  // after call has let go of the object itself.
  ixa_variant width_value = {}, height_value = {};
  Outcome out = call(block, 0, {}, [&](ixa_variant *result) {
    // Inside the lambda a failed ASSERT leaves only the lambda; the test goes on below with both
    // variants still zeroed.
    ASSERT_EQ(result->tag, IXA_TAG_OBJECT);
    ASSERT_EQ(result->sub, 31);
    auto *o = (ixa_object *)result->v.p;
    // The keys use the same name_id numbers that block.string wrote into the string pool.
    ixa_name_key w = {nullptr, (uint16_t)name_id("width"), 0}, h = {nullptr, (uint16_t)name_id("height"), 0};
    EXPECT_TRUE(ixa_object_read_value(o, &w, &width_value, nullptr));
    EXPECT_TRUE(ixa_object_read_value(o, &h, &height_value, nullptr));
  });
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(ixa_variant_get_integer(&width_value), 5);
  // A null value has the pointer tag and an empty payload. The tag alone would not tell it from a
  // reference to an object, so both are checked.
  EXPECT_EQ(height_value.tag, IXA_TAG_POINTER);
  EXPECT_EQ(height_value.v.p, nullptr);
  variant_object_free(&width_value);
  variant_object_free(&height_value);
}

// Until the Array class is in the player the array opcodes end the method
// with its error; too few values for newarray give the script up first.
TEST_F(AbcOpcodeTest, ArrayOpcodesBuildArraysAndCheckTheirValues) {
  struct Row {
    Code code;
    int32_t status;
    const char *text;  // the result, or a logged line
  } rows[] = {
      {Code().op(kPushByte).byte(1).op(56).u30(3), IXA_SCRIPT_ABANDONED,
       "init array too less stack(1) to get elements(3)"},
      {Code().op(kPushByte).byte(1).op(kPushByte).byte(2).op(56).u30(2), 0, "1,2"},
      {Code().op(138).byte(1).u30(3).byte(1).byte(2).byte(3), 0, "1,2,3"},
      // Byte-sized and empty element data, read no further than it goes.
      {Code().op(138).byte(4).u30(3).byte(1).byte(0).byte(2), 0, "true,false,true"},
      {Code().op(138).byte(7).u30(4), 0, "0,0,0,0"},
      {Code().op(138).byte(10).u30(0), IXA_SCRIPT_ABANDONED, "abc_vm_step opcode 138 is not supported"},
  };
  for (Row &row : rows) {
    Block block;
    // The returnvalue lands directly behind the element data, so it also checks how many bytes
    // opcode 138 consumes. In the row with kind 7 and count 4 no data follows: the four zeros must
    // come without reading, or the returnvalue would be taken for an element.
    block.method(row.code.op(kReturnValue), {}, 3, 1);
    ASSERT_EQ(block.prepare(), 0) << row.text;
    // The log is emptied after preparing, so a line matched below can only come from this row's
    // run.
    host.clear();
    Outcome out = call(block, 0);
    EXPECT_EQ(out.status, row.status) << row.text;
    // A row that succeeds is judged by its result, the others by the line they log, since an
    // abandoned script leaves no array to compare.
    if (row.status == 0) EXPECT_EQ(out.text, row.text);
    else EXPECT_TRUE(host.logged(1, row.text)) << row.text;
  }
}

// A swap with one entry is tolerated, where an add without its operands abandons the script as a
// stack underflow. The 1 in the logged line is the stack depth found.
TEST_F(AbcOpcodeTest, SwapOnOneEntryLogsAndKeepsIt) {
  Block block;
  block.method(Code().op(kPushByte).byte(5).op(kSwap).op(kReturnValue));
  ASSERT_EQ(block.prepare(), 0);
  Outcome out = call(block, 0);
  EXPECT_EQ(out.text, "5");
  EXPECT_TRUE(host.logged(1, "too less stack data to swap(1)"));
}

// The serial is kept in the variant's sub field, which call copies into the Outcome before it
// releases the result.
TEST_F(AbcOpcodeTest, EveryNanCarriesASerialOfItsOwn) {
  Block block;
  block.method(Code().op(kPushNan).op(kReturnValue));
  ASSERT_EQ(block.prepare(), 0);
  Outcome first = call(block, 0), second = call(block, 0);
  EXPECT_EQ(first.tag, IXA_TAG_NAN);
  EXPECT_EQ(second.tag, IXA_TAG_NAN);
  // Successive runs are expected two serials apart. The subtraction is done in int, and the cast
  // keeps it right when the 16-bit serial wraps: from 32767 to -32767 gives -65534, which is 2 as
  // a uint16_t.
  EXPECT_EQ((uint16_t)(second.sub - first.sub), 2);
}

// The codes 9 and 7 lie outside those the arithmetic table accepts. Register 1 and the single
// operand fit the declared sizes of 2, so the script is given up for the code itself and not by a
// range check.
TEST_F(AbcOpcodeTest, UnknownLocalInitAndConvertCodesGiveTheScriptUp) {
  struct Row {
    Code code;
    const char *logged;
  } rows[] = {
      {Code().op(kInitLocal).u30(1).byte(9), "abcop_initlocal unknown init type(0x9)"},
      {Code().op(kPushByte).byte(1).op(kConvertSetLocal).u30(1).byte(7), "abcop_convertsetlocal unknown convert type(0x7)"},
  };
  for (Row &row : rows) {
    Block block;
    block.method(row.code.op(kReturnVoid), {}, 2, 2);
    ASSERT_EQ(block.prepare(), 0);
    EXPECT_EQ(call(block, 0).status, IXA_SCRIPT_ABANDONED);
    EXPECT_TRUE(host.logged(1, row.logged)) << row.logged;
  }
}

// A name that is no class is said so, then looked up as getlex would:
// nothing answers, so the stored value is null.
TEST_F(AbcOpcodeTest, AsTypeAndStoreOfANameThatIsNoClass) {
  Block block;
  uint16_t name = block.name("width");
  // The receiver from getlocal0 is the value tested, and the result goes to register 1 without
  // passing over the operand stack, hence the getlocal1 before the return.
  block.method(Code().op(kGetLocal0).op(151).u30(1).u30(name).byte(0).op(kGetLocal1).op(kReturnValue), {}, 2, 2);
  ASSERT_EQ(block.prepare(), 0);
  Outcome r = call(block, 0);
  // The status stays 0: the missing class is only logged and the method runs on to its return.
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.text, "null");
  EXPECT_TRUE(host.logged(1, "abcop_astypelatesetlocal class(width) not found."));
}

// What follows a failed lookup decides whether its warning is dropped.
TEST_F(AbcOpcodeTest, LookupWarningsAreDroppedOnlyWhereTheValueIsTested) {
  // The block only supplies the names that the rows refer to; its one method is not run.
  Block block;
  uint16_t is_nan = block.name("isNaN");
  uint16_t undefined = block.name("undefined");
  uint16_t width = block.name("width");
  block.method(Code().op(kReturnVoid));
  ASSERT_EQ(block.prepare(), 0);
  // Each row is the code right after a failed lookup. A warning is dropped when the value reaches
  // a branch, directly, through not, or through a loose comparison with null; when it is compared
  // strictly with undefined, though not with null; or when it is handed to isNaN. A detour through
  // a register counts only if the same register is read back: setlocal1, getlocal1, iftrue is
  // tolerated, setlocal1, getlocal2, iftrue is not.
  struct Row {
    const char *what;
    Code code;
    bool tolerated;
  } rows[] = {
      {"iftrue", Code().op(kIfTrue).s24(0), true},
      {"not, iffalse", Code().op(kNot).op(kIfFalse).s24(0), true},
      {"not, pop", Code().op(kNot).op(kPop), false},
      {"pushnull, ifeq", Code().op(kPushNull).op(kIfEq).s24(0), true},
      {"pushnull, strictequals", Code().op(kPushNull).op(kStrictEquals), false},
      {"pushundefined, strictequals", Code().op(kPushUndefined).op(kStrictEquals), true},
      {"pushnull, equals, dup, iftrue", Code().op(kPushNull).op(kEquals).op(kDup).op(kIfTrue).s24(0), true},
      {"pushnull, equals, pop", Code().op(kPushNull).op(kEquals).op(kPop), false},
      {"callproperty isNaN", Code().op(kCallProperty).u30(is_nan).u30(1), true},
      {"callproperty width", Code().op(kCallProperty).u30(width).u30(1), false},
      {"getlex undefined, ifne", Code().op(kGetLex).u30(undefined).op(15).s24(0), true},
      {"getlex width, ifne", Code().op(kGetLex).u30(width).op(15).s24(0), false},
      {"coerce, setlocal1, getlocal1, iftrue",
       Code().op(kCoerce).u30(width).op(kSetLocal1).op(kGetLocal1).op(kIfTrue).s24(0), true},
      {"coerce_a, setlocal1, debugline, getlocal1, iffalse",
       Code().op(kCoerceA).u30(0).op(kSetLocal1).op(kDebugLine).u30(3).op(kGetLocal1).op(kIfFalse).s24(0), true},
      {"coerce, setlocal1, getlocal2", Code().op(kCoerce).u30(width).op(kSetLocal1).op(kGetLocal2).op(kIfTrue).s24(0), false},
      {"coerce, dup, setlocal 5, pushnull, ifne",
       Code().op(kCoerce).u30(width).op(kDup).op(kSetLocal).u30(5).op(kPushNull).op(15).s24(0), true},
      {"coercesetlocal 2, getlocal2, iftrue",
       Code().op(kCoerceSetLocal).u30(2).u30(0).op(kGetLocal2).op(kIfTrue).s24(0), true},
      {"coerceduplocal, pushnull, ifeq", Code().op(kCoerceDupLocal).u30(2).u30(0).op(kPushNull).op(kIfEq).s24(0), true},
      {"pop", Code().op(kPop), false},
      {"not at the end of the code", Code().op(kNot), false},
  };
  for (Row &row : rows) {
    ixa_abc_frame f = {};
    // The names behind callproperty and getlex are resolved through the block; the isNaN and width
    // rows differ in nothing but that name.
    f.block = &block.record;
    f.code = row.code.bytes().data();
    // The end bounds the search. In the last row nothing follows the not, so no test of the value
    // is found and the warning stays.
    f.end = f.code + row.code.size();
    EXPECT_EQ(ixa_abc_lookup_warning_tolerated(&f, f.code), row.tolerated) << row.what;
  }
}

// Bit i of the mask stands for scope entry i counted from the bottom, and a set bit means that the
// entry is skipped. Each new entry is checked as it is pushed, with the mask so far passed in and
// the updated one returned.
TEST_F(AbcOpcodeTest, TheScopeMaskSkipsOlderCopiesAndEntriesNeverSearched) {
  ixa_object *a = ixa_object_new(31), *b = ixa_object_new(31);
  ixa_value_stack scopes;
  ixa_value_stack_init(&scopes, 8);
  auto push = [&](ixa_object *o, int16_t tag) {
    ixa_value_stack_push(&scopes, 1);
    // Index 0 is the top of the stack, so this is the entry just pushed. Its fields are written
    // directly and no share of the object is taken.
    ixa_variant *v = ixa_value_stack_at(&scopes, 0);
    v->tag = tag;
    v->sub = 31;
    v->v.p = o;
  };
  uint32_t mask = 0;
  push(a, IXA_TAG_POINTER);
  mask = ixa_abc_method_check_valid_scope_last(&scopes, mask);
  push(nullptr, IXA_TAG_UNDEFINED);
  mask = ixa_abc_method_check_valid_scope_last(&scopes, mask);
  // Entry 0 holds a and stays searchable; entry 1 is undefined, which sets bit 1.
  EXPECT_EQ(mask, 0x2u);
  push(b, IXA_TAG_POINTER);
  mask = ixa_abc_method_check_valid_scope_last(&scopes, mask);
  push(a, IXA_TAG_POINTER);
  mask = ixa_abc_method_check_valid_scope_last(&scopes, mask);
  EXPECT_EQ(mask, 0x3u);  // the older copy of a is skipped
  push(nullptr, IXA_TAG_ACTIVATION);
  mask = ixa_abc_method_check_valid_scope_last(&scopes, mask);
  // The activation entry is number 4 and is skipped as well: 0x10 joins the 0x3 from before.
  EXPECT_EQ(mask, 0x13u);
  ixa_value_stack_set_depth(&scopes, 4);
  // After a pop the caller first cuts the mask to the remaining depth, 0xF for four entries. The
  // recheck then finds a at entry 3, so entry 0 stays skipped.
  mask = ixa_abc_method_check_valid_scope_recheck(&scopes, mask & 0xF);
  EXPECT_EQ(mask, 0x3u);  // the newer copy of a is still there
  ixa_value_stack_set_depth(&scopes, 3);
  // With entry 3 gone, entry 0 is the only copy of a left, so the recheck clears bit 0 and turns
  // 0x3 into 0x2. Without it a would stay hidden from lookups.
  mask = ixa_abc_method_check_valid_scope_recheck(&scopes, mask & 0x7);
  EXPECT_EQ(mask, 0x2u);  // a is searched again; undefined never is
  // The stack still points at a and b here, so it is released before the objects are deleted.
  ixa_value_stack_release(&scopes);
  ixa_object_delete(a);
  ixa_object_delete(b);
}
