// The walk over a method body's code: every operand skipped by the
// converted opcode's layout, inside the code; branch and switch targets on
// instruction starts; unconverted opcodes replaced by their converted
// numbers once the whole body has passed.
#include <string.h>

#include "ixa-abc-opcodes.h"
#include "ixa-abc.h"
#include "ixa-heap.h"
#include "ixa-log.h"

static const char kModule[] = "ixa-abc-method";

// `failed` is never cleared once set, so a run of reads can go unchecked and be judged once at the
// end.
typedef struct code_walk {
  const uint8_t *code;
  int32_t length;
  int32_t pc;
  bool failed;
} code_walk;

// At the end of the code this answers 0 and leaves pc in place, so later reads cannot pass
// `length`.
static int32_t read_u8(code_walk *w) {
  if (w->pc >= w->length) {
    w->failed = true;
    return 0;
  }
  return w->code[w->pc++];
}

// Seven bits per byte, lowest first: 0x81 0x01 gives 1 + (1 << 7) = 129. A fifth byte that still
// has its high bit set fails the walk; bits above the 30th are dropped.
static int32_t read_u30(code_walk *w) {
  uint32_t value = 0;
  for (int32_t shift = 0; shift < 35; shift += 7) {
    int32_t b = read_u8(w);
    value |= (uint32_t)(b & 0x7F) << shift;
    if (!(b & 0x80)) return (int32_t)(value & 0x3FFFFFFF);
  }
  w->failed = true;
  return 0;
}

// Low byte first; the two shifts carry bit 23 into the sign, so FE FF FF reads as -2.
static int32_t read_s24(code_walk *w) {
  int32_t v = read_u8(w);
  v |= read_u8(w) << 8;
  v |= read_u8(w) << 16;
  return v << 8 >> 8;
}

// Inline element bytes of newarray2 by element type; -1 for an unknown type.
static int64_t newarray2_bytes(int32_t type, int64_t count) {
  // The count can reach 2^30 - 1, so the products need 64 bits. Types 6, 7 and 8 carry no inline
  // bytes.
  switch (type) {
    case 1: case 4: return count;
    case 6: case 7: case 8: return 0;
    case 10: return 32 * count;
    case 2: case 3: case 5: case 9: return 2 * count;
  }
  return -1;
}

typedef struct operands {
  int32_t subtype;
  int32_t offset;
  int32_t first;  // the first u30
} operands;

// The operands of a converted opcode in layout order.
static void read_operands(code_walk *w, int32_t op, operands *o) {
  int32_t layout = ixa_abc_operand_layout[op];
  o->subtype = layout & IXA_ABC_OPERAND_SUBTYPE ? read_u8(w) : 0;
  o->offset = layout & IXA_ABC_OPERAND_S24 ? read_s24(w) : 0;
  o->first = layout & IXA_ABC_OPERAND_U30_A ? read_u30(w) : 0;
  if (layout & IXA_ABC_OPERAND_BYTE_A) read_u8(w);
  if (layout & IXA_ABC_OPERAND_U30_B) read_u30(w);
  if (layout & IXA_ABC_OPERAND_BYTE_B) read_u8(w);
  if (layout & IXA_ABC_OPERAND_BYTE_C) read_u8(w);
}

// `op` is a converted number and `at` the byte after it. Answers the start of the next
// instruction, or null when the operands run past `end`.
const uint8_t *ixa_abc_skip_operands(int32_t op, const uint8_t *at, const uint8_t *end) {
  if (at > end) return nullptr;
  code_walk w = {at, (int32_t)(end - at), 0, false};
  operands o;
  read_operands(&w, op, &o);
  int64_t extra = 0;
  // The u30 is one less than the number of 3-byte cases: 2 means 9 more bytes.
  if (op == IXA_ABC_OP_LOOKUPSWITCH) extra = 3 * ((int64_t)o.first + 1);
  else if (op == IXA_ABC_OP_NEWARRAY2) extra = newarray2_bytes(o.subtype, o.first);
  if (w.failed || extra < 0 || extra > w.length - w.pc) return nullptr;
  return at + w.pc + extra;
}

typedef struct targets {
  int32_t *at;  // branch target offsets to check against instruction starts
  int32_t count;
  int32_t capacity;
} targets;

// Targets are collected, not tested at once, because a forward branch points at code not yet
// walked. The range test also keeps the later lookup inside the bitmap of starts.
static void add_target(targets *t, code_walk *w, int64_t target) {
  if (target < 0 || target >= w->length) {
    w->failed = true;
    return;
  }
  if (t->count == t->capacity) {
    t->capacity = t->capacity ? 2 * t->capacity : 16;
    t->at = (int32_t *)ixa_realloc(t->at, t->capacity * (int32_t)sizeof(int32_t));
  }
  t->at[t->count++] = (int32_t)target;
}

// One instruction at w->pc; its converted number.
static int32_t step(code_walk *w, bool converted, targets *t, uint8_t *starts) {
  int32_t start = w->pc;
  starts[start >> 3] |= (uint8_t)(1 << (start & 7));
  int32_t op = read_u8(w);
  if (!converted) {
    if (ixa_abc_untranslated_with_operands(op)) w->failed = true;
    op = ixa_abc_translation[op];
  }
  // Operands follow the converted opcode's layout even in unconverted code, since conversion
  // replaces just the opcode byte.
  operands o;
  read_operands(w, op, &o);
  int32_t subtype = o.subtype, offset = o.offset, first = o.first;
  if (op == IXA_ABC_OP_LOOKUPSWITCH) {
    // Switch offsets, the default first and then the cases, count from the switch opcode itself.
    add_target(t, w, (int64_t)start + offset);
    // Stopping on failure keeps a huge case count from looping on after the code has run out.
    for (int64_t i = 0; i <= first && !w->failed; i++) add_target(t, w, (int64_t)start + read_s24(w));
  } else if (op >= IXA_ABC_OP_IFNLT && op <= IXA_ABC_OP_IFSTRICTNE) {
    // Branch offsets count from the byte after the operands: if those end at 14, an offset of -4
    // leads to 10.
    add_target(t, w, (int64_t)w->pc + offset);
  } else if (op == IXA_ABC_OP_NEWARRAY2) {
    int64_t bytes = newarray2_bytes(subtype, first);
    if (bytes < 0) {
      ixa_log_error(kModule, "%s unknown newarray2 type(%d)", "ixab_abc_method_body_info_to_new_code",
                    subtype);
      w->failed = true;
    } else if (bytes > w->length - w->pc) {
      w->failed = true;
    } else {
      w->pc += (int32_t)bytes;
    }
  }
  return op;
}

static bool walk(code_walk *w, bool converted, uint8_t *translated) {
  targets t = {};
  uint8_t *starts = (uint8_t *)ixa_alloc(w->length / 8 + 1);
  memset(starts, 0, w->length / 8 + 1);
  while (w->pc < w->length && !w->failed) {
    // Saved first because step moves pc; the new number belongs at the opcode's own position.
    int32_t at = w->pc;
    translated[at] = (uint8_t)step(w, converted, &t, starts);
  }
  // Only now is the set of instruction starts complete; a target inside an operand fails here.
  for (int32_t i = 0; i < t.count && !w->failed; i++)
    if (!(starts[t.at[i] >> 3] & (1 << (t.at[i] & 7)))) w->failed = true;
  ixa_free(t.at);
  ixa_free(starts);
  return !w->failed;
}

// The code offset counts from the body's header, not from the block. Null when the code would end
// beyond the block.
static uint8_t *code_of(const ixa_abc_block *block, uint8_t *body, int32_t *length) {
  int32_t offset = (int32_t)ixa_abc_u16(body + 8);
  *length = (int32_t)ixa_abc_u16(body + 10);
  int32_t from = (int32_t)(body - block->info) + offset;
  if (from + *length > block->size) return nullptr;
  return block->info + from;
}

static int32_t convert(const ixa_abc_block *block, uint8_t *body, bool write) {
  int32_t length;
  uint8_t *code = code_of(block, body, &length);
  bool converted = body[0] & IXA_ABC_BODY_CONVERTED;
  if (!code || length == 0) return IXA_ABC_REFUSED;
  // New numbers are gathered apart from the code, so a body that fails midway is left unchanged.
  // 0xFF marks positions where no instruction starts, whose bytes are kept.
  uint8_t *translated = (uint8_t *)ixa_alloc(length);
  memset(translated, 0xFF, length);
  code_walk w = {code, length, 0, false};
  bool ok = walk(&w, converted, translated);
  // A converted body is walked but not rewritten, as translating its numbers again would corrupt
  // them.
  if (ok && write && !converted) {
    for (int32_t i = 0; i < length; i++)
      if (translated[i] != 0xFF) code[i] = translated[i];
    body[0] |= IXA_ABC_BODY_CONVERTED;
  }
  ixa_free(translated);
  return ok ? 0 : IXA_ABC_REFUSED;
}

int32_t ixab_abc_method_body_info_to_new_code(const ixa_abc_block *block, uint8_t *body) {
  return convert(block, body, true);
}

// Runs the same walk without writing, which lets check_bodies test all bodies before it changes
// the first.
int32_t ixa_abc_body_check(const ixa_abc_block *block, uint8_t *body) {
  return convert(block, body, false);
}

// Compares with converted opcode numbers, so it has to run after conversion.
void ixa_abc_body_mark_prologue(const ixa_abc_block *block, uint8_t *body) {
  int32_t length;
  const uint8_t *code = code_of(block, body, &length);
  if (!code || length < 2) return;
  if (code[0] != IXA_ABC_OP_GETLOCAL0 || code[1] != IXA_ABC_OP_PUSHSCOPE) return;
  body[0] |= IXA_ABC_BODY_SCOPE_PROLOGUE;
  if (length > 2 && code[2] == IXA_ABC_OP_RETURNVOID) body[0] |= IXA_ABC_BODY_ONLY_RETURNS;
  // Six bytes in all: the prologue, getlocal0, constructsuper with its operand 0 (no arguments),
  // then returnvoid.
  if (length > 5 && code[2] == IXA_ABC_OP_GETLOCAL0 && code[3] == IXA_ABC_OP_CONSTRUCTSUPER &&
      code[4] == 0 && code[5] == IXA_ABC_OP_RETURNVOID)
    body[0] |= IXA_ABC_BODY_SUPER_ONLY;
}
