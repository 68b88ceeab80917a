// Constant-pool strings and multiname names.
#include "ixa-abc-names.h"

#include <string.h>

#include "ixa-class-table.h"
#include "ixa-data.h"
#include "ixa-str32.h"

// Turns indices of a block's constant pool into strings, multinames, integers and doubles. Each
// lookup goes through pool_entry, which yields an offset from block->info or -1, and the callers
// turn -1 into false, 0 or 0.0. The multiname functions build on one another: the entry word gives
// a string index, that index gives a name, and the name together with its namespace gives a
// built-in class.
enum {
  kLocalStringCount = 0x0E,
  kIntegerPool = 0x16,
  kDoublePool = 0x1C,
  kStringTable = 0x1E,
  kNamespaceTable = 0x22,
  kMultinameTable = 0x26,
  kDepth = 8
};

// Offset (from the block) of entry `index` of a pool table, or -1.
static int64_t pool_entry(const ixa_abc_block *block, int32_t table, int32_t index, int32_t size) {
  // Index 0 means none, yet its slot is still counted in the table. Table offsets count from the
  // end of the 48-byte info: an offset of 0x60, index 3 and size 4 give 48 + 96 + 12 = 156. The
  // 64-bit sum keeps a large index from wrapping past the size test.
  if (!block->pool || index <= 0) return -1;
  int64_t at = IXA_ABC_INFO_SIZE + (int64_t)ixa_abc_u16(block->pool + table) + (int64_t)index * size;
  return at + size <= block->size ? at : -1;
}

bool ixa_abc_get_string(const ixa_abc_block *block, int32_t index, ixa_name_ref *name) {
  name->text = nullptr;
  name->id = 0;
  int64_t at = pool_entry(block, kStringTable, index, 2);
  if (at < 0) return false;
  uint16_t entry = (uint16_t)ixa_abc_u16(block->info + at);
  // For a local string the entry is itself the name id, so text stays null and callers must be
  // ready to look the id up.
  if (index < (int32_t)ixa_abc_u16(block->pool + kLocalStringCount)) {
    if (entry < IXA_NAME_FIRST || entry > IXA_NAME_LAST) return false;
    name->id = entry;
    return true;
  }
  if (!block->data) return false;
  ixa_string_info info;
  ixa_data_string_info(block->data, entry, &info);
  name->text = info.text;
  name->id = info.value;
  return true;
}

const char *ixa_abc_get_string_text(const ixa_abc_block *block, int32_t index) {
  ixa_name_ref name;
  if (!ixa_abc_get_string(block, index, &name)) return "???";
  if (name.text) return name.text;
  const char *text = ixa_builtin_name_get(name.id);
  return text ? text : "???";
}

uint32_t ixa_abc_multiname(const ixa_abc_block *block, int32_t index) {
  int64_t at = pool_entry(block, kMultinameTable, index, 4);
  return at < 0 ? 0 : ixa_abc_u32(block->info + at);
}

// The name's string index by kind; a type name takes its base's name
// (a chain of type names ends after a few steps).
int32_t ixa_abc_multiname_name_index(const ixa_abc_block *block, int32_t index) {
  for (int32_t depth = 0; depth < kDepth; depth++) {
    uint32_t entry = ixa_abc_multiname(block, index);
    // The word holds the kind in its top 4 bits and two 14-bit fields below. 0x1000C005 is kind 1
    // with a = 3 and b = 5: a QName whose namespace is 3 and whose name is string 5.
    int32_t a = (int32_t)(entry >> 14 & 0x3FFF), b = (int32_t)(entry & 0x3FFF);
    switch (entry >> 28) {
      case IXA_MULTINAME_QNAME: case IXA_MULTINAME_QNAME_A:
      case IXA_MULTINAME_RTQNAME: case IXA_MULTINAME_RTQNAME_A:
        return b;
      case IXA_MULTINAME_MULTINAME: case IXA_MULTINAME_MULTINAME_A:
        return a;
      case IXA_MULTINAME_TYPE_NAME:
        index = a;
        continue;
    }
    return 0;
  }
  return 0;
}

bool ixa_abc_multiname_name(const ixa_abc_block *block, int32_t index, ixa_name_ref *name) {
  return ixa_abc_get_string(block, ixa_abc_multiname_name_index(block, index), name);
}

bool ixa_abc_multiname_is_attribute(const ixa_abc_block *block, int32_t index) {
  uint32_t kind = ixa_abc_multiname(block, index) >> 28;
  // These are the five A and LA kinds; a type name (11) is not followed to its base here.
  return kind == 2 || kind == 4 || kind == 6 || kind == 8 || kind == 10;
}

bool ixa_abc_multiname_ns_name(const ixa_abc_block *block, int32_t index, ixa_name_ref *ns) {
  ns->text = nullptr;
  ns->id = 0;
  uint32_t entry = ixa_abc_multiname(block, index);
  uint32_t kind = entry >> 28;
  if (kind != IXA_MULTINAME_QNAME && kind != IXA_MULTINAME_QNAME_A) return false;
  int64_t at = pool_entry(block, kNamespaceTable, (int32_t)(entry >> 14 & 0x3FFF), 4);
  if (at < 0) return false;
  int32_t string = (int32_t)(ixa_abc_u32(block->info + at) & 0xFFFFFF);
  // A namespace without a string, one whose string can't be read and one with empty text all
  // become the same id, so callers have a single value to compare against.
  if (string == 0 || !ixa_abc_get_string(block, string, ns) || (ns->text && !ns->text[0])) {
    ns->text = nullptr;
    ns->id = IXA_NAME_EMPTY;
  }
  return true;
}

int32_t ixa_abc_multiname_builtin_class(const ixa_abc_block *block, int32_t index) {
  ixa_name_ref name;
  if (!ixa_abc_multiname_name(block, index, &name) || name.id < IXA_NAME_FIRST) return 0;
  int32_t n = ixa_built_in_class_find_by_name_id(name.id, false);
  // This second lookup runs when the first finds nothing, and its result is returned without the
  // package comparison below.
  if (n == 0) return ixa_built_in_class_find_by_name_id(name.id, true);
  // A QName must also name the class's package (the public namespace for
  // top-level classes); other kinds are taken by name.
  ixa_name_ref ns;
  if (!ixa_abc_multiname_ns_name(block, index, &ns)) return n;
  int32_t package = ns.id == IXA_NAME_EMPTY ? (int32_t)IXA_PACKAGE_TOP_LEVEL : (int32_t)ns.id;
  return ixa_built_in_class_get_package_id(n) == package ? n : 0;
}

int32_t ixa_abc_pool_integer(const ixa_abc_block *block, int32_t index) {
  int64_t at = pool_entry(block, kIntegerPool, index, 4);
  return at < 0 ? 0 : (int32_t)ixa_abc_u32(block->info + at);
}

double ixa_abc_pool_double(const ixa_abc_block *block, int32_t index) {
  int64_t at = pool_entry(block, kDoublePool, index, 8);
  if (at < 0) return 0.0;
  // The low word comes first. Going through bytes and memcpy means the entry needs no 8-byte
  // alignment.
  uint64_t bits = ixa_abc_u32(block->info + at) | (uint64_t)ixa_abc_u32(block->info + at + 4) << 32;
  double d;
  memcpy(&d, &bits, sizeof d);
  return d;
}
