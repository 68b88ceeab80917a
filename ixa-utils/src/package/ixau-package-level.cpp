// Create levels, holding and destruction. A package lives while it has a
// level, or while another package that has a level lists it as a depend.
#include <string.h>

#include "fontlib/ixau-fontlib.h"
#include "heap/ixau-heap.h"
#include "log/ixau-log.h"
#include "package/ixau-package.h"
#include "package/ixau-records.h"
#include "package/ixau-shape.h"

namespace {

constexpr uint16_t level_step = 32;

bool lists(const ixau_package *package, int32_t id) {
  for (uint16_t i = 0; i < package->nr_depends; i++)
    if (package->depends[i] == id) return true;
  return false;
}

void level_remove_at(ixau_package *package, uint16_t index) {
  memmove(package->levels + index, package->levels + index + 1, package->nr_levels - index - 1u);
  package->nr_levels--;
}

// The last entry equal to the create level, else the last holding the
// highest level.
uint16_t level_to_release(const ixau_package *package) {
  uint8_t current = ixau_current_create_level();
  uint16_t highest = 0;
  for (uint16_t i = package->nr_levels; i-- > 0;)
    if (package->levels[i] == current) return i;
  for (uint16_t i = 1; i < package->nr_levels; i++)
    if (package->levels[i] >= package->levels[highest]) highest = i;
  return highest;
}

template <typename Record>
bool points_into(const Record *record, const ixau_table &table) {
  auto *first = static_cast<const Record *>(table.records);
  return record && first && record >= first && record < first + table.capacity;
}

// Images and layouts of other packages may use this package's textures and
// images; they forget them before the records go.
void forget_references_into(const ixau_package *dying) {
  for (int32_t i = 0; i < ixau_package_table_size(); i++) {
    ixau_package *other = ixau_package_at(i);
    if (other == dying || !ixau_package_live(other)) continue;
    auto *images = static_cast<ixau_image *>(other->images.records);
    for (uint16_t j = 0; j < other->images.count; j++)
      if (points_into(images[j].texture, dying->textures)) images[j].texture = nullptr;
    auto *layouts = static_cast<ixau_layout *>(other->layouts.records);
    for (uint16_t j = 0; j < other->layouts.count; j++)
      if (points_into(layouts[j].image, dying->images)) layouts[j].image = nullptr;
  }
}

}  // namespace

void ixau_package_w_add_level(ixau_package *package) {
  if (package->nr_levels == package->level_capacity) {
    package->level_capacity = (uint16_t)(package->level_capacity + level_step);
    package->levels = static_cast<uint8_t *>(ixau_realloc(package->levels, package->level_capacity));
  }
  package->levels[package->nr_levels++] = ixau_current_create_level();
}

void ixau_package_set_weak(int32_t id) {
  ixau_package *package = ixau_package_w_get("ixau_package_set_weak", id);
  IXAU_ASSERT(package && package->nr_levels == 1);
  package->nr_levels = 0;
}

bool ixau_package_is_held(const ixau_package *package) {
  for (int32_t i = 0; i < ixau_package_table_size(); i++) {
    const ixau_package *other = ixau_package_at(i);
    if (other == package || !ixau_package_live(other) || other->nr_levels == 0) continue;
    if (lists(other, package->id)) return true;
  }
  return false;
}

void ixauloc_destroy_package_from_id(int32_t id) {
  ixau_package *package = ixau_package_w_get("ixauloc_destroy_package_from_id", id);
  IXAU_ASSERT(package);
  if (package->nr_levels > 0) level_remove_at(package, level_to_release(package));
  if (package->nr_levels == 0 && !ixau_package_is_held(package)) ixau_package_destroy(package);
}

void ixau_package_destroy(ixau_package *package) {
  int32_t id = package->id;
  package->id = 0;
  ixau_fontlib_remove_package(id);
  ixau_font_texture_set_free(package->font_textures);
  ixau_shapes_free(package);
  forget_references_into(package);
  ixau_shapes_forget_images_of(package);
  ixau_ixas_release(package);
  ixau_records_free(package);
  ixau_free(package->name);
  ixau_free(package->levels);
  ixau_free(package->depends);
  memset(package, 0, sizeof *package);
}

// Level sweeps of ixau_package_control: drop the matching entries of every
// live package, then destroy what nothing keeps.
void ixau_package_sweep_levels(int32_t level, bool and_higher) {
  for (int32_t i = 0; i < ixau_package_table_size(); i++) {
    ixau_package *package = ixau_package_at(i);
    if (!ixau_package_live(package)) continue;
    uint16_t kept = 0;
    for (uint16_t j = 0; j < package->nr_levels; j++) {
      uint8_t entry = package->levels[j];
      bool drop = and_higher ? entry >= level : entry == level;
      if (!drop) package->levels[kept++] = entry;
    }
    package->nr_levels = kept;
  }
  ixau_package_compact();
}
