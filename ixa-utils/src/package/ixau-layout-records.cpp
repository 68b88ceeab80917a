// Layout records (named placements of an image) and group records (named
// lists of layout ids).
#include <string.h>

#include "heap/ixau-heap.h"
#include "log/ixau-log.h"
#include "package/ixau-records.h"

namespace {

// What differs between the two kinds of this file.
template <typename Record>
struct kind_of;
// The templates below take the kind's log name, id kind and table from these specializations, so
// layouts and groups share one set of lookups. The general template is only declared, so using the
// lookups with another record type fails to compile.
template <>
struct kind_of<ixau_layout> {
  static constexpr const char *name = "layout";
  static constexpr int32_t kind = IXAU_KIND_LAYOUT;
  static ixau_table &table(ixau_package *package) { return package->layouts; }
};
template <>
struct kind_of<ixau_group> {
  static constexpr const char *name = "group";
  static constexpr int32_t kind = IXAU_KIND_GROUP;
  static ixau_table &table(ixau_package *package) { return package->groups; }
};

// Shared lookup by id. The kind is checked first because the same slot and index could also be
// valid in another table, and a layout id must not return a group. The package must be live and
// the index within its table before the record is touched.
template <typename Record>
Record *record_w_get(const char *operation, int32_t id) {
  using K = kind_of<Record>;
  if (id <= 0 || ixau_id_kind(id) != K::kind) {
    ixau_log_warning(ixau_package_module_name, "%s %s id invalid(%#x)", operation, K::name, (unsigned)id);
    return nullptr;
  }
  ixau_package *package = ixau_package_w_get_by_slot(operation, id);
  if (!ixau_package_live(package)) return nullptr;
  ixau_table &table = K::table(package);
  int32_t index = ixau_id_index(id);
  if (index >= table.count) {
    ixau_log_warning(ixau_package_module_name, "%s %s index in package error(%d/%d)", operation, K::name, index,
                     table.count);
    return nullptr;
  }
  Record *record = static_cast<Record *>(table.records) + index;
  // An index can be in range and still hold another record than the id was made for; the stored id
  // decides.
  if (record->id != id) {
    ixau_log_warning(ixau_package_module_name, "%s %s id is old?(%#x)", operation, K::name, (unsigned)id);
    return nullptr;
  }
  return record;
}

// Goes by position in the table, so there is no stored id to compare and the range check alone
// guards the access.
template <typename Record>
Record *record_by_index(const char *operation, int32_t package_id, int32_t index) {
  ixau_package *package = ixau_package_w_get(operation, package_id);
  if (!package) return nullptr;
  ixau_table &table = kind_of<Record>::table(package);
  if (index < 0 || index >= table.count) {
    ixau_log_warning(ixau_package_module_name, "%s %s index error(%d)", operation, kind_of<Record>::name, index);
    return nullptr;
  }
  return static_cast<Record *>(table.records) + index;
}

template <typename Record>
Record *find_in(ixau_package *package, const char *name) {
  ixau_table &table = kind_of<Record>::table(package);
  auto *records = static_cast<Record *>(table.records);
  // The first record of a name wins, and names are compared strictly. The add calls do not look
  // for an existing name, so duplicates can occur.
  for (uint16_t i = 0; i < table.count; i++)
    if (ixau_name_equal(records[i].name, name, false)) return &records[i];
  return nullptr;
}

// Searches live packages in slot order, so with equal names the package in the lowest slot
// supplies the id. A null name ends the loop at once.
template <typename Record>
int32_t id_by_name(const char *name) {
  for (int32_t i = 0; name && i < ixau_package_table_size(); i++) {
    ixau_package *package = ixau_package_at(i);
    if (!ixau_package_live(package)) continue;
    if (const Record *record = find_in<Record>(package, name)) return record->id;
  }
  return IXAU_E_NOT_FOUND;
}

template <typename Record>
int32_t id_in_package(const char *operation, int32_t package_id, const char *name) {
  ixau_package *package = ixau_package_w_get(operation, package_id);
  // Both the package and the name are tested here because find_in uses them without a check of its
  // own.
  const Record *record = package && name ? find_in<Record>(package, name) : nullptr;
  return record ? record->id : IXAU_E_NOT_FOUND;
}

int32_t layout_info(ixau_layout_info *info, const ixau_layout *layout) {
  if (!layout) return IXAU_E_NOT_FOUND;
  if (!info) return IXAU_OK;
  memset(info, 0, sizeof *info);
  info->layout_id = (uint32_t)layout->id;
  // A layout whose image was not given or not found reports the image id 0.
  info->image_id = layout->image ? (uint32_t)layout->image->id : 0;
  info->x = layout->x;
  info->y = layout->y;
  info->width = layout->width;
  info->height = layout->height;
  info->rotation = layout->rotation;
  info->flip = layout->flip;
  info->vertical_center = layout->vertical_center;
  info->horizontal_center = layout->horizontal_center;
  info->name = layout->name;
  return IXAU_OK;
}

int32_t group_info(ixau_group_info *info, const ixau_group *group) {
  if (!group) return IXAU_E_NOT_FOUND;
  // The info points at the group's own id array instead of a copy, so callers must neither free it
  // nor keep it longer than the group.
  if (info) *info = {(uint32_t)group->id, group->count, group->layouts};
  return IXAU_OK;
}

// Reads a 12-bit two's complement field: 0x7FF is 2047, 0x800 is -2048 and 0xFFF is -1. From the
// word 0x00FFE005, shift 0 gives 5 and shift 12 gives -2.
int16_t signed12(uint32_t word, int shift) {
  int32_t value = (int32_t)((word >> shift) & 0xFFF);
  return (int16_t)(value >= 0x800 ? value - 0x1000 : value);
}

}  // namespace

ixau_layout *ixau_layout_w_get(const char *operation, int32_t id) { return record_w_get<ixau_layout>(operation, id); }
ixau_group *ixau_group_w_get(const char *operation, int32_t id) { return record_w_get<ixau_group>(operation, id); }

extern "C" {

int32_t ixau_layout_get_id(const char *name) { return id_by_name<ixau_layout>(name); }

int32_t ixau_layout_get_id_in_package(int32_t package_id, const char *name) {
  return id_in_package<ixau_layout>("ixau_layout_get_id_in_package", package_id, name);
}

int32_t ixau_layout_get(ixau_layout_info *info, int32_t layout_id) {
  return layout_info(info, ixau_layout_w_get("ixau_layout_get", layout_id));
}

int32_t ixau_layout_get_by_index(ixau_layout_info *info, int32_t package_id, int32_t index) {
  return layout_info(info, record_by_index<ixau_layout>("ixau_layout_get_by_index", package_id, index));
}

// Unpacks three words, each holding two signed 12-bit numbers; the third also carries flip and
// rotation above them. Every call makes a new record, even for a name already in the package.
int32_t ixau_layout_add(int32_t package_id, const ixau_packed_layout *packed, const char *name) {
  ixau_package *package = ixau_package_w_get("ixau_layout_add", package_id);
  if (!package || !packed) return IXAU_E_NOT_FOUND;
  ixau_layout *layout = ixau_new_layout_w_nr_core(package);
  layout->name = ixau_strdup(name ? name : "");
  layout->x = signed12(packed->x_width, 0);
  layout->width = signed12(packed->x_width, 12);
  layout->y = signed12(packed->y_height, 0);
  layout->height = signed12(packed->y_height, 12);
  layout->base_width = signed12(packed->base_flip_rotation, 0);
  layout->base_height = signed12(packed->base_flip_rotation, 12);
  // Flip is bits 24 and 25, rotation bits 26 and 27. The word 0x06000000 gives flip 2 and rotation
  // 1.
  layout->flip = (uint8_t)(packed->base_flip_rotation >> 24 & 3);
  layout->rotation = (uint8_t)(packed->base_flip_rotation >> 26 & 3);
  if (packed->name_offset) {
    // The offset counts bytes from the packed record itself, so the record must be passed where it
    // lies in its data; a copy made elsewhere would point at the wrong text. An offset of 0 means
    // no image.
    const char *image_name = reinterpret_cast<const char *>(packed) + packed->name_offset;
    // The image is looked up in all live packages, once, at this moment. Images must be added
    // before the layouts that name them, since one added later is not linked.
    layout->image = ixau_image_w_find(nullptr, image_name, false);
  }
  return layout->id;
}

int32_t ixau_group_get_id(const char *name) { return id_by_name<ixau_group>(name); }

int32_t ixau_group_get_id_in_package(int32_t package_id, const char *name) {
  return id_in_package<ixau_group>("ixau_group_get_id_in_package", package_id, name);
}

int32_t ixau_group_get(ixau_group_info *info, int32_t group_id) {
  return group_info(info, ixau_group_w_get("ixau_group_get", group_id));
}

int32_t ixau_group_get_by_index(ixau_group_info *info, int32_t package_id, int32_t index) {
  return group_info(info, record_by_index<ixau_group>("ixau_group_get_by_index", package_id, index));
}

// Copies part of a group's ids, limited by the count asked for, the buffer's capacity and what the
// group has from first on. With 10 ids, first 7, count 8 and capacity 5, three are copied. The
// result is IXAU_OK and not the number copied, and the rest of the buffer is left as it was.
int32_t ixau_group_get_layouts(int32_t *ids, int32_t count, int32_t group_id, int32_t first, int32_t capacity) {
  const ixau_group *group = ixau_group_w_get("ixau_group_get_layouts", group_id);
  if (!group) return IXAU_E_NOT_FOUND;
  int32_t wanted = count < capacity ? count : capacity;
  // The sign is tested before the unsigned comparison, as a negative first would turn into a huge
  // number. A start outside the group leaves nothing to copy, which is not an error.
  int32_t inside = first >= 0 && (uint32_t)first < group->count ? (int32_t)group->count - first : 0;
  int32_t copied = wanted < inside ? wanted : inside;
  if (ids && copied > 0) memcpy(ids, group->layouts + first, (size_t)copied * sizeof(int32_t));
  return IXAU_OK;
}

int32_t ixau_group_add(int32_t package_id, const ixau_packed_group *packed, const char *name) {
  ixau_package *package = ixau_package_w_get("ixau_group_add", package_id);
  if (!package || !packed) return IXAU_E_NOT_FOUND;
  // A group names a run of the package's layouts by position, so those must be added first. With
  // 10 layouts, first 8 and count 2 fits, while count 3 is refused before any record is made.
  if ((uint32_t)packed->first + packed->count > package->layouts.count) {
    ixau_log_warning(ixau_package_module_name, "%s layouts %d+%d outside the package's %d", "ixau_group_add",
                     packed->first, packed->count, package->layouts.count);
    return IXAU_E_NOT_FOUND;
  }
  ixau_group *group = ixau_new_group_w_nr_core(package);
  group->name = ixau_strdup(name ? name : "");
  group->count = packed->count;
  // An empty group is allowed and gets no array, so readers must go by its count.
  if (packed->count) {
    group->layouts = static_cast<int32_t *>(ixau_malloc(packed->count * (int32_t)sizeof(int32_t)));
    const auto *layouts = static_cast<const ixau_layout *>(package->layouts.records);
    // Positions become layout ids here, which callers can pass straight to ixau_layout_get.
    for (uint16_t i = 0; i < packed->count; i++) group->layouts[i] = layouts[packed->first + i].id;
  }
  return group->id;
}

}  // extern "C"
