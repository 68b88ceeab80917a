// Shape records: lookups by id and name, the shape exports, the compact
// copies of geometry they own, and their release with the package.
#include <stdio.h>
#include <string.h>

#include "boot/ixau-settings.h"
#include "heap/ixau-heap.h"
#include "log/ixau-log.h"
#include "package/ixau-package-module.h"
#include "package/ixau-records.h"
#include "package/ixau-shape.h"
#include "swap/ixau-bin.h"


namespace {

// Creates, finds, describes and frees the shape records of a package. Each add function takes the
// next record from new_shape(), gives it its data and ties it by name to an animation-data record,
// which remembers the range of its shapes. Lookups by name go through that range, while lookups by
// id go straight to the index and compare the whole id. What data points to depends on the flags:
// a mesh, a vector shape or a short summary, so readers test the flags before they interpret it.
ixau_shape *shapes_of(const ixau_package *package) { return static_cast<ixau_shape *>(package->shapes.records); }

ixau_shape *new_shape(ixau_package *package) {
  ixau_table &table = package->shapes;
  if (!table.records) {
    int32_t capacity = ixau_package_default_capacity(IXAU_CAPACITY_SHAPES);
    table.records = ixau_malloc(capacity * (int32_t)sizeof(ixau_shape));
    table.capacity = (uint16_t)capacity;
  }
  // The array keeps its address for life because callers and other records hold pointers into it,
  // so a full table is fatal.
  if (table.count >= table.capacity)
    ixau_log_fatal(ixau_package_module_name, "ixautils shapes nr overflow(%d/%d)", table.count + 1, table.capacity);
  ixau_shape *shape = &shapes_of(package)[table.count];
  memset(shape, 0, sizeof *shape);
  // The id must be made before the count rises, since the old count is this record's index.
  shape->id = ixau_make_id(IXAU_KIND_SHAPE, ixau_id_slot(package->id), table.count);
  table.count++;
  return shape;
}

// The shape of a number among an animation-data record's shapes.
ixau_shape *shape_of_ixa(const ixau_ixa *ixa, uint16_t number) {
  // The package comes from the record's id, not from the caller, so this also works when the name
  // was looked up without a package.
  ixau_package *package = ixau_record_package(ixa->id);
  if (!package || ixa->nr_shapes <= 0) return nullptr;
  for (int32_t i = ixa->first_shape; i < ixa->first_shape + ixa->nr_shapes && i < package->shapes.count; i++) {
    ixau_shape *shape = &shapes_of(package)[i];
    // The range may include shapes of other owners, so the owner is compared as well as the
    // number.
    if (shape->ixa_id == ixa->id && shape->number == number) return shape;
  }
  return nullptr;
}

ixau_shape *shape_by_name(const ixau_package *package, const char *name) {
  char base[IXAU_SHAPE_BASE_MAX + 1];
  uint16_t number;
  if (!ixauloc_ngp_geo_analize_name(name, base, sizeof base, &number)) return nullptr;
  const ixau_ixa *ixa = ixau_ixa_w_find(package, base);
  return ixa ? shape_of_ixa(ixa, number) : nullptr;
}

// Preparing comes before the null test, so a call without an info structure still resolves the
// bitmaps and only reports that the shape exists.
int32_t fill_info(ixau_shape_info *info, ixau_shape *shape) {
  if (!shape) return IXAU_E_NOT_FOUND;
  ixau_shape_w_prepare(shape);
  if (!info) return IXAU_OK;
  memset(info, 0, sizeof *info);
  info->shape_id = (uint32_t)shape->id;
  info->geometry = (shape->flags & (IXAU_SHAPE_VECTOR | IXAU_SHAPE_SUMMARY)) ? nullptr : shape->data;
  // The answer points into the shape instead of copying: to its texture field for one bitmap, to
  // the second half of the array for more. Without bitmaps it stays null from the memset. Entries
  // can be null while an image is missing.
  if (shape->nr_bitmaps == 1)
    info->textures = &shape->texture;
  else if (shape->nr_bitmaps > 1)
    info->textures = reinterpret_cast<ixau_texture_record *const *>(shape->bitmaps + shape->nr_bitmaps);
  info->name = ixau_shape_w_get_name(shape);
  return IXAU_OK;
}

// Ids given to the shape exports must carry kind bits.
ixau_shape *shape_arg(const char *operation, int32_t id) {
  // An id without kind bits gives null here with no warning logged.
  if (!((uint32_t)id & IXAU_ALL_ID)) return nullptr;
  return ixau_shape_w_get(operation, id);
}

// Vector shapes and summaries also use the data pointer, so they are ruled out before anything
// reads it as a mesh.
const uint8_t *mesh_of(ixau_shape *shape) {
  return shape && shape->data && !(shape->flags & (IXAU_SHAPE_VECTOR | IXAU_SHAPE_SUMMARY)) ? shape->data : nullptr;
}

// Attaches a new shape to the animation-data record its name's base
// names, or keeps the name itself.
void attach(ixau_package *package, ixau_shape *shape, const char *name) {
  char base[IXAU_SHAPE_BASE_MAX + 1];
  uint16_t number = 0;
  ixau_ixa *ixa = nullptr;
  if (ixauloc_ngp_geo_analize_name(name, base, sizeof base, &number)) ixa = ixau_ixa_w_find(package, base);
  // Stored even if no owner is found; a name off the pattern leaves it 0.
  shape->number = number;
  int32_t index = ixau_id_index(shape->id);
  if (!ixa) {
    // Without an owner the name could not be rebuilt later, so a copy is kept. Shapes with an
    // owner get theirs on first request in ixau_shape_w_get_name().
    shape->name = ixau_strdup(name ? name : "");
    return;
  }
  shape->ixa_id = ixa->id;
  if (ixa->nr_shapes <= 0) {
    ixa->first_shape = (uint16_t)index;
    ixa->nr_shapes = 1;
  } else {
    // Stretches the range to end at the new shape. With the first shape at index 4 and this one at
    // 7, the count becomes 4 and covers 5 and 6 too, whoever owns them.
    ixa->nr_shapes = (int16_t)(index - ixa->first_shape + 1);
  }
}

uint32_t summary_value(const ixau_shape *shape, uint32_t at) {
  uint32_t value;
  memcpy(&value, shape->data + at, sizeof value);
  return value;
}

}  // namespace

bool ixau_shape_w_drawable(const ixau_shape *shape) { return shape->data && !(shape->flags & IXAU_SHAPE_SUMMARY); }

// Valid only for a summary, whose data is the primitive count at 0, the triangle count at 4 and
// four floats from 8. ixau_shape_w_add_summary() writes the same layout.
void ixau_shape_w_summary_rect(const ixau_shape *shape, float *rect) {
  memcpy(rect, shape->data + 8, 4 * sizeof(float));
}

// The counterpart of ixau_shape_w_get() for callers that expect misses: a wrong kind, a bad index
// or an outdated id gives null without a warning from here.
ixau_shape *ixau_shape_w_find(int32_t id) {
  if (id <= 0 || ixau_id_kind(id) != IXAU_KIND_SHAPE) return nullptr;
  ixau_package *package = ixau_package_w_get_by_slot("ixau_shape_w_find", id);
  if (!ixau_package_live(package) || ixau_id_index(id) >= package->shapes.count) return nullptr;
  ixau_shape *shape = &shapes_of(package)[ixau_id_index(id)];
  return shape->id == id ? shape : nullptr;
}

int32_t ixau_shape_get_nr_primitives_of(const uint8_t *mesh) {
  uint16_t primitives;
  memcpy(&primitives, mesh + 28, 2);
  return primitives;
}

int32_t ixau_shape_get_nr_triangles_of(const uint8_t *mesh) {
  ixau_bin_view v = {const_cast<uint8_t *>(mesh), IXAU_BIN_UNBOUNDED, false};
  uint32_t records = ixau_bin_u32(&v, 48), triangles = 0;
  // Primitive records are 16 bytes long with their index count at offset 4. Each count is divided
  // on its own, dropping a remainder: 6, 7 and 3 indices give 2 + 2 + 1 = 5 triangles.
  for (uint16_t i = 0, n = ixau_bin_u16(&v, 28); i < n; i++) triangles += ixau_bin_u16(&v, records + 16u * i + 4) / 3u;
  return (int32_t)triangles;
}

ixau_shape *ixau_shape_w_get(const char *operation, int32_t id) {
  if (id <= 0 || ixau_id_kind(id) != IXAU_KIND_SHAPE) {
    ixau_log_warning(ixau_package_module_name, "%s shape id invalid(%#x)", operation, (unsigned)id);
    return nullptr;
  }
  // The slot lookup does not check the package's generation, so the comparison of the whole id
  // below is what catches an id from an earlier use of the slot.
  ixau_package *package = ixau_package_w_get_by_slot(operation, id);
  if (!ixau_package_live(package)) return nullptr;
  int32_t index = ixau_id_index(id);
  if (index >= package->shapes.count) {
    ixau_log_warning(ixau_package_module_name, "%s shape index in package error(%d/%d:%s)", operation, index,
                     package->shapes.count, package->name);
    return nullptr;
  }
  ixau_shape *shape = &shapes_of(package)[index];
  if (shape->id != id) {
    ixau_log_warning(ixau_package_module_name, "%s shape id is old?(%#x)", operation, (unsigned)id);
    return nullptr;
  }
  return shape;
}

const char *ixau_shape_w_get_name(ixau_shape *shape) {
  // The name is built once and then kept in the shape, which owns it; the returned pointer stays
  // good until the package's shapes are freed.
  if (shape->name) return shape->name;
  const ixau_ixa *ixa = shape->ixa_id ? ixau_ixa_w_get("ixau_shape_w_get_name", shape->ixa_id) : nullptr;
  if (!ixa) return nullptr;
  bool vector = shape->flags & IXAU_SHAPE_VECTOR;
  // 12 is the longest ending: "_shape" takes 6, a 16-bit number up to 5 digits and the terminator
  // 1.
  size_t size = strlen(ixa->name) + 12;
  shape->name = static_cast<char *>(ixau_malloc((int32_t)size));
  snprintf(shape->name, size, "%s%s%d", ixa->name, vector ? "_vg" : "_shape", shape->number);
  return shape->name;
}

int32_t ixau_shape_w_add_geometry(ixau_package *package, const uint8_t *geometry, const char *name) {
  ixau_shape *shape = new_shape(package);
  // The shape works on its own copy because preparing it rewrites texture coordinates in place.
  shape->data = ixa_bin_geo_copy(geometry);
  uint16_t bitmaps;
  memcpy(&bitmaps, shape->data + 26, 2);
  shape->nr_bitmaps = bitmaps;
  attach(package, shape, name);
  ixau_bin_geo_check_data(shape);
  // One bitmap uses the fields in the record, already zeroed by new_shape(). For more, the array
  // of images and textures must exist and be zeroed before the prepare call, which takes a null
  // entry as still to be found.
  if (bitmaps >= 2) {
    shape->bitmaps = static_cast<void **>(ixau_malloc(2 * bitmaps * (int32_t)sizeof(void *)));
    memset(shape->bitmaps, 0, 2 * bitmaps * sizeof(void *));
  }
  ixau_shape_w_prepare(shape);
  return shape->id;
}

// Takes over the buffer, which ixau_shapes_free() later passes to ixau_free(); it must come from
// the matching allocator. A caller that keeps its buffer uses the copying variant below.
int32_t ixau_shape_w_add_vector(ixau_package *package, uint8_t *vector, const char *name) {
  ixau_shape *shape = new_shape(package);
  shape->data = vector;
  shape->flags |= IXAU_SHAPE_VECTOR;
  attach(package, shape, name);
  return shape->id;
}

int32_t ixau_shape_w_add_vector_copy(ixau_package *package, const uint8_t *vector, uint32_t length,
                                     const char *name) {
  uint8_t *copy = static_cast<uint8_t *>(ixau_malloc((int32_t)length));
  memcpy(copy, vector, length);
  return ixau_shape_w_add_vector(package, copy, name);
}

int32_t ixau_shape_w_add_summary(ixau_package *package, const uint8_t *geometry, const char *name) {
  ixau_shape *shape = new_shape(package);
  attach(package, shape, name);
  shape->flags |= IXAU_SHAPE_SUMMARY;
  shape->data = static_cast<uint8_t *>(ixau_malloc(IXAU_SHAPE_SUMMARY_SIZE));
  // The geometry itself is not kept, so everything later queries need from it is worked out now.
  uint32_t primitives = (uint32_t)ixau_shape_get_nr_primitives_of(geometry);
  uint32_t triangles = (uint32_t)ixau_shape_get_nr_triangles_of(geometry);
  float rect[4];
  ixau_bin_geo_get_rect(geometry, rect);
  memcpy(shape->data, &primitives, 4);
  memcpy(shape->data + 4, &triangles, 4);
  memcpy(shape->data + 8, rect, sizeof rect);
  return shape->id;
}

// The record has an id and a name but null data, so it takes up its index and number while the
// drawing and geometry queries treat it as having nothing.
int32_t ixau_shape_w_add_empty(ixau_package *package, const char *name) {
  ixau_shape *shape = new_shape(package);
  attach(package, shape, name);
  return shape->id;
}

void ixau_shapes_reserve(ixau_package *package, int32_t count) {
  // An existing table is left as it is, since replacing it would lose its records. With no count
  // given, new_shape() allocates the default later.
  if (package->shapes.records || count <= 0) return;
  if (count > 32767) {
    ixau_log_warning(ixau_package_module_name, "%s in %s overflow", "ngp_ixa_read", package->name);
    // 32767 is the most records that the 15 index bits of an id can tell apart.
    count = 32767;
  }
  package->shapes.records = ixau_malloc(count * (int32_t)sizeof(ixau_shape));
  package->shapes.capacity = (uint16_t)count;
}

void ixau_shapes_free(ixau_package *package) {
  for (uint16_t i = 0; i < package->shapes.count; i++) {
    ixau_shape &shape = shapes_of(package)[i];
    // Only the data, the pointer array and the name belong to a shape. The images and textures it
    // points to are records of package tables and are not freed here.
    ixau_free(shape.data);
    ixau_free(shape.bitmaps);
    ixau_free(shape.name);
  }
  ixau_free(package->shapes.records);
  package->shapes = {};
}

extern "C" {

int32_t ixau_shape_get_id(const char *name) {
  const ixau_shape *shape = shape_by_name(nullptr, name);
  return shape ? shape->id : IXAU_E_NOT_FOUND;
}

int32_t ixau_shape_get_id_in_package(int32_t package_id, const char *name) {
  const ixau_package *package = ixau_package_w_get("ixau_shape_get_id_in_package", package_id);
  const ixau_shape *shape = package ? shape_by_name(package, name) : nullptr;
  return shape ? shape->id : IXAU_E_NOT_FOUND;
}

int32_t ixau_shape_get_info(ixau_shape_info *info, int32_t id) {
  return fill_info(info, shape_arg("ixau_shape_get_info", id));
}

int32_t ixau_shape_get_info_by_index(ixau_shape_info *info, int32_t package_id, int32_t index) {
  const ixau_package *package = ixau_package_w_get("ixau_shape_get_info_by_index", package_id);
  if (!package) return IXAU_E_NOT_FOUND;
  if (index < 0 || index >= package->shapes.count) {
    ixau_log_warning(ixau_package_module_name, "%s shape index error(%d)", "ixau_shape_get_info_by_index", index);
    return IXAU_E_NOT_FOUND;
  }
  // The index comes from the caller and not from an id, so there is no record id to compare; the
  // package id was checked above.
  return fill_info(info, &shapes_of(package)[index]);
}

const void *ixau_shape_get_bin_geo(int32_t id) { return mesh_of(shape_arg("ixau_shape_get_bin_geo", id)); }

const char *ixau_shape_get_name(int32_t id) {
  ixau_shape *shape = shape_arg("ixau_shape_get_name", id);
  return shape ? ixau_shape_w_get_name(shape) : nullptr;
}

int32_t ixau_shape_get_rect(float *rect, int32_t id) {
  if (!rect) return IXAU_E_ARG;
  ixau_shape *shape = shape_arg("ixau_shape_get_rect", id);
  if (!shape || !shape->data) return IXAU_E_NOT_FOUND;
  // The summary is tested first because its data is neither a mesh nor a vector shape and holds
  // the rectangle ready-made.
  if (shape->flags & IXAU_SHAPE_SUMMARY) {
    ixau_shape_w_summary_rect(shape, rect);
    return IXAU_OK;
  }
  if (shape->flags & IXAU_SHAPE_VECTOR) return ixau_bin_vg_get_rect(shape->data, rect) ? IXAU_OK : IXAU_E_NOT_FOUND;
  ixau_bin_geo_get_rect(shape->data, rect);
  return IXAU_OK;
}

int32_t ixau_shape_get_nr_primitives(int32_t id) {
  ixau_shape *shape = shape_arg("ixau_shape_get_nr_primitives", id);
  // A summary answers from its stored count. Other shapes must pass mesh_of(), so vector and empty
  // shapes give the not-found code.
  if (shape && (shape->flags & IXAU_SHAPE_SUMMARY)) return (int32_t)summary_value(shape, 0);
  const uint8_t *mesh = mesh_of(shape);
  return mesh ? ixau_shape_get_nr_primitives_of(mesh) : IXAU_E_NOT_FOUND;
}

int32_t ixau_shape_get_nr_triangles(int32_t id) {
  ixau_shape *shape = shape_arg("ixau_shape_get_nr_triangles", id);
  if (shape && (shape->flags & IXAU_SHAPE_SUMMARY)) return (int32_t)summary_value(shape, 4);
  const uint8_t *mesh = mesh_of(shape);
  return mesh ? ixau_shape_get_nr_triangles_of(mesh) : IXAU_E_NOT_FOUND;
}

int32_t ixau_shape_add(int32_t package_id, const void *geometry, const char *name) {
  ixau_package *package = ixau_package_w_get("ixau_shape_add", package_id);
  if (!package || !geometry) return IXAU_E_NOT_FOUND;
  ixau_bin_view v = {static_cast<uint8_t *>(const_cast<void *>(geometry)), IXAU_BIN_UNBOUNDED, false};
  // Checked before a record is taken, so rejected geometry leaves the package unchanged.
  if (!ixau_bin_geo_check(&v, "ixau_shape_add")) return IXAU_E_ARG;
  int32_t id = ixau_shape_w_add_geometry(package, v.data, name);
  // The colour order is changed in the shape's copy, found again through its new id; the caller's
  // geometry keeps its own order.
  if (ixau_flags() & IXAU_FLAG_COLOR_BGRA) ixau_bin_geo_to_bgra(ixau_shape_w_get("ixau_shape_add", id)->data);
  return id;
}

}  // extern "C"
