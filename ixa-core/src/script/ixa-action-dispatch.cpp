// Entries into older-dialect code: the frame actions of a state and the
// compact bodies of script functions. Each counts as one script call.
#include "ixa-action-run.h"
#include "ixa-action.h"
#include "ixa-log.h"
#include "ixa-script-status.h"

static int32_t run_body(ixa_action_run *run) {
  ixa_action_clear_pending();
  ixa_script_enter();
  int32_t status = ixa_action_run_loop(run);
  ixa_script_leave();
  ixa_action_clear_pending();
  ixa_action_run_close(run);
  return status;
}

int32_t ixa_action_dispatch(ixa_variant *result, const ixa_variant *, ixa_exec_state *state) {
  if (result) variant_object_free(result);
  if (!state->data || !state->owner || !state->code) return IXA_SCRIPT_NO_CODE;
  ixa_action_run run;
  run.module = "ixa-action";
  ixa_action_run_open(&run, state->code, state->code_size, state->code_offset, state->code_length);
  run.data = state->data;
  run.this_value = &state->this_value;
  run.state = state;
  return run_body(&run);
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
  ixa_action_run_open(&run, function->code, function->code_size, function->code_offset,
                      function->code_length);
  if (function->constants) {
    run.constants = function->constants;
    run.constant_count = function->constant_count;
  }
  run.data = function->data;
  run.this_value = this_value;
  run.state = caller;
  return run_body(&run);
}
