// Texture records: host textures with format and sampling, addressed by
// ids whose index continues into the package's font textures from 16383.
#include <string.h>

#include "heap/ixau-heap.h"
#include "log/ixau-log.h"
#include "package/ixau-records.h"

namespace {

// The record that IXAU_CURRENT_TEXTURE_ID stands for in ixau_get_texture_config_local; lookups by
// ordinary id do not consult it. It is a borrowed pointer, null until ixau_set_current_texture is
// called, so it has to be replaced or cleared before its record goes away.
ixau_texture_record *current_texture;

// "name", terminator, "cfg", terminator in one block.
char *texture_text(const char *name, const char *cfg) {
  // A null argument is replaced by a literal so that strlen and memcpy get a valid pointer. With
  // "wood" and "clamp" the sizes are 5 and 6: an 11-byte block whose second text starts at offset
  // 5.
  size_t name_size = strlen(name ? name : "") + 1, cfg_size = strlen(cfg ? cfg : "") + 1;
  char *text = static_cast<char *>(ixau_malloc((int32_t)(name_size + cfg_size)));
  memcpy(text, name ? name : "", name_size);
  memcpy(text + name_size, cfg ? cfg : "", cfg_size);
  return text;
}

// The record of an index of a package: textures first, font textures on.
ixau_texture_record *texture_at(const char *operation, ixau_package *package, int32_t index, bool by_id) {
  // By id, font textures start at the fixed base, so index 16385 is font texture 2. By plain index
  // they follow the textures the package has now: with 10 textures, index 12 is font texture 2,
  // and that number shifts as the texture count grows.
  const ixau_table *table = &package->textures;
  const char *kind = "texture";
  if (index >= IXAU_FTEXTURE_BASE || (!by_id && index >= package->textures.count)) {
    index -= by_id ? (int32_t)IXAU_FTEXTURE_BASE : (int32_t)package->textures.count;
    table = &package->ftextures;
    kind = "ftexture";
  }
  // Checked after the shift, against the table chosen above. A negative index is never shifted and
  // is stopped here too.
  if (index < 0 || index >= table->count) {
    if (by_id)
      ixau_log_warning(ixau_package_module_name, "%s %s index in package error(%d/%d)", operation, kind, index,
                       table->count);
    else
      ixau_log_warning(ixau_package_module_name, "%s texture index error(%d)", operation, index);
    return nullptr;
  }
  return static_cast<ixau_texture_record *>(table->records) + index;
}

// Mirror wins over repeat: (1, 1) and (0, 1) give 3, (1, 0) gives 2 and (0, 0) gives 1.
int32_t wraps_of(int32_t repeat, int32_t mirror) { return mirror ? 3 : repeat ? 2 : 1; }

int32_t texture_add(const char *operation, int32_t package_id, uint32_t handle, int32_t width, int32_t height,
                    int32_t format, int32_t wrap_s, int32_t wrap_t, int32_t min_filter, int32_t mag_filter,
                    const char *name) {
  ixau_package *package = ixau_package_w_get(operation, package_id);
  // An unknown package is an assertion failure here, not an error return as in ixau_texture_update
  // and the lookups.
  IXAU_ASSERT(package);
  ixau_texture_record *texture = ixau_new_texture_nr_core(package);
  texture->handle = handle;
  texture->width = (uint32_t)width;
  texture->height = (uint32_t)height;
  texture->format = (uint32_t)format;
  // Wrap and filter codes are kept in one byte each, so they must lie in 0 to 255; 256 would be
  // stored as 0.
  texture->wrap_s = (uint8_t)wrap_s;
  texture->wrap_t = (uint8_t)wrap_t;
  texture->min_filter = (uint8_t)min_filter;
  texture->mag_filter = (uint8_t)mag_filter;
  texture->text = texture_text(name, "");
  return (int32_t)texture->id;
}

}  // namespace

ixau_texture_record *ixau_texture_w_get(const char *operation, int32_t id) {
  if (id <= 0 || ixau_id_kind(id) != IXAU_KIND_TEXTURE) {
    ixau_log_warning(ixau_package_module_name, "%s texture id invalid(%#x)", operation, (unsigned)id);
    return nullptr;
  }
  ixau_package *package = ixau_package_w_get_by_slot(operation, id);
  if (!ixau_package_live(package)) return nullptr;
  ixau_texture_record *texture = texture_at(operation, package, ixau_id_index(id), true);
  // The index alone may lead to a record that now carries another id. Comparing the whole id
  // refuses an older one that merely shares the index.
  if (texture && (int32_t)texture->id != id) {
    bool font = ixau_id_index(id) >= IXAU_FTEXTURE_BASE;
    ixau_log_warning(ixau_package_module_name, "%s %s id is old?(%#x!=%#x:%dx%d:%s) at %#x", operation,
                     font ? "ftexture" : "texture", (unsigned)id, texture->id, (int)texture->width,
                     (int)texture->height, texture->text, (unsigned)ixa_get_current_layer());
    return nullptr;
  }
  return texture;
}

void ixau_set_current_texture(ixau_texture_record *texture) { current_texture = texture; }

// The result is IXAU_OK even when no texture is found, and *text is then left alone, so a caller
// must preset it to tell the cases apart. The text handed out lies inside the record's block and
// is valid only until a rename frees that block.
int32_t ixau_get_texture_config_local(int32_t texture_id, const char **text) {
  const ixau_texture_record *texture = texture_id == IXAU_CURRENT_TEXTURE_ID
                                           ? current_texture
                                           : ixau_texture_w_get("ixau_get_texture_config_local", texture_id);
  if (texture) *text = texture->text + strlen(texture->text) + 1;
  return IXAU_OK;
}

extern "C" {

// This is a plain struct copy, so its text still points at the record's own block: it must not be
// freed, nor used after ixau_texture_update renames the texture. With a null record the call only
// tests the id.
int32_t ixau_ftexture_get(ixau_texture_record *record, int32_t texture_id) {
  const ixau_texture_record *texture = ixau_texture_w_get("ixau_ftexture_get", texture_id);
  if (!texture) return IXAU_E_NOT_FOUND;
  if (record) *record = *texture;
  return IXAU_OK;
}

int32_t ixau_ftexture_get_by_index(ixau_texture_record *record, int32_t package_id, int32_t index) {
  ixau_package *package = ixau_package_w_get("ixau_ftexture_get_by_index", package_id);
  if (!package) return IXAU_E_NOT_FOUND;
  const ixau_texture_record *texture = texture_at("ixau_ftexture_get_by_index", package, index, false);
  if (!texture) return IXAU_E_NOT_FOUND;
  if (record) *record = *texture;
  return IXAU_OK;
}

// 0 reports a failed lookup, but adding and updating store whatever handle they are given, so a
// record that holds 0 looks the same.
uint32_t ixau_ftexture_get_handle(int32_t texture_id) {
  const ixau_texture_record *texture = ixau_texture_w_get("ixau_ftexture_get_handle", texture_id);
  return texture ? texture->handle : 0;
}

int32_t ixau_texture_add(int32_t package_id, uint32_t handle, int32_t width, int32_t height, int32_t repeat,
                         int32_t mirror, const char *name) {
  // One code serves both axes here, while ixau_texture_add_full takes a ready code for each axis
  // and bypasses wraps_of.
  int32_t wrap = wraps_of(repeat, mirror);
  return texture_add("ixau_texture_add", package_id, handle, width, height, 0, wrap, wrap, 0, 0, name);
}

int32_t ixau_texture_add_full(int32_t package_id, uint32_t handle, int32_t width, int32_t height, int32_t format,
                              int32_t wrap_s, int32_t wrap_t, int32_t min_filter, int32_t mag_filter,
                              const char *name) {
  return texture_add("ixau_texture_add_full", package_id, handle, width, height, format, wrap_s, wrap_t,
                     min_filter, mag_filter, name);
}

// Changes the record in place: its id, format and filters stay, so ids held elsewhere keep
// working. A null name keeps the old one.
int32_t ixau_texture_update(int32_t texture_id, uint32_t handle, int32_t width, int32_t height, int32_t repeat,
                            int32_t mirror, const char *name) {
  ixau_texture_record *texture = ixau_texture_w_get("ixau_texture_update", texture_id);
  if (!texture) return IXAU_E_NOT_FOUND;
  texture->handle = handle;
  texture->width = (uint32_t)width;
  texture->height = (uint32_t)height;
  texture->wrap_s = texture->wrap_t = (uint8_t)wraps_of(repeat, mirror);
  if (name && strcmp(name, texture->text) != 0) {
    // The config text is read out of the old block, so the new block has to be built before the
    // old one is freed.
    char *text = texture_text(name, texture->text + strlen(texture->text) + 1);
    ixau_free(texture->text);
    texture->text = text;
  }
  return texture_id;
}

}  // extern "C"
