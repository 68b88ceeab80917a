// Method info fields by packed flag values.
#include "ixa-abc-method.h"

#include "ixa-log.h"

// Finds a method's info record in a block and reads its fields, with the first flag byte deciding
// where each one lies. ixa_abc_method_info comes first and its result must be tested for null,
// because the readers dereference it at once. A flag byte missing from the switches gives the
// script up when counting parameters or locating options, but reads as no return type.
static const char kModule[] = "ixa-abc-method";

enum { kMethodInfoTable = 0x14, kMethodCount = 0x12 };

static bool inside(const ixa_abc_block *block, const uint8_t *p, int64_t bytes) {
  return p >= block->info && p - block->info + bytes <= block->size;
}

const uint8_t *ixa_abc_method_info(const ixa_abc_block *block, int32_t method) {
  if (method < 0 || method >= (int32_t)ixa_abc_u16(block->info + kMethodCount)) return nullptr;
  const uint8_t *table = block->info + ixa_abc_u32(block->info + kMethodInfoTable);
  // Entries are 16-bit offsets from the start of this table, and 0 marks a method without info.
  // With the table at 0x100, method 3 reads its entry at 0x106, and a value of 0x40 puts the info
  // at 0x140.
  uint32_t relative = ixa_abc_u16(table + 2 * method);
  if (relative == 0) return nullptr;
  const uint8_t *info = table + relative;
  return inside(block, info, 4) ? info : nullptr;
}

int32_t ixa_abc_method_param_count(const ixa_abc_block *, const uint8_t *info) {
  switch (info[0]) {
    case 2: case 3: case 6: case 7: case 19: case 23: case 35: case 39: case 43: case 47: case 59:
    case 63:
      return info[2];
    case 1: case 4: case 5: case 8: case 9: case 12: case 13:
      return 0;
  }
  ixa_abandon(kModule, "unknown method eflags(%#x) to get param count", info[0]);
}

static int32_t options_offset(const uint8_t *info) {
  int32_t n = info[2];
  // The options lie behind the parameter entries, so their place grows with n: for three
  // parameters, flags 19 give byte 10 and flags 59 give byte 18.
  switch (info[0]) {
    case 19: return 4 + 2 * n;
    case 23: return 6 + 2 * n;
    case 59: return 6 + 4 * n;
    case 63: return 8 + 4 * n;
    case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9: case 12: case 13:
    case 35: case 39: case 43: case 47:
      return 0;
  }
  ixa_abandon(kModule, "unknown method eflags(%#x) to get option count", info[0]);
}

int32_t ixa_abc_method_options(const ixa_abc_block *block, const uint8_t *info,
                               const uint8_t **values, const uint8_t **kinds) {
  *values = *kinds = nullptr;
  int32_t offset = options_offset(info);
  if (offset == 0) return 0;
  int32_t count = info[3];
  if (!inside(block, info + offset, 3 * count)) return 0;
  *values = info + offset;
  *kinds = info + offset + 2 * count;
  return count;
}

int32_t ixa_abc_method_return_type(const ixa_abc_block *block, const uint8_t *info) {
  int32_t at;
  switch (info[0]) {
    case 4: case 5: case 12: case 13: at = 2; break;
    case 6: case 7: case 23: case 39: case 47: case 63: at = 4; break;
    default: return 0;
  }
  return inside(block, info + at, 2) ? (int32_t)ixa_abc_u16(info + at) : 0;
}
