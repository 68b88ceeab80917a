// Converted opcodes of the bytecode interpreter: a dense numbering 1 to 152
// indexing its 256-entry handler table.
#ifndef IXA_ABC_OPCODES_H
#define IXA_ABC_OPCODES_H

#include <stdint.h>

enum {
  IXA_ABC_LAST_OPCODE = 152,
  IXA_ABC_OP_IFNLT = 7,
  IXA_ABC_OP_IFSTRICTNE = 21,
  IXA_ABC_OP_LOOKUPSWITCH = 22,
  IXA_ABC_OP_PUSHSCOPE = 40,
  IXA_ABC_OP_RETURNVOID = 47,
  IXA_ABC_OP_CONSTRUCTSUPER = 49,
  IXA_ABC_OP_GETLOCAL0 = 115,
  IXA_ABC_OP_NEWARRAY2 = 138
};

// Operand layout bits, in the order the operands follow the opcode.
enum {
  IXA_ABC_OPERAND_SUBTYPE = 0x20,
  IXA_ABC_OPERAND_S24 = 0x10,
  IXA_ABC_OPERAND_U30_A = 0x01,
  IXA_ABC_OPERAND_BYTE_A = 0x40,
  IXA_ABC_OPERAND_U30_B = 0x02,
  IXA_ABC_OPERAND_BYTE_B = 0x04,
  IXA_ABC_OPERAND_BYTE_C = 0x08
};

extern const uint8_t ixa_abc_translation[256];
extern const uint8_t ixa_abc_operand_layout[256];

bool ixa_abc_opcode_is_noop(int32_t converted);
// Steps over the operands of one converted opcode that start at `at` (the
// lookupswitch table and newarray2 data included): the next instruction,
// or null when they run past `end`.
const uint8_t *ixa_abc_skip_operands(int32_t converted, const uint8_t *at, const uint8_t *end);
bool ixa_abc_untranslated_with_operands(int32_t standard);

#endif
