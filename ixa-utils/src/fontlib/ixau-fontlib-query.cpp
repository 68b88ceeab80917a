// Font queries: ids by name (own names, "name-" prefixes, linked names and
// "prefix*" patterns, then the fallback to a similar font), metrics, the
// code answers with the base font of vertical variants, and the fonts a
// package brought.
#include <string.h>

#include "fontlib/ixau-fontlib.h"
#include "log/ixau-log.h"

namespace {

// Answers font queries by walking the library's slots. A name is tried against the slots in order
// and, where the library's flags allow, handed on to a similar font; either way the hit goes
// through ixau_fontlib_resolve, which can swap a linked font for its target. A glyph query goes
// from code to index entry to record, and fill_code scales that record into boxes, texture
// coordinates and advances. A font without the code can borrow the glyph from its base font,
// shifted by its own offsets.
bool name_matches(const ixau_font *font, const char *name) {
  if (!font->name) return false;
  size_t length = strlen(font->name);
  if (strcmp(font->name, name) == 0) return true;
  // Equal first characters prove name is at least length long, so name[length] can be read. Font
  // "AB" answers "AB-24" but not "AB2".
  if (strncmp(font->name, name, length) == 0 && name[length] == '-') return true;
  for (uint16_t i = 0; i < font->nr_linked; i++) {
    const char *linked = font->linked[i];
    size_t size = strlen(linked);
    if (strcmp(linked, name) == 0) return true;
    // The size test keeps an empty linked name from being read before its start. "AB*" compares
    // two characters; a lone "*" compares none and matches any name.
    if (size && linked[size - 1] == '*' && strncmp(linked, name, size - 1) == 0) return true;
  }
  return false;
}

// The font with the most codes among those whose name begins with a
// prefix (all fonts for an empty one); the first of equals.
ixau_font *most_codes(const char *prefix) {
  ixau_fontlib *library = ixau_fontlib_get();
  ixau_font *best = nullptr;
  size_t length = strlen(prefix);
  for (uint16_t i = 0; i < library->capacity; i++) {
    ixau_font *font = library->fonts[i];
    if (!font || !font->name || strncmp(font->name, prefix, length) != 0) continue;
    if (!best || font->nr_codes > best->nr_codes) best = font;
  }
  // A best font without codes would draw nothing, so it counts as no font.
  return best && best->nr_codes ? best : nullptr;
}

// Cuts the name after its last dash, so "AB-C-24" first looks for the fullest font beginning
// "AB-C-". Without a dash or a hit, or with a prefix too long for the buffer, the fullest font of
// the library is taken. The result is 0, not an error code, when no named font has codes.
int32_t fall_back(const char *name) {
  char prefix[IXAU_LOG_TEXT_SIZE] = "";
  const char *dash = strrchr(name, '-');
  if (dash && (size_t)(dash - name + 1) < sizeof prefix) {
    memcpy(prefix, name, (size_t)(dash - name + 1));
    prefix[dash - name + 1] = '\0';
    ixau_font *font = most_codes(prefix);
    if (font) {
      ixau_log_warning(ixau_module_fontlib, "no font [%s]. use [%s]", name, font->name);
      int32_t id = ixau_fontlib_resolve(font);
      if (id != 0) return id;
    }
  }
  ixau_font *font = most_codes("");
  if (!font) return 0;
  ixau_log_warning(ixau_module_fontlib, "no font [%s]. use [%s]", name, font->name);
  return ixau_fontlib_resolve(font);
}

void fill_code(const ixau_font *font, uint16_t record_number, ixau_font_code_info *info) {
  const ixau_font_code &code = font->codes[record_number];
  memset(info, 0, sizeof *info);
  info->texture = code.texture_id;
  // Rect values count half texels: 64 in a texture 256 wide gives 64 / 512 = 0.125. A zero size
  // skips the division and leaves the coordinates at 0.
  if (code.texture_width) {
    info->u_left = code.rect[0] / (2.0f * code.texture_width);
    info->u_right = code.rect[1] / (2.0f * code.texture_width);
  }
  if (code.texture_height) {
    info->v_top = code.rect[2] / (2.0f * code.texture_height);
    info->v_bottom = code.rect[3] / (2.0f * code.texture_height);
  }
  info->box_x = code.offset_x * 0.05f;
  info->box_y = code.offset_y * 0.05f;
  info->box_width = code.width;
  info->box_height = code.height;
  int32_t advance = (font->flags & IXAU_FONT_FIXED_ADVANCE) ? font->fixed_advance : code.advance;
  // Advances are in 1024ths of the font height: 512 at height 24 gives 12.
  info->advance = advance * font->height / 1024.0f;
  info->font_size = font->height;
  if (code.flags & IXAU_CODE_VECTOR)
    info->hit = code.path;
  else if (font->hits)
    info->hit = font->hits[record_number];
  info->metrics[0] = font->ascent;
  info->metrics[1] = font->descent;
  // The line gap is what the vertical advance leaves beyond the height: 1280 at height 24 is 30,
  // so 6. Without an own vertical advance the font's leading serves.
  info->metrics[2] = (code.flags & IXAU_CODE_VADVANCE) ? code.vadvance * font->height / 1024.0f - font->height
                                                      : font->leading;
}

bool own_code(const ixau_font *font, uint32_t code, ixau_font_code_info *info) {
  int32_t position;
  // The range test must come before the cast, which would turn 0x10041 into 0x41 and find the
  // wrong glyph.
  if (code > 0xFFFF || !ixau_fontlib_find_code(font, (uint16_t)code, &position)) return false;
  fill_code(font, font->index[position].record, info);
  return true;
}

bool code_with_base(const char *operation, const ixau_font *font, uint32_t code, ixau_font_code_info *info) {
  if (code == IXA_FONT_VERTICAL_QUERY) {
    // This query asks for the displacement alone: only box_x and box_y are written, and it fails
    // until the variant is bound to a base.
    if (!(font->flags & IXAU_FONT_VERTICAL) || !font->base_id) return false;
    info->box_x = font->offset_x;
    info->box_y = font->offset_y;
    return true;
  }
  if (own_code(font, code, info)) return true;
  const ixau_font *base = font->base_id ? ixau_fontlib_font_of(operation, font->base_id) : nullptr;
  if (!base || !own_code(base, code, info)) return false;
  // The offsets apply only to borrowed glyphs, as the font's own are already in place. A rotated
  // font takes codes below 128 from the base unshifted.
  if (!((font->flags & IXAU_FONT_ROTATED) && code < 128)) {
    info->box_x += font->offset_x;
    info->box_y += font->offset_y;
  }
  return true;
}

bool package_listed(const ixau_font *font, int32_t package_id) {
  for (uint16_t i = 0; i < font->nr_packages; i++)
    if (font->packages[i] == package_id) return true;
  return false;
}

}  // namespace

int32_t ixau_fontlib_resolve(ixau_font *font) {
  if (!font->link_name) return font->id;
  // 0 means not resolved yet, so a failed search is repeated on the next call, and a target
  // entered later is still found. A positive id is kept and ends the searching.
  if (font->link_id == 0) {
    ixau_font *linked = nullptr;
    ixau_fontlib *library = ixau_fontlib_get();
    for (uint16_t i = 0; i < library->capacity && !linked; i++) {
      ixau_font *other = library->fonts[i];
      if (other && other != font && name_matches(other, font->link_name)) linked = other;
    }
    // A link to a link is followed once; a cycle answers the font itself.
    font->link_id = linked && !linked->link_name ? linked->id : 0;
  }
  return font->link_id > 0 ? font->link_id : font->id;
}

int32_t ixau_fontlib_get_font_id_local(const char *name) {
  IXAU_ASSERT(name);
  ixau_fontlib *library = ixau_fontlib_get();
  if (!library) return IXAU_E_FONTLIB;
  for (uint16_t i = 0; i < library->capacity; i++) {
    ixau_font *font = library->fonts[i];
    // Slot order decides: "AB" in an earlier slot answers "AB-24" even if a later font has exactly
    // that name.
    if (font && name_matches(font, name)) return ixau_fontlib_resolve(font);
  }
  if (!(library->flags & IXAU_FONTLIB_FALLBACK)) return IXAU_E_NOT_FOUND;
  return fall_back(name);
}

extern "C" {

int32_t ixau_fontlib_get_font_id(const char *name) {
  if (!name) return IXAU_E_ARG;
  return ixau_fontlib_get_font_id_local(name);
}

int32_t ixau_fontlib_get_font_info(int32_t font_id, ixau_font_info *info) {
  const ixau_font *font = ixau_fontlib_font_of("ixau_fontlib_get_font_info", font_id);
  if (!font) return 0;
  // A null info turns the call into a test whether the font exists.
  if (info) *info = {font->height, font->ascent, font->descent, font->leading};
  return 1;
}

int32_t ixau_fontlib_get_code_info(int32_t font_id, uint32_t code, ixau_font_code_info *info) {
  const ixau_font *font = ixau_fontlib_font_of("ixau_fontlib_get_code_info", font_id);
  if (!font || !info) return 0;
  return code_with_base("ixau_fontlib_get_code_info", font, code, info);
}

// Numbers follow the record array, not code order, and reach only the font's own records: no base
// font, no offsets.
int32_t ixau_fontlib_get_code_info_by_index(int32_t font_id, int32_t number, ixau_font_code_info *info) {
  const ixau_font *font = ixau_fontlib_font_of("ixau_fontlib_get_code_info_by_index", font_id);
  if (!font || !info || number < 0 || number >= font->nr_codes) return 0;
  fill_code(font, (uint16_t)number, info);
  return 1;
}

int32_t ixau_fontlib_get_code_info_any(int32_t font_id, uint32_t code, ixau_font_code_info *info) {
  const ixau_font *font = ixau_fontlib_font_of("ixau_fontlib_get_code_info_any", font_id);
  if (!font || !info) return 0;
  if (code_with_base("ixau_fontlib_get_code_info_any", font, code, info)) return 1;
  ixau_fontlib *library = ixau_fontlib_get();
  for (uint16_t i = 0; i < library->capacity; i++) {
    const ixau_font *other = library->fonts[i];
    // Other fonts answer with their own codes only, without their bases.
    if (other && other != font && own_code(other, code, info)) return 1;
  }
  return 0;
}

int32_t ixau_fontlib_get_package_font(ixau_package_font *out, int32_t package_id, int32_t n) {
  ixau_fontlib *library = ixau_fontlib_get();
  if (!library) return IXAU_E_FONTLIB;
  const ixau_font *found = nullptr;
  for (uint16_t i = 0, seen = 0; i < library->capacity && !found; i++) {
    const ixau_font *font = library->fonts[i];
    // seen advances only for fonts the package lists, so n counts from 0 among those; a negative n
    // finds nothing.
    if (font && package_listed(font, package_id) && seen++ == n) found = font;
  }
  if (!found) {
    ixau_log_warning(ixau_module_fontlib, "%s font index error(%d)", "ixau_fontlib_get_package_font", n);
    return IXAU_E_NOT_FOUND;
  }
  if (!out) return IXAU_OK;
  memset(out, 0, sizeof *out);
  // "F<flags>-...": B bold, I italic; other names carry no flags.
  const char *dash = strchr(found->name, '-');
  if (found->name[0] == 'F' && dash) {
    for (const char *c = found->name + 1; c < dash; c++) {
      if (*c == 'B') out->bold = 1;
      if (*c == 'I') out->italic = 1;
    }
  }
  // This is the font's own id, with its link not followed. The strings below are the font's own
  // pointers, not copies.
  out->font_id = found->id;
  out->nr_codes = found->nr_codes;
  out->height = (int32_t)found->height;
  out->name = found->name;
  out->link_name = found->link_name;
  out->face_name = found->face_name;
  return IXAU_OK;
}

}  // extern "C"
