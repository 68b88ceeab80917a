// GET_VARIABLE and the quiet idioms after a failed read.
#include <string.h>

#include "ixa-action-codes.h"
#include "ixa-action-run.h"
#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-str32.h"
#include "kzm-printf.h"

// Replaces the name on top of the stack with the variable's value and decides whether a failed
// lookup deserves a message. A missing variable does not fail the action: its name is remembered
// and a message is parked for the loop, which logs or drops it once the next action is known. The
// idiom tests look ahead in the code without moving run->pc.
enum { kIf = 70, kIf2 = 73, kStoreRegister2 = 74, kEquals2 = 41, kNameIsNaN = 41 };

char ixa_action_pending_message[128];
static char last_missing[32];

void ixa_action_clear_pending(void) {
  ixa_action_pending_message[0] = 0;
  last_missing[0] = 0;
}

const char *ixa_action_last_missing_name(void) { return last_missing; }

// The debug connector of the script development tools.
static const char kDebugConnectorClass[] = "__Packages.org.kzm.ixa.DebugConnector";

bool ixa_action2_is_debug_connector(const ixa_action_run *run) {
  return run->defining_class && strcmp(run->defining_class, kDebugConnectorClass) == 0;
}

static void remember_missing(const ixa_action_run *run, const ixa_name_ref *name) {
  const char *text = name->text ? name->text : ixa_builtin_name_get(name->id);
  std_snprintf(last_missing, sizeof last_missing, "%s", text ? text : "");
  // The name is already recorded at this point, so member messages can print it although this read
  // is not reported.
  if (ixa_action2_is_debug_connector(run)) return;
  std_snprintf(ixa_action_pending_message, sizeof ixa_action_pending_message,
               "ActionGetVariable [%#x:%s] failed", name->id, text ? text : "???");
}

int32_t ixa_action_get_variable(ixa_action_run *run) {
  // An empty stack gets one slot, so there is a top to read and to receive the result.
  if (run->stack.count == 0) ixa_value_stack_push(&run->stack, 1);
  ixa_variant *top = ixa_value_stack_at(&run->stack, 0);
  alignas(4) char buffer[256];
  ixa_name_ref name;
  ixa_variant_get_name(top, &name, buffer, sizeof buffer);
  ixa_variant value = {};
  int32_t status = ixa_action_engine_get()->get_variable(run, &name, &value);
  if (status == -4) remember_missing(run, &name);
  // The name was read from this slot, so it is overwritten only after the lookup and the message
  // are done.
  ixa_variant_move(top, &value);
  // Only -4, the missing variable, becomes success; another negative status ends the loop.
  return status == -4 ? 0 : status;
}

static int32_t byte_at(const ixa_action_run *run, int32_t at) {
  // The -1 outside the body equals no byte value, so the patterns need no length checks of their
  // own.
  return at >= 0 && at < run->size ? run->code[at] : -1;
}

static bool pushes_one_undefined_then_equals(const ixa_action_run *run, int32_t at) {
  // Count 1, then kind 3, which has no operand and leaves the slot undefined.
  return byte_at(run, at + 1) == 1 && byte_at(run, at + 2) == 3 &&
         byte_at(run, at + 3) == kEquals2;
}

// PUSH 1 (kind 7 with 1, or kind 55 with 1), "isNaN" (kind 22, byte 41),
// then CALL_FUNCTION.
static bool pushes_is_nan_call(const ixa_action_run *run, int32_t at) {
  if (byte_at(run, at + 1) != 2) return false;
  int32_t next;
  // Kind 7 has a four-byte operand, high byte first, so 1 is 0 0 0 1 and the next item starts at
  // at + 7. Kind 55 has one byte, so there it starts at at + 4.
  if (byte_at(run, at + 2) == 7) {
    if (byte_at(run, at + 3) != 0 || byte_at(run, at + 4) != 0 || byte_at(run, at + 5) != 0 ||
        byte_at(run, at + 6) != 1)
      return false;
    next = at + 7;
  } else if (byte_at(run, at + 2) == 55 && byte_at(run, at + 3) == 1) {
    next = at + 4;
  } else {
    return false;
  }
  // The name is 1024 + 41 = 1065 in the push encoding.
  return byte_at(run, next) == 22 && byte_at(run, next + 1) == kNameIsNaN &&
         byte_at(run, next + 2) == IXA_ACTION_CALL_FUNCTION;
}

bool ixa_action_idiom_ok(const ixa_action_run *run, int32_t at) {
  // Register stores between the read and its test are stepped over. The position grows on each
  // pass and the end of the body matches nothing, so the loop ends.
  for (;;) {
    int32_t code = byte_at(run, at);
    if (code == kIf) return true;
    if (code == kIf2) {
      int32_t op = byte_at(run, at + 1);
      return op == 6 || op == 11 || op == 12;
    }
    // Three bytes: the code, a count of 1 and the register.
    if (code == IXA_ACTION_STORE_REGISTER && byte_at(run, at + 1) == 1) {
      at += 3;
      continue;
    }
    if (code == kStoreRegister2) {
      int32_t r = byte_at(run, at + 1);
      // Accepted only when the same register is pushed straight back (kind 4), six bytes in all.
      if (r < 0 || byte_at(run, at + 2) != IXA_ACTION_PUSH || byte_at(run, at + 3) != 1 ||
          byte_at(run, at + 4) != 4 || byte_at(run, at + 5) != r)
        return false;
      at += 6;
      continue;
    }
    if (code != IXA_ACTION_PUSH) return false;
    return pushes_one_undefined_then_equals(run, at) || pushes_is_nan_call(run, at);
  }
}
