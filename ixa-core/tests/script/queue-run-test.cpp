/*
 * Runs queued script states through ixa_exec_queue_run and checks their order, how failures are
 * reported, when events are held back and what re-entry does. A test queues byte bodies, may hook
 * on_call, which the fixture's engine invokes from inside the running body, and then reads the
 * recorded calls or the host log.
 */
#include "script-fixture.h"

#include "ixa-error.h"
#include "ixa-script-status.h"
#include "ixa-str32.h"

using QueueRunTest = ScriptTest;
using Bytes = std::vector<uint8_t>;

// PUSH the byte n, CALL_FUNCTION, END: the call records n.
static Bytes calls_with(uint8_t n) { return {0xFF, 0x00, 0x43, 1, 55, n, 0x1E, 0x00}; }

// Row 2 runs first and its call queues rows 1 and 12. Row 1 still runs next, before 7 and 9, and
// row 12 comes last. The "3:" in front of each number is the variant's tag, added by describe().
TEST_F(QueueRunTest, RowsRunInOrderAndStatesQueuedDuringTheRunRunInThePass) {
  queue_actions(calls_with(9), 9);
  queue_actions(calls_with(2), 2);
  queue_actions(calls_with(7), 7);
  std::vector<std::string> order;
  bool queued = false;
  on_call = [&](ixa_action_run *run) {
    order.push_back(describe(ixa_value_stack_at(&run->stack, 0)));
    // Without this guard every call would queue two more states and the run would not come to an
    // end.
    if (queued) return;
    queued = true;
    queue_actions(calls_with(1), 1);    // below the running row: lands in it
    queue_actions(calls_with(12), 12);  // above the highest row so far
  };
  ixa_exec_queue_run(&queue);
  EXPECT_EQ(order, (std::vector<std::string>{"3:2", "3:1", "3:7", "3:9", "3:12"}));
  EXPECT_EQ(queue.total, 0);
  EXPECT_EQ(queue.flags, 0u);
}

TEST_F(QueueRunTest, ErrorStatusesAreReportedAndTheNextStateRuns) {
  call_status = -1500;
  queue_actions(calls_with(1));
  queue_actions(calls_with(2));
  ixa_exec_queue_run(&queue);
  EXPECT_EQ(calls.size(), 2u);
  int reports = 0;
  for (auto &r : host.reports)
    if (r.module == "ixa-throw" && r.text.find("Error: ") == 0) reports++;
  EXPECT_EQ(reports, 2);
  // An abandoned script is reported the same way; the next state runs.
  call_status = 0;
  // The first half left two calls here, so the count below would be 3 instead of 1.
  calls.clear();
  host.clear();
  // This body has no CALL_FUNCTION, so the single call counted below belongs to the state after
  // it.
  queue_actions({0xFF, 0x00, 0x43, 1, 99, 0x00});
  queue_actions(calls_with(3));
  ixa_exec_queue_run(&queue);
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_TRUE(host.logged(3, "Error: script abandoned"));
}

TEST_F(QueueRunTest, RenderListenerCallsWaitForARenderRequest) {
  for (bool requested : {false, true}) {
    calls.clear();
    render_requested = requested;
    ixa_exec_state *s = queue_actions(calls_with(1));
    // queue_actions makes a frame-action state; it is turned into a render event here, before the
    // run looks at it.
    s->kind = IXA_EXEC_KIND_EVENT;
    s->flags |= IXA_EXEC_EVENT_NAME;
    s->event_name = (uint16_t)ixa_builtin_name_find(Str32("render"));
    ixa_exec_queue_run(&queue);
    EXPECT_EQ(calls.size(), requested ? 1u : 0u);
  }
}

TEST_F(QueueRunTest, ARunInsideARunDoesNothing) {
  queue_actions(calls_with(1));
  int runs = 0;
  on_call = [&](ixa_action_run *) {
    runs++;
    // If this inner run picked up the active state again, the hook would recurse and runs would
    // pass 1.
    ixa_exec_queue_run(&queue);
  };
  ixa_exec_queue_run(&queue);
  EXPECT_EQ(runs, 1);
}

TEST_F(QueueRunTest, AScriptCallingItselfForEverEndsInTheDepthError) {
  // The engine's call runs the same body again, as a script function that
  // calls itself would.
  static const Bytes body = calls_with(1);
  ixa_action_function function = {};
  static uint8_t data;
  function.data = reinterpret_cast<ixa_data *>(&data);
  function.timeline = owner();
  function.code = body.data();
  function.code_size = (int32_t)body.size();
  function.code_length = IXA_EXEC_CODE_TO_END;
  int depth = 0;
  on_call = [&](ixa_action_run *run) {
    depth++;
    ixa_variant result = {};
    // The engine's call_function reads call_status after this hook returns, so an error from the
    // innermost level is handed outward through every caller.
    call_status = ixa_action2_execute_function(&result, run->this_value, &function, run->state);
  };
  queue_actions(calls_with(1));
  ixa_exec_queue_run(&queue);
  // The body started by the queue counts as the first level; the call made from the last level is
  // refused before it reaches the hook.
  EXPECT_EQ(depth, IXA_SCRIPT_MAX_DEPTH);
  EXPECT_TRUE(host.logged(1, "script calls nested deeper than"));
  EXPECT_TRUE(host.logged(3, "Error: script abandoned"));
  EXPECT_EQ(ixa_script_depth(), 0);
}
