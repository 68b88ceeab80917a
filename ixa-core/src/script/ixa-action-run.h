// One run of an older-dialect action body: the stacks, the reader over the
// code, the constant table, and the engine operations the actions hand over
// to. Shared by the dispatcher of frame actions and the compact function
// bodies.
#ifndef IXA_ACTION_RUN_H
#define IXA_ACTION_RUN_H

#include <stdint.h>

#include "ixa-exec-state.h"
#include "ixa-value-stack.h"

typedef struct ixa_action_run {
  const char *module;
  ixa_value_stack stack;
  ixa_value_stack registers;
  const uint8_t *code;
  int32_t pc;
  int32_t end;   // -1: until END
  int32_t size;  // bytes readable at code
  const uint8_t *constants;  // 16-bit big-endian entries
  int32_t constant_count;
  struct ixa_data *data;
  ixa_variant *this_value;
  ixa_exec_state *state;
  // The clip whose timeline the code belongs to: functions and gotos are
  // its own, and its removal stops the run.
  struct ixa_play_work *timeline;
  // The class the running function was defined in (none for frame actions).
  const char *defining_class;
} ixa_action_run;

// What the actions hand over to: movie-clip variables, calls, members and
// the timeline goto. The movie-clip code installs them; until then a
// variable is never found and the other actions give the script up.
typedef struct ixa_action_engine {
  int32_t (*get_variable)(ixa_action_run *run, const ixa_name_ref *name, ixa_variant *result);
  int32_t (*call_function)(ixa_action_run *run);
  int32_t (*call_method)(ixa_action_run *run);
  int32_t (*set_member)(ixa_action_run *run);
  int32_t (*goto_frame)(ixa_action_run *run, int32_t flags, int32_t bias);
  // The owner's script-stop flag (set when it was removed).
  bool (*stopped)(ixa_action_run *run);
  // Marks the current layer complete with level "erase" (FSCommand quit).
  void (*quit)(void);
} ixa_action_engine;

void ixa_action_set_engine(const ixa_action_engine *engine);
const ixa_action_engine *ixa_action_engine_get(void);

// Reads past the body give the script up.
uint8_t ixa_action_read_u8(ixa_action_run *run);
uint32_t ixa_action_read_be(ixa_action_run *run, int32_t bytes);

// Sets up the run over code[offset..]: the marker, the flags byte and the
// private table (used unless the caller's table is given).
void ixa_action_run_open(ixa_action_run *run, const uint8_t *code, int32_t size, int32_t offset,
                         int32_t length);
void ixa_action_run_close(ixa_action_run *run);
// The loop: 0, or the first failing status of an action.
int32_t ixa_action_run_loop(ixa_action_run *run);

void ixa_action_push(ixa_action_run *run);
int32_t ixa_action_get_variable(ixa_action_run *run);
// Whether the running function belongs to the debug connector's class,
// whose probing reads of variables that may be missing are never reported.
bool ixa_action2_is_debug_connector(const ixa_action_run *run);
void ixa_action_store_register(ixa_action_run *run);
// Whether the bytes at `at` follow a failed variable read in an accepted
// way (then its message is not logged).
bool ixa_action_idiom_ok(const ixa_action_run *run, int32_t at);

// The failed-read message pending until the next action, and the last
// missing variable name (the member messages print it).
void ixa_action_clear_pending(void);
const char *ixa_action_last_missing_name(void);

#endif
