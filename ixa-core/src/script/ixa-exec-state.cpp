// Execution-state records: init, the liveness tests and the run through
// the engine the state's flags select.
#include <string.h>

#include "ixa-action-codes.h"
#include "ixa-abc-vm.h"
#include "ixa-action.h"
#include "ixa-exec-state.h"
#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-object.h"
#include "ixa-script-status.h"

// Fills in execution states and decides whether one may still run before handing it to the engine
// for its dialect. What it must know of an owner it asks through a replaceable table of three
// functions. A run tests the owner, then the target, then whether the frame is stale, and each
// test that fails ends it with status 0. The engine itself is called inside ixa_script_guarded,
// whose return value becomes the status.
static bool no_owner_removed(const ixa_play_work *) { return true; }
static int32_t no_owner_frame(const ixa_play_work *) { return -1; }
static bool no_render_request(void) { return false; }

static const ixa_exec_owner_ops no_owner_ops = {no_owner_removed, no_owner_frame,
                                                no_render_request};
static const ixa_exec_owner_ops *owner_ops = &no_owner_ops;
static uint32_t run_count;

void ixa_exec_set_owner_ops(const ixa_exec_owner_ops *ops) {
  owner_ops = ops ? ops : &no_owner_ops;
}
const ixa_exec_owner_ops *ixa_exec_owner(void) { return owner_ops; }

uint32_t ixa_exec_run_count(void) { return run_count; }

void ixa_exec_state_init(ixa_exec_state *state, ixa_play_work *owner, const uint8_t *code,
                         ixa_data *data, int32_t kind) {
  // Flags, frame and code_size are left as they are. In a new record code_size is 0, so
  // older-dialect code does not run until the caller sets it.
  state->code = code;
  state->code_offset = 0;
  state->code_length = IXA_EXEC_CODE_TO_END;
  variant_object_free(&state->this_value);
  ixa_variant_set_pointer(&state->this_value, owner, IXA_TYPE_MOVIECLIP);
  state->owner = owner;
  state->kind = (uint8_t)kind;
  state->data = data;
}

ixa_exec_state *ixa_exec_state_create(ixa_play_work *owner, const uint8_t *code, ixa_data *data,
                                      int32_t row, int32_t kind) {
  // The state is already in the current queue when it returns; callers set the remaining fields
  // before that queue runs.
  ixa_exec_state *state = ixa_exec_state_push(row);
  ixa_exec_state_init(state, owner, code, data, kind);
  return state;
}

void ixa_exec_state_release(ixa_exec_state *state) { ixa_object_delete(&state->header); }

// Only a non-null pointer to a display object can be dead. Plain values and a missing target, such
// as the null the queue run passes, count as alive.
bool ixa_exec_target_alive(const ixa_variant *value) {
  if (!value) return true;
  if (value->tag != IXA_TAG_POINTER && value->tag != IXA_TAG_OBJECT) return true;
  if (!value->v.p) return true;
  if (!ixa_type_is_display(value->sub)) return true;
  return !owner_ops->removed((const ixa_play_work *)value->v.p);
}

bool ixa_exec_state_is_stale(const ixa_exec_state *state) {
  if (state->kind != IXA_EXEC_KIND_FRAME) return false;
  return owner_ops->current_frame(state->owner) != state->frame;
}

static int32_t run_state(ixa_variant *result, const ixa_variant *target, ixa_exec_state *state) {
  if (state->flags & IXA_EXEC_AS3) {
    if (!(state->flags & IXA_EXEC_CONSTRUCT) && ixa_exec_state_is_stale(state)) return 0;
    return ixa_abc_state_run(result, state);
  }
  // Frame actions of a frame the clip has left are stale in both dialects.
  if (ixa_exec_state_is_stale(state)) return 0;
  // The offset must lie below code_size before the mark byte is read: size 10 with offset 10 ends
  // here.
  if (!state->code || state->code_offset >= state->code_size) return 0;
  if (state->code[state->code_offset] != IXA_ACTION_BLOCK_MARK) return 0;
  return ixa_action_dispatch(result, target, state);
}

int32_t ixa_exec_state_run(ixa_variant *result, const ixa_variant *target, ixa_exec_state *state) {
  if (result) variant_object_free(result);
  if (state->flags & IXA_EXEC_OWNER_GONE) return 0;
  if (state->owner && owner_ops->removed(state->owner)) return 0;
  if (!ixa_exec_target_alive(target)) return 0;
  // Counted before the stale and code tests, so a state that ends in one of those still adds one.
  run_count++;
  return ixa_script_guarded([&] { return run_state(result, target, state); });
}
