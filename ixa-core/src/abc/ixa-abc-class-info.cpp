// Instance, class and script infos: tables of 16-bit offsets relative to
// the table's end.
#include "ixa-abc-method.h"
#include "ixa-log.h"

enum {
  kClassCount = 0x0E,
  kScriptCount = 0x10,
  kInstanceTable = 0x1C,
  kClassTable = 0x20,
  kScriptTable = 0x24,
  kInstanceHeader = 12,
  kClassHeader = 4,
  kScriptHeader = 4
};

// With count 3, a table at 0x100 ends at 0x106, so a stored offset of 0x10 leads to 0x116. The
// answer is null when fewer than `bytes` bytes remain there; anything after that fixed header is
// left for the caller to bound.
static const uint8_t *entry(const ixa_abc_block *block, int32_t field, int32_t count, int32_t index,
                            int32_t bytes) {
  int64_t table = ixa_abc_u32(block->info + field);
  int64_t at = table + 2 * (int64_t)count + ixa_abc_u16(block->info + table + 2 * index);
  return at + bytes <= block->size ? block->info + at : nullptr;
}

static int32_t class_count(const ixa_abc_block *block) {
  return (int32_t)ixa_abc_u16(block->info + kClassCount);
}

// An index outside the table goes to ixa_abandon, but null can still come back when the header
// does not fit.
const uint8_t *ixa_abc_instance_info(const ixa_abc_block *block, int32_t i) {
  int32_t n = class_count(block);
  if (i < 0 || i >= n) ixa_abandon("ixa-abc-class", "abc instance no error(%d/%d)", i, n);
  return entry(block, kInstanceTable, n, i, kInstanceHeader);
}

const uint8_t *ixa_abc_class_info(const ixa_abc_block *block, int32_t i) {
  int32_t n = class_count(block);
  if (i < 0 || i >= n) ixa_abandon("ixa-abc-class", "abc class no error(%d/%d)", i, n);
  return entry(block, kClassTable, n, i, kClassHeader);
}

// Unlike the two lookups above, a bad index here is answered with null, the same as a header that
// does not fit.
const uint8_t *ixa_abc_script_info(const ixa_abc_block *block, int32_t i) {
  int32_t n = (int32_t)ixa_abc_u16(block->info + kScriptCount);
  if (i < 0 || i >= n) return nullptr;
  return entry(block, kScriptTable, n, i, kScriptHeader);
}
