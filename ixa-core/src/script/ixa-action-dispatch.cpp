// Entries into older-dialect code: the frame actions of a state and the
// compact bodies of script functions. Each counts as one script call.
#include "ixa-action-run.h"
#include "ixa-action.h"
#include "ixa-log.h"
#include "ixa-script-status.h"

// A body given up inside ends here with its stacks released; the status
// travels up through the calls that led to it.
static int32_t run_body(ixa_action_run *run, const uint8_t *code, int32_t size, int32_t offset,
                        int32_t length, void (*setup)(ixa_action_run *, const void *),
                        const void *context) {
  // Cleared before and after the run, so that nothing pending from an earlier body reaches this
  // one, nor anything from this one its caller.
  ixa_action_clear_pending();
  int32_t status = ixa_script_guarded([&] {
    ixa_action_run_open(run, code, size, offset, length);
    // Setup has to follow the opening, so that what it writes into the run is not overwritten by
    // it.
    setup(run, context);
    ixa_script_enter();
    int32_t s = ixa_action_run_loop(run);
    ixa_script_leave();
    return s;
  });
  ixa_action_clear_pending();
  // Outside the guarded part, so the run is closed also when the body was given up halfway.
  ixa_action_run_close(run);
  return status;
}

static void state_setup(ixa_action_run *run, const void *context) {
  ixa_exec_state *state = (ixa_exec_state *)const_cast<void *>(context);
  run->data = state->data;
  // A pointer into the state, not a copy, so the state must outlive the run.
  run->this_value = &state->this_value;
  run->state = state;
  run->timeline = state->owner;
}

int32_t ixa_action_dispatch(ixa_variant *result, const ixa_variant *, ixa_exec_state *state) {
  // Emptied before the checks, so that a call without code does not leave an old value behind.
  if (result) variant_object_free(result);
  // The owner is required along with the code because it becomes the timeline of the run.
  if (!state->data || !state->owner || !state->code) return IXA_SCRIPT_NO_CODE;
  ixa_action_run run;
  run.module = "ixa-action";
  return run_body(&run, state->code, state->code_size, state->code_offset, state->code_length,
                  state_setup, state);
}

// What function_setup needs, bundled to pass through the single context pointer. It lives in the
// caller's frame, which is enough because run_body returns only after the run has ended.
typedef struct function_call {
  const ixa_action_function *function;
  ixa_variant *this_value;
  ixa_exec_state *caller;
} function_call;

static void function_setup(ixa_action_run *run, const void *context) {
  const function_call *call = (const function_call *)context;
  // A function without constants of its own leaves the run's pair as the opening set it. Pointer
  // and count are replaced together so that they keep matching.
  if (call->function->constants) {
    run->constants = call->function->constants;
    run->constant_count = call->function->constant_count;
  }
  run->data = call->function->data;
  run->this_value = call->this_value;
  // The state is the caller's but the timeline is the function's own, so a function called from
  // another clip still finds its functions and goto target in the clip it belongs to.
  run->state = call->caller;
  run->timeline = call->function->timeline;
  run->defining_class = call->function->defining_class;
}

int32_t ixa_action2_execute_function(ixa_variant *result, ixa_variant *this_value,
                                     const ixa_action_function *function, ixa_exec_state *caller) {
  static const char kModule[] = "ixa-action2";
  if (result) variant_object_free(result);
  if (!function->data) {
    ixa_log_error(kModule, "execute function src script not find.");
    return IXA_SCRIPT_NO_CODE;
  }
  if (!function->timeline) {
    ixa_log_error(kModule, "execute function src timeline MovieClip not find.");
    return IXA_SCRIPT_NO_CODE;
  }
  ixa_action_run run;
  run.module = kModule;
  function_call call = {function, this_value, caller};
  return run_body(&run, function->code, function->code_size, function->code_offset,
                  function->code_length, function_setup, &call);
}
