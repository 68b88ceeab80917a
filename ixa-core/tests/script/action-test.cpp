#include "script-fixture.h"

#include "ixa-script-status.h"
#include "ixa-str32.h"

using ActionTest = ScriptTest;
using Bytes = std::vector<uint8_t>;

TEST_F(ActionTest, EmptyBodyRunsAndUnknownActionsAreLoggedAndSkipped) {
  EXPECT_EQ(run_actions({0xFF, 0x00, 0x00}), 0);
  EXPECT_TRUE(host.reports.empty() || !host.logged(1, "unknown"));
  // ADD (6) is not an action of this interpreter; the END after it ends.
  EXPECT_EQ(run_actions({0xFF, 0x00, 0x06, 0x00}), 0);
  EXPECT_TRUE(host.logged(1, "unknown action(0x06:ADD)"));
}

TEST_F(ActionTest, PushKindsFillTheStackInOrder) {
  const Bytes body = {0xFF, 0x00,
                      0x43, 8,                      // PUSH 8 items
                      7, 0, 0, 0, 1,                // integer 1
                      22, 41,                       // built-in name 1024 + 41
                      55, 0xFE,                     // -2
                      1, 0x40, 0x20, 0, 0,          // float 2.5
                      0,                            // integer 0
                      3,                            // stays undefined
                      51, 0, 0, 0, 1, 0, 0, 0, 0,   // int64 2^32
                      16, 0x03,                     // built-in name 259
                      0x1E, 0x00};                  // CALL_FUNCTION, END
  EXPECT_EQ(run_actions(body), 0);
  ASSERT_EQ(calls, (std::vector<std::string>{"call_function"}));
  ASSERT_EQ(seen_stack.size(), 8u);
  EXPECT_EQ(seen_stack[0], "3:1");
  EXPECT_EQ(seen_stack[1], "9:isNaN");
  EXPECT_EQ(seen_stack[2], "3:-2");
  EXPECT_EQ(seen_stack[3], "5:2.5");
  EXPECT_EQ(seen_stack[4], "3:0");
  EXPECT_EQ(seen_stack[5], "0:undefined");
  EXPECT_EQ(seen_stack[6], "4:4294967296");
  EXPECT_EQ(seen_stack[7].substr(0, 2), "9:");
}

TEST_F(ActionTest, UnknownPushKindOrRunningOffTheDataAbandonsTheScript) {
  EXPECT_EQ(run_actions({0xFF, 0x00, 0x43, 1, 99, 0x00}), IXA_SCRIPT_ABANDONED);
  EXPECT_TRUE(host.logged(1, "unknown push type(99)"));
  // A block without END whose length runs to its END reads past its data.
  EXPECT_EQ(run_actions({0xFF, 0x00, 0x43, 1, 7, 0, 0}), IXA_SCRIPT_ABANDONED);
  EXPECT_TRUE(host.logged(1, "action body runs past its data"));
  // A private constant table that is longer than the body.
  EXPECT_EQ(run_actions({0xFF, 0x01, 0x00, 0x09, 0x00}), IXA_SCRIPT_ABANDONED);
  // A constant entry past the table.
  EXPECT_EQ(run_actions({0xFF, 0x01, 0x00, 0x01, 0x00, 0x04, 0x43, 1, 8, 1, 0x00}),
            IXA_SCRIPT_ABANDONED);
  EXPECT_TRUE(host.logged(1, "push of constant 1 of 1"));
}

TEST_F(ActionTest, LengthEndsTheBodyUnlessItRunsToEnd) {
  ixa_exec_state *state = queue_actions({0xFF, 0x00, 0x43, 1, 0, 0x1E, 0x1E, 0x00});
  state->code_length = 6;  // marker, flags, PUSH (3 bytes), one CALL_FUNCTION
  EXPECT_EQ(ixa_exec_state_run(nullptr, nullptr, state), 0);
  EXPECT_EQ(calls.size(), 1u);
  state->code_length = IXA_EXEC_CODE_TO_END;
  EXPECT_EQ(ixa_exec_state_run(nullptr, nullptr, state), 0);
  EXPECT_EQ(calls.size(), 3u);
}

TEST_F(ActionTest, FailedVariableReadsLogUnlessAnIdiomTestsThem) {
  variables = {{"known", 5}};
  struct Case {
    const char *name;
    Bytes after;  // actions after GET_VARIABLE of "missing" (name 256 + 0 + kind 16)
    bool logged;
  } cases[] = {
      {"push undefined then equals", {0x43, 1, 3, 41, 0x00}, false},
      {"if", {70, 0x00}, false},
      {"if2 of kind 6", {73, 6, 0x00}, false},
      {"if2 of kind 7", {73, 7, 0x00}, true},
      {"store register then if", {63, 1, 0, 70, 0x00}, false},
      {"push 1 isNaN call", {0x43, 2, 7, 0, 0, 0, 1, 22, 41, 0x1E, 0x00}, false},
      {"push 1 (byte) isNaN call", {0x43, 2, 55, 1, 22, 41, 0x1E, 0x00}, false},
      {"add", {6, 0x00}, true},
      {"end", {0x00}, true},
  };
  for (const Case &c : cases) {
    host.clear();
    Bytes body = {0xFF, 0x00, 0x43, 1, 16, 0x00, 0x0E};
    body.reserve(body.size() + c.after.size());  // one allocation for prefix and case
    body.insert(body.end(), c.after.begin(), c.after.end());
    run_actions(body);
    int messages = 0;
    for (auto &r : host.reports)
      if (r.text.find("ActionGetVariable [0x100:") != std::string::npos) messages++;
    EXPECT_EQ(messages, c.logged ? 1 : 0) << c.name;
  }
  // A variable that is found logs nothing and replaces its name.
  host.clear();
  variables = {{ixa_builtin_name_get(256), 5}};
  EXPECT_EQ(run_actions({0xFF, 0x00, 0x43, 1, 16, 0x00, 0x0E, 0x1E, 0x00}), 0);
  EXPECT_EQ(seen_stack, (std::vector<std::string>{"3:5"}));
  EXPECT_FALSE(host.logged(1, "ActionGetVariable [0x100:"));
}

TEST_F(ActionTest, TheDebugConnectorsFailedReadsAreNotReported) {
  // PUSH "missing" (name 256), GET_VARIABLE, CALL_FUNCTION: the call is no
  // idiom that tests the read.
  static const Bytes body = {0xFF, 0x00, 0x43, 1, 16, 0x00, 0x0E, 0x1E, 0x00};
  static uint8_t data;
  const std::string missing = ixa_builtin_name_get(256);
  struct Case {
    const char *what;
    const char *defining_class;
    bool logged;
  } cases[] = {
      {"a function of no class", nullptr, true},
      {"a function of another class", "__Packages.org.kzm.ixa.Other", true},
      {"the class without the package prefix", "org.kzm.ixa.DebugConnector", true},
      {"a function of the debug connector", "__Packages.org.kzm.ixa.DebugConnector", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    host.clear();
    ixa_action_function function = {};
    function.data = reinterpret_cast<ixa_data *>(&data);
    function.timeline = owner();
    function.code = body.data();
    function.code_size = (int32_t)body.size();
    function.code_length = IXA_EXEC_CODE_TO_END;
    function.defining_class = c.defining_class;
    std::string last_missing;
    on_call = [&](ixa_action_run *) { last_missing = ixa_action_last_missing_name(); };
    ixa_variant result = {}, self = {};
    EXPECT_EQ(ixa_action2_execute_function(&result, &self, &function, nullptr), 0);
    EXPECT_EQ(host.logged(1, "ActionGetVariable [0x100:"), c.logged);
    EXPECT_EQ(last_missing, missing) << "the name is kept either way";
  }
  // Frame actions belong to no function.
  host.clear();
  on_call = nullptr;
  run_actions(body);
  EXPECT_TRUE(host.logged(1, "ActionGetVariable [0x100:"));
}

TEST_F(ActionTest, StoreRegisterCopiesTheTopIntoEveryNamedRegister) {
  on_call = [](ixa_action_run *run) {
    ASSERT_GE(run->registers.count, 21);
    EXPECT_EQ(describe(&run->registers.items[2]), "3:9");
    EXPECT_EQ(describe(&run->registers.items[20]), "3:9");
  };
  // PUSH 9, STORE_REGISTER r2 r20, POP, PUSH r20, CALL_FUNCTION
  EXPECT_EQ(run_actions({0xFF, 0x00, 0x43, 1, 55, 9, 63, 2, 2, 20, 13, 0x43, 2, 4, 20, 4, 30,
                         0x1E, 0x00}),
            0);
  EXPECT_EQ(seen_stack, (std::vector<std::string>{"3:9", "0:undefined"}));
}

TEST_F(ActionTest, PopOfAnEmptyStackBeforeEndIsQuiet) {
  EXPECT_EQ(run_actions({0xFF, 0x00, 13, 0x00}), 0);
  EXPECT_FALSE(host.logged(2, "too less stack data"));
  EXPECT_EQ(run_actions({0xFF, 0x00, 13, 13, 0x00}), 0);
  EXPECT_TRUE(host.logged(2, "too less stack data to delete(1/0)"));
}

TEST_F(ActionTest, GotoFrameReadsItsFlagsAndBiasAndPopsTheFrame) {
  EXPECT_EQ(run_actions({0xFF, 0x00, 0x43, 1, 55, 4, 71, 0x03, 0x01, 0x02, 0x1E, 0x00}), 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"goto 3 258", "call_function"}));
  EXPECT_TRUE(seen_stack.empty());
}

TEST_F(ActionTest, StatesOfRemovedOwnersOrStaleFramesDoNotRun) {
  ixa_exec_state *state = queue_actions({0xFF, 0x00, 0x1E, 0x00});
  fake_owner.frame = 2;
  EXPECT_EQ(ixa_exec_state_run(nullptr, nullptr, state), 0);
  EXPECT_TRUE(calls.empty());
  fake_owner.frame = 1;
  fake_owner.removed = true;
  EXPECT_EQ(ixa_exec_state_run(nullptr, nullptr, state), 0);
  EXPECT_TRUE(calls.empty());
  fake_owner.removed = false;
  EXPECT_EQ(ixa_exec_state_run(nullptr, nullptr, state), 0);
  EXPECT_EQ(calls.size(), 1u);
  // Without data the dispatcher refuses.
  state->data = nullptr;
  EXPECT_EQ(ixa_exec_state_run(nullptr, nullptr, state), -3);
}

// The flag picks the interpreter even over an action block: a state that
// names no method of a code block ends with its error.
TEST_F(ActionTest, NewerDialectStatesRunInTheInterpreterNotTheDispatcher) {
  ixa_exec_state *state = queue_actions({0xFF, 0x00, 0x1E, 0x00});
  state->flags |= IXA_EXEC_AS3;
  EXPECT_EQ(ixa_exec_state_run(nullptr, nullptr, state), IXA_SCRIPT_NO_CODE);
  EXPECT_TRUE(host.logged(1, "abc_vm_step method 0 has no body"));
  EXPECT_TRUE(calls.empty());
  // Without the play works' owner operations every owner counts as removed.
  ixa_exec_set_owner_ops(nullptr);
  state->flags = 0;
  EXPECT_EQ(ixa_exec_state_run(nullptr, nullptr, state), 0);
  EXPECT_TRUE(calls.empty());
}
