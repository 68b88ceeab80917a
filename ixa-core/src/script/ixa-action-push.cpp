// PUSH: a count byte, then that many items of a kind byte and its operand.
#include <string.h>

#include "ixa-action-run.h"
#include "ixa-data.h"
#include "ixa-log.h"

// Decodes one push action: the kind byte of an item selects how many operand bytes follow and how
// its value is made, and the value goes straight into a stack slot reserved beforehand. Operands
// are taken through the shared reader that moves run->pc, so a kind read with the wrong width
// would shift the items and actions after it. Constants resolve in two steps, from an index to a
// 16-bit reference and from there to the text held by run->data.
static float float_of(uint32_t bits) {
  float f;
  memcpy(&f, &bits, sizeof f);
  return f;
}

static void push_register(ixa_action_run *run, ixa_variant *slot) {
  int32_t r = ixa_action_read_u8(run);
  // A register number at or past the count leaves the slot as it was reserved.
  if (r < run->registers.count) ixa_variant_copy(slot, &run->registers.items[r], IXA_COPY_SHARE);
}

static void push_constant(ixa_action_run *run, ixa_variant *slot, int32_t name_id, int32_t entry) {
  // Callers pass an unsigned one- or two-byte read, so entry is not negative and the upper bound
  // is enough.
  if (entry >= run->constant_count)
    ixa_abandon(run->module, "push of constant %d of %d", entry, run->constant_count);
  const uint8_t *e = run->constants + 2 * entry;
  // High byte first: entry 3 starts at byte 6, and bytes 0x01 0x2C there give reference 300.
  uint16_t reference = (uint16_t)(e[0] << 8 | e[1]);
  if (!run->data) ixa_abandon(run->module, "push of a constant without data");
  ixa_string_info info;
  ixa_data_string_info(run->data, reference, &info);
  // A name_id of 0 means the item carried none, and the value found with the text is used.
  ixa_variant_set_const_text(slot, name_id ? name_id : info.value, info.text);
}

// Kinds naming a built-in name by one byte, and the base each adds it to.
static int32_t name_base(int32_t kind) {
  switch (kind) {
    case 16: return 256;
    case 19: return 768;
    case 22: return 1024;
    case 25: return 512;
    case 28: return 1280;
    case 31: return 1536;
    case 36: return 1792;
    case 39: return 2048;
    case 42: return 2304;
    case 45: return 2560;
    case 48: return 2816;
    case 52: return 3072;
    case 56: return 3328;
  }
  // No base is 0, so 0 tells the caller that the kind is not one of these.
  return 0;
}

static bool stays_undefined(int32_t kind) {
  switch (kind) {
    case 2: case 3: case 5: case 6: case 10: case 11: case 13: case 14: case 15: case 34: case 35:
      return true;
  }
  return false;
}

static void push_item(ixa_action_run *run, ixa_variant *slot) {
  int32_t kind = ixa_action_read_u8(run);
  switch (kind) {
    case 0: ixa_variant_set_integer(slot, 0); return;
    case 1: ixa_variant_set_float(slot, float_of(ixa_action_read_be(run, 4))); return;
    case 4: push_register(run, slot); return;
    case 7: ixa_variant_set_integer(slot, (int32_t)ixa_action_read_be(run, 4)); return;
    case 8: push_constant(run, slot, 0, ixa_action_read_u8(run)); return;
    case 9: push_constant(run, slot, 0, (int32_t)ixa_action_read_be(run, 2)); return;
    case 12: ixa_variant_copy(slot, run->this_value, IXA_COPY_SHARE); return;
    case 17: {
      // The id byte comes first in the code and is read in its own statement, because C++ does not
      // fix the order in which call arguments are evaluated.
      int32_t id = 256 + ixa_action_read_u8(run);
      push_constant(run, slot, id, ixa_action_read_u8(run));
      return;
    }
    case 18: {
      int32_t id = 256 + ixa_action_read_u8(run);
      push_constant(run, slot, id, (int32_t)ixa_action_read_be(run, 2));
      return;
    }
    case 51: {
      // A separate statement again fixes the order. High word 1 and low word 2 give 4294967298.
      uint64_t high = ixa_action_read_be(run, 4);
      ixa_variant_set_s64(slot, (int64_t)(high << 32 | ixa_action_read_be(run, 4)));
      return;
    }
    // The cast extends the sign: byte 0xFE pushes -2.
    case 55: ixa_variant_set_integer(slot, (int8_t)ixa_action_read_u8(run)); return;
  }
  if (int32_t base = name_base(kind)) {
    ixa_variant_set_const_string(slot, base + ixa_action_read_u8(run));
    return;
  }
  // These kinds have no operand, and the reserved slot is already their result.
  if (stays_undefined(kind)) return;
  ixa_abandon(run->module, "unknown push type(%d)", kind);
}

void ixa_action_push(ixa_action_run *run) {
  int32_t n = ixa_action_read_u8(run);
  // Taken before the stack grows: with 3 values present and n = 2, the items fill slots 3 and 4,
  // the last one on top.
  int32_t first = run->stack.count;
  ixa_value_stack_push(&run->stack, n);
  for (int32_t i = 0; i < n; i++) push_item(run, &run->stack.items[first + i]);
}
