// The action codes of older-dialect action blocks: the number each action
// has in animation data, its name for log texts, and the block layout.
#ifndef IXA_ACTION_CODES_H
#define IXA_ACTION_CODES_H

#include <stdint.h>

enum {
  IXA_ACTION_END = 0,
  IXA_ACTION_POP = 13,
  IXA_ACTION_GET_VARIABLE = 14,
  IXA_ACTION_CALL_FUNCTION = 30,
  IXA_ACTION_SET_MEMBER = 47,
  IXA_ACTION_CALL_METHOD = 50,
  IXA_ACTION_STORE_REGISTER = 63,
  IXA_ACTION_PUSH = 67,
  IXA_ACTION_GOTO_FRAME2 = 71,
  IXA_ACTION_CODE_COUNT = 83,
  // First byte of an action block; flag bit 0 of the next byte: a table of
  // a 16-bit count and that many 16-bit entries follows.
  IXA_ACTION_BLOCK_MARK = 0xFF,
  IXA_ACTION_BLOCK_HAS_TABLE = 0x1
};

typedef struct ixa_action_code {
  uint16_t code;
  int8_t marker;  // -1: the entry is temporary data
  uint8_t second;
  uint32_t zero;
  const char *name;
} ixa_action_code;

static_assert(sizeof(ixa_action_code) == 16, "action code entries are 16 bytes");

extern const ixa_action_code ixa_action_codes[IXA_ACTION_CODE_COUNT];

// Name of an action code for log texts ("???" outside the table).
const char *ixa_action_code_name(int32_t code);

#endif
