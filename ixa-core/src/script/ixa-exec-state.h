// Execution states: one record per queued or running script, queued per
// layer in priority rows, and the one entry that runs a state with the
// engine its flags select.
#ifndef IXA_EXEC_STATE_H
#define IXA_EXEC_STATE_H

#include <stdint.h>

#include "ixa-object.h"
#include "ixa-variant.h"

struct ixa_play_work;
struct ixa_data;

enum {
  IXA_EXEC_ROWS = 16,
  IXA_EXEC_ROW_BLOCK = 32,
  IXA_EXEC_FRAME_ROW = 7,
  // Row negated: the front of the row in the low 4 bits.
  IXA_EXEC_FRONT = -16
};

// Why a state runs.
enum {
  IXA_EXEC_KIND_FRAME = 1,
  IXA_EXEC_KIND_CLIP_LOAD = 4,
  IXA_EXEC_KIND_EVENT = 7,
  IXA_EXEC_KIND_BUTTON = 27
};

enum {
  IXA_EXEC_AS3 = 0x400,
  IXA_EXEC_EVENT_NAME = 0x4000000,
  IXA_EXEC_SCOPE_NOT_OWNED = 0x10000000,
  IXA_EXEC_RAN = 0x8000000,
  IXA_EXEC_CONSTRUCT = 0x20000000,
  IXA_EXEC_NAMED_CALL = 0x40000000,
  // The owner was freed while the state waited: it ends without running.
  IXA_EXEC_OWNER_GONE = 0x80000000u
};

enum { IXA_EXEC_CODE_TO_END = 0xFFFF };

// A named slot of a state: its owned name and a 32-bit value.
typedef struct ixa_exec_slot_name {
  char *name;
  int32_t value;
} ixa_exec_slot_name;

struct ixa_abc_block;

// A method call of the newer dialect (flag 0x400): the method and its
// block, where it was called from, the called member's name, the class
// object, the bound arguments (owned), the arguments or rest array (owned)
// and, for nested functions, the state that made them (held by a share).
typedef struct ixa_abc_call {
  const struct ixa_abc_block *block;
  struct ixa_exec_state *defining;
  void *class_object;
  const char *name_text;
  ixa_variant *argv;
  int32_t argc;
  int32_t position;
  uint16_t method;
  uint16_t name_id;
  ixa_variant arguments;
} ixa_abc_call;

// A state is a script object (type 45) of the "function" pool. Ownership
// of its parts follows its flags: the scope is not owned with bit 10 or 28,
// the text part not with bit 26, the name part is owned with bit 29 and
// without bit 10. `this_value` is the variant it owns.
typedef struct ixa_exec_state {
  ixa_object header;
  int32_t owner_layer;
  uint32_t flags;
  // Bytes readable at `code` (the tag or block the code lies in): reads
  // past it give the script up; 0 lets nothing run.
  int32_t code_size;
  uint16_t code_length;
  uint16_t frame;
  uint16_t event_name;
  uint8_t row;
  uint8_t kind;
  uint8_t code_offset;
  uint8_t slot_count;
  const uint8_t *code;
  struct ixa_data *data;
  ixa_variant this_value;
  struct ixa_play_work *owner;
  ixa_exec_slot_name *slot_names;
  ixa_variant *slot_values;
  char *name_part;
  ixa_object *scope;
  char *text_part;
  ixa_object *held_object;
  ixa_abc_call abc;
} ixa_exec_state;

// States as script objects: from the "function" pool (null when it is
// exhausted) and back; whether one may be freed now (false while closures
// made inside it may still point back at it); the release of what it owns;
// a copy (into `target`, or a new record) that owns `scope` when given,
// else shares the source's owned scope.
ixa_exec_state *ixa_function_object_new(void);
void ixa_function_object_free(ixa_exec_state *state);
bool ixa_function_object_can_free(const ixa_exec_state *state);
void ixa_function_object_release_parts(ixa_exec_state *state);
ixa_exec_state *ixa_function_object_copy(ixa_exec_state *target, const ixa_exec_state *source, ixa_object *scope);

// The queue of one layer.
enum { IXA_EXEC_CLAMP = 0x1, IXA_EXEC_RUNNING = 0x2 };

typedef struct ixa_exec_queue {
  uint32_t flags;
  int16_t clamp_row;
  int16_t lowest_row;
  int16_t highest_row;
  int16_t current_row;
  int32_t total;
  int16_t row_count[IXA_EXEC_ROWS];
  ixa_exec_state **row_items[IXA_EXEC_ROWS];
} ixa_exec_queue;

// What the queue needs of a state's owner; the play works install it. The
// stand-in before then knows no owner: every owner counts as removed, so
// nothing runs for a state whose owner it cannot see.
typedef struct ixa_exec_owner_ops {
  // Flags bits 2 or 3 of the play work (removed, being removed).
  bool (*removed)(const struct ixa_play_work *owner);
  int32_t (*current_frame)(const struct ixa_play_work *owner);
  // Whether the render pass was asked for on the owner's layer.
  bool (*render_requested)(void);
} ixa_exec_owner_ops;

void ixa_exec_set_owner_ops(const ixa_exec_owner_ops *ops);
const ixa_exec_owner_ops *ixa_exec_owner(void);

// The queue of the current layer (installed by the layer that becomes
// current; null when none).
void ixa_exec_set_current_queue(ixa_exec_queue *queue);
ixa_exec_queue *ixa_exec_current_queue(void);

void ixa_exec_queue_init(ixa_exec_queue *queue);
ixa_exec_state *ixa_exec_queue_push(ixa_exec_queue *queue, int32_t row);
void ixa_exec_queue_pop(ixa_exec_queue *queue, ixa_exec_state *state, int32_t row);
// Queued states of an owner that is freed lose it (they end without
// running); the entries stay, so a run walking the rows is not disturbed.
void ixa_exec_queue_forget_owner(ixa_exec_queue *queue, const struct ixa_play_work *owner);
// Releases every queued state and frees the rows; -1.
int32_t ixa_exec_queue_reset(ixa_exec_queue *queue);
// Runs every queued state in row order, then empties the queue.
void ixa_exec_queue_run(ixa_exec_queue *queue);

ixa_exec_state *ixa_exec_state_push(int32_t row);
void ixa_exec_state_pop(ixa_exec_state *state, int32_t row);
void ixa_exec_state_init(ixa_exec_state *state, struct ixa_play_work *owner, const uint8_t *code,
                         struct ixa_data *data, int32_t kind);
ixa_exec_state *ixa_exec_state_create(struct ixa_play_work *owner, const uint8_t *code,
                                      struct ixa_data *data, int32_t row, int32_t kind);
// Gives back one share of a state (ixa_object_delete).
void ixa_exec_state_release(ixa_exec_state *state);
bool ixa_exec_target_alive(const ixa_variant *value);
bool ixa_exec_state_is_stale(const ixa_exec_state *state);
int32_t ixa_exec_state_run(ixa_variant *result, const ixa_variant *target, ixa_exec_state *state);

// The number of states run since player init.
uint32_t ixa_exec_run_count(void);

#endif
