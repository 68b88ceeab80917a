// The step loop: the frame of one method run, the dispatch of converted
// opcodes, status handling through the method's exception table, and the
// bounds every operand, register and scope access stays inside.
#include <string.h>

#include "ixa-abc-method.h"
#include "ixa-abc-names.h"
#include "ixa-abc-script.h"
#include "ixa-abc-vm.h"
#include "ixa-class-table.h"
#include "ixa-class-test.h"
#include "ixa-error.h"
#include "ixa-log.h"
#include "ixa-play-events.h"
#include "ixa-play-work.h"
#include "ixa-script-status.h"
#include "ixa-sys-state.h"

// Opcode handlers return nothing, so a run is steered through the frame: they move its pc, fill
// its stacks and set its status and done. A failed bounds check goes through ixa_abc_frame_fail,
// which ends the run without a look at the exception table. A script status goes through
// ixa_abc_check_status, which either moves pc to a catch target or ends the run with that status.
// abc_vm_step sets the frame up, loops until done, moves the exception into the result and
// releases the stacks. The step budget and the pending warning are shared by all runs, nested ones
// included.
static const char kModule[] = "ixa-abc-method";

// Both ends of the range count. Callers test IXA_SCRIPT_THROWN themselves, because a thrown value
// brings its own exception while these codes have an error object made from them.
static bool is_error_status(int32_t status) {
  return status >= IXA_SCRIPT_ERROR_FIRST && status <= IXA_SCRIPT_ERROR_LAST;
}

// This does not unwind: the handler that hit the fault runs on to its end with the 0 or null it
// was given, and run_loop stops before the next instruction.
void ixa_abc_frame_fail(ixa_abc_frame *f, const char *what, int32_t at, int32_t limit) {
  ixa_log_error(kModule, "%s %s(%d/%d)", "abc_vm_step", what, at, limit);
  f->status = IXA_SCRIPT_ABANDONED;
  f->done = true;
}

// The 0 given past the end looks like a real zero byte; f->done tells them apart.
int32_t ixa_abc_read_u8(ixa_abc_frame *f) {
  if (f->pc >= f->end) {
    ixa_abc_frame_fail(f, "operand past the code", (int32_t)(f->pc - f->code), (int32_t)(f->end - f->code));
    return 0;
  }
  return *f->pc++;
}

// Seven bits a byte, lowest first, the high bit meaning more follows: AC 02 gives 0x2C + (2 << 7)
// = 300. At most five bytes are read and the value is cut to 30 bits. If the fifth byte still asks
// for more, the answer is 0 with those bytes consumed.
int32_t ixa_abc_read_u30(ixa_abc_frame *f) {
  uint32_t value = 0;
  for (int32_t shift = 0; shift < 35 && !f->done; shift += 7) {
    int32_t b = ixa_abc_read_u8(f);
    value |= (uint32_t)(b & 0x7F) << shift;
    if (!(b & 0x80)) return (int32_t)(value & 0x3FFFFFFF);
  }
  return 0;
}

// The bytes come lowest first, and separate statements fix the order of the reads. Shifting up and
// back down by 8 spreads bit 23 as the sign: FE FF FF becomes 0xFFFFFE, then -2.
int32_t ixa_abc_read_s24(ixa_abc_frame *f) {
  int32_t v = ixa_abc_read_u8(f);
  v |= ixa_abc_read_u8(f) << 8;
  v |= ixa_abc_read_u8(f) << 16;
  return v << 8 >> 8;
}

ixa_variant *ixa_abc_push(ixa_abc_frame *f) {
  if (f->operands.count >= f->max_stack) {
    ixa_abc_frame_fail(f, "operand stack overflow", f->operands.count + 1, f->max_stack);
    return nullptr;
  }
  // The stack was reserved for the declared depth and slots above the
  // count are undefined already.
  return &f->operands.items[f->operands.count++];
}

// Depth 0 is the top value, so depth + 1 values must be present.
ixa_variant *ixa_abc_top(ixa_abc_frame *f, int32_t depth) {
  if (depth >= f->operands.count) {
    ixa_abc_frame_fail(f, "operand stack underflow", depth + 1, f->operands.count);
    return nullptr;
  }
  return ixa_value_stack_at(&f->operands, depth);
}

void ixa_abc_pop(ixa_abc_frame *f, int32_t n) {
  if (n > f->operands.count) {
    ixa_abc_frame_fail(f, "operand stack underflow", n, f->operands.count);
    n = f->operands.count;
  }
  // Values that own nothing are zeroed, because ixa_abc_push later hands the slot out as undefined
  // without touching it. After an underflow n was cut to the count, so the loop empties the stack
  // and stops at zero.
  for (int32_t i = 0; i < n; i++) {
    ixa_variant *v = &f->operands.items[--f->operands.count];
    if (ixa_variant_tag_owns(v->tag)) variant_object_free(v);
    else memset(v, 0, sizeof *v);
  }
}

ixa_variant *ixa_abc_register(ixa_abc_frame *f, int32_t r) {
  if (r < 0 || r >= f->registers.count) {
    ixa_abc_frame_fail(f, "register out of range", r, f->registers.count);
    return nullptr;
  }
  return &f->registers.items[r];
}

void ixa_abc_copy(ixa_variant *target, ixa_variant *source) {
  // Freeing the target first would destroy the source if both were the same slot.
  if (target == source) return;
  variant_object_free(target);
  ixa_variant_copy(target, source, IXA_COPY_SHARE);
}

// The value is moved in, so frame_init has nothing to free afterwards. On false it was not taken
// and still belongs to the caller.
bool ixa_abc_push_scope(ixa_abc_frame *f, ixa_variant *value) {
  if (f->scopes.count >= IXA_ABC_MAX_SCOPE) {
    ixa_abc_frame_fail(f, "scope stack overflow", f->scopes.count + 1, IXA_ABC_MAX_SCOPE);
    return false;
  }
  ixa_value_stack_push(&f->scopes, 1);
  ixa_variant_move(ixa_value_stack_at(&f->scopes, 0), value);
  f->scope_mask = ixa_abc_method_check_valid_scope_last(&f->scopes, f->scope_mask);
  return true;
}

void ixa_abc_pop_scope(ixa_abc_frame *f) {
  if (f->scopes.count == 0) return ixa_abc_frame_fail(f, "scope stack underflow", 1, 0);
  ixa_value_stack_pop(&f->scopes, 1);
  // Drops the mask bits at and above the new count: with 2 entries left the mask is cut to 0x3.
  // With 32 or more left there is no such bit in the mask, and a shift that wide would be
  // undefined.
  if (f->scopes.count < 32) f->scope_mask &= ~(0xFFFFFFFFu << f->scopes.count);
  f->scope_mask = ixa_abc_method_check_valid_scope_recheck(&f->scopes, f->scope_mask);
}

// Registers: the receiver, the bound parameters, then the arguments or
// rest array; at least the body's declared count plus one.
static void init_registers(ixa_abc_frame *f, ixa_exec_state *state) {
  ixa_abc_call *abc = &state->abc;
  bool has_arguments = abc->arguments.tag != IXA_TAG_UNDEFINED;
  // With 2 declared registers, 3 arguments and a rest array, the declared count gives 3 but 1 + 3
  // + 1 = 5 are needed, so 5 are made. Without this the copies below would run past the registers.
  int32_t count = f->body[3] + 1;
  int32_t needed = 1 + abc->argc + (has_arguments ? 1 : 0);
  if (count < needed) count = needed;
  ixa_value_stack_init(&f->registers, count);
  ixa_value_stack_resize(&f->registers, count);
  if (f->receiver) ixa_variant_copy(&f->registers.items[0], f->receiver, IXA_COPY_SHARE);
  for (int32_t i = 0; i < abc->argc; i++) ixa_variant_copy(&f->registers.items[1 + i], &abc->argv[i], IXA_COPY_SHARE);
  if (has_arguments) ixa_variant_copy(&f->registers.items[1 + abc->argc], &abc->arguments, IXA_COPY_SHARE);
}

static bool frame_init(ixa_abc_frame *f, ixa_variant *result, ixa_variant *receiver, ixa_exec_state *state) {
  memset(f, 0, sizeof *f);
  f->result = result;
  f->receiver = receiver;
  f->state = state;
  f->block = state->abc.block;
  // All four stacks are set up before the first early return, because abc_vm_step calls
  // frame_release even when this function answers false.
  ixa_value_stack_init(&f->operands, 0);
  ixa_value_stack_init(&f->registers, 0);
  ixa_value_stack_init(&f->scopes, 0);
  ixa_value_stack_init(&f->spare, 0);
  const uint8_t *body = f->block ? ixa_abc_method_body(f->block, state->abc.method) : nullptr;
  if (!body) {
    ixa_log_error(kModule, "%s method %d has no body", "abc_vm_step", state->abc.method);
    f->status = IXA_SCRIPT_NO_CODE;
    return false;
  }
  // Only bodies the block's preparation checked and converted run.
  if (!ixa_abc_body_prepared(f->block, body)) {
    ixa_log_error(kModule, "%s method %d has no checked body", "abc_vm_step", state->abc.method);
    f->status = IXA_SCRIPT_NO_CODE;
    return false;
  }
  f->body = body;
  // The header holds the code's offset from the body at byte 8 and its length at byte 10.
  f->code = body + ixa_abc_u16(body + 8);
  f->pc = f->code;
  f->end = f->code + ixa_abc_u16(body + 10);
  // At least one slot, so that a catch target can be given its exception even in a body that
  // declares no operands.
  f->max_stack = body[2] > 0 ? body[2] : 1;
  ixa_value_stack_init(&f->operands, f->max_stack);
  init_registers(f, state);
  ixa_variant owner = {};
  // Scope 0 is the owner, or undefined when there is none. It is pushed in both cases, since
  // ixa_abc_check_status cuts the scopes back to this one entry.
  if (state->owner) ixa_variant_set_pointer(&owner, state->owner, state->owner->header.type);
  ixa_abc_push_scope(f, &owner);
  // For a flagged body the receiver becomes scope 1 right here and the first two code bytes are
  // not dispatched. The length test keeps pc from passing the end.
  if ((body[0] & IXA_ABC_BODY_SCOPE_PROLOGUE) && f->end - f->pc >= 2) {
    f->pc += 2;
    ixa_variant self = {};
    if (receiver) ixa_variant_copy(&self, receiver, IXA_COPY_SHARE);
    ixa_abc_push_scope(f, &self);
  }
  return true;
}

static void frame_release(ixa_abc_frame *f) {
  ixa_value_stack_release(&f->operands);
  ixa_value_stack_release(&f->registers);
  ixa_value_stack_release(&f->scopes);
  ixa_value_stack_release(&f->spare);
  variant_object_free(&f->exception);
}

// The class an exception entry catches: its type multiname as a built-in
// class (none: Error), 0 when it names no class the player knows.
static int32_t catch_class(const ixa_abc_frame *f, int32_t type) {
  if (type == 0) return IXA_CLASS_ERROR;
  ixa_name_ref name;
  if (!ixa_abc_multiname_name(f->block, type, &name)) return 0;
  return name.id ? ixa_built_in_class_find_by_name_id(name.id, true) : 0;
}

static bool catches(const ixa_abc_frame *f, int32_t status, int32_t type) {
  int32_t class_number = catch_class(f, type);
  if (class_number == 0) {
    // A script class takes thrown instances of it.
    if (ixa_abc_class *c = ixa_abc_find_class_by_multiname(f->block, type))
      return status == IXA_SCRIPT_THROWN && ixa_abc_value_is_instance(&f->exception, c);
    ixa_log_error(kModule, "unknown exception type(%s)",
                  ixa_abc_get_string_text(f->block, ixa_abc_multiname_name_index(f->block, type)));
    return false;
  }
  // A thrown value is tested by its own class. An error status has no object yet, so the class
  // that belongs to the status is compared instead.
  if (status == IXA_SCRIPT_THROWN) return ixa_value_is_class_id(&f->exception, class_number);
  return ixa_built_in_class_is_a(class_number, ixa_err_id_get_err_class(status));
}

// The first entry covering the position (from < position <= to) whose
// type takes the thrown value or error; its target, or -1.
static int32_t find_exception_handler(const ixa_abc_frame *f, int32_t status, int32_t position) {
  if (!(f->body[0] & IXA_ABC_BODY_HAS_EXCEPTIONS)) return -1;
  const uint8_t *table = f->body + ixa_abc_u16(f->body + 14);
  for (int32_t i = 0; i < f->body[12]; i++) {
    const uint8_t *e = table + i * IXA_ABC_EXCEPTION_SIZE;
    int32_t from = (int32_t)ixa_abc_u16(e), to = (int32_t)ixa_abc_u16(e + 2);
    // The position is pc after the instruction's operands, hence the open start and closed end.
    // For a range 10 to 20, a two-byte instruction at 10 gives 12 and is covered, one ending at 10
    // is not, and one ending at 20 still is.
    if (!(from < position && position <= to)) continue;
    if (catches(f, status, (int32_t)ixa_abc_u16(e + 6))) return (int32_t)ixa_abc_u16(e + 4);
  }
  return -1;
}

// A status that is neither thrown nor an error comes back unchanged with the frame untouched. A
// caught one comes back as 0 with pc at the target, so the handler must not go on as if its
// operation had succeeded.
int32_t ixa_abc_check_status(ixa_abc_frame *f, int32_t status) {
  if (status == IXA_SCRIPT_THROWN) {
    // The thrown value is expected on top of the operand stack; with an empty stack the exception
    // is cleared instead.
    if (f->operands.count > 0) {
      ixa_variant_move(&f->exception, ixa_value_stack_at(&f->operands, 0));
      ixa_value_stack_pop(&f->operands, 1);
    } else {
      variant_object_free(&f->exception);
    }
  } else if (!is_error_status(status)) {
    return status;
  }
  int32_t target = find_exception_handler(f, status, (int32_t)(f->pc - f->code));
  if (target < 0) {
    f->status = status;
    f->done = true;
    return status;
  }
  f->pc = f->code + target;
  if (status != IXA_SCRIPT_THROWN) ixa_err_id_make_error(status, &f->exception);
  // Catch code starts with the exception as its sole operand and the owner as its sole scope. The
  // frame keeps its own share of the exception, and the mask is rebuilt from 0 because the dropped
  // scopes may have had bits in it.
  ixa_value_stack_set_depth(&f->operands, 0);
  ixa_value_stack_push(&f->operands, 1);
  ixa_variant_copy(ixa_value_stack_at(&f->operands, 0), &f->exception, IXA_COPY_SHARE);
  ixa_value_stack_set_depth(&f->scopes, 1);
  f->scope_mask = ixa_abc_method_check_valid_scope_last(&f->scopes, 0);
  f->status = 0;
  return 0;
}

static bool budgeted;
static uint32_t steps_left;

void ixa_abc_set_step_budget(uint32_t steps) {
  budgeted = steps != 0;
  steps_left = steps;
}

// With a budget of 3, three instructions run and the fourth request answers true. The counter then
// stays at 0, so later runs end at their first instruction until a new budget is set.
static bool budget_used_up(void) {
  if (!budgeted) return false;
  if (steps_left == 0) return true;
  steps_left--;
  return false;
}

static void run_loop(ixa_abc_frame *f) {
  char *warning = ixa_abc_pending_warning();
  while (!f->done) {
    if (budget_used_up()) return ixa_abc_frame_fail(f, "step budget used up", 0, 0);
    if (f->pc >= f->end) {
      ixa_log_error(kModule, "%s code overflow[%#x/%#x]", "abc_vm_step", (unsigned)(f->pc - f->code),
                    (unsigned)(f->end - f->code));
      break;
    }
    // pc passes the opcode before the call, so the handler finds its operands at pc.
    const uint8_t *at = f->pc++;
    // The warning comes from an earlier instruction and is judged against the one about to run.
    // This must precede the handler, which may leave a new warning in the same buffer.
    if (warning[0]) {
      if (!ixa_abc_lookup_warning_tolerated(f, at)) ixa_log_error(kModule, "%s", warning);
      warning[0] = 0;
    }
    ixa_abc_handlers[*at](f);
  }
}

enum { kWasInTick = 0x1, kListenedForExit = 0x2 };

// The clip of a frame script, marked as running its script; `before` says
// whether it was marked and whether it listened for exitFrame already.
static ixa_play_work *frame_script_clip(ixa_exec_state *state, uint32_t *before) {
  ixa_play_work *w = state->kind == IXA_EXEC_KIND_FRAME ? state->owner : nullptr;
  if (!w) return nullptr;
  if (w->header.object_flags & IXA_OBJ_IN_TICK) *before |= kWasInTick;
  if (w->header.listener_bits & IXA_EVENT_EXIT_FRAME) *before |= kListenedForExit;
  w->header.object_flags |= IXA_OBJ_IN_TICK;
  return w;
}

// A frame script that started listening for exitFrame hears this frame's
// too; a goto it asked of its own clip takes effect once it is done.
static void finish_frame_script(ixa_play_work *w, uint32_t before) {
  if (!w) return;
  if (!(before & kListenedForExit) && (w->header.listener_bits & IXA_EVENT_EXIT_FRAME))
    ixa_object_set_abc_property_event(&w->header, IXA_EV_EXIT_FRAME, IXA_EV_CLASS_EXIT_FRAME, nullptr);
  // A mark that was there before this run belongs to an outer run and stays.
  if (!(before & kWasInTick)) w->header.object_flags &= (uint16_t)~IXA_OBJ_IN_TICK;
  if (!(w->display_flags & IXA_DISPLAY_GOTO_PENDING)) return;
  bool plays = w->display_flags & IXA_DISPLAY_GOTO_PLAYS;
  // The flags are cleared before the calls below, so a goto requested during them is not wiped.
  w->display_flags &= ~(uint32_t)(IXA_DISPLAY_GOTO_PENDING | IXA_DISPLAY_GOTO_PLAYS);
  if (plays) ixa_play_work_play(w);
  else ixa_play_work_stop(w);
  ixa_play_work_goto_frame(w, w->pending_frame);
}

int32_t abc_vm_step(ixa_variant *result, ixa_variant *receiver, ixa_exec_state *state) {
  ixa_script_enter();
  ixa_sys.frame_stats[2]++;
  uint32_t before = 0;
  ixa_play_work *clip = frame_script_clip(state, &before);
  // A warning left over from another run must not be judged against this method's first
  // instruction.
  ixa_abc_pending_warning()[0] = 0;
  ixa_abc_frame f;
  if (frame_init(&f, result, receiver, state)) {
    try {
      // The frame's stacks are released by hand, so an abandoned script has to be caught here and
      // thrown on after the release.
      run_loop(&f);
    } catch (const ixa_abandoned &) {
      frame_release(&f);
      ixa_script_leave();
      throw;
    }
  }
  // The move must come before frame_release, which frees the exception.
  if (result && (f.status == IXA_SCRIPT_THROWN || is_error_status(f.status))) ixa_variant_move(result, &f.exception);
  frame_release(&f);
  ixa_script_leave();
  finish_frame_script(clip, before);
  return f.status;
}

int32_t ixa_abc_state_run(ixa_variant *result, ixa_exec_state *state) {
  // Gives the return value a place when the caller wants none, so the return type check still has
  // a value to work on.
  ixa_variant own = {};
  ixa_variant *out = result ? result : &own;
  int32_t status = abc_vm_step(out, &state->this_value, state);
  if (status == 0) ixa_abc_method_check_return_type(state, out, state->abc.method);
  variant_object_free(&own);
  return status;
}

// Compares instead of subtracting, because an unsigned difference wraps: 1 - 0xFFFFFFFF is 2, yet
// the answer must be -1.
int32_t ixa_u32_compare(const uint32_t *a, const uint32_t *b) {
  if (*a == *b) return 0;
  return *a > *b ? 1 : -1;
}
