// The package table and the module state: create level, id serial,
// capacity defaults. Records are destroyed in place (id 0) and freed at
// compaction, so ids met during a walk never dangle.
#include <string.h>

#include "heap/ixau-heap.h"
#include "log/ixau-log.h"
#include "package/ixau-package-module.h"
#include "package/ixau-package.h"
#include "package/ixau-shape.h"

const char ixau_package_module_name[] = "ixau-package";

namespace {

// Largest table of each single-add kind.
const int32_t capacity_limits[IXAU_CAPACITY_KINDS] = {16383, 32767, 32767, 32767};
const int32_t capacity_defaults[IXAU_CAPACITY_KINDS] = {16, 32, 32, 16};

struct package_module {
  ixau_package **slots;
  int32_t size;
  int32_t max_nr_packages;  // negative: the table grows and shrinks
  uint8_t create_level;
  uint32_t serial;
  int32_t capacity[IXAU_CAPACITY_KINDS];
};

package_module packages;

void table_resize(int32_t size) {
  if (size == packages.size) return;
  if (size == 0) {
    ixau_free(packages.slots);
    packages.slots = nullptr;
  } else {
    packages.slots = static_cast<ixau_package **>(
        ixau_realloc(packages.slots, size * (int32_t)sizeof(ixau_package *)));
    for (int32_t i = packages.size; i < size; i++) packages.slots[i] = nullptr;
  }
  packages.size = size;
}

void record_free(int32_t slot) {
  ixau_package *package = packages.slots[slot];
  if (!package) return;
  if (ixau_package_live(package)) ixau_package_destroy(package);
  ixau_free(package);
  packages.slots[slot] = nullptr;
}

// A free slot: an empty one, a dead record's, or a new one while the table
// may grow; -1 when the table is full.
int32_t slot_take(void) {
  for (int32_t i = 0; i < packages.size; i++) {
    if (!packages.slots[i]) return i;
    if (!ixau_package_live(packages.slots[i])) {
      record_free(i);
      return i;
    }
  }
  if (packages.max_nr_packages >= 0 || packages.size >= IXAU_PACKAGE_SLOTS_MAX) return -1;
  table_resize(packages.size + 1);
  return packages.size - 1;
}

}  // namespace

int32_t ixau_make_id(int32_t kind, int32_t slot, int32_t index) {
  uint32_t generation = packages.serial++ & 0xF;
  return (int32_t)((uint32_t)kind << 27 | generation << 23 | (uint32_t)slot << 15 | (uint32_t)index);
}

int32_t ixau_package_table_size(void) { return packages.size; }

ixau_package *ixau_package_at(int32_t slot) {
  return slot >= 0 && slot < packages.size ? packages.slots[slot] : nullptr;
}

bool ixau_package_live(const ixau_package *package) { return package && package->id > 0; }

uint8_t ixau_current_create_level(void) { return packages.create_level; }

ixau_package *ixau_package_w_get_by_slot(const char *operation, int32_t id) {
  int32_t slot = ixau_id_slot(id);
  if (slot >= packages.size) {
    ixau_log_warning(ixau_package_module_name, "%s package index error(%d)", operation, slot);
    return nullptr;
  }
  return packages.slots[slot];
}

ixau_package *ixau_package_w_get(const char *operation, int32_t id) {
  ixau_package *package = nullptr;
  if (id > 0 && ixau_id_kind(id) == IXAU_KIND_PACKAGE) package = ixau_package_w_get_by_slot(operation, id);
  if (package && package->id == id) return package;
  ixau_log_warning(ixau_package_module_name, "%s package id invalid(%#x)", operation, (unsigned)id);
  return nullptr;
}

int32_t ixauloc_new_package(const char *name) {
  if (ixauloc_get_package_id(name) > 0)
    ixau_log_warning(ixau_package_module_name, "package[%s] multi entried.", name);
  int32_t slot = slot_take();
  if (slot < 0) {
    ixau_log_warning(ixau_package_module_name, "ixautils nr packages overflow(%d)",
                     packages.max_nr_packages >= 0 ? packages.max_nr_packages : packages.size);
    return IXAU_E_ARG;
  }
  auto *package = static_cast<ixau_package *>(ixau_malloc(sizeof(ixau_package)));
  memset(package, 0, sizeof *package);
  package->platform = IXAU_PLATFORM_UNSET;
  package->encoding = IXAU_ENCODING_UNSET;
  package->shape_type = IXAU_SHAPE_TYPE_UNSET;
  package->id = ixau_make_id(IXAU_KIND_PACKAGE, slot, slot);
  package->name = ixau_strdup(name ? name : "");
  packages.slots[slot] = package;
  ixau_package_w_add_level(package);
  ixau_shapes_mark_for_lookup();
  return package->id;
}

int32_t ixauloc_get_package_id(const char *name) {
  if (!name) return IXAU_E_NOT_FOUND;
  for (int32_t i = 0; i < packages.size; i++) {
    const ixau_package *package = packages.slots[i];
    if (ixau_package_live(package) && strcmp(package->name, name) == 0) return package->id;
  }
  return IXAU_E_NOT_FOUND;
}

const char *ixauloc_get_package_name(int32_t id) {
  const ixau_package *package = ixau_package_w_get("ixauloc_get_package_name", id);
  return package ? package->name : nullptr;
}

void ixau_package_compact(void) {
  for (int32_t i = 0; i < packages.size; i++) {
    ixau_package *package = packages.slots[i];
    if (ixau_package_live(package) && package->nr_levels == 0 && !ixau_package_is_held(package))
      ixau_package_destroy(package);
  }
  for (int32_t i = 0; i < packages.size; i++)
    if (packages.slots[i] && !ixau_package_live(packages.slots[i])) record_free(i);
  if (packages.max_nr_packages >= 0) return;
  int32_t used = packages.size;
  while (used > 0 && !packages.slots[used - 1]) used--;
  table_resize(used);
}

int32_t ixauloc_package_set_max_nr_packages(int32_t count) {
  if (count == 0 || count > IXAU_PACKAGE_SLOTS_MAX) {
    ixau_log_warning(ixau_package_module_name, "%s(%d) out of range",
                     "ixauloc_package_set_max_nr_packages", count);
    return IXAU_E_ARG;
  }
  if (count == packages.max_nr_packages) return IXAU_OK;
  if (count < 0) {
    packages.max_nr_packages = -1;
    return IXAU_OK;
  }
  for (int32_t i = count; i < packages.size; i++) {
    ixau_package *package = packages.slots[i];
    if (ixau_package_live(package) && (package->nr_levels > 0 || ixau_package_is_held(package)))
      ixau_log_fatal(ixau_package_module_name, "%s(%d) can not set",
                     "ixauloc_package_set_max_nr_packages", count);
  }
  packages.max_nr_packages = count;
  for (int32_t i = count; i < packages.size; i++) record_free(i);
  table_resize(count);
  return IXAU_OK;
}

int32_t ixau_package_set_default_capacity(int32_t kind, int32_t capacity) {
  IXAU_ASSERT(kind >= 0 && kind < IXAU_CAPACITY_KINDS);
  if (capacity < 1 || capacity > capacity_limits[kind]) {
    ixau_log_warning(ixau_package_module_name, "%s(%d) out of range", "ixau_package_set_default_capacity",
                     capacity);
    return IXAU_E_ARG;
  }
  packages.capacity[kind] = capacity;
  return IXAU_OK;
}

int32_t ixau_package_default_capacity(int32_t kind) { return packages.capacity[kind]; }

void ixau_package_module_init(void) {
  memset(&packages, 0, sizeof packages);
  packages.max_nr_packages = -1;
  memcpy(packages.capacity, capacity_defaults, sizeof packages.capacity);
}

int32_t ixau_package_module_term(void) {
  int32_t result = IXAU_OK;
  for (int32_t i = 0; i < packages.size; i++) {
    ixau_package *package = packages.slots[i];
    if (!ixau_package_live(package)) continue;
    if (result == IXAU_OK) ixau_log_warning(ixau_package_module_name, "package remain.");
    ixau_log_warning(ixau_package_module_name, "package [%s] remain.", package->name);
    result = IXAU_E_REMAIN;
  }
  for (int32_t i = 0; i < packages.size; i++) record_free(i);
  table_resize(0);
  ixau_package_module_init();
  return result;
}

int32_t ixau_set_create_level_local(int32_t level) {
  if (level < 0 || level > IXAU_LEVEL_MAX) {
    ixau_log_warning(ixau_package_module_name, "%s(%d) level error.", "ixau_set_create_level", level);
    return IXAU_E_ARG;
  }
  packages.create_level = (uint8_t)level;
  ixa_set_create_level((uint32_t)level);
  return IXAU_OK;
}
