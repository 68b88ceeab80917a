/*
 * Stands in for the player around the script engine: a fake owner, owner callbacks and an action
 * engine that write what they are handed into the running test. The callbacks are plain functions
 * with no context argument, so they find the test through ScriptTest::current, which SetUp fills
 * and TearDown clears. A test queues bytes with queue_actions, or runs them at once with
 * run_actions.
 */
#include "script-fixture.h"

#include "ixa-data.h"
#include "ixa-str32.h"

ScriptTest *ScriptTest::current;
bool ScriptTest::render_requested;

// Gives "tag:text", so an integer 9 reads "3:9" and a value of another type with the same text
// stays distinguishable.
std::string describe(const ixa_variant *v) {
  char buffer[256];
  std::string text = ixa_variant_get_string_core(v, buffer, sizeof buffer, 0);
  return std::to_string(v->tag) + ":" + text;
}

// Undoes the cast in owner(): the pointer addresses a FakeOwner, so reading it as a real
// ixa_play_work would read unrelated memory.
static const FakeOwner *fake(const ixa_play_work *owner) {
  return reinterpret_cast<const FakeOwner *>(owner);
}

static bool owner_removed(const ixa_play_work *owner) { return fake(owner)->removed; }
static int32_t owner_frame(const ixa_play_work *owner) { return fake(owner)->frame; }
static bool render(void) { return ScriptTest::render_requested; }
static const ixa_exec_owner_ops kOwnerOps = {owner_removed, owner_frame, render};

static void record(ixa_action_run *run, const char *what) {
  ScriptTest *t = ScriptTest::current;
  t->calls.push_back(what);
  // The stack is copied before on_call runs, so a hook that changes it does not alter what the
  // test sees.
  t->seen_stack.clear();
  for (int i = 0; i < run->stack.count; i++) t->seen_stack.push_back(describe(&run->stack.items[i]));
  if (t->on_call) t->on_call(run);
}

static int32_t get_variable(ixa_action_run *, const ixa_name_ref *name, ixa_variant *result) {
  // A name comes either as text or as a builtin id; the text may still be null, which the loop
  // checks before comparing.
  const char *text = name->text ? name->text : ixa_builtin_name_get(name->id);
  for (auto &[n, value] : ScriptTest::current->variables) {
    if (text && n == text) {
      ixa_variant_set_integer(result, value);
      return 0;
    }
  }
  return -4;
}

static int32_t call_function(ixa_action_run *run) {
  record(run, "call_function");
  // Read after record(), which lets on_call choose the status of the very call it is observing.
  return ScriptTest::current->call_status;
}
static int32_t call_method(ixa_action_run *run) {
  record(run, "call_method");
  return ScriptTest::current->call_status;
}
static int32_t set_member(ixa_action_run *run) {
  record(run, "set_member");
  // Takes three values at most and no more than are held, since popping too many logs a warning.
  ixa_value_stack_pop(&run->stack, run->stack.count < 3 ? run->stack.count : 3);
  return 0;
}
static int32_t goto_frame(ixa_action_run *run, int32_t flags, int32_t bias) {
  record(run, ("goto " + std::to_string(flags) + " " + std::to_string(bias)).c_str());
  return 0;
}
static bool stopped(ixa_action_run *) { return ScriptTest::current->fake_owner.removed; }

static void quit() { ScriptTest::current->calls.push_back("quit"); }
static const ixa_action_engine kEngine = {get_variable, call_function, call_method,
                                          set_member,   goto_frame,    stopped, quit};

void ScriptTest::SetUp() {
  IxaPlayerTest::SetUp();
  current = this;
  // Static, so a value set by an earlier test would otherwise carry over.
  render_requested = false;
  ixa_exec_queue_init(&queue);
  ixa_exec_set_current_queue(&queue);
  ixa_exec_set_owner_ops(&kOwnerOps);
  ixa_action_set_engine(&kEngine);
}

void ScriptTest::TearDown() {
  ixa_exec_queue_reset(&queue);
  ixa_exec_set_current_queue(nullptr);
  ixa_exec_set_owner_ops(nullptr);
  ixa_action_set_engine(nullptr);
  current = nullptr;
  IxaPlayerTest::TearDown();
}

// Any non-null data pointer does for bodies that push no constants.
static uint8_t fake_data;

ixa_exec_state *ScriptTest::queue_actions(const std::vector<uint8_t> &bytes, int32_t row) {
  // The state points into these bytes. When codes grows, its inner vectors are moved and keep
  // their buffers, so states queued earlier stay valid, even if a hook queues more during a run.
  codes.push_back(bytes);
  ixa_exec_state *state = ixa_exec_state_create(
      owner(), codes.back().data(), reinterpret_cast<ixa_data *>(&fake_data), row,
      IXA_EXEC_KIND_FRAME);
  state->code_size = (int32_t)codes.back().size();
  state->frame = (uint16_t)fake_owner.frame;
  return state;
}

int32_t ScriptTest::run_actions(const std::vector<uint8_t> &bytes) {
  ixa_exec_state *state = queue_actions(bytes);
  int32_t status = ixa_exec_state_run(nullptr, nullptr, state);
  ixa_exec_state_pop(state, 7);
  return status;
}
