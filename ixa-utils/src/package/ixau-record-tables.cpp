// Record tables: one allocation per package and kind, sized by the list
// being read or by the kind's default capacity for single adds.
#include <string.h>

#include "boot/ixau-texture-calls.h"
#include "heap/ixau-heap.h"
#include "log/ixau-log.h"
#include "package/ixau-package-module.h"
#include "package/ixau-records.h"

namespace {

// Hands out zeroed, numbered records from one fixed-size array per package and kind, and frees
// them all together. A static row per kind gives the record size, limits and the package member
// that holds the array, so one append path serves all five kinds. A reader that knows its list's
// length reserves first; otherwise the first append reserves a default. Arrays do not grow
// afterwards, which keeps record pointers valid until the release.
struct table_kind {
  const char *name;
  size_t record_size;
  int32_t limit;
  int32_t default_capacity_kind;  // -1: a fixed default
  int32_t fixed_default;
  ixau_table ixau_package::*table;
};

// The kind number is the index here, so the rows must stay in the order of the IXAU_TABLE_ values.
const table_kind table_kinds[] = {
    {"textures", sizeof(ixau_texture_record), 16383, IXAU_CAPACITY_TEXTURES, 0, &ixau_package::textures},
    {"images", sizeof(ixau_image), 32767, IXAU_CAPACITY_IMAGES, 0, &ixau_package::images},
    {"layouts", sizeof(ixau_layout), 32767, -1, 16, &ixau_package::layouts},
    {"groups", sizeof(ixau_group), 32767, -1, 8, &ixau_package::groups},
    {"ftextures", sizeof(ixau_texture_record), 16383, -1, 8, &ixau_package::ftextures},
};

void *next_record(ixau_package *package, int32_t kind) {
  const table_kind &k = table_kinds[kind];
  ixau_table &table = package->*k.table;
  if (!table.records) {
    int32_t capacity = k.default_capacity_kind >= 0 ? ixau_package_default_capacity(k.default_capacity_kind)
                                                    : k.fixed_default;
    ixau_records_reserve(package, kind, capacity, "ixau_new_record");
  }
  // The array cannot be enlarged, because other records may already point into it; running out of
  // room is therefore fatal.
  if (table.count >= table.capacity)
    ixau_log_fatal(ixau_package_module_name, "ixautils %s nr overflow(%d/%d)", k.name, table.count + 1,
                   table.capacity);
  uint8_t *record = static_cast<uint8_t *>(table.records) + table.count * k.record_size;
  memset(record, 0, k.record_size);
  int32_t index = table.count++;
  int32_t slot = ixau_id_slot(package->id);
  // Indexed by the same kind number as table_kinds, so both lists change together. Font textures
  // share the texture kind and differ only in their index range.
  static const int32_t record_kinds[] = {IXAU_KIND_TEXTURE, IXAU_KIND_IMAGE, IXAU_KIND_LAYOUT, IXAU_KIND_GROUP,
                                         IXAU_KIND_TEXTURE};
  // Font textures continue the texture ids from IXAU_FTEXTURE_BASE.
  int32_t id_index = kind == IXAU_TABLE_FTEXTURES ? index + IXAU_FTEXTURE_BASE : index;
  int32_t id = ixau_make_id(record_kinds[kind], slot, id_index);
  // Works for every record type only while the id stays the first member.
  memcpy(record, &id, sizeof id);  // every record starts with its id
  return record;
}

void free_textures(ixau_table &table) {
  auto *textures = static_cast<ixau_texture_record *>(table.records);
  for (uint16_t i = 0; i < table.count; i++) {
    if (textures[i].handle) ixau_render_destroy_texture(textures[i].handle);
    ixau_free(textures[i].text);
  }
  ixau_free(table.records);
  table = {};
}

template <typename Record>
void free_named(ixau_table &table) {
  auto *records = static_cast<Record *>(table.records);
  for (uint16_t i = 0; i < table.count; i++) ixau_free(records[i].name);
  ixau_free(table.records);
  table = {};
}

}  // namespace

int32_t ixau_records_reserve(ixau_package *package, int32_t kind, int32_t count, const char *operation) {
  const table_kind &k = table_kinds[kind];
  ixau_table &table = package->*k.table;
  // Reserving twice would lose the first array and every record in it, so the table must still be
  // unallocated.
  IXAU_ASSERT(!table.records && count > 0);
  if (count > k.limit) {
    ixau_log_warning(ixau_package_module_name, "%s in %s overflow", operation, package->name);
    count = k.limit;
  }
  table.records = ixau_malloc((int32_t)(count * k.record_size));
  table.count = 0;
  // The limits above are at most 32767, so the narrowing is exact, and a record's index fits the
  // 15 bits an id has for it.
  table.capacity = (uint16_t)count;
  return count;
}

ixau_texture_record *ixau_new_texture_nr_core(ixau_package *package) {
  return static_cast<ixau_texture_record *>(next_record(package, IXAU_TABLE_TEXTURES));
}

ixau_texture_record *ixau_new_ftexture_nr_core(ixau_package *package) {
  return static_cast<ixau_texture_record *>(next_record(package, IXAU_TABLE_FTEXTURES));
}

ixau_image *ixau_new_image_w_nr_core(ixau_package *package) {
  return static_cast<ixau_image *>(next_record(package, IXAU_TABLE_IMAGES));
}

ixau_layout *ixau_new_layout_w_nr_core(ixau_package *package) {
  return static_cast<ixau_layout *>(next_record(package, IXAU_TABLE_LAYOUTS));
}

ixau_group *ixau_new_group_w_nr_core(ixau_package *package) {
  return static_cast<ixau_group *>(next_record(package, IXAU_TABLE_GROUPS));
}

// Groups own a second allocation, their layout list, which has to go before free_named releases
// the group records that point to it. Each table is reset to empty, so a second call finds nothing
// to free.
void ixau_records_free(ixau_package *package) {
  free_textures(package->textures);
  free_textures(package->ftextures);
  free_named<ixau_image>(package->images);
  auto *groups = static_cast<ixau_group *>(package->groups.records);
  for (uint16_t i = 0; i < package->groups.count; i++) ixau_free(groups[i].layouts);
  free_named<ixau_layout>(package->layouts);
  free_named<ixau_group>(package->groups);
}

ixau_package *ixau_record_package(int32_t id) {
  ixau_package *package = ixau_package_at(ixau_id_slot(id));
  return ixau_package_live(package) ? package : nullptr;
}

bool ixau_name_equal(const char *a, const char *b, bool loose) {
  if (!a || !b) return false;
  if (!loose) return strcmp(a, b) == 0;
  // Both strings advance in step and the characters are compared after '-' becomes '_', so "a-b"
  // equals "a_b". The end is tested after the difference, so a shorter string fails on its
  // terminator.
  for (;; a++, b++) {
    char x = *a == '-' ? '_' : *a, y = *b == '-' ? '_' : *b;
    if (x != y) return false;
    if (!x) return true;
  }
}
