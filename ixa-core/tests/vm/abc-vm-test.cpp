#include <gtest/gtest.h>

#include "abc-vm-fixture.h"
#include "ixa-error.h"
#include "ixa-exec-state.h"
#include "ixa-data-format.h"
#include "ixa-abc-script.h"
#include "ixa-call-fixture.h"
#include "ixa-play-fixture.h"

using namespace vmtest;
using ixaw::Code;
using ixaw::MethodInfo;

using AbcVmTest = IxaPlayerTest;
// A four-frame movie as the current layer and a method that only returns.
class AbcFrameScriptTest : public IxaPlayFixture {
 protected:
  ixa_play_work *FourFrameRoot() {
    ixaw::Movie m;
    m.xmax = 100, m.ymax = 50;
    m.flags |= IXA_DATA_NEWER_SCRIPTS;
    for (int i = 0; i < 4; i++) ixaw::add_frame(m.root, {});
    Load(m);
    ixa_layer_select(Layer());
    block.method(Code().op(kReturnVoid));
    return block.prepare() == 0 ? Root() : nullptr;
  }
  Block block;
};

TEST_F(AbcVmTest, OptionalDefaultsFillMissingParametersAndCountsAreChecked) {
  Block block;
  MethodInfo info;
  info.params = 2;
  info.options = {{3, block.integer(5)}};
  int32_t m = block.method(Code().op(kGetLocal2).op(kReturnValue), info, 2, 3);
  ASSERT_EQ(block.prepare(), 0);
  struct Row {
    std::vector<int32_t> args;
    int32_t status;
    const char *text;    // result, or the pending error text
  } rows[] = {
      {{1}, 0, "5"},
      {{1, 7}, 0, "7"},
      {{1, 2, 3}, -1063, "Error #1063: Argument count mismatch on function#0. Expected 1, got 3."},
      {{}, -1063, "Error #1063: Argument count mismatch on function#0. Expected 1, got 0."},
  };
  for (const Row &row : rows) {
    std::vector<ixa_variant> args;
    for (int32_t a : row.args) args.push_back(integer(a));
    ixa_error_clear_pending();
    Outcome out = call(block, m, args);
    SCOPED_TRACE(row.args.size());
    EXPECT_EQ(out.status, row.status);
    EXPECT_EQ(row.status == 0 ? out.text : std::string(ixa_error_pending_text()), row.text);
  }
}

TEST_F(AbcVmTest, EveryDefaultKindGivesItsValue) {
  Block block;
  struct Row {
    uint8_t kind;
    uint16_t index;
    const char *text;
  } rows[] = {
      {0, 0, "undefined"},
      {1, block.string("width"), "width"},
      {3, block.integer(-12), "-12"},
      {6, block.number(2.5), "2.5"},
      {10, 0, "false"},
      {11, 0, "true"},
      {12, 0, "null"},
  };
  std::vector<int32_t> methods;
  for (const Row &row : rows) {
    MethodInfo info;
    info.params = 1;
    info.options = {{row.kind, row.index}};
    methods.push_back(block.method(Code().op(kGetLocal1).op(kReturnValue), info, 1, 2));
  }
  MethodInfo unknown;
  unknown.params = 1;
  unknown.options = {{5, 0}};
  int32_t bad = block.method(Code().op(kReturnVoid), unknown);
  ASSERT_EQ(block.prepare(), 0);
  for (size_t i = 0; i < methods.size(); i++) {
    Outcome out = call(block, methods[i]);
    EXPECT_EQ(out.status, 0) << rows[i].text;
    EXPECT_EQ(out.text, rows[i].text);
  }
  EXPECT_EQ(call(block, bad).status, IXA_SCRIPT_ABANDONED);
  EXPECT_TRUE(host.logged(1, "unknown option kind(5) to set default value."));
}

// The arguments array holds every argument, the rest array those past the
// parameters; either lands in register p + 1 with the method as "callee".
// Only the rest flag lets more arguments than parameters through.
TEST_F(AbcVmTest, ArgumentsAndRestArraysLandAfterTheParameters) {
  Block block;
  for (uint8_t flags : {0x01, 0x04}) {
    MethodInfo info;
    info.flags = flags;
    info.params = 1;
    block.method(Code().op(kGetLocal2).op(kReturnValue), info, 1, 3);
  }
  ASSERT_EQ(block.prepare(), 0);
  EXPECT_EQ(call(block, 0, {integer(1), integer(2)}).status, -1063);
  struct Row {
    int32_t method;
    std::vector<int32_t> args;
    const char *text;
  } rows[] = {{0, {7}, "7"}, {1, {1}, ""}, {1, {1, 2, 3}, "2,3"}};
  for (const Row &row : rows) {
    std::vector<ixa_variant> args;
    for (int32_t a : row.args) args.push_back(integer(a));
    bool has_callee = false;
    Outcome out = call(block, row.method, args, [&](ixa_variant *result) {
      ixa_object *array = (ixa_object *)ixa_variant_get_object(result);
      ixa_name_key callee = {nullptr, 504, 0};
      ixa_member *member = array ? ixa_object_find_member(array, &callee) : nullptr;
      has_callee = member && member->value.sub == IXA_TYPE_FUNCTION && member->value.v.p;
    });
    SCOPED_TRACE(row.text);
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(out.text, row.text);
    EXPECT_TRUE(has_callee);
  }
  // A call made without arguments (a static initialiser) binds none.
  ixa_closure *closure = ixa_abc_closure_new(1, &block.record, nullptr, nullptr);
  EXPECT_EQ(ixa_abc_method_call(nullptr, closure, nullptr, 0, 0, nullptr), -1063);
  ixa_closure_release(closure);
}

// A throw at offset 2 leaves position 3 to test: from < 3 <= to.
TEST_F(AbcVmTest, ExceptionEntriesCoverPositionsAfterFromUpToTo) {
  struct Row {
    uint16_t from, to;
    bool object_type;
    bool caught;
  } rows[] = {
      {2, 3, true, true},    // the throw starts at from, the next instruction at to
      {0, 3, true, true},
      {0, 8, true, true},
      {0, 2, true, false},   // the throw starts at to
      {3, 8, true, false},   // the throw lies before from
      {0, 8, false, false},  // type none is Error: an integer is not one
  };
  for (const Row &row : rows) {
    Block block;
    uint16_t object = block.name("Object");
    Code code;
    code.op(kPushByte).byte(7).op(kThrow).op(kPushByte).byte(1).op(kReturnValue);
    code.op(kIncrement).op(kReturnValue);  // the handler, at 6: 7 + 1
    block.method(code, {}, 2, 1, {{row.from, row.to, 6, (uint16_t)(row.object_type ? object : 0), 0}});
    ASSERT_EQ(block.prepare(), 0);
    Outcome out = call(block, 0);
    SCOPED_TRACE(testing::Message() << row.from << ".." << row.to);
    EXPECT_EQ(out.status, row.caught ? 0 : IXA_SCRIPT_THROWN);
    EXPECT_EQ(out.text, row.caught ? "8" : "7");
  }
}

TEST_F(AbcVmTest, UnknownCatchTypesAreSkippedWithTheirName) {
  Block block;
  uint16_t mine = block.name("width");  // no class of that name
  uint16_t object = block.name("Object");
  Code code;
  code.op(kPushByte).byte(7).op(kThrow).op(kReturnValue);
  block.method(code, {}, 2, 1, {{0, 4, 3, mine, 0}, {0, 4, 3, object, 0}});
  ASSERT_EQ(block.prepare(), 0);
  Outcome out = call(block, 0);
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(out.text, "7");
  EXPECT_TRUE(host.logged(1, "unknown exception type(width)"));
}

// The fault cases: every access stays inside the body's declared sizes,
// and the method ends with an error instead.
TEST_F(AbcVmTest, OperandRegisterAndScopeAccessesStayInsideTheDeclaredSizes) {
  enum { kNewObject = 55, kNewArray = 56 };
  struct Row {
    Code code;
    uint8_t max_stack, locals;
    const char *logged;
  } rows[] = {
      {Code().op(kPushByte).byte(1).op(kPushByte).byte(2).op(kReturnValue), 1, 1,
       "operand stack overflow(2/1)"},
      {Code().op(kPop).op(kReturnVoid), 2, 1, "operand stack underflow(1/0)"},
      {Code().op(kAdd).op(kReturnVoid), 2, 1, "operand stack underflow(2/0)"},
      {Code().op(kGetLocal).u30(5).op(kReturnValue), 2, 1, "register out of range(5/2)"},
      {Code().op(kPushByte).byte(1).op(kSetLocal2).op(kReturnVoid), 2, 0, "register out of range(2/1)"},
      {Code().op(kGetScopeObject).byte(4).op(kReturnValue), 2, 1, "scope entry out of range(5/1)"},
      {Code().op(kPopScope).op(kPopScope).op(kReturnVoid), 2, 1, "scope stack underflow(1/0)"},
      // getlocal0, pushscope, jump back: the scope stack fills up.
      {Code().op(kGetLocal0).op(kPushScope).op(kJump).s24(-6), 2, 1, "scope stack overflow(65/64)"},
      // A made object or Array with no room for it.
      {Code().op(kPushByte).byte(1).op(kNewObject).u30(0).op(kReturnVoid), 1, 1, "operand stack overflow(2/1)"},
      {Code().op(kPushByte).byte(1).op(kNewArray).u30(0).op(kReturnVoid), 1, 1, "operand stack overflow(2/1)"},
  };
  for (Row &row : rows) {
    Block block;
    block.method(row.code, {}, row.max_stack, row.locals);
    ASSERT_EQ(block.prepare(), 0);
    host.clear();
    Outcome out = call(block, 0);
    SCOPED_TRACE(row.logged);
    EXPECT_EQ(out.status, IXA_SCRIPT_ABANDONED);
    EXPECT_TRUE(host.logged(1, row.logged));
  }
}

// A block that says it has no bodies to prepare gets them checked before
// one runs: a branch into the middle of an instruction is refused.
TEST_F(AbcVmTest, BodiesOfBlocksWithoutPreparationAreCheckedBeforeTheyRun) {
  Block block;
  block.b.flags = 0x02;
  int32_t good = block.method(Code().op(kPushByte).byte(6).op(kReturnValue));
  int32_t bad = block.method(Code().op(kJump).s24(-3).op(kReturnVoid));
  ASSERT_EQ(block.prepare(), 0);
  EXPECT_EQ(call(block, good).text, "6");
  EXPECT_EQ(call(block, bad).status, IXA_SCRIPT_NO_CODE);
  EXPECT_TRUE(host.logged(1, "abc_vm_step method 1 has no checked body"));
}

TEST_F(AbcVmTest, RunningOffTheCodeEndsTheMethod) {
  Block block;
  block.method(Code().op(kPushByte).byte(1).op(kPop));
  ASSERT_EQ(block.prepare(), 0);
  Outcome out = call(block, 0);
  EXPECT_EQ(out.status, 0);
  EXPECT_TRUE(host.logged(1, "abc_vm_step code overflow[0x3/0x3]"));
}

// A method that calls itself for ever: the depth limit ends the whole
// script with an error, every method it called released.
TEST_F(AbcVmTest, AScriptThatRecursesForEverEndsInAnError) {
  Block block;
  // newfunction 0 (itself), the receiver, call with no arguments.
  block.method(Code().op(kNewFunction).u30(0).op(kGetLocal0).op(kCall).u30(0).op(kReturnValue), {}, 2, 1);
  ASSERT_EQ(block.prepare(), 0);
  Outcome out = call(block, 0);
  EXPECT_EQ(out.status, IXA_SCRIPT_ABANDONED);
  EXPECT_EQ(ixa_script_depth(), 0);
  EXPECT_EQ(host.at(1).size(), 1u);
  EXPECT_TRUE(host.logged(1, "script calls nested deeper than 200"));
}

// Closures get their arguments from the caller's stack; a value thrown in
// the callee reaches the caller's exception entries.
TEST_F(AbcVmTest, CalledClosuresTakeArgumentsAndPassThrowsBack) {
  Block block;
  MethodInfo two;
  two.params = 2;
  int32_t sum = block.method(Code().op(kGetLocal1).op(kGetLocal2).op(kSubtract).op(kReturnValue), two, 2, 3);
  int32_t thrower = block.method(Code().op(kPushByte).byte(40).op(kThrow), {}, 1, 1);
  Code calls_sum;
  calls_sum.op(kNewFunction).u30((uint32_t)sum).op(kGetLocal0).op(kPushByte).byte(9).op(kPushByte).byte(4);
  calls_sum.op(kCall).u30(2).op(kReturnValue);
  int32_t caller = block.method(calls_sum, {}, 4, 1);
  Code catches;  // 0: newfunction, 2: getlocal0, 3: call 0 (next at 5), 5: returnvalue, 6: handler
  catches.op(kNewFunction).u30((uint32_t)thrower).op(kGetLocal0).op(kCall).u30(0).op(kReturnValue);
  catches.op(kIncrement).op(kReturnValue);
  uint16_t object = block.name("Object");
  int32_t catcher = block.method(catches, {}, 3, 1, {{0, 5, 6, object, 0}});
  Code not_function;
  not_function.op(kPushByte).byte(1).op(kGetLocal0).op(kCall).u30(0).op(kReturnValue);
  int32_t bad = block.method(not_function, {}, 3, 1);
  ASSERT_EQ(block.prepare(), 0);
  EXPECT_EQ(call(block, caller).text, "5");
  EXPECT_EQ(call(block, catcher).text, "41");
  ixa_error_clear_pending();
  Outcome out = call(block, bad);
  EXPECT_EQ(out.status, -1006);
  EXPECT_TRUE(host.logged(1, "unknown call function=["));
  EXPECT_NE(std::string(ixa_error_pending_text()).find("Error #1006"), std::string::npos);
}

// An error status is caught by an entry of its error class (or a base of
// it) as an error object of that class; other classes let it through.
TEST_F(AbcVmTest, ErrorStatusesAreCaughtAsErrorObjectsOfTheirClass) {
  struct Row {
    const char *type;
    int32_t status;
  } rows[] = {{"TypeError", 0}, {"Error", 0}, {"ArgumentError", -1006}};
  for (const Row &row : rows) {
    Block block;
    uint16_t type = block.name(row.type);
    Code code;  // 0: pushbyte, 2: getlocal0, 3: call 0 (next at 5), 5: returnvalue, 6: handler
    code.op(kPushByte).byte(1).op(kGetLocal0).op(kCall).u30(0).op(kReturnValue).op(kReturnValue);
    block.method(code, {}, 3, 1, {{0, 5, 6, type, 0}});
    ASSERT_EQ(block.prepare(), 0);
    Outcome out = call(block, 0);
    SCOPED_TRACE(row.type);
    EXPECT_EQ(out.status, row.status);
    if (row.status == 0) {
      EXPECT_EQ(out.tag, IXA_TAG_OBJECT);
      EXPECT_EQ(out.sub, (int)IXA_CLASS_TYPE_ERROR - (int)IXA_CLASS_OFFSET);
    }
  }
}

// The one depth limit of script calls covers every run of a method.
TEST_F(AbcVmTest, RunsNestedPastTheDepthLimitEndInAnError) {
  Block block;
  block.method(Code().op(kPushByte).byte(3).op(kReturnValue));
  ASSERT_EQ(block.prepare(), 0);
  ixa_script_restore_depth(IXA_SCRIPT_MAX_DEPTH);
  Outcome out = call(block, 0);
  ixa_script_restore_depth(0);
  EXPECT_EQ(out.status, IXA_SCRIPT_ABANDONED);
  EXPECT_TRUE(host.logged(1, "script calls nested deeper than 200"));
  EXPECT_EQ(call(block, 0).text, "3");
}

// States of the newer dialect now run through the interpreter.
TEST_F(AbcVmTest, SynchronousCallsRunTheMethodOnAStateOfTheirOwn) {
  Block block;
  int32_t returns = block.method(Code().op(kReturnVoid));
  int32_t throws = block.method(Code().op(kPushByte).byte(1).op(kThrow));
  ASSERT_EQ(block.prepare(), 0);
  ixa_object *owner = ixa_object_new(31);
  ixa_variant receiver = {};
  ixa_variant_set_pointer(&receiver, owner, 31);
  for (int32_t m : {returns, throws}) {
    ixa_closure *closure = ixa_abc_closure_new(m, &block.record, owner, nullptr);
    int32_t status = ixa_abc_method_call(&receiver, closure, nullptr, 0, 0, nullptr);
    EXPECT_EQ(status, m == returns ? 0 : IXA_SCRIPT_THROWN);
    ixa_closure_release(closure);
  }
  EXPECT_FALSE(host.logged(1, "cannot run"));
  ixa_object_delete(owner);
}

TEST_F(AbcVmTest, DeclaredReturnTypesCastOrReleaseTheResult) {
  Block block;
  struct Row {
    const char *type;
    Code code;
    const char *text;
  } rows[] = {
      {"int", Code().op(kPushDouble).u30(block.number(3.75)).op(kReturnValue), "3"},
      {"void", Code().op(kPushByte).byte(4).op(kReturnValue), "undefined"},
  };
  std::vector<int32_t> methods;
  for (Row &row : rows) {
    MethodInfo info;
    info.return_type = block.name(row.type);
    methods.push_back(block.method(row.code, info));
  }
  MethodInfo unknown;
  unknown.return_type = block.name("width");
  int32_t bad = block.method(Code().op(kReturnVoid), unknown);
  ASSERT_EQ(block.prepare(), 0);
  for (size_t i = 0; i < methods.size(); i++) EXPECT_EQ(call(block, methods[i]).text, rows[i].text) << rows[i].type;
  EXPECT_EQ(call(block, bad).status, IXA_SCRIPT_ABANDONED);
  EXPECT_TRUE(host.logged(1, "unknown return type(width)."));
}

// A copied state binds the same arguments with values of its own and
// holds its own share of the defining state.
TEST_F(AbcVmTest, CopiedStatesOwnTheirBoundArguments) {
  Block block;
  MethodInfo two;
  two.params = 2;
  block.method(Code().op(kGetLocal2).op(kReturnValue), two, 1, 3);
  ASSERT_EQ(block.prepare(), 0);
  ixa_exec_state *defining = ixa_function_object_new();
  ixa_closure *nested = ixa_abc_closure_new(0, &block.record, nullptr, defining);
  defining->abc.block = &block.record;
  ixa_exec_state *state = ixa_function_object_new();
  ixa_set_abc_method_body_data(state, nullptr, nested, 0, 0);
  ixa_value_stack stack;
  ixa_value_stack_init(&stack, 4);
  ixa_value_stack_push(&stack, 2);
  ixa_variant_set_text(ixa_value_stack_at(&stack, 1), "first");
  ixa_variant_set_integer(ixa_value_stack_at(&stack, 0), 2);
  ixa_native_call native = {};
  native.stack = &stack;
  native.argc = 2;
  native.in_order = 1;
  ASSERT_EQ(ixa_abc_method_bind_arguments(state, nested, &native), 0);
  ixa_value_stack_release(&stack);
  EXPECT_EQ(state->abc.defining, defining);
  ixa_exec_state *copy = ixa_function_object_copy(nullptr, state, nullptr);
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(copy->abc.argc, 2);
  EXPECT_NE(copy->abc.argv, state->abc.argv);
  EXPECT_STREQ(copy->abc.argv[0].v.text, "first");
  EXPECT_NE(copy->abc.argv[0].v.text, state->abc.argv[0].v.text);
  ixa_object_delete(&state->header);
  ixa_variant result = {};
  EXPECT_EQ(ixa_abc_state_run(&result, copy), 0);
  EXPECT_EQ(ixa_variant_get_integer(&result), 2);
  ixa_object_delete(&copy->header);
  ixa_closure_release(nested);
  EXPECT_EQ(defining->header.share_count, 0);
  ixa_object_delete(&defining->header);
}

TEST_F(AbcVmTest, QueuedCallsWaitInTheirRowAsMethodStates) {
  Block block;
  block.method(Code().op(kReturnVoid));
  ASSERT_EQ(block.prepare(), 0);
  ixa_exec_queue queue;
  ixa_exec_queue_init(&queue);
  ixa_exec_set_current_queue(&queue);
  ixa_closure *closure = ixa_abc_closure_new(0, &block.record, nullptr, nullptr);
  ixa_exec_state *state = ixa_abc_method_queue(nullptr, closure, 5, 1, 0);
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(queue.row_count[7], 1);
  EXPECT_EQ(state->row, 7);
  EXPECT_TRUE(state->flags & IXA_EXEC_AS3);
  EXPECT_EQ(state->abc.block, &block.record);
  EXPECT_EQ(state->abc.position, 5);
  EXPECT_EQ(state->kind, 1);
  ixa_exec_queue_reset(&queue);
  ixa_exec_set_current_queue(nullptr);
}

// A frame script queued on a clip runs only while the clip stays on the
// frame it was queued on.
TEST_F(AbcFrameScriptTest, QueuedFrameScriptsRecordTheirFrame) {
  ixa_play_work *root = FourFrameRoot();
  ASSERT_NE(root, nullptr);
  ixa_play_work_goto_frame(root, 3);
  ixa_exec_queue queue;
  ixa_exec_queue_init(&queue);
  ixa_exec_set_current_queue(&queue);
  ixa_closure *closure = ixa_abc_closure_new(0, &block.record, &root->header, nullptr);
  ixa_exec_state *state = ixa_abc_method_queue(root, closure, 0, IXA_EXEC_KIND_FRAME, 0);
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->frame, 3);
  EXPECT_FALSE(ixa_exec_state_is_stale(state));
  ixa_play_work_goto_frame(root, 1);
  EXPECT_TRUE(ixa_exec_state_is_stale(state));
  ixa_exec_queue_reset(&queue);
  ixa_exec_set_current_queue(nullptr);
  ixa_closure_release(closure);
}

// gotoAndStop and nextFrame asked by a frame script of the clip itself
// are put off until the script ends (the script still reads the frame it
// runs in); asked by other code they take effect at once.
TEST_F(AbcFrameScriptTest, AFrameScriptsOwnGotoTakesEffectAfterIt) {
  enum { kCallPropVoid = 53, kGetProperty = 69 };
  uint16_t goto_and_stop = block.name("gotoAndStop"), next_frame = block.name("nextFrame");
  uint16_t current_frame = block.name("currentFrame");
  auto then_read_frame = [&](Code c) {
    return block.method(c.op(kGetLocal0).op(kGetProperty).u30(current_frame).op(kReturnValue), {}, 3, 1);
  };
  int32_t go = then_read_frame(Code().op(kGetLocal0).op(kPushByte).byte(3).op(kCallPropVoid).u30(goto_and_stop).u30(1));
  int32_t next = then_read_frame(Code().op(kGetLocal0).op(kCallPropVoid).u30(next_frame).u30(0));
  ixa_play_work *root = FourFrameRoot();
  ASSERT_NE(root, nullptr);
  struct Row {
    int32_t method, kind;
    const char *seen;  // currentFrame read by the script after asking
    int32_t after;     // frame index once it ended
  } rows[] = {
      {go, IXA_EXEC_KIND_FRAME, "1", 2},
      {go, IXA_EXEC_KIND_EVENT, "3", 2},
      {next, IXA_EXEC_KIND_FRAME, "1", 1},
      {next, IXA_EXEC_KIND_EVENT, "2", 1},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(testing::Message() << row.method << "/" << row.kind);
    ixa_play_work_goto_frame(root, 0);
    ixa_play_work_play(root);
    ixa_closure *closure = ixa_abc_closure_new(row.method, &block.record, &root->header, nullptr);
    ixa_exec_state *state = ixa_function_object_new();
    ixa_variant receiver = {};
    ixa_variant_set_pointer(&receiver, root, root->header.type);
    ixa_set_abc_method_body_data(state, &receiver, closure, 0, row.kind);
    ixa_variant result = {};
    EXPECT_EQ(ixa_abc_state_run(&result, state), 0);
    char text[32];
    EXPECT_STREQ(ixa_variant_get_string_core(&result, text, sizeof text, 0), row.seen);
    EXPECT_EQ(root->frame, row.after);
    EXPECT_TRUE(root->play_flags & IXA_PLAY_STOPPED);
    EXPECT_FALSE(root->display_flags & IXA_DISPLAY_GOTO_PENDING);
    variant_object_free(&result);
    ixa_object_delete(&state->header);
    ixa_closure_release(closure);
  }
}

// The goto a frame script left pending on its clip is carried out after
// the script, stopping or playing the clip as asked.
TEST_F(AbcFrameScriptTest, AGotoAskedDuringTheScriptTakesEffectAfterIt) {
  ixa_play_work *root = FourFrameRoot();
  ASSERT_NE(root, nullptr);
  for (int32_t kind : {IXA_EXEC_KIND_EVENT, IXA_EXEC_KIND_FRAME}) {
    ixa_play_work_defer_goto(root, 2, false);
    ixa_closure *closure = ixa_abc_closure_new(0, &block.record, &root->header, nullptr);
    ixa_exec_state *state = ixa_function_object_new();
    ixa_variant receiver = {};
    ixa_variant_set_pointer(&receiver, root, root->header.type);
    ixa_set_abc_method_body_data(state, &receiver, closure, 0, kind);
    EXPECT_EQ(ixa_abc_state_run(nullptr, state), 0);
    bool frame_script = kind == IXA_EXEC_KIND_FRAME;
    EXPECT_EQ(root->frame, frame_script ? 2 : 0) << kind;
    EXPECT_EQ((bool)(root->display_flags & IXA_DISPLAY_GOTO_PENDING), !frame_script) << kind;
    EXPECT_EQ((bool)(root->play_flags & IXA_PLAY_STOPPED), frame_script) << kind;
    ixa_object_delete(&state->header);
    ixa_closure_release(closure);
  }
}

namespace {

// The timeline runs the scripts registered for each frame it shows: at
// once when a host goto reaches the frame, queued when the clip's own tick
// does; passing a frame on the way to another runs nothing.
TEST_F(AbcFrameScriptTest, TheTimelineRunsTheScriptsOfEachFrameItShows) {
  enum { kCallPropVoid = 53 };
  uint16_t stop = block.name("stop");
  int32_t stopper = block.method(Code().op(kGetLocal0).op(kCallPropVoid).u30(stop).u30(0).op(kReturnVoid), {}, 2, 1);
  ixa_play_work *root = FourFrameRoot();
  ASSERT_NE(root, nullptr);
  ixa_closure *closure = ixa_abc_closure_new(stopper, &block.record, &root->header, nullptr);
  ixa_variant function = {};
  ixa_variant_set_pointer(&function, closure, IXA_TYPE_FUNCTION);
  {
    NativeCall add("addFrameScript", {integer(2), function});
    ASSERT_EQ(ixa_abc_add_frame_script(root, &add.call), 0);
  }
  ixa_play_work_play(root);
  ixa_play_work_goto_frame(root, 3);
  EXPECT_FALSE(root->play_flags & IXA_PLAY_STOPPED) << "frame 2 was only passed";
  ixa_play_work_goto_frame(root, 2);
  EXPECT_TRUE(root->play_flags & IXA_PLAY_STOPPED) << "a host goto runs the script at once";

  ixa_play_work_goto_frame(root, 0);
  ixa_play_work_play(root);
  Tick(4);
  EXPECT_EQ(root->frame, 2) << "the tick reached frame 2 and its script stopped the clip";
  EXPECT_TRUE(root->play_flags & IXA_PLAY_STOPPED);
  ixa_layer_control(IXA_RELEASE_ALL, 0, 0);
  ixa_closure_release(closure);
}

}  // namespace
