// Running the queue of a layer: every state in row order, once, with
// uncaught script errors reported; the queue ends empty.
#include "ixa-error.h"
#include "ixa-exec-state.h"
#include "ixa-log.h"
#include "ixa-script.h"
#include "ixa-script-status.h"
#include "ixa-str32.h"

static bool reported_status(int32_t status) {
  return status == IXA_SCRIPT_THROWN || status == IXA_SCRIPT_ABANDONED ||
         (status >= IXA_SCRIPT_ERROR_FIRST && status <= IXA_SCRIPT_ERROR_LAST);
}

static void report(int32_t status, const ixa_variant *result) {
  if (status == IXA_SCRIPT_ABANDONED) {
    ixa_log_throw("Error: script abandoned", ixa_error_pending_trace());
    return;
  }
  ixa_error_report(status, result);
}

static bool skipped(const ixa_exec_state *state) {
  if (state->kind != IXA_EXEC_KIND_EVENT || !(state->flags & IXA_EXEC_EVENT_NAME)) return false;
  static const int32_t render = ixa_script_name_id("render");
  return state->event_name == render && !ixa_exec_owner()->render_requested();
}

static void run_one(ixa_exec_state *state) {
  if (skipped(state)) return;
  state->flags |= IXA_EXEC_RAN;
  ixa_variant result = {};
  int32_t status = ixa_exec_state_run(&result, nullptr, state);
  if (reported_status(status)) report(status, &result);
  variant_object_free(&result);
}

// States queued into a row below the one running land in it (the clamp),
// so they run in the same pass.
static void run_row(ixa_exec_queue *queue, int32_t row) {
  queue->current_row = (int16_t)row;
  queue->clamp_row = (int16_t)row;
  for (int32_t i = 0; i < queue->row_count[row]; i++)
    if (ixa_exec_state *state = queue->row_items[row][i]) run_one(state);
}

void ixa_exec_queue_run(ixa_exec_queue *queue) {
  if ((queue->flags & IXA_EXEC_RUNNING) || queue->total == 0) return;
  uint32_t clamp = queue->flags & IXA_EXEC_CLAMP;
  int16_t clamp_row = queue->clamp_row;
  queue->flags |= IXA_EXEC_RUNNING | IXA_EXEC_CLAMP;
  for (int32_t row = queue->lowest_row; row <= queue->highest_row; row++) run_row(queue, row);
  ixa_exec_queue_reset(queue);
  queue->flags = clamp;
  queue->clamp_row = clamp_row;
}
