// The action loop shared by frame actions and compact function bodies.
#include <string.h>

#include "ixa-action-codes.h"
#include "ixa-action-run.h"
#include "ixa-log.h"

// Opens an action body, runs it and releases its two stacks. Opening sets the read limits and the
// private constant table; the loop then fetches a code and hands it to a local routine or to the
// installed engine. Codes and operands are consumed through one bounds-checked byte reader, so an
// action must read exactly its own operands for the next code to line up. A failed variable read
// leaves a global message that is judged when the next code is known.
uint8_t ixa_action_read_u8(ixa_action_run *run) {
  if (run->pc >= run->size) ixa_abandon(run->module, "action body runs past its data");
  return run->code[run->pc++];
}

uint32_t ixa_action_read_be(ixa_action_run *run, int32_t bytes) {
  uint32_t value = 0;
  // Bytes 0x12 0x34 give 0x1234. Four bytes fill the result, so a larger count would lose the
  // leading ones.
  for (int32_t i = 0; i < bytes; i++) value = value << 8 | ixa_action_read_u8(run);
  return value;
}

void ixa_action_run_open(ixa_action_run *run, const uint8_t *code, int32_t size, int32_t offset,
                         int32_t length) {
  // The module name is the one field kept from the caller; data, timeline and the others are
  // cleared here and must be set after opening.
  const char *module = run->module;
  memset(run, 0, sizeof *run);
  run->module = module;
  run->code = code;
  run->size = size;
  run->pc = offset;
  run->end = length == IXA_EXEC_CODE_TO_END ? -1 : offset + length;
  // Cutting size to the end keeps the operands of the last action inside the body: offset 4 and
  // length 10 stop reads at 14.
  if (run->end >= 0 && run->end < run->size) run->size = run->end;
  ixa_value_stack_init(&run->stack, 0);
  ixa_value_stack_init(&run->registers, 0);
  if (ixa_action_read_u8(run) != IXA_ACTION_BLOCK_MARK)
    ixa_abandon(run->module, "action body without its mark");
  if (ixa_action_read_u8(run) & IXA_ACTION_BLOCK_HAS_TABLE) {
    run->constant_count = (int32_t)ixa_action_read_be(run, 2);
    // Points into the code rather than at a copy, so the code must outlive the run.
    run->constants = code + run->pc;
    // The values are dropped; reading them moves pc past the table and checks that it fits. Three
    // entries take 6 bytes.
    for (int32_t i = 0; i < run->constant_count; i++) ixa_action_read_be(run, 2);
  }
}

void ixa_action_run_close(ixa_action_run *run) {
  ixa_value_stack_release(&run->stack);
  ixa_value_stack_release(&run->registers);
}

static void pop(ixa_action_run *run) {
  // Only peeks. Popping an empty stack just before the end is accepted without the warning.
  bool end_next = run->pc < run->size && run->code[run->pc] == IXA_ACTION_END;
  if (run->stack.count == 0 && end_next) return;
  if (run->stack.count == 0) {
    ixa_value_stack_pop(&run->stack, 1);  // the engine's warning, nothing popped
    return;
  }
  ixa_value_stack_pop(&run->stack, 1);
}

void ixa_action_store_register(ixa_action_run *run) {
  int32_t count = ixa_action_read_u8(run);
  for (int32_t i = 0; i < count; i++) {
    int32_t r = ixa_action_read_u8(run);
    // Must come before the address is taken, as index r is relied on right after. The stored value
    // stays on the stack, so several registers can receive it.
    ixa_value_stack_use_register(&run->registers, r);
    ixa_variant *target = &run->registers.items[r];
    variant_object_free(target);
    if (run->stack.count > 0) ixa_variant_copy(target, ixa_value_stack_at(&run->stack, 0), IXA_COPY_SHARE);
  }
}

static int32_t goto_frame(ixa_action_run *run) {
  int32_t flags = ixa_action_read_u8(run);
  // The two bias bytes exist only with this flag; reading them without it would swallow the next
  // action.
  int32_t bias = flags & 0x2 ? (int32_t)ixa_action_read_be(run, 2) : 0;
  if (run->stack.count == 0) ixa_value_stack_push(&run->stack, 1);
  int32_t status = ixa_action_engine_get()->goto_frame(run, flags, bias);
  // The status is kept until the operand is popped, so a failing goto also leaves the stack
  // balanced.
  ixa_value_stack_pop(&run->stack, 1);
  return status;
}

static int32_t execute(ixa_action_run *run, int32_t code) {
  const ixa_action_engine *engine = ixa_action_engine_get();
  switch (code) {
    case IXA_ACTION_POP: pop(run); return 0;
    case IXA_ACTION_GET_VARIABLE: return ixa_action_get_variable(run);
    case IXA_ACTION_CALL_FUNCTION: return engine->call_function(run);
    case IXA_ACTION_SET_MEMBER: return engine->set_member(run);
    case IXA_ACTION_CALL_METHOD: return engine->call_method(run);
    case IXA_ACTION_STORE_REGISTER: ixa_action_store_register(run); return 0;
    case IXA_ACTION_PUSH: ixa_action_push(run); return 0;
    case IXA_ACTION_GOTO_FRAME2: return goto_frame(run);
  }
  ixa_log_error(run->module, "unknown action(0x%02x:%s)", code, ixa_action_code_name(code));
  return 0;
}

// A message of a failed variable read waits for the next action: accepted
// idioms (tests of the value that was just read) keep it quiet.
extern char ixa_action_pending_message[128];

int32_t ixa_action_run_loop(ixa_action_run *run) {
  while (run->end < 0 || run->pc < run->end) {
    // The position of the code byte itself, which is where the idiom test starts looking.
    int32_t at = run->pc;
    int32_t code = ixa_action_read_u8(run);
    if (ixa_action_pending_message[0]) {
      if (!ixa_action_idiom_ok(run, at)) ixa_log_error(run->module, "%s", ixa_action_pending_message);
      // Cleared whether logged or not, so a message appears at most once. This comes before the
      // end test so that a failed read just before END is still judged.
      ixa_action_pending_message[0] = 0;
    }
    if (code == IXA_ACTION_END) break;
    int32_t status = execute(run, code);
    if (status < 0) return status;
    // Asked after the action, which may itself have removed the owner. Stopping this way returns
    // 0, not a failure.
    if (ixa_action_engine_get()->stopped(run)) break;
  }
  return 0;
}
