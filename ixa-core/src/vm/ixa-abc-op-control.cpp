// Control opcodes: branches on comparisons and truth, lookupswitch,
// returns, throw, debugging records and the entries that do nothing.
#include "ixa-abc-names.h"
#include "ixa-abc-opcodes.h"
#include "ixa-abc-ops.h"
#include "ixa-action-compare.h"
#include "ixa-error-stack.h"
#include "ixa-log.h"
#include "ixa-script-status.h"

// Moves the program counter or ends the frame. Branch handlers read their offset first, which
// leaves pc on the following instruction, then pop their operands, and only then let jump_to check
// and set the new pc. Ending a frame means setting done along with a status, so handlers test done
// after reading an operand before they act on it.
static const char kModule[] = "ixa-abc-method";

void ixa_abcop_nothing(ixa_abc_frame *) {}

// No-op entries that carry operands step over them, so that operand bytes
// never run as opcodes.
void ixa_abcop_skip(ixa_abc_frame *f) {
  const uint8_t *next = ixa_abc_skip_operands(f->pc[-1], f->pc, f->end);
  if (!next) return ixa_abc_frame_fail(f, "operand past the code", (int32_t)(f->pc - f->code),
                                       (int32_t)(f->end - f->code));
  f->pc = next;
}

static void jump_to(ixa_abc_frame *f, const uint8_t *from, int32_t offset) {
  // The sum is made in 64 bits so it cannot wrap before the range check. With 100 bytes of code, a
  // jump from 10 by 89 reaches 99 and is accepted; by 90 it gives 100 and fails.
  int64_t target = (from - f->code) + (int64_t)offset;
  if (target < 0 || target >= f->end - f->code)
    return ixa_abc_frame_fail(f, "branch outside the code", (int32_t)target, (int32_t)(f->end - f->code));
  f->pc = f->code + target;
}

// Comparison kind and the answer that jumps, by converted opcode.
typedef struct branch_rule {
  uint8_t kind;
  bool jumps_when;
} branch_rule;

// Opcodes 7 to 10 jump when the comparison does not hold. That differs from jumping on the
// opposite comparison: with NaN, less-than is false, so 7 jumps while 19 does not.
static branch_rule rule_of(int32_t op) {
  switch (op) {
    case 7: return {IXA_CMP_LESS, false};
    case 8: return {3, false};
    case 9: return {4, false};
    case 10: return {5, false};
    case 14: return {IXA_CMP_EQUALS, true};
    case 15: return {IXA_CMP_EQUALS, false};
    case 16: return {IXA_CMP_LESS, true};
    case 17: return {3, true};
    case 18: return {4, true};
    case 19: return {5, true};
    case 20: return {IXA_CMP_STRICT, true};
    default: return {IXA_CMP_STRICT, false};
  }
}

void ixa_abcop_compare_branch(ixa_abc_frame *f) {
  branch_rule rule = rule_of(f->pc[-1]);
  int32_t offset = ixa_abc_read_s24(f);
  ixa_variant *left = ixa_abc_top(f, 1);
  // Checking the deeper operand is enough, since the top one must then exist as well.
  if (!left) return;
  ixa_variant truth = {};
  ixa_action_compare(&truth, ixa_abc_top(f, 0), left, rule.kind);
  ixa_abc_pop(f, 2);
  if (ixa_variant_get_boolean(&truth) == rule.jumps_when) jump_to(f, f->pc, offset);
}

void ixa_abcop_jump(ixa_abc_frame *f) {
  int32_t offset = ixa_abc_read_s24(f);
  if (!f->done) jump_to(f, f->pc, offset);
}

static void branch_on_truth(ixa_abc_frame *f, bool jumps_when) {
  int32_t offset = ixa_abc_read_s24(f);
  ixa_variant *top = ixa_abc_top(f, 0);
  if (!top) return;
  // Truth is taken before the pop discards the value.
  bool truth = ixa_variant_get_boolean(top);
  ixa_abc_pop(f, 1);
  if (truth == jumps_when) jump_to(f, f->pc, offset);
}

void ixa_abcop_iftrue(ixa_abc_frame *f) { branch_on_truth(f, true); }
void ixa_abcop_iffalse(ixa_abc_frame *f) { branch_on_truth(f, false); }

// Offsets are relative to the opcode; case i is taken for 0 <= i <= count.
void ixa_abcop_lookupswitch(ixa_abc_frame *f) {
  const uint8_t *opcode = f->pc - 1;
  int32_t default_offset = ixa_abc_read_s24(f);
  int32_t count = ixa_abc_read_u30(f);
  const uint8_t *table = f->pc;
  if (f->done) return;
  // The table has count + 1 entries of three bytes, so a count of 2 needs 9 bytes.
  if ((int64_t)3 * ((int64_t)count + 1) > f->end - table)
    return ixa_abc_frame_fail(f, "switch table past the code", count, (int32_t)(f->end - table));
  ixa_variant *top = ixa_abc_top(f, 0);
  if (!top) return;
  int32_t index = ixa_variant_to_int32(top);
  ixa_abc_pop(f, 1);
  int32_t offset = default_offset;
  if (index >= 0 && index <= count) {
    f->pc = table + 3 * index;
    offset = ixa_abc_read_s24(f);
  }
  // pc may now point into the table, so the jump starts from the saved opcode address.
  jump_to(f, opcode, offset);
}

void ixa_abcop_returnvoid(ixa_abc_frame *f) {
  f->status = 0;
  f->done = true;
}

void ixa_abcop_returnvalue(ixa_abc_frame *f) {
  ixa_variant *top = ixa_abc_top(f, 0);
  if (!top) return;
  // A caller that wants no result passes null, and the value is just popped.
  if (f->result) ixa_variant_move(f->result, top);
  ixa_abc_pop(f, 1);
  ixa_abcop_returnvoid(f);
}

void ixa_abcop_throw(ixa_abc_frame *f) {
  if (!ixa_abc_top(f, 0)) return;
  // The thrown value is left on the stack.
  ixa_abc_check_status(f, IXA_SCRIPT_THROWN);
}

void ixa_abcop_debug(ixa_abc_frame *f) { ixa_abcop_skip(f); }

void ixa_abcop_debugline(ixa_abc_frame *f) {
  int32_t line = ixa_abc_read_u30(f);
  if (!f->done) ixa_error_stack_set_line(line);
}

void ixa_abcop_debugfile(ixa_abc_frame *f) {
  int32_t index = ixa_abc_read_u30(f);
  if (!f->done) ixa_error_stack_set_source(ixa_abc_get_string_text(f->block, index));
}

void ixa_abc_unsupported(ixa_abc_frame *f, int32_t op) {
  ixa_log_error(kModule, "%s opcode %d is not supported", "abc_vm_step", op);
  f->status = IXA_SCRIPT_ABANDONED;
  f->done = true;
}

