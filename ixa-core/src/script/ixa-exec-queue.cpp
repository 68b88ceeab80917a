// The per-layer queue of execution states: 16 priority rows of state
// pointers, each row a stack grown in blocks of 32.
#include <string.h>

#include "ixa-exec-state.h"
#include "ixa-heap.h"
#include "ixa-log.h"

// Keeps the scripts waiting on a layer in sixteen arrays of pointers, with a total and the lowest
// and highest row used so that a run can walk just that range. A push makes a zeroed record, links
// it into a row and returns it for the caller to fill in; a pop unlinks it and gives back its
// share. The static pointer lets callers push and pop without naming a queue, and a push needs it
// to be set first.
static ixa_exec_queue *current_queue;

void ixa_exec_set_current_queue(ixa_exec_queue *queue) { current_queue = queue; }
ixa_exec_queue *ixa_exec_current_queue(void) { return current_queue; }

void ixa_exec_queue_init(ixa_exec_queue *queue) {
  memset(queue, 0, sizeof *queue);
  // Lowest 16 and highest -1 form an empty range: a walk does nothing, and the first push sets
  // both ends. The memset forgets the row arrays without freeing them, so a queue in use is
  // emptied through ixa_exec_queue_reset.
  queue->lowest_row = IXA_EXEC_ROWS;
  queue->highest_row = -1;
}

static int32_t effective_row(const ixa_exec_queue *queue, int32_t row) {
  // The mask also maps front requests to their row: -16 gives 0 and -9 gives 7. With the clamp at
  // row 5, a push for row 3 lands in row 5.
  row &= IXA_EXEC_ROWS - 1;
  if ((queue->flags & IXA_EXEC_CLAMP) && row < queue->clamp_row) row = queue->clamp_row;
  return row;
}

static void make_room(ixa_exec_queue *queue, int32_t row) {
  int32_t count = queue->row_count[row];
  // Arrays grow only when the count is a multiple of 32, so counts 0 and 32 ask for 32 and 64
  // entries.
  if (count % IXA_EXEC_ROW_BLOCK) return;
  // The count is an int16_t: at 32736 another block would reach 32768, one past its maximum.
  if (count + IXA_EXEC_ROW_BLOCK > INT16_MAX)
    ixa_abandon("ixa-action", "execution queue row %d is full", row);
  int32_t bytes = (count + IXA_EXEC_ROW_BLOCK) * (int32_t)sizeof(ixa_exec_state *);
  queue->row_items[row] = (ixa_exec_state **)ixa_realloc(queue->row_items[row], bytes);
}

ixa_exec_state *ixa_exec_queue_push(ixa_exec_queue *queue, int32_t row) {
  int32_t at = effective_row(queue, row);
  make_room(queue, at);
  ixa_exec_state *state = ixa_function_object_new();
  if (!state) ixa_abandon("ixa-action", "no record for an execution state of row %d", row);
  // This is the row asked for, not the clamped one; a pop given it still finds the state through
  // the clamp row.
  state->row = (uint8_t)(row & (IXA_EXEC_ROWS - 1));
  state->code_length = IXA_EXEC_CODE_TO_END;
  // Read after make_room, since growing may move the array.
  ixa_exec_state **items = queue->row_items[at];
  int32_t count = queue->row_count[at];
  // The sign chooses the end: -9 shifts row 7 up by one and puts the state first, 7 appends it.
  if (row < 0) {
    memmove(&items[1], &items[0], count * sizeof *items);
    items[0] = state;
  } else {
    items[count] = state;
  }
  queue->row_count[at] = (int16_t)(count + 1);
  queue->total++;
  if (at < queue->lowest_row) queue->lowest_row = (int16_t)at;
  if (at > queue->highest_row) queue->highest_row = (int16_t)at;
  return state;
}

static void drop_row_array(ixa_exec_queue *queue, int32_t row) {
  ixa_free(queue->row_items[row]);
  queue->row_items[row] = nullptr;
  queue->row_count[row] = 0;
}

// The state is looked for in its row, then in the clamp row, last entry
// first; a state found nowhere is released without touching any row, so a
// wrong row never removes another state.
static bool remove_from_row(ixa_exec_queue *queue, int32_t row, const ixa_exec_state *state) {
  int32_t count = queue->row_count[row];
  for (int32_t i = count - 1; i >= 0; i--) {
    if (queue->row_items[row][i] != state) continue;
    if (count == 1) {
      drop_row_array(queue, row);
    } else {
      memmove(&queue->row_items[row][i], &queue->row_items[row][i + 1],
              (count - 1 - i) * sizeof(ixa_exec_state *));
      queue->row_count[row] = (int16_t)(count - 1);
    }
    // The lowest and highest row are not narrowed here; rows emptied inside the range have count 0
    // and are passed over by a run.
    queue->total--;
    return true;
  }
  return false;
}

void ixa_exec_queue_pop(ixa_exec_queue *queue, ixa_exec_state *state, int32_t row) {
  row &= IXA_EXEC_ROWS - 1;
  if (!remove_from_row(queue, row, state) && queue->clamp_row != row)
    remove_from_row(queue, queue->clamp_row & (IXA_EXEC_ROWS - 1), state);
  ixa_exec_state_release(state);
}

void ixa_exec_queue_forget_owner(ixa_exec_queue *queue, const ixa_play_work *owner) {
  for (int32_t row = 0; row < IXA_EXEC_ROWS; row++)
    for (int32_t i = 0; i < queue->row_count[row]; i++)
      if (ixa_exec_state *state = queue->row_items[row][i]; state && state->owner == owner) {
        state->owner = nullptr;
        // The flag is what stops the run: a null owner by itself skips the removal test in
        // ixa_exec_state_run.
        state->flags |= IXA_EXEC_OWNER_GONE;
      }
}

int32_t ixa_exec_queue_reset(ixa_exec_queue *queue) {
  for (int32_t row = 0; row < IXA_EXEC_ROWS; row++) {
    for (int32_t i = 0; i < queue->row_count[row]; i++)
      if (queue->row_items[row][i]) ixa_exec_state_release(queue->row_items[row][i]);
    if (queue->row_items[row]) drop_row_array(queue, row);
  }
  // This clears the flags and clamp row too, which is why ixa_exec_queue_run saves them beforehand
  // and restores them afterwards.
  ixa_exec_queue_init(queue);
  return -1;
}

ixa_exec_state *ixa_exec_state_push(int32_t row) {
  if (!current_queue) ixa_abandon("ixa-action", "no layer to queue a script on");
  return ixa_exec_queue_push(current_queue, row);
}

void ixa_exec_state_pop(ixa_exec_state *state, int32_t row) {
  if (current_queue) ixa_exec_queue_pop(current_queue, state, row);
  else ixa_exec_state_release(state);
}
