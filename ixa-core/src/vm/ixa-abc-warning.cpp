// The warning a failed lookup leaves for the next instruction: dropped
// when the code goes on to test the value it got (the usual idioms of
// "is it there?"), logged otherwise.
#include <stdarg.h>
#include <string.h>

#include "ixa-abc-names.h"
#include "ixa-abc-opcodes.h"
#include "ixa-abc-vm.h"
#include "kzm-printf.h"

enum {
  kIfTrue = 12,
  kIfFalse = 13,
  kIfEq = 14,
  kIfNe = 15,
  kIfStrictEq = 20,
  kIfStrictNe = 21,
  kPushNull = 26,
  kPushUndefined = 27,
  kDup = 35,
  kCallProperty = 46,
  kGetLex = 63,
  kSetLocal = 66,
  kCoerce = 82,
  kCoerceAny = 83,
  kNot = 90,
  kEquals = 103,
  kStrictEquals = 104,
  kGetLocal0 = 115,
  kGetLocal3 = 118,
  kSetLocal0 = 119,
  kSetLocal3 = 122,
  kDebugLine = 124,
  kCoerceSetLocal = 144,
  kCoerceDupLocal = 147,
  // Chains of coercions judged again end after a few steps.
  kMaxRejudge = 8
};

static char pending[IXA_ABC_WARNING_SIZE];

char *ixa_abc_pending_warning(void) { return pending; }

void ixa_abc_set_pending_warning(const char *format, ...) {
  va_list ap;
  va_start(ap, format);
  std_vsnprintf(pending, sizeof pending, format, ap);
  va_end(ap);
}

// A cursor over the instructions that follow; opcode 0 past the end.
typedef struct cursor {
  const uint8_t *at;
  const uint8_t *end;
} cursor;

static int32_t peek(const cursor *c) { return c->at && c->at < c->end ? *c->at : 0; }

static void advance(cursor *c) {
  if (!c->at || c->at >= c->end) return;
  c->at = ixa_abc_skip_operands(*c->at, c->at + 1, c->end);
}

static int32_t next_op(cursor *c) {
  advance(c);
  return peek(c);
}

static uint32_t operand_u30(const cursor *c) {
  uint32_t value = 0;
  const uint8_t *p = c->at + 1;
  for (int32_t shift = 0; shift < 35 && p < c->end; shift += 7, p++) {
    value |= (uint32_t)(*p & 0x7F) << shift;
    if (!(*p & 0x80)) break;
  }
  return value;
}

static bool is_branch_on_truth(int32_t op) { return op == kIfTrue || op == kIfFalse; }
static bool is_loose_compare(int32_t op) { return op == kIfEq || op == kIfNe; }
static bool is_strict_compare(int32_t op) {
  return op == kIfStrictEq || op == kIfStrictNe || op == kStrictEquals;
}

// equals, at most one dup, then iftrue or iffalse.
static bool equals_then_branch(cursor c) {
  int32_t op = next_op(&c);
  if (op == kDup) op = next_op(&c);
  return is_branch_on_truth(op);
}

// pushnull or pushundefined (at the cursor) and the comparison after it.
static bool compared_with_nothing(cursor c) {
  bool undefined = peek(&c) == kPushUndefined;
  int32_t op = next_op(&c);
  if (is_loose_compare(op)) return true;
  if (undefined && is_strict_compare(op)) return true;
  return op == kEquals && equals_then_branch(c);
}

static bool multiname_is(const ixa_abc_block *block, uint32_t multiname, const char *text) {
  const char *name = ixa_abc_get_string_text(block, ixa_abc_multiname_name_index(block, (int32_t)multiname));
  return strcmp(name, text) == 0;
}

static bool judged(const ixa_abc_frame *f, cursor c, int32_t rejudge);

static int32_t local_register(int32_t op, int32_t base) { return op - base; }

// coerce or coerce_a (their u30 read in both cases), then the value stored
// and read back, or tested on the way to a register.
static bool coerced(const ixa_abc_frame *f, cursor c, int32_t rejudge) {
  const uint8_t *p = c.at + 1;
  while (p < c.end && (*p & 0x80)) p++;
  if (p >= c.end) return false;
  c.at = p + 1;
  int32_t op = peek(&c);
  if (op >= kSetLocal0 && op <= kSetLocal3) {
    int32_t r = local_register(op, kSetLocal0);
    op = next_op(&c);
    if (op == kDebugLine) op = next_op(&c);
    if (op < kGetLocal0 || op > kGetLocal3 || local_register(op, kGetLocal0) != r) return false;
    advance(&c);
    return judged(f, c, rejudge + 1);
  }
  if (op != kDup) return false;
  op = next_op(&c);
  if ((op >= kSetLocal0 && op <= kSetLocal3) || op == kSetLocal) {
    op = next_op(&c);
    if (is_branch_on_truth(op)) return true;
    return (op == kPushNull || op == kPushUndefined) && compared_with_nothing(c);
  }
  return false;
}

static bool judged(const ixa_abc_frame *f, cursor c, int32_t rejudge) {
  if (rejudge > kMaxRejudge) return false;
  int32_t op = peek(&c);
  switch (op) {
    case kIfTrue: case kIfFalse:
      return true;
    case kNot:
      return is_branch_on_truth(next_op(&c));
    case kPushNull: case kPushUndefined:
      return compared_with_nothing(c);
    case kCallProperty:
      return multiname_is(f->block, operand_u30(&c), "isNaN");
    case kGetLex: {
      if (!multiname_is(f->block, operand_u30(&c), "undefined")) return false;
      int32_t next = next_op(&c);
      return is_loose_compare(next) || is_strict_compare(next) || next == kEquals;
    }
    case kCoerce: case kCoerceAny:
      return coerced(f, c, rejudge);
    case kCoerceSetLocal: {
      int32_t r = (int32_t)operand_u30(&c);
      int32_t next = next_op(&c);
      if (next < kGetLocal0 || next > kGetLocal3 || local_register(next, kGetLocal0) != r) return false;
      advance(&c);
      return judged(f, c, rejudge + 1);
    }
    case kCoerceDupLocal:
      return next_op(&c) == kPushNull && compared_with_nothing(c);
  }
  return false;
}

bool ixa_abc_lookup_warning_tolerated(const ixa_abc_frame *f, const uint8_t *at) {
  cursor c = {at, f->end};
  return judged(f, c, 0);
}
