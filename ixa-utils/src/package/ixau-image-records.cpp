// Image records: rectangles on a texture in half-pixel units, and the info
// records callers draw sprites from.
#include <string.h>

#include "boot/ixau-settings.h"
#include "heap/ixau-heap.h"
#include "log/ixau-log.h"
#include "package/ixau-records.h"

namespace {

// Looks up, reports and edits the image records in each package's image table. The exported calls
// resolve a name, id or index to a record, and most then pass it to fill_info, which turns the
// stored half-pixel edges into texture coordinates and pixel sizes. Edits go the other way and
// write half-pixel edges back. Records point at texture records rather than own them, and returned
// names are the records' own strings, not copies.
ixau_image *images_of(const ixau_package *package) { return static_cast<ixau_image *>(package->images.records); }

// The first match in table order wins, so a later image of the same name in the package is
// reachable by id or index but not by name.
ixau_image *find_in(const ixau_package *package, const char *name, bool loose) {
  for (uint16_t i = 0; i < package->images.count; i++)
    if (ixau_name_equal(images_of(package)[i].name, name, loose)) return &images_of(package)[i];
  return nullptr;
}

int32_t fill_info(ixau_image_info *info, const ixau_image *image) {
  const ixau_texture_record *texture = image->texture;
  // The size test comes before the divisions below. It also comes before the null test on info, so
  // a call without an info record still tells whether the image is drawable.
  if (!texture || !texture->width || !texture->height) return IXAU_E_NOT_FOUND;
  if (!info) return IXAU_OK;
  float w = (float)texture->width, h = (float)texture->height;
  memset(info, 0, sizeof *info);
  info->image_id = (uint32_t)image->id;
  info->texture_id = texture->id;
  info->handle = texture->handle;
  info->texture_width = texture->width;
  info->texture_height = texture->height;
  // Edges count half pixels, hence the 0.5: a left edge of 3 on a texture 64 wide is 1.5 pixels,
  // or 0.0234375.
  info->u_left = image->left * 0.5f / w;
  info->u_right = image->right * 0.5f / w;
  info->v_top = image->top * 0.5f / h;
  info->v_bottom = image->bottom * 0.5f / h;
  // The size in whole pixels, with the fraction dropped: edges 3 and 40 span 18.5 pixels and give
  // 18.
  info->width = (int32_t)((info->u_right - info->u_left) * w);
  info->height = (int32_t)((info->v_bottom - info->v_top) * h);
  info->name = image->name;
  return IXAU_OK;
}

ixau_image *image_by_index(const char *operation, int32_t package_id, int32_t index) {
  const ixau_package *package = ixau_package_w_get(operation, package_id);
  if (!package) return nullptr;
  if (index < 0 || index >= package->images.count) {
    ixau_log_warning(ixau_package_module_name, "%s image index error(%d)", operation, index);
    return nullptr;
  }
  return &images_of(package)[index];
}

// The texture record of any live package with the handle.
ixau_texture_record *texture_with_handle(uint32_t handle) {
  // The search covers all live packages, so a handle already recorded by another package is found
  // and its record shared.
  for (int32_t i = 0; i < ixau_package_table_size(); i++) {
    ixau_package *package = ixau_package_at(i);
    if (!ixau_package_live(package)) continue;
    auto *textures = static_cast<ixau_texture_record *>(package->textures.records);
    for (uint16_t j = 0; j < package->textures.count; j++)
      if (textures[j].handle == handle) return &textures[j];
  }
  return nullptr;
}

}  // namespace

// Resolves an id in steps: kind, package slot, index within the table, then the id stored in the
// record. Each step relies on the one before; the index has to be checked before the record is
// read.
ixau_image *ixau_image_w_get(const char *operation, int32_t id) {
  if (id <= 0 || ixau_id_kind(id) != IXAU_KIND_IMAGE) {
    ixau_log_warning(ixau_package_module_name, "%s image id invalid(%#x)", operation, (unsigned)id);
    return nullptr;
  }
  ixau_package *package = ixau_package_w_get_by_slot(operation, id);
  if (!ixau_package_live(package)) return nullptr;
  int32_t index = ixau_id_index(id);
  if (index >= package->images.count) {
    ixau_log_warning(ixau_package_module_name, "%s image index in package error(%d/%d)", operation, index,
                     package->images.count);
    return nullptr;
  }
  ixau_image *image = &images_of(package)[index];
  // The slot and index can now belong to a different record than the one the id was made for.
  // Comparing the whole id catches this.
  if (image->id != id) {
    ixau_log_warning(ixau_package_module_name, "%s image id is old?(%#x)", operation, (unsigned)id);
    return nullptr;
  }
  return image;
}

// A null package means a search of every live package in slot order, and the first hit wins.
// Callers that want one package must therefore rule out null themselves.
ixau_image *ixau_image_w_find(const ixau_package *package, const char *name, bool loose) {
  if (!name) return nullptr;
  if (package) return find_in(package, name, loose);
  for (int32_t i = 0; i < ixau_package_table_size(); i++) {
    const ixau_package *each = ixau_package_at(i);
    if (!ixau_package_live(each)) continue;
    if (ixau_image *image = find_in(each, name, loose)) return image;
  }
  return nullptr;
}

// Hands out the raw half-pixel edges instead of texture coordinates. Unlike the exported name
// lookups it can match loosely, depending on the library's dash flag. The info record must exist,
// and it is left untouched on failure.
bool ixau_image_get_bitmap_info(ixau_bitmap_info *info, const char *name) {
  const ixau_image *image = ixau_image_w_find(nullptr, name, ixau_flags() & IXAU_FLAG_DASH_IS_UNDERSCORE);
  if (!image || !image->texture) return false;
  info->texture_id = image->texture->id;
  info->texture_width = (uint16_t)image->texture->width;
  info->texture_height = (uint16_t)image->texture->height;
  info->left = image->left;
  info->right = image->right;
  info->top = image->top;
  info->bottom = image->bottom;
  return true;
}

extern "C" {

int32_t ixau_image_get_id(const char *name) {
  const ixau_image *image = ixau_image_w_find(nullptr, name, false);
  return image ? image->id : IXAU_E_NOT_FOUND;
}

int32_t ixau_image_get_id_in_package(int32_t package_id, const char *name) {
  const ixau_package *package = ixau_package_w_get("ixau_image_get_id_in_package", package_id);
  // A package id that did not resolve must stop here: passing null on would search all packages
  // and could return another package's image.
  const ixau_image *image = package ? ixau_image_w_find(package, name, false) : nullptr;
  return image ? image->id : IXAU_E_NOT_FOUND;
}

int32_t ixau_image_get(ixau_image_info *info, const char *name) {
  const ixau_image *image = ixau_image_w_find(nullptr, name, false);
  return image ? fill_info(info, image) : IXAU_E_NOT_FOUND;
}

int32_t ixau_image_get_in_package(ixau_image_info *info, int32_t package_id, const char *name) {
  const ixau_package *package = ixau_package_w_get("ixau_image_get_in_package", package_id);
  const ixau_image *image = package ? ixau_image_w_find(package, name, false) : nullptr;
  return image ? fill_info(info, image) : IXAU_E_NOT_FOUND;
}

int32_t ixau_image_get_by_id(ixau_image_info *info, int32_t image_id) {
  const ixau_image *image = ixau_image_w_get("ixau_image_get_by_id", image_id);
  return image ? fill_info(info, image) : IXAU_E_NOT_FOUND;
}

int32_t ixau_image_get_by_index(ixau_image_info *info, int32_t package_id, int32_t index) {
  const ixau_image *image = image_by_index("ixau_image_get_by_index", package_id, index);
  return image ? fill_info(info, image) : IXAU_E_NOT_FOUND;
}

const char *ixau_image_get_name(int32_t image_id) {
  const ixau_image *image = ixau_image_w_get("ixau_image_get_name", image_id);
  return image ? image->name : nullptr;
}

// Both ids are resolved before either is tested, so each bad one is logged. The target keeps its
// own id and name and takes over the edges and the pointer to the source's texture record.
int32_t ixau_image_copy(int32_t to, int32_t from) {
  ixau_image *target = ixau_image_w_get("ixau_image_copy", to);
  const ixau_image *source = ixau_image_w_get("ixau_image_copy", from);
  if (!target || !source) return IXAU_E_NOT_FOUND;
  target->left = source->left;
  target->right = source->right;
  target->top = source->top;
  target->bottom = source->bottom;
  target->texture = source->texture;
  return IXAU_OK;
}

int32_t ixau_image_set_texture(int32_t image_id, const ixau_image_info *info) {
  ixau_image *image = ixau_image_w_get("ixau_image_set_texture", image_id);
  if (!image || !info) return IXAU_E_NOT_FOUND;
  // The texture is identified by its handle, not by the texture id in info. Only a handle that no
  // live package knows gets a new record, in the image's own package.
  ixau_texture_record *texture = texture_with_handle(info->handle);
  if (!texture) {
    int32_t id = ixau_texture_add(ixau_record_package(image_id)->id, info->handle, (int32_t)info->texture_width,
                                  (int32_t)info->texture_height, 0, 0, info->name);
    texture = ixau_texture_w_get("ixau_image_set_texture", id);
  }
  float w = (float)texture->width, h = (float)texture->height;
  image->texture = texture;
  // Reverses fill_info, using the texture record's size rather than the one in info. A coordinate
  // of 0.25 on a width of 128 becomes 64 half pixels; fractions are cut, so 0.3 on a width of 64
  // gives 38.
  image->left = (uint16_t)(info->u_left * 2 * w);
  image->right = (uint16_t)(info->u_right * 2 * w);
  image->top = (uint16_t)(info->v_top * 2 * h);
  image->bottom = (uint16_t)(info->v_bottom * 2 * h);
  return IXAU_OK;
}

int32_t ixau_image_info_convert(ixau_image_info_converted *out, const ixau_image_info *info) {
  if (!out || !info) return IXAU_E_NOT_FOUND;
  // Fields of the converted record that are not assigned below read as zero. The name stays the
  // caller's string.
  memset(out, 0, sizeof *out);
  out->texture_id = info->texture_id;
  out->texture_width = info->texture_width;
  out->texture_height = info->texture_height;
  out->u_left = info->u_left;
  out->u_right = info->u_right;
  out->v_top = info->v_top;
  out->v_bottom = info->v_bottom;
  out->name = info->name;
  return IXAU_OK;
}

// Adding a name the package already has redefines that record in place, so its id and pointers to
// it stay valid. A null name matches nothing, so each such call makes a new record with an empty
// name. The edges are in half pixels and are stored in 16 bits.
int32_t ixau_image_add(int32_t package_id, int32_t texture_id, int32_t left, int32_t right, int32_t top,
                       int32_t bottom, const char *name) {
  ixau_package *package = ixau_package_w_get("ixau_image_add", package_id);
  if (!package) return IXAU_E_NOT_FOUND;
  ixau_texture_record *texture = ixau_texture_w_get("ixau_image_add", texture_id);
  if (!texture) return IXAU_E_NOT_FOUND;
  ixau_image *image = ixau_image_w_find(package, name, false);
  if (!image) image = ixau_new_image_w_nr_core(package);
  image->texture = texture;
  image->left = (uint16_t)left;
  image->right = (uint16_t)right;
  image->top = (uint16_t)top;
  image->bottom = (uint16_t)bottom;
  // A reused record already owns its string; copying again would lose the old allocation.
  if (!image->name) image->name = ixau_strdup(name ? name : "");
  return image->id;
}

}  // extern "C"
