// Vector fonts: each code's glyph is one path of the font's vector data,
// placed and advanced by the glyph entry of the same position. The data
// were checked whole by the package read; here the codes, paths and glyph
// entries must agree before any code is entered.
#include <string.h>

#include "fontlib/ixau-fontlib.h"
#include "heap/ixau-heap.h"
#include "log/ixau-log.h"
#include "ngp/ixau-ngp-nodes.h"
#include "swap/ixau-bin.h"

namespace {

enum { FONT_VG_FLAGS = 16, FONT_VG_ITEMS = 20, FONT_VG_FIRST_ITEM = 24, FONT_VG_BLOCK = 28, FONT_VG_ONLY_BLOCK = 0x4, GLYPH_ENTRY = 16 };

struct vg_glyphs {
  ixau_bin_view view;
  uint32_t items;
  uint32_t entries;  // offset of the first glyph entry
  uint32_t first_item;
};

bool glyphs_of(uint8_t *vector, uint32_t length, vg_glyphs *glyphs) {
  glyphs->view = {vector, length, false};
  const ixau_bin_view *v = &glyphs->view;
  if (!ixau_bin_fits(v, 0, FONT_VG_BLOCK + 12) || ixau_bin_u32(v, FONT_VG_FLAGS) != FONT_VG_ONLY_BLOCK) return false;
  glyphs->items = ixau_bin_u32(v, FONT_VG_ITEMS);
  glyphs->first_item = ixau_bin_u32(v, FONT_VG_FIRST_ITEM);
  uint32_t a = ixau_bin_u16(v, FONT_VG_BLOCK + 8), b = ixau_bin_u16(v, FONT_VG_BLOCK + 10);
  glyphs->entries = FONT_VG_BLOCK + ((12 + a + b) & ~3u);
  return ixau_bin_fits(v, glyphs->entries, (uint64_t)GLYPH_ENTRY * glyphs->items);
}

// The next path: after its header, codes and further bytes rounded up to
// 4, and its words and trailing words.
uint32_t next_path(const ixau_bin_view *v, uint32_t at) {
  uint32_t codes = ixau_bin_u16(v, at + 4), words = ixau_bin_u16(v, at + 6);
  uint32_t further = ixau_bin_u16(v, at + 8), trailing = ixau_bin_u16(v, at + 10);
  return ixau_bin_round4((uint64_t)codes + further) + 4 * (words + trailing) + 12 + at;
}

bool offset_fits(int32_t value) { return value >= INT16_MIN && value <= INT16_MAX; }

// The glyph entries agree with the code list: one per code, each box small
// enough for 16-bit offsets.
bool glyphs_agree(const vg_glyphs *glyphs, int32_t codes) {
  if ((uint32_t)codes > glyphs->items) return false;
  for (int32_t i = 0; i < codes; i++) {
    uint32_t at = glyphs->entries + GLYPH_ENTRY * (uint32_t)i;
    int16_t x0 = (int16_t)ixau_bin_u16(&glyphs->view, at + 8), y0 = (int16_t)ixau_bin_u16(&glyphs->view, at + 12);
    if (!offset_fits(x0 * 20) || !offset_fits(y0 * 20)) return false;
  }
  return true;
}

void enter_glyphs(ixau_font *font, const vg_glyphs *glyphs, int32_t codes, int32_t package_id) {
  const ixau_bin_view *v = &glyphs->view;
  int32_t more = 0, position;
  for (int32_t i = 0; i < codes; i++)
    if (!ixau_fontlib_find_code(font, ixau_bin_u16(v, glyphs->entries + GLYPH_ENTRY * (uint32_t)i), &position)) more++;
  ixau_fontlib_grow_codes(font, more);
  uint32_t path = glyphs->first_item;
  for (int32_t i = 0; i < codes; path = next_path(v, path), i++) {
    uint32_t at = glyphs->entries + GLYPH_ENTRY * (uint32_t)i;
    uint16_t code = ixau_bin_u16(v, at);
    ixau_font_code *record;
    if (ixau_fontlib_find_code(font, code, &position)) {
      record = &font->codes[font->index[position].record];
    } else {
      record = ixau_fontlib_insert_code(font, code, position);
      if (!record) continue;
      record->flags |= IXAU_CODE_VECTOR;
      record->path = v->data + path;
      record->package_id = package_id;
      int16_t x0 = (int16_t)ixau_bin_u16(v, at + 8), x1 = (int16_t)ixau_bin_u16(v, at + 10);
      int16_t y0 = (int16_t)ixau_bin_u16(v, at + 12), y1 = (int16_t)ixau_bin_u16(v, at + 14);
      record->offset_x = (int16_t)(x0 * 20);
      record->offset_y = (int16_t)(y0 * 20);
      record->width = (int16_t)(x1 - x0);
      record->height = (int16_t)(y1 - y0);
    }
    if (!(record->flags & IXAU_CODE_ADVANCE)) {
      record->advance = (int16_t)ixau_bin_u16(v, at + 2);
      record->flags |= IXAU_CODE_ADVANCE;
    }
  }
}

void own_vector(ixau_font *font, uint8_t *vector) {
  if (font->nr_vdata % 8 == 0)
    font->vdata = static_cast<uint8_t **>(ixau_realloc(font->vdata, (font->nr_vdata + 8) * (int32_t)sizeof(uint8_t *)));
  font->vdata[font->nr_vdata++] = vector;
}

}  // namespace

int32_t ixau_fontlib_entry_vg_core(int32_t package_id, property prop, property_node node, uint8_t *vector,
                                   uint32_t length) {
  if (!ixau_fontlib_get()) {
    ixau_free(vector);
    return IXAU_E_FONTLIB;
  }
  property_node fdata = property_search(prop, node, "fdata");
  bool link = property_search(prop, node, "link") != nullptr;
  vg_glyphs glyphs = {};
  bool readable = vector && glyphs_of(vector, length, &glyphs);
  if (!link && !fdata) {
    ixau_free(vector);
    return IXAU_E_NOT_FOUND;
  }
  if (!link && (!readable || !glyphs_agree(&glyphs, ixau_count_children(fdata)))) {
    ixau_log_warning(ixau_module_fontlib, "vector font data does not match its codes");
    ixau_free(vector);
    return IXAU_E_ARG;
  }
  // The font's own values are checked and entered as for bitmap fonts,
  // without codes; the glyphs follow from the vector data.
  int32_t id = ixau_fontlib_entry_core(package_id, prop, node, nullptr, true);
  ixau_font *font = id > 0 ? ixau_fontlib_font_of("ixau_fontlib_entry_vg_core", id) : nullptr;
  if (!font) {
    ixau_free(vector);
    return id;
  }
  if (!link) enter_glyphs(font, &glyphs, ixau_count_children(fdata), package_id);
  if (vector) own_vector(font, vector);
  return id;
}
