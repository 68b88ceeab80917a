// Feeds arbitrary bytes to the script engines' readers of animation data:
// with an even first byte the rest is an action block run as frame actions
// of a queued state (through the queue run, so abandoned scripts are
// reported and the queue ends empty); with an odd one it is a code block
// prepared (checked and converted) and, when taken, prepared again and
// walked body by body, method info by method info, name by name, and every
// method with a body is run by the interpreter without arguments under a
// step budget (member access ends a method with its error until it is in
// the player). Nothing may read outside the input (ASan checks).
#include <cstring>
#include <vector>

#include "fuzz-support.h"
#include "ixa-abc-method.h"
#include "ixa-abc-names.h"
#include "ixa-abc-vm.h"
#include "ixa-abc.h"
#include "ixa-action-run.h"
#include "ixa-data.h"
#include "ixa-exec-state.h"
#include "ixa-fuzz-support.h"
#include "ixa-script-status.h"
#include "ixa-script.h"
#include "ixa-variant.h"

namespace {

int owner_marker;

bool never_removed(const ixa_play_work *) { return false; }
int32_t frame(const ixa_play_work *) { return 0; }
bool no_render() { return false; }
const ixa_exec_owner_ops kOwner = {never_removed, frame, no_render};

// Every action the engine takes consumes what it needs and succeeds.
int32_t not_found(ixa_action_run *, const ixa_name_ref *, ixa_variant *) { return -4; }
int32_t pop_two(ixa_action_run *run) {
  ixa_value_stack_pop(&run->stack, run->stack.count < 2 ? run->stack.count : 2);
  return 0;
}
int32_t goto_frame(ixa_action_run *, int32_t, int32_t) { return 0; }
bool never(ixa_action_run *) { return false; }
void no_quit() {}
const ixa_action_engine kEngine = {not_found, pop_two, pop_two, pop_two, goto_frame, never, no_quit};

void boot() {
  static bool booted = [] {
    boot_player_heap();
    // The value texts the interpreter's conversions read, as the player's
    // start makes them.
    ixa_variant_init();
    ixa_script_init();
    ixa_exec_set_owner_ops(&kOwner);
    ixa_action_set_engine(&kEngine);
    return true;
  }();
  check(booted);
}

void run_actions(const uint8_t *bytes, size_t size) {
  std::vector<uint8_t> code(bytes, bytes + size);
  static uint8_t header[0x40];
  ixa_data data = {};
  data.header = header;
  ixa_exec_queue queue;
  ixa_exec_queue_init(&queue);
  ixa_exec_set_current_queue(&queue);
  ixa_exec_state *state = ixa_exec_state_create(reinterpret_cast<ixa_play_work *>(&owner_marker),
                                                code.data(), &data, 7, IXA_EXEC_KIND_FRAME);
  state->code_size = (int32_t)code.size();
  ixa_exec_queue_run(&queue);
  check(queue.total == 0);
  ixa_exec_set_current_queue(nullptr);
}

enum { kStepBudget = 4096 };

void run_method(const ixa_abc_block *record, int32_t m) {
  ixa_closure *closure = ixa_abc_closure_new(m, record, nullptr, nullptr);
  ixa_exec_state *state = ixa_function_object_new();
  check(closure && state);
  ixa_variant result = {};
  ixa_abc_set_step_budget(kStepBudget);
  ixa_script_guarded([&] {
    ixa_set_abc_method_body_data(state, nullptr, closure, 0, 0);
    int32_t status = ixa_abc_method_bind_arguments(state, closure, nullptr);
    return status != 0 ? status : ixa_abc_state_run(&result, state);
  });
  ixa_abc_set_step_budget(0);
  check(ixa_script_depth() == 0);
  variant_object_free(&result);
  ixa_object_delete(&state->header);
  ixa_closure_release(closure);
}

void prepare_code(const uint8_t *bytes, size_t size) {
  std::vector<uint8_t> block(bytes, bytes + size);
  ixa_abc_block record;
  if (ixa_abc_block_prepare(&record, nullptr, block.data(), (int32_t)block.size()) != 0) return;
  // Prepared once, every body is converted: a second preparation keeps it.
  std::vector<uint8_t> first = block;
  check(ixa_abc_block_prepare(&record, nullptr, block.data(), (int32_t)block.size()) == 0);
  check(first == block);
  for (int32_t m = 0; m < ixa_abc_method_count(&record); m++) {
    ixa_abc_method_body(&record, m);
    const uint8_t *info = ixa_abc_method_info(&record, m);
    if (!info) continue;
    // Unknown packed flags give the script up: the guard stands for it.
    ixa_guard<int32_t>(-1, [&] {
      const uint8_t *values, *kinds;
      int32_t n = ixa_abc_method_options(&record, info, &values, &kinds);
      volatile int32_t sink = ixa_abc_method_param_count(&record, info) + n;
      for (int32_t i = 0; i < n; i++) sink = sink + values[2 * i] + kinds[i];
      return ixa_abc_method_return_type(&record, info);
    });
  }
  for (int32_t i = 0; i < 64; i++) {
    ixa_name_ref name;
    ixa_abc_multiname_name(&record, i, &name);
    ixa_abc_get_string_text(&record, i);
    ixa_guard<int32_t>(-1, [&] { return ixa_abc_class_info(&record, i) != nullptr; });
    ixa_guard<int32_t>(-1, [&] { return ixa_abc_instance_info(&record, i) != nullptr; });
    ixa_abc_script_info(&record, i);
  }
  for (int32_t m = 0; m < ixa_abc_method_count(&record); m++)
    if (ixa_abc_method_body(&record, m)) run_method(&record, m);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *input, size_t size) {
  boot();
  if (size < 1) return 0;
  if (input[0] & 1) prepare_code(input + 1, size - 1);
  else run_actions(input + 1, size - 1);
  return 0;
}
