// Register opcodes, the player's own combined register forms among them.
#include "ixa-abc-member.h"
#include "ixa-abc-names.h"
#include "ixa-abc-ops.h"
#include "ixa-class-test.h"
#include "ixa-log.h"
#include "ixa-str32.h"
#include "ixa-variant-arith.h"

// Moves values between the operand stack and the frame's registers. Handlers with inline operands
// read all of them before looking at f->done, so no value moves on a failed read. Storing forms
// take the top off the stack, dup forms leave it there, and the local2local forms bypass the
// stack. The convert forms also change the value through convert_or_give_up.
static const char kModule[] = "ixa-abc-method";

// The short forms carry the register in the opcode itself: opcode 117 less kGetLocal0 (115) is
// register 2.
enum { kGetLocal0 = 115, kSetLocal0 = 119, kAsTypeLateSetLocal = 151 };

// The register is looked up before the push, so a missing one leaves the stack as it was.
static void push_register(ixa_abc_frame *f, int32_t r) {
  ixa_variant *reg = ixa_abc_register(f, r);
  if (!reg) return;
  if (ixa_variant *v = ixa_abc_push(f)) ixa_abc_copy(v, reg);
}

// The top moves into the register, whose old value is released.
static void store_register(ixa_abc_frame *f, int32_t r) {
  ixa_variant *top = ixa_abc_top(f, 0);
  ixa_variant *reg = top ? ixa_abc_register(f, r) : nullptr;
  if (!reg) return;
  // The value has to be moved out before the pop takes its slot away.
  ixa_variant_move(reg, top);
  ixa_abc_pop(f, 1);
}

// Copies instead of moving, so the value stays on top for the next opcode.
static void copy_top_to_register(ixa_abc_frame *f, int32_t r) {
  ixa_variant *top = ixa_abc_top(f, 0);
  ixa_variant *reg = top ? ixa_abc_register(f, r) : nullptr;
  if (reg) ixa_abc_copy(reg, top);
}

void ixa_abcop_getlocal(ixa_abc_frame *f) {
  int32_t r = ixa_abc_read_u30(f);
  if (!f->done) push_register(f, r);
}

// The pc is already past the opcode, so pc[-1] is the opcode byte itself.
void ixa_abcop_getlocal_n(ixa_abc_frame *f) { push_register(f, f->pc[-1] - kGetLocal0); }

void ixa_abcop_setlocal(ixa_abc_frame *f) {
  int32_t r = ixa_abc_read_u30(f);
  if (!f->done) store_register(f, r);
}

void ixa_abcop_setlocal_n(ixa_abc_frame *f) { store_register(f, f->pc[-1] - kSetLocal0); }

void ixa_abcop_kill(ixa_abc_frame *f) {
  int32_t r = ixa_abc_read_u30(f);
  if (f->done) return;
  // Only the value goes; the register stays in the frame and can be stored to again.
  if (ixa_variant *reg = ixa_abc_register(f, r)) variant_object_free(reg);
}

void ixa_abcop_inclocal_i(ixa_abc_frame *f) {
  int32_t r = ixa_abc_read_u30(f);
  if (f->done) return;
  // A register past the end is only logged and the method goes on: with 4 registers, r = 4 changes
  // nothing.
  if (r >= f->registers.count) {
    ixa_log_error(kModule, "inc local data not exist(%d/%d).", r, f->registers.count);
    return;
  }
  ixa_variant_add_integer(&f->registers.items[r], 1);
}

void ixa_abcop_initlocal(ixa_abc_frame *f) {
  int32_t r = ixa_abc_read_u30(f);
  // The top bit of the type byte is ignored, so 0x83 acts as type 3.
  int32_t type = ixa_abc_read_u8(f) & 0x7F;
  ixa_variant *reg = f->done ? nullptr : ixa_abc_register(f, r);
  if (!reg) return;
  switch (type) {
    case 1: return ixa_variant_set_integer(reg, 0);
    case 2: return ixa_variant_set_nan(reg);
    case 3: return variant_object_free(reg);
    case 4: case 7: return ixa_variant_set_null(reg);
    case 5: return ixa_variant_set_boolean(reg, 0);
    case 6: return ixa_variant_set_boolean(reg, 1);
  }
  // Only 0 and 8 to 127 get here, as the mask leaves nothing larger.
  ixa_abandon(kModule, "%s unknown init type(%#x)", "abcop_initlocal", type);
}

void ixa_abcop_nulllocal(ixa_abc_frame *f) {
  int32_t r = ixa_abc_read_u30(f);
  // The second operand is read only to bring the pc past it.
  ixa_abc_read_u30(f);
  ixa_variant *reg = f->done ? nullptr : ixa_abc_register(f, r);
  if (reg) ixa_variant_set_null(reg);
}

// The class casts (bit 0x80) belong to the storing form only.
static void convert_or_give_up(ixa_variant *v, int32_t code, bool casts, const char *opcode) {
  // Without casts a code such as 0x81 is refused before any conversion is tried. The callers have
  // no failure path of their own: they use the value right after this call.
  if ((casts || !(code & 0x80)) && ixa_abc_convert_value(v, code)) return;
  if (casts) ixa_abandon(kModule, "%s unknown convert type(%#x)", opcode, code);
  ixa_abandon(kModule, "%s unknown convert type(%d)", opcode, code);
}

void ixa_abcop_convertsetlocal(ixa_abc_frame *f) {
  int32_t r = ixa_abc_read_u30(f);
  int32_t code = ixa_abc_read_u8(f);
  ixa_variant *top = f->done ? nullptr : ixa_abc_top(f, 0);
  if (!top) return;
  convert_or_give_up(top, code, true, "abcop_convertsetlocal");
  store_register(f, r);
}

void ixa_abcop_coercesetlocal(ixa_abc_frame *f) {
  int32_t r = ixa_abc_read_u30(f);
  // Read only to get past it; the value is stored as it stands.
  ixa_abc_read_u30(f);
  if (!f->done) store_register(f, r);
}

void ixa_abcop_duplocal(ixa_abc_frame *f) {
  int32_t r = ixa_abc_read_u30(f);
  if (!f->done) copy_top_to_register(f, r);
}

void ixa_abcop_convertduplocal(ixa_abc_frame *f) {
  int32_t r = ixa_abc_read_u30(f);
  int32_t code = ixa_abc_read_u8(f);
  ixa_variant *top = f->done ? nullptr : ixa_abc_top(f, 0);
  if (!top) return;
  // Converts in place on the stack, so both the top and the register end up with the converted
  // value.
  convert_or_give_up(top, code, false, "abcop_convertduplocal");
  copy_top_to_register(f, r);
}

void ixa_abcop_coerceduplocal(ixa_abc_frame *f) {
  int32_t r = ixa_abc_read_u30(f);
  ixa_abc_read_u30(f);
  if (!f->done) copy_top_to_register(f, r);
}

// Both registers must exist before anything is written, and the source keeps its value.
static void copy_register(ixa_abc_frame *f, int32_t from, int32_t to) {
  ixa_variant *source = ixa_abc_register(f, from);
  ixa_variant *target = source ? ixa_abc_register(f, to) : nullptr;
  if (target) ixa_abc_copy(target, source);
}

void ixa_abcop_local2local(ixa_abc_frame *f) {
  int32_t from = ixa_abc_read_u30(f);
  int32_t to = ixa_abc_read_u30(f);
  if (!f->done) copy_register(f, from, to);
}

void ixa_abcop_convertlocal2local(ixa_abc_frame *f) {
  int32_t from = ixa_abc_read_u30(f);
  int32_t to = ixa_abc_read_u30(f);
  int32_t code = ixa_abc_read_u8(f);
  if (f->done) return;
  copy_register(f, from, to);
  // The copy may have ended the method, and items[to] below is indexed with no check of its own.
  if (f->done) return;
  // Only the copy is converted; the source register keeps the original value.
  convert_or_give_up(&f->registers.items[to], code, false, "abcop_convertlocal2local");
}

void ixa_abcop_coercelocal2local(ixa_abc_frame *f) {
  int32_t from = ixa_abc_read_u30(f);
  // The target is a single byte in this form, where the other two local2local forms read a u30.
  int32_t to = ixa_abc_read_u8(f);
  ixa_abc_read_u30(f);
  if (!f->done) copy_register(f, from, to);
}

// The class to test against goes on the stack: the one the multiname
// names by the lookup kind, else what getlex finds for it; kind 4 has it
// there already.
static void push_class(ixa_abc_frame *f, int32_t multiname, int32_t kind) {
  ixa_variant klass = {};
  if (!ixa_abc_find_class_value(f, multiname, kind, &klass)) {
    ixa_name_ref name = {};
    ixa_abc_multiname_name(f->block, multiname, &name);
    const char *text = name.text ? name.text : ixa_builtin_name_get(name.id);
    ixa_log_error(kModule, "%s class(%s) not found.", "abcop_astypelatesetlocal", text ? text : "???");
    // Here getlex puts the class on the stack itself, so the push below is skipped.
    ixa_abc_check_status(f, ixa_abc_getlex(f, multiname, kind));
    return;
  }
  if (ixa_variant *slot = ixa_abc_push(f)) ixa_variant_move(slot, &klass);
  // Needed for the case where the push found no room and the class is still held here.
  variant_object_free(&klass);
}

void ixa_abcop_astypelatesetlocal(ixa_abc_frame *f) {
  int32_t r = ixa_abc_read_u30(f);
  int32_t multiname = ixa_abc_read_u30(f);
  int32_t kind = ixa_abc_read_u8(f);
  if (f->done) return;
  if (kind > 4) return ixa_abc_unsupported(f, kAsTypeLateSetLocal);
  // Afterwards the class is on top with the value under it, which is the layout kind 4 starts
  // with.
  if (kind != 4) push_class(f, multiname, kind);
  ixa_variant *class_value = f->done ? nullptr : ixa_abc_top(f, 0);
  ixa_variant *value = class_value ? ixa_abc_top(f, 1) : nullptr;
  if (!value) return;
  // Tested while both operands are still on the stack; the pop then drops the class and leaves the
  // value on top.
  bool is = ixa_action_is_instance(value, class_value, true);
  ixa_abc_pop(f, 1);
  // A value of another class is not an error: the register gets null.
  if (!is) ixa_variant_set_null(ixa_value_stack_at(&f->operands, 0));
  store_register(f, r);
}
