// Preparing a code block from animation data: every table it names must
// lie inside it, every body's code, exception ranges and operands too;
// only then are its bodies converted. A block that fails is refused.
#include "ixa-abc.h"

#include <string.h>

#include "ixa-abc-traits.h"
#include "ixa-heap.h"
#include "ixa-log.h"

static const char kModule[] = "ixa-abc";

enum {
  kFlags = 0x08,
  kClassCount = 0x0E,
  kScriptCount = 0x10,
  kMethodCount = 0x12,
  kMethodInfoTable = 0x14,
  kInstanceTable = 0x1C,
  kClassTable = 0x20,
  kScriptTable = 0x24,
  kBodyTable = 0x28,
  // In a body header: the method the body belongs to.
  kBodyMethodField = 6
};

int32_t ixa_abc_method_count(const ixa_abc_block *block) {
  return (int32_t)ixa_abc_u16(block->info + kMethodCount);
}

static bool wide_offsets(const ixa_abc_block *block) {
  return ixa_abc_u16(block->info + kFlags) & IXA_ABC_FLAG_WIDE_BODY_OFFSETS;
}

static bool inside(const ixa_abc_block *block, int64_t offset, int64_t bytes) {
  return offset >= 0 && bytes >= 0 && offset + bytes <= block->size;
}

// The table of `count` entries of `entry` bytes at the header's offset.
static bool table_inside(const ixa_abc_block *block, int32_t field, int32_t count, int32_t entry) {
  return inside(block, ixa_abc_u32(block->info + field), (int64_t)count * entry);
}

static int64_t body_offset(const ixa_abc_block *block, int32_t method) {
  int32_t entry = wide_offsets(block) ? 4 : 2;
  int64_t table = ixa_abc_u32(block->info + kBodyTable);
  const uint8_t *p = block->info + table + (int64_t)method * entry;
  int64_t relative = entry == 4 ? ixa_abc_u32(p) : ixa_abc_u16(p);
  return table + (int64_t)ixa_abc_method_count(block) * entry + relative;
}

uint8_t *ixa_abc_method_body(const ixa_abc_block *block, int32_t method) {
  if (method < 0 || method >= ixa_abc_method_count(block)) return nullptr;
  int64_t at = body_offset(block, method);
  if (!inside(block, at, IXA_ABC_BODY_HEADER_SIZE)) return nullptr;
  uint8_t *body = block->info + at;
  return (int32_t)ixa_abc_u16(body + kBodyMethodField) == method ? body : nullptr;
}

static bool header_ok(const ixa_abc_block *block) {
  if (block->size < IXA_ABC_INFO_SIZE + IXA_ABC_POOL_HEADER_SIZE) return false;
  int32_t classes = (int32_t)ixa_abc_u16(block->info + kClassCount);
  int32_t scripts = (int32_t)ixa_abc_u16(block->info + kScriptCount);
  int32_t methods = ixa_abc_method_count(block);
  int32_t body_entry = wide_offsets(block) ? 4 : 2;
  return table_inside(block, kMethodInfoTable, methods, 2) &&
         table_inside(block, kInstanceTable, classes, 2) &&
         table_inside(block, kClassTable, classes, 2) &&
         table_inside(block, kScriptTable, scripts, 2) &&
         table_inside(block, kBodyTable, methods, body_entry);
}

// Exception ranges and handlers inside the code (from <= to <= length,
// target < length).
static bool exceptions_ok(const ixa_abc_block *block, const uint8_t *body) {
  if (!(body[0] & IXA_ABC_BODY_HAS_EXCEPTIONS)) return true;
  if (!inside(block, body - block->info, IXA_ABC_BODY_HEADER_SIZE + 2)) return false;
  int32_t count = body[12];
  int64_t table = (body - block->info) + ixa_abc_u16(body + 14);
  if (!inside(block, table, (int64_t)count * IXA_ABC_EXCEPTION_SIZE)) return false;
  uint32_t length = ixa_abc_u16(body + 10);
  for (int32_t i = 0; i < count; i++) {
    const uint8_t *e = block->info + table + i * IXA_ABC_EXCEPTION_SIZE;
    uint32_t from = ixa_abc_u16(e), to = ixa_abc_u16(e + 2), target = ixa_abc_u16(e + 4);
    if (from > to || to > length || target >= length) return false;
  }
  return true;
}

int32_t ixa_abc_refuse(const char *what, int32_t index) {
  ixa_log_error(kModule, "abc block refused: %s(%d)", what, index);
  return IXA_ABC_REFUSED;
}

// Preparation writes body headers and code: no two bodies may share a
// byte of them, or converting one would rewrite the other.
static bool claim(uint8_t *used, int64_t from, int64_t bytes) {
  for (int64_t i = from; i < from + bytes; i++) {
    if (used[i >> 3] & (1 << (i & 7))) return false;
    used[i >> 3] |= (uint8_t)(1 << (i & 7));
  }
  return true;
}

static bool body_apart(const ixa_abc_block *block, const uint8_t *body, uint8_t *used) {
  int64_t at = body - block->info;
  bool exceptions = body[0] & IXA_ABC_BODY_HAS_EXCEPTIONS;
  int64_t header = IXA_ABC_BODY_HEADER_SIZE + (exceptions ? 2 : 0);
  return claim(used, at, header) &&
         claim(used, at + ixa_abc_u16(body + 8), ixa_abc_u16(body + 10)) &&
         (!exceptions || claim(used, at + ixa_abc_u16(body + 14),
                               (int64_t)body[12] * IXA_ABC_EXCEPTION_SIZE));
}

static void mark_read(void *context, int64_t at, int64_t bytes) {
  auto *used = static_cast<uint8_t *>(context);
  for (int64_t i = at; i < at + bytes; i++) used[i >> 3] |= (uint8_t)(1 << (i & 7));
}

static void mark_table(const ixa_abc_block *block, uint8_t *used, int32_t field, int32_t count, int32_t entry) {
  mark_read(used, ixa_abc_u32(block->info + field), (int64_t)count * entry);
}

// What the checks read stays as they read it: the headers, the offset
// tables, the infos with their traits and every body's activation traits
// are marked before any body may claim bytes it will write.
static void mark_checked(const ixa_abc_block *block, uint8_t *used) {
  mark_read(used, 0, IXA_ABC_INFO_SIZE + IXA_ABC_POOL_HEADER_SIZE);
  int32_t methods = ixa_abc_method_count(block), classes = (int32_t)ixa_abc_u16(block->info + kClassCount);
  mark_table(block, used, kBodyTable, methods, wide_offsets(block) ? 4 : 2);
  mark_table(block, used, kMethodInfoTable, methods, 2);
  mark_table(block, used, kInstanceTable, classes, 2);
  mark_table(block, used, kClassTable, classes, 2);
  mark_table(block, used, kScriptTable, (int32_t)ixa_abc_u16(block->info + kScriptCount), 2);
  ixa_abc_infos_mark(block, mark_read, used);
  for (int32_t m = 0; m < methods; m++)
    if (const uint8_t *body = ixa_abc_method_body(block, m)) ixa_abc_body_traits_mark(block, body, mark_read, used);
}

// Conversion writes a body's flags byte, its code and its exception table.
static void mark_written(const ixa_abc_block *block, const uint8_t *body, uint8_t *written) {
  int64_t at = body - block->info;
  mark_read(written, at, 1);
  mark_read(written, at + ixa_abc_u16(body + 8), ixa_abc_u16(body + 10));
  if (body[0] & IXA_ABC_BODY_HAS_EXCEPTIONS)
    mark_read(written, at + ixa_abc_u16(body + 14), (int64_t)body[12] * IXA_ABC_EXCEPTION_SIZE);
}

static bool marked(const uint8_t *bits, int64_t at) { return (bits[at >> 3] >> (at & 7)) & 1; }

// A method has no body when the bytes its offset points at name another
// method: converting a body may not rewrite them into its number, or a
// second preparation would find a body nothing checked.
static int32_t check_bodiless(const ixa_abc_block *block) {
  int32_t methods = ixa_abc_method_count(block), status = 0;
  uint8_t *written = (uint8_t *)ixa_alloc(block->size / 8 + 1);
  memset(written, 0, block->size / 8 + 1);
  for (int32_t m = 0; m < methods; m++)
    if (const uint8_t *body = ixa_abc_method_body(block, m)) mark_written(block, body, written);
  for (int32_t m = 0; m < methods && status == 0; m++) {
    int64_t at = body_offset(block, m) + kBodyMethodField;
    if (ixa_abc_method_body(block, m) || !inside(block, at, 2)) continue;
    if (marked(written, at) || marked(written, at + 1))
      status = ixa_abc_refuse("a body rewrites the entry of method", m);
  }
  ixa_free(written);
  return status;
}

static int32_t check_bodies(ixa_abc_block *block) {
  int32_t methods = ixa_abc_method_count(block);
  int32_t status = 0;
  for (int32_t m = 0; m < methods && status == 0; m++) {
    uint8_t *body = ixa_abc_method_body(block, m);
    if (!body) continue;
    if (!exceptions_ok(block, body)) status = ixa_abc_refuse("bad exception table of method", m);
    else if (!inside(block, (body - block->info) + ixa_abc_u16(body + 8), ixa_abc_u16(body + 10)))
      status = ixa_abc_refuse("code outside the block of method", m);
    else if (ixa_abc_body_traits_check(block, body) != 0) status = ixa_abc_refuse("bad slot traits of method", m);
  }
  if (status != 0) return status;
  uint8_t *used = (uint8_t *)ixa_alloc(block->size / 8 + 1);
  memset(used, 0, block->size / 8 + 1);
  mark_checked(block, used);
  for (int32_t m = 0; m < methods && status == 0; m++) {
    uint8_t *body = ixa_abc_method_body(block, m);
    if (body && !body_apart(block, body, used)) status = ixa_abc_refuse("body overlapping another of method", m);
  }
  ixa_free(used);
  if (status == 0) status = check_bodiless(block);
  for (int32_t m = 0; m < methods && status == 0; m++) {
    uint8_t *body = ixa_abc_method_body(block, m);
    if (body && ixa_abc_body_check(block, body) != 0) status = ixa_abc_refuse("bad code of method", m);
  }
  // Every body passed: a refused block is left as it came.
  for (int32_t m = 0; m < methods && status == 0; m++)
    if (uint8_t *body = ixa_abc_method_body(block, m)) ixab_abc_method_body_info_to_new_code(block, body);
  return status;
}

// A block that had no bodies to prepare had none checked either: such a
// body is checked here, each time it is asked for.
bool ixa_abc_body_prepared(const ixa_abc_block *block, const uint8_t *body) {
  if (!(body[0] & IXA_ABC_BODY_CONVERTED)) return false;
  if (!(ixa_abc_u16(block->info + kFlags) & IXA_ABC_FLAG_NO_BODIES)) return true;
  uint8_t *b = const_cast<uint8_t *>(body);
  return exceptions_ok(block, body) && ixa_abc_body_check(block, b) == 0;
}

int32_t ixa_abc_block_prepare(ixa_abc_block *record, ixa_data *data, uint8_t *block, int32_t size) {
  record->info = block;
  record->pool = nullptr;
  record->size = size;
  record->data = data;
  if (!block || !header_ok(record)) return ixa_abc_refuse("tables outside the block of size", size);
  record->pool = block + IXA_ABC_INFO_SIZE;
  if (int32_t status = ixa_abc_infos_check(record)) return status;
  if (ixa_abc_u16(block + kFlags) & IXA_ABC_FLAG_NO_BODIES) return 0;
  int32_t status = check_bodies(record);
  if (status != 0) return status;
  for (int32_t m = 0; m < ixa_abc_method_count(record); m++)
    if (uint8_t *body = ixa_abc_method_body(record, m)) ixa_abc_body_mark_prologue(record, body);
  return 0;
}
