// Package font texture sets: which font's codes lie where in a package's
// font textures. Built from the package's texture list; entries missing a
// required value are skipped with a warning, so a set never holds a
// glyph it cannot place.
#include <string.h>

#include "fontlib/ixau-fontlib.h"
#include "heap/ixau-heap.h"
#include "log/ixau-log.h"
#include "ngp/ixau-ngp-nodes.h"
#include "package/ixau-package.h"

namespace {

// Turns a package's texture list into a tree of textures, their fonts and the fonts' codes, and
// answers where a font's code lies. Building fills the tree from the nodes, with font ids still 0;
// ixau_package_font_texture_check_font later binds names to ids, and lookups by id work only after
// that. The set owns its arrays and names, and ixau_font_texture_set_free releases them. When a
// package leaves, a glyph record can be pointed at another package's texture through the same
// lookup.
void read_codes(property prop, property_node fdata, ixau_font_texture_font *font) {
  int32_t count = ixau_count_children(fdata);
  if (!count) return;
  // Sized for all children, skipped ones included, so nr_codes may end below the room allocated.
  font->codes = static_cast<ixau_font_texture_code *>(ixau_malloc(count * (int32_t)sizeof(ixau_font_texture_code)));
  for (property_node node = property_node_traversal(fdata, PROP_TRAVERSE_CHILD); node;
       node = property_node_traversal(node, PROP_TRAVERSE_NEXT)) {
    // The slot counts only once nr_codes moves on; after a skipped entry the next child overwrites
    // it.
    ixau_font_texture_code &code = font->codes[font->nr_codes];
    if (property_node_refer(prop, node, "code", PROP_TYPE_U16, &code.code, sizeof code.code) < 0 ||
        property_node_refer(prop, node, "uvrect", IXAU_PROP_4U16, code.rect, sizeof code.rect) < 0) {
      ixau_log_warning(ixau_module_fontlib, "font texture of %s: a code without code or uvrect skipped", font->name);
      continue;
    }
    font->nr_codes++;
  }
}

void read_texture(property prop, property_node node, ixau_font_texture *texture) {
  int32_t fonts = ixau_count_named(prop, node, "font");
  if (!fonts) return;
  texture->fonts = static_cast<ixau_font_texture_font *>(ixau_malloc(fonts * (int32_t)sizeof(ixau_font_texture_font)));
  ixau_each_named(prop, node, "font", [&](property_node element) {
    char name[IXAU_TEXTURE_FONT_NAME_SIZE];
    if (!ixau_fontlib_text(prop, element, "name@", name, sizeof name)) {
      ixau_log_warning(ixau_module_fontlib, "font texture[%d]: a font without name skipped", texture->texture_id);
      return;
    }
    ixau_font_texture_font &font = texture->fonts[texture->nr_fonts++];
    // Zeroing gives the counter its start and marks the font unbound through font_id 0.
    memset(&font, 0, sizeof font);
    // The name sits in a stack buffer, so the set needs its own copy.
    font.name = ixau_strdup(name);
    read_codes(prop, property_search(prop, element, "fdata"), &font);
  });
}

const ixau_font_texture_set *set_of(int32_t package_id) {
  if (ixau_id_kind(package_id) != IXAU_KIND_PACKAGE) return nullptr;
  ixau_package *package = ixau_package_at(ixau_id_slot(package_id));
  // Comparing the whole id rejects a package that now occupies the slot under another id.
  return ixau_package_live(package) && package->id == package_id ? package->font_textures : nullptr;
}

}  // namespace

ixau_font_texture_set *ixau_font_texture_set_build(property prop, property_node texture_list,
                                                   const int32_t *texture_ids, int32_t package_id) {
  int32_t count = ixau_count_named(prop, texture_list, "texture");
  if (!count || !texture_ids) return nullptr;
  auto *set = static_cast<ixau_font_texture_set *>(ixau_malloc(sizeof(ixau_font_texture_set)));
  set->package_id = package_id;
  set->count = 0;
  set->textures = static_cast<ixau_font_texture *>(ixau_malloc(count * (int32_t)sizeof(ixau_font_texture)));
  int32_t i = 0;
  ixau_each_named(prop, texture_list, "texture", [&](property_node node) {
    // Ids run parallel to the texture elements, so i advances even for a skipped one: if the
    // second lacks a size, the third still gets texture_ids[2]. The caller must supply one id per
    // element.
    int32_t id = texture_ids[i++];
    uint16_t size[2];
    if (property_node_refer(prop, node, "size", IXAU_PROP_2U16, size, sizeof size) < 0) {
      ixau_log_warning(ixau_module_fontlib, "font texture[%d] without size skipped", i - 1);
      return;
    }
    ixau_font_texture &texture = set->textures[set->count++];
    memset(&texture, 0, sizeof texture);
    texture.texture_id = id;
    texture.width = size[0];
    texture.height = size[1];
    read_texture(prop, node, &texture);
  });
  return set;
}

// Inner arrays go first, since they are reached through the outer ones. Null is accepted.
void ixau_font_texture_set_free(ixau_font_texture_set *set) {
  if (!set) return;
  for (uint32_t i = 0; i < set->count; i++) {
    ixau_font_texture &texture = set->textures[i];
    for (uint32_t j = 0; j < texture.nr_fonts; j++) {
      ixau_free(texture.fonts[j].name);
      ixau_free(texture.fonts[j].codes);
    }
    ixau_free(texture.fonts);
  }
  ixau_free(set->textures);
  ixau_free(set);
}

// Works in two passes. With font_id 0 it only tests, refusing a name that is already bound or
// occurs twice in one texture; the same name in two textures is fine, as a font may spread over
// several. With a nonzero id it binds every font of that name and answers true, even if there was
// none.
bool ixau_package_font_texture_check_font(ixau_font_texture_set *set, const char *name, int32_t font_id) {
  for (uint32_t i = 0; i < set->count; i++) {
    ixau_font_texture &texture = set->textures[i];
    int32_t named = 0;
    for (uint32_t j = 0; j < texture.nr_fonts; j++) {
      ixau_font_texture_font &font = texture.fonts[j];
      if (strcmp(font.name, name) != 0) continue;
      if (font_id == 0 && (font.font_id != 0 || ++named > 1)) return false;
      if (font_id != 0) font.font_id = font_id;
    }
  }
  return true;
}

// A null set finds nothing. The pointers handed out lead into the set and end with it; on false
// they are left unset.
bool ixau_font_texture_set_find(const ixau_font_texture_set *set, int32_t font_id, uint16_t code,
                                const ixau_font_texture **texture, const ixau_font_texture_code **entry) {
  for (uint32_t i = 0; set && i < set->count; i++) {
    const ixau_font_texture &each = set->textures[i];
    for (uint32_t j = 0; j < each.nr_fonts; j++) {
      const ixau_font_texture_font &font = each.fonts[j];
      if (font.font_id != font_id) continue;
      for (uint32_t k = 0; k < font.nr_codes; k++)
        if (font.codes[k].code == code) {
          *texture = &each;
          *entry = &font.codes[k];
          return true;
        }
    }
  }
  return false;
}

// Looks for the record's code in the font's other packages and moves only the texture placement;
// box and advance stay. On false the record is unchanged.
bool ixau_package_font_texture_recheck_font_code(ixau_font *font, ixau_font_code *record, int32_t leaving) {
  for (uint16_t i = 0; i < font->nr_packages; i++) {
    int32_t other = font->packages[i];
    if (!other || other == leaving) continue;
    const ixau_font_texture *texture;
    const ixau_font_texture_code *entry;
    if (!ixau_font_texture_set_find(set_of(other), font->id, record->code, &texture, &entry)) continue;
    record->package_id = other;
    record->texture_id = (uint32_t)texture->texture_id;
    record->texture_width = texture->width;
    record->texture_height = texture->height;
    memcpy(record->rect, entry->rect, sizeof record->rect);
    return true;
  }
  return false;
}

extern "C" int32_t ixau_fontlib_entry_ngp(int32_t package_id, void *flist_node, void *texture_list_node,
                                          const int32_t *texture_ids) {
  if (!ixau_fontlib_get()) return IXAU_E_FONTLIB;
  auto flist = static_cast<property_node>(flist_node);
  if (!flist) return IXAU_E_ARG;
  property prop = property_node_get_desc(flist);
  ixau_font_texture_set *set = nullptr;
  if (texture_list_node) {
    auto list = static_cast<property_node>(texture_list_node);
    set = ixau_font_texture_set_build(property_node_get_desc(list), list, texture_ids, package_id);
  }
  ixau_package *package = ixau_id_kind(package_id) == IXAU_KIND_PACKAGE
                              ? ixau_package_w_get("ixau_fontlib_entry_ngp", package_id)
                              : nullptr;
  // The set must be built before this loop, because each font is entered against it.
  ixau_each_named(prop, flist, "font", [&](property_node font) { ixau_fontlib_entry_core(package_id, prop, font, set, false); });
  if (package) {
    // The package takes over the new set in place of its old one; without a package the set serves
    // this call only.
    ixau_font_texture_set_free(package->font_textures);
    package->font_textures = set;
  } else {
    ixau_font_texture_set_free(set);
  }
  return IXAU_OK;
}
