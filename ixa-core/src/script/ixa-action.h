// The older-dialect action interpreter: frame actions of execution states
// and the compact function bodies of script functions.
#ifndef IXA_ACTION_H
#define IXA_ACTION_H

#include <stdint.h>

#include "ixa-exec-state.h"
#include "ixa-value-stack.h"

// Runs the action block of a state; -3 when it has no data or no owner.
int32_t ixa_action_dispatch(ixa_variant *result, const ixa_variant *target,
                            ixa_exec_state *state);

// What a compact function body runs with: its data, its timeline clip, the
// code with its start offset and length (0xFFFF: until END) and the
// function's own constant table (16-bit big-endian entries, or none), and
// the class it was defined in: "__Packages." and the class's fully
// qualified name, as the data exports the class's code (or none).
typedef struct ixa_action_function {
  struct ixa_data *data;
  struct ixa_play_work *timeline;
  const uint8_t *code;
  int32_t code_size;
  uint8_t code_offset;
  uint16_t code_length;
  const uint8_t *constants;
  int32_t constant_count;
  const char *defining_class;
} ixa_action_function;

int32_t ixa_action2_execute_function(ixa_variant *result, ixa_variant *this_value,
                                     const ixa_action_function *function,
                                     ixa_exec_state *caller);

#endif
