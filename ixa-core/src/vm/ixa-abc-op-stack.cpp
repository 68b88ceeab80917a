// Constant, stack and scope opcodes.
#include "ixa-abc-names.h"
#include "ixa-abc-ops.h"
#include "ixa-log.h"

// Pushes constants, rearranges the operand stack and moves values between it and the scope stack.
// A push can yield no slot, and the handlers then write nothing. Those with an inline operand
// check f->done before pushing, so a failed read leaves the stack unchanged.
static const char kModule[] = "ixa-abc-method";

void ixa_abcop_pushnull(ixa_abc_frame *f) {
  if (ixa_variant *v = ixa_abc_push(f)) ixa_variant_set_null(v);
}

// The new slot is undefined already.
void ixa_abcop_pushundefined(ixa_abc_frame *f) { ixa_abc_push(f); }

void ixa_abcop_pushtrue(ixa_abc_frame *f) {
  if (ixa_variant *v = ixa_abc_push(f)) ixa_variant_set_boolean(v, 1);
}

void ixa_abcop_pushfalse(ixa_abc_frame *f) {
  if (ixa_variant *v = ixa_abc_push(f)) ixa_variant_set_boolean(v, 0);
}

void ixa_abcop_pushbyte(ixa_abc_frame *f) {
  // The cast extends the sign: byte 0xFF pushes -1, 0x7F pushes 127.
  int32_t b = (int8_t)ixa_abc_read_u8(f);
  if (f->done) return;
  if (ixa_variant *v = ixa_abc_push(f)) ixa_variant_set_integer(v, b);
}

void ixa_abcop_pushshort(ixa_abc_frame *f) {
  int32_t value = ixa_abc_read_u30(f);
  if (f->done) return;
  if (ixa_variant *v = ixa_abc_push(f)) ixa_variant_set_integer(v, value);
}

void ixa_abcop_pushint(ixa_abc_frame *f) {
  int32_t index = ixa_abc_read_u30(f);
  if (f->done) return;
  if (ixa_variant *v = ixa_abc_push(f)) ixa_variant_set_integer(v, ixa_abc_pool_integer(f->block, index));
}

void ixa_abcop_pushdouble(ixa_abc_frame *f) {
  int32_t index = ixa_abc_read_u30(f);
  if (f->done) return;
  if (ixa_variant *v = ixa_abc_push(f)) ixa_variant_set_double(v, ixa_abc_pool_double(f->block, index));
}

void ixa_abcop_pushstring(ixa_abc_frame *f) {
  int32_t index = ixa_abc_read_u30(f);
  if (f->done) return;
  ixa_variant *v = ixa_abc_push(f);
  ixa_name_ref name;
  // When the pool has no such string the slot stays undefined, but it is still pushed, so the
  // stack depth comes out right.
  if (v && ixa_abc_get_string(f->block, index, &name)) ixa_variant_set_name_ref(v, &name);
}

// Every NaN pushed carries a serial of its own.
void ixa_abcop_pushnan(ixa_abc_frame *f) {
  if (ixa_variant *v = ixa_abc_push(f)) ixa_variant_set_nan(v);
}

void ixa_abcop_pushzero(ixa_abc_frame *f) {
  if (ixa_variant *v = ixa_abc_push(f)) ixa_variant_set_integer(v, 0);
}

void ixa_abcop_pushnamespace(ixa_abc_frame *f) {
  ixa_abc_read_u30(f);
  // An undefined slot stands in for the namespace and keeps the depth that later opcodes count on.
  if (!f->done) ixa_abc_push(f);
}

void ixa_abcop_pop(ixa_abc_frame *f) { ixa_abc_pop(f, 1); }

void ixa_abcop_dup(ixa_abc_frame *f) {
  if (!ixa_abc_top(f, 0)) return;
  ixa_variant *copy = ixa_abc_push(f);
  // After the push the original is one deeper, so it is looked up again at depth 1.
  if (copy) ixa_abc_copy(copy, ixa_value_stack_at(&f->operands, 1));
}

void ixa_abcop_swap(ixa_abc_frame *f) {
  // With fewer than two values the swap is logged and skipped, and the method goes on.
  if (f->operands.count < 2) {
    ixa_log_error(kModule, "too less stack data to swap(%d)", f->operands.count);
    return;
  }
  ixa_variant *a = ixa_value_stack_at(&f->operands, 0), *b = ixa_value_stack_at(&f->operands, 1);
  // Plain struct copies trade the two slots, so ownership goes along and nothing is released or
  // shared.
  ixa_variant t = *a;
  *a = *b;
  *b = t;
}

void ixa_abcop_pushscope(ixa_abc_frame *f) {
  ixa_variant *top = ixa_abc_top(f, 0);
  // The operand is popped only once the scope stack has taken it.
  if (!top || !ixa_abc_push_scope(f, top)) return;
  ixa_abc_pop(f, 1);
}

void ixa_abcop_popscope(ixa_abc_frame *f) { ixa_abc_pop_scope(f); }

static void push_scope_copy(ixa_abc_frame *f, int32_t index) {
  // With no scopes at all, index 0 fails here too, so getglobalscope ends in the same error.
  if (index < 0 || index >= f->scopes.count)
    return ixa_abc_frame_fail(f, "scope entry out of range", index, f->scopes.count);
  if (ixa_variant *v = ixa_abc_push(f)) ixa_abc_copy(v, &f->scopes.items[index]);
}

void ixa_abcop_getglobalscope(ixa_abc_frame *f) { push_scope_copy(f, 0); }

void ixa_abcop_getscopeobject(ixa_abc_frame *f) {
  int32_t n = ixa_abc_read_u8(f);
  // Entry 0 is the one getglobalscope gives, so operand 0 means entry 1.
  if (!f->done) push_scope_copy(f, n + 1);
}
