// Vertical variants: once their base font is known they take its glyphs,
// moved by the difference of the two fonts' glyphs of one reference code.
#include "fontlib/ixau-fontlib.h"

namespace {

// Binds vertical variants to the base font they name, so that glyph queries can borrow the base's
// glyphs. Setting base_id marks a variant as done, and later passes skip it; one whose base is not
// found stays open for the next call.
const ixau_font_code *code_of(const ixau_font *font, uint16_t code) {
  int32_t position;
  return ixau_fontlib_find_code(font, code, &position) ? &font->codes[font->index[position].record] : nullptr;
}

void bind_base(ixau_font *variant, ixau_font *base) {
  variant->offset_x = 0;
  // This stands if either font lacks the reference code, and must be computed before ascent is
  // zeroed below.
  variant->offset_y = base->ascent - variant->ascent;
  const ixau_font_code *mine = code_of(variant, IXAU_FONT_DISPLACEMENT_CODE);
  const ixau_font_code *theirs = code_of(base, IXAU_FONT_DISPLACEMENT_CODE);
  if (mine && theirs) {
    variant->offset_x = (mine->offset_x - theirs->offset_x) * 0.05f;
    variant->offset_y = (mine->offset_y - theirs->offset_y) * 0.05f;
    if (base->height > 0) {
      variant->fixed_advance = (int32_t)(theirs->advance / base->height * 1024);
      variant->flags |= IXAU_FONT_FIXED_ADVANCE;
    }
  }
  variant->base_id = base->id;
  variant->descent = base->ascent + base->descent;
  variant->ascent = 0;
  variant->leading = base->leading;
}

}  // namespace

void ixau_fontlib_check_vertical(void) {
  ixau_fontlib *library = ixau_fontlib_get();
  uint8_t saved = library->flags;
  // With the fallback on, a missing base would be replaced by a merely similar font and bound to
  // it.
  library->flags &= (uint8_t)~IXAU_FONTLIB_FALLBACK;
  for (uint16_t i = 0; i < library->capacity; i++) {
    ixau_font *font = library->fonts[i];
    if (!font || !(font->flags & IXAU_FONT_VERTICAL) || !font->base_name || font->base_id) continue;
    int32_t id = ixau_fontlib_get_font_id_local(font->base_name);
    ixau_font *base = id > 0 ? ixau_fontlib_font_of("fontlib_font_data_check_hv", id) : nullptr;
    if (base && base != font) bind_base(font, base);
  }
  library->flags = saved;
}
