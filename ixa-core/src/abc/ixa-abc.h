// Code blocks of the newer dialect in the player's converted form: the
// block record, its checked preparation (the code is rewritten in place,
// so stream data must be writable) and the method body lookup.
#ifndef IXA_ABC_H
#define IXA_ABC_H

#include <stdint.h>

struct ixa_data;

enum {
  IXA_ABC_INFO_SIZE = 48,
  IXA_ABC_POOL_HEADER_SIZE = 0x28,
  IXA_ABC_FLAG_WIDE_BODY_OFFSETS = 0x01,
  IXA_ABC_FLAG_NO_BODIES = 0x02,
  IXA_ABC_BODY_HAS_EXCEPTIONS = 0x01,
  IXA_ABC_BODY_ACTIVATION = 0x02,
  IXA_ABC_BODY_CONVERTED = 0x08,
  IXA_ABC_BODY_SCOPE_PROLOGUE = 0x10,
  IXA_ABC_BODY_ONLY_RETURNS = 0x20,
  IXA_ABC_BODY_SUPER_ONLY = 0x40,
  IXA_ABC_BODY_HEADER_SIZE = 14,
  IXA_ABC_EXCEPTION_SIZE = 10,
  IXA_ABC_REFUSED = -7
};

typedef struct ixa_abc_block {
  uint8_t *info;
  uint8_t *pool;
  int32_t size;
  struct ixa_data *data;
} ixa_abc_block;

// Checks every table, body, operand, branch and exception range of the
// block, converts the bodies not yet converted and marks their prologues;
// 0, or -7 with the reason logged (nothing of the block may run then).
int32_t ixa_abc_block_prepare(ixa_abc_block *record, struct ixa_data *data, uint8_t *block,
                              int32_t size);

// Logs why a block is refused ("abc block refused: %s(%d)"); -7.
int32_t ixa_abc_refuse(const char *what, int32_t index);

int32_t ixa_abc_method_count(const ixa_abc_block *block);
// The body of a method, or null when the method has none.
uint8_t *ixa_abc_method_body(const ixa_abc_block *block, int32_t method);

// Checks one body's code (operands and branch targets inside it) and, when
// not yet converted, converts it; 0 or -7.
int32_t ixab_abc_method_body_info_to_new_code(const ixa_abc_block *block, uint8_t *body);
// The same checks without converting.
int32_t ixa_abc_body_check(const ixa_abc_block *block, uint8_t *body);
void ixa_abc_body_mark_prologue(const ixa_abc_block *block, uint8_t *body);
// Whether the body may run: converted, and checked by the block's
// preparation or, in a block that had no bodies to prepare, now.
bool ixa_abc_body_prepared(const ixa_abc_block *block, const uint8_t *body);

// Little-endian reads at an offset of the block (the caller checked it).
static inline uint32_t ixa_abc_u16(const uint8_t *p) { return (uint32_t)(p[0] | p[1] << 8); }
static inline uint32_t ixa_abc_u32(const uint8_t *p) {
  return ixa_abc_u16(p) | ixa_abc_u16(p + 2) << 16;
}

#endif
