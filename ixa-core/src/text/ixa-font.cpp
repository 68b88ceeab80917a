// Font records of the text code and their host font ids per height.
#include "ixa-font.h"

#include <math.h>
#include <string.h>

#include "ixa-abc-script.h"
#include "ixa-data-lookup.h"
#include "ixa-heap.h"
#include "ixa-hit.h"
#include "ixa-log.h"
#include "ixa-mbstr.h"
#include "ixa-render-state.h"
#include "ixa-render-table.h"
#include "ixa-str32.h"
#include "kzm-printf.h"

// Gives the text code a font record for a character id, a name or a class, and turns record plus
// height into a host font id. Records of data fonts hang on the font's work and are made on first
// request; unknown names get run-time records in the data's font list. A record carries a key base
// built from name and style, and the height is appended to it to ask the host. Glyph and metric
// queries all pass through that host id, which is remembered per height.
static const char kModule[] = "ixa-font";
enum { kKeySize = 80, kKeyBaseSize = 256 };

static char *make_key_base(const char *name, uint32_t flags) {
  char base[kKeyBaseSize];
  // A name too long for a key leaves the key base empty: the host knows no
  // such key, which is reported once per height.
  if (ixa_font_make_key_base(base, sizeof base, name, flags) < 0) base[0] = 0;
  return ixa_str32_dup(base);
}

static ixa_font *new_font(const char *name, uint32_t flags, uint16_t id) {
  auto *font = static_cast<ixa_font *>(ixa_alloc(sizeof(ixa_font)));
  if (!font) return nullptr;
  *font = {};
  font->flags = (uint16_t)flags;
  font->id = id;
  font->name = name ? ixa_str32_dup(name) : nullptr;
  font->key_base = make_key_base(name, flags);
  return font;
}

// The glyph codes are left alone: data_font points them at the table of the font's work, which the
// record does not own.
void ixa_font_free(ixa_font *font) {
  if (!font) return;
  ixa_free(font->name);
  ixa_free(font->key_base);
  ixa_free(font->heights);
  ixa_free(font);
}

// The record of a data font, made when the text code first needs it. The
// font body's first value carries the style and direction bits.
static ixa_font *data_font(ixa_font_work *work) {
  if (!work->font) {
    // Only the low four bits of the first value go into the record's flags.
    work->font = new_font(work->name, work->first & 0xF, work->id);
    if (work->font) {
      work->font->codes = work->glyphs;
      work->font->glyph_count = work->glyph_count;
    }
  }
  return work->font;
}

static ixa_font_list *font_list(ixa_data *d) {
  if (!d->fonts) {
    d->fonts = static_cast<ixa_font_list *>(ixa_alloc(sizeof(ixa_font_list)));
    if (!d->fonts) return nullptr;
    // Run-time ids follow every character id of the data, so an id names
    // one font only.
    *d->fonts = {d->index.max_id + 1, 0, nullptr};
  }
  return d->fonts;
}

static ixa_font *runtime_font_by_id(ixa_data *d, int32_t id) {
  for (int32_t i = 0; d->fonts && i < d->fonts->count; i++)
    if (d->fonts->fonts[i]->id == id) return d->fonts->fonts[i];
  return nullptr;
}

ixa_font *ixa_text_get_src_font(ixa_data *d, int32_t id) {
  if (id <= 0 || !d) return nullptr;
  // Character ids of the data come first; an id unknown there can still be a run-time font.
  ixa_tag *tag = ixa_data_find_character(&d->index, (uint32_t)id);
  if (!tag) {
    ixa_font *font = runtime_font_by_id(d, id);
    if (!font) ixa_log_error(kModule, "src font can not find (id=%d)", (int)id);
    return font;
  }
  // The same test runs twice: the first asks for the import to be resolved, the second sees
  // whether the tag is still empty afterwards.
  if ((tag->kind & 1) && ixa_tag_code(tag) == 0) ixa_data_resolve_import(d, tag);
  if ((tag->kind & 1) && ixa_tag_code(tag) == 0) {
    const char *name = ixa_data_character_name(d, (uint16_t)id);
    ixa_log_error(kModule, "linked font data[%s] can not get.", name ? name : "");
    return nullptr;
  }
  uint32_t code = ixa_tag_code(tag);
  if (code != IXA_TAG_DEFINE_FONT || !tag->work) {
    ixa_log_error(kModule, "%s src font is not font (id=%d, group=%d:%s)", "ixa_text_get_src_font", (int)id,
                  (int)code, ixa_tag_get_name(code));
    return nullptr;
  }
  return data_font(static_cast<ixa_font_work *>(tag->work));
}

static bool same_name(const char *a, const char *b) {
  // Two missing names count as equal, so nameless requests share one record.
  if (!a || !b) return !a && !b;
  return strcmp(a, b) == 0;
}

static ixa_font *data_font_by_name(ixa_data *d, const char *name) {
  // Walks the ids upwards, so of several fonts with the same name the lowest id wins. A record is
  // made only for the match.
  for (int32_t id = 0; id <= d->index.max_id; id++) {
    ixa_tag *tag = ixa_data_find_character(&d->index, (uint32_t)id);
    if (!tag || (tag->kind & 1) || ixa_tag_code(tag) != IXA_TAG_DEFINE_FONT || !tag->work) continue;
    auto *work = static_cast<ixa_font_work *>(tag->work);
    if (same_name(work->name, name)) return data_font(work);
  }
  return nullptr;
}

static ixa_font *add_runtime_font(ixa_data *d, const char *name) {
  ixa_font_list *list = font_list(d);
  // Ids are held in 16 bits, so 65535 is the last one that can be given out.
  if (!list || list->next_id > 0xFFFF) return nullptr;
  // The longer array and the font are both allocated before the list is touched, so a failure
  // leaves the list as it was.
  auto **grown = static_cast<ixa_font **>(ixa_alloc((list->count + 1) * (int32_t)sizeof(ixa_font *)));
  if (!grown) return nullptr;
  ixa_font *font = new_font(name, IXA_FONT_RUNTIME, (uint16_t)list->next_id);
  if (!font) {
    ixa_free(grown);
    return nullptr;
  }
  if (list->count) memcpy(grown, list->fonts, list->count * sizeof(ixa_font *));
  ixa_free(list->fonts);
  list->fonts = grown;
  list->fonts[list->count++] = font;
  list->next_id++;
  return font;
}

// Data fonts win over run-time fonts of the same name. A name found in neither is added, so asking
// again returns the same record; null is left for missing data, failed allocation or used-up ids.
ixa_font *ixa_font_find_by_name(ixa_data *d, const char *name) {
  if (!d) return nullptr;
  ixa_font *font = data_font_by_name(d, name);
  for (int32_t i = 0; !font && d->fonts && i < d->fonts->count; i++)
    if (same_name(d->fonts->fonts[i]->name, name)) font = d->fonts->fonts[i];
  return font ? font : add_runtime_font(d, name);
}

ixa_font *ixa_text_get_src_font_from_class_name(ixa_data *d, uint16_t name_reference) {
  const char *class_name = d ? ixa_data_string(d, name_reference) : nullptr;
  ixa_abc_class *c = class_name ? ixa_abc_find_class_by_name(class_name, d) : nullptr;
  const ixa_tag *tag = c ? ixa_abc_class_linked_character(c) : nullptr;
  if (!tag) return nullptr;
  if (ixa_tag_code(tag) != IXA_TAG_DEFINE_FONT || !tag->work) {
    ixa_log_error(kModule, "%s src font is not font (id=%d,class=%s)", "ixa_text_get_src_font_from_class_name",
                  (int)name_reference, class_name);
    return nullptr;
  }
  // Goes back through the name, so the result is the first font of that name in the data, which
  // need not be the character linked to the class.
  return ixa_font_find_by_name(d, static_cast<const ixa_font_work *>(tag->work)->name);
}

// Releases the run-time fonts alone; records of data fonts are held by their work.
void ixa_font_list_free(ixa_data *d) {
  if (!d->fonts) return;
  for (int32_t i = 0; i < d->fonts->count; i++) ixa_font_free(d->fonts->fonts[i]);
  ixa_free(d->fonts->fonts);
  ixa_free(d->fonts);
  d->fonts = nullptr;
}

static bool kept_in_key(uint8_t c) {
  return c == '-' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Bold "My_Font 1" becomes "FB-My-Font1-": blanks and control characters drop out, an underscore
// turns into a dash, and other characters outside letters, digits and dash are written as hex of
// at least four digits. Returns the length without the terminator, or IXA_E_REFUSED when the key
// does not fit.
int32_t ixa_font_make_key_base(char *out, int32_t size, const char *name, uint32_t flags) {
  if (size <= 0) return IXA_E_REFUSED;
  int32_t at = std_snprintf(out, size, "F%s%s-", (flags & IXA_FONT_ITALIC) ? "I" : "",
                            (flags & IXA_FONT_BOLD) ? "B" : "");
  // The formatter returns the length it wanted, so a value of size or more means the prefix was
  // cut.
  if (at >= size) return IXA_E_REFUSED;
  for (const char *p = name ? name : ""; *p; p += ixa_str_char_size(p)) {
    auto c = (uint8_t)*p;
    if (c <= 32) continue;
    char piece[16];
    if (c == '_') strcpy(piece, "-");
    else if (kept_in_key(c)) piece[0] = (char)c, piece[1] = 0;
    else std_snprintf(piece, sizeof piece, "%04x", (unsigned)ixa_str_code_unicode(ixa_str_char_code_at(p)));
    int32_t length = (int32_t)strlen(piece);
    // Even a single letter asks for five bytes, the room of four hex digits and the terminator.
    // With 256 bytes and 252 used, any further piece is refused.
    if (size - at < (length > 4 ? length + 1 : 5)) return IXA_E_REFUSED;
    memcpy(out + at, piece, (size_t)length + 1);
    at += length;
  }
  if (size - at < 2) return IXA_E_REFUSED;
  out[at++] = '-';
  out[at] = 0;
  return at;
}

// Finds the entry or appends one with host id 0, meaning not known yet. The array is replaced on
// every addition, so an entry pointer is good only until the next new height.
static ixa_font_height *height_entry(ixa_font *font, int32_t height) {
  for (int32_t i = 0; i < font->height_count; i++)
    if (font->heights[i].height == (uint16_t)height) return &font->heights[i];
  auto *grown = static_cast<ixa_font_height *>(ixa_alloc((font->height_count + 1) * (int32_t)sizeof(ixa_font_height)));
  if (!grown) return nullptr;
  if (font->height_count) memcpy(grown, font->heights, font->height_count * sizeof(ixa_font_height));
  ixa_free(font->heights);
  font->heights = grown;
  font->heights[font->height_count] = {0, (uint16_t)height, 0};
  return &font->heights[font->height_count++];
}

int32_t ixa_font_get_host_id(ixa_font *font, int32_t height) {
  ixa_font_height *entry = font ? height_entry(font, height) : nullptr;
  if (!entry) return 0;
  // Only a positive id is final. After a miss the host is asked again on the next call, so a font
  // that turns up later is found, while the flag keeps the log to one line per height.
  if (entry->host_id > 0) return entry->host_id;
  const char *base = font->key_base ? font->key_base : "";
  size_t length = strlen(base);
  char key[kKeySize];
  // A base that ends in a dash takes the height directly, "FB-My-Font1-" and 240 giving
  // "FB-My-Font1-240"; an empty base gives "-240".
  std_snprintf(key, sizeof key, "%s%s%d", base, length && base[length - 1] == '-' ? "" : "-", (int)height);
  entry->host_id = ixa_render_live.get_font_id(key);
  if (entry->host_id <= 0 && !(entry->flags & IXA_FONT_HEIGHT_REPORTED)) {
    ixa_log_error(kModule, "font[%s:%s] height[%d] is not set id", font->name ? font->name : "", key, (int)height);
    entry->flags |= IXA_FONT_HEIGHT_REPORTED;
  }
  return entry->host_id;
}

int32_t ixa_font_get_info(ixa_font *font, int32_t height, ixa_font_info *out) {
  int32_t host = ixa_font_get_host_id(font, height);
  // A null font stops here as well, since its host id is 0, and font->flags is not reached.
  if (host <= 0 || !ixa_render_live.get_font_info(host, out)) return IXA_E_ID;
  out->vertical_offset[0] = out->vertical_offset[1] = 0;
  ixa_glyph_code_info offsets = {};
  // Vertical fonts take their offsets from the box position the host returns for a special query
  // code; otherwise both offsets stay 0.
  if ((font->flags & IXA_FONT_VERTICAL) && ixa_render_live.get_font_code_info(host, IXA_FONT_VERTICAL_QUERY, &offsets)) {
    out->vertical_offset[0] = offsets.box_x;
    out->vertical_offset[1] = offsets.box_y;
  }
  return IXA_OK;
}

int32_t ixa_font_get_code_info(ixa_font *font, int32_t height, uint32_t code, ixa_glyph_code_info *out) {
  // Without a host font the font id miss was reported; codes are not.
  int32_t host = ixa_font_get_host_id(font, height);
  if (host <= 0) return IXA_E_ID;
  if (ixa_render_live.get_font_code_info(host, code, out)) return IXA_OK;
  ixa_font_report_missing(font, code, height);
  return IXA_E_ID;
}

int32_t ixa_font_glyph_code(const ixa_font *font, int32_t index) {
  // A record fresh from add_runtime_font has no glyph table and a count of 0, so any index fails
  // on it.
  if (!font || index < 0 || index >= font->glyph_count || !font->codes) {
    ixa_log_error(kModule, "text index %d is out of range", (int)index);
    return IXA_E_ID;
  }
  return font->codes[index].code;
}

int32_t ixa_font_get_glyph_info(ixa_font *font, int32_t height, int32_t index, ixa_glyph_code_info *out) {
  int32_t code = ixa_font_glyph_code(font, index);
  if (code < 0) return code;
  return ixa_font_get_code_info(font, height, (uint32_t)code, out);
}

void ixa_font_report_missing(ixa_font *font, uint32_t code, int32_t height) {
  int32_t free_slot = -1;
  for (int32_t i = 0; i < IXA_FONT_MISSING_MEMORY; i++) {
    // Zero marks a free slot, so the extra test on code keeps code 0 from matching one. The memory
    // belongs to the font, not the height: a code reported at 240 stays quiet at 300.
    if (font->missing[i] == (uint16_t)code && code) return;
    if (!font->missing[i] && free_slot < 0) free_slot = i;
  }
  // Once the memory is full, further codes go unreported, which bounds the log lines of one font.
  if (free_slot < 0) return;
  font->missing[free_slot] = (uint16_t)code;
  char character[8];
  ixa_str_encode_char(ixa_utf8_encode(code), character, sizeof character);
  char text[256];
  std_snprintf(text, sizeof text, "unicode %x[%s] is not entried in font[%s:%s%d] height[%d]", (unsigned)code,
               character, font->name ? font->name : "", font->key_base ? font->key_base : "", (int)height,
               (int)height);
  ixa_log_error(kModule, "%s", text);
}

void ixa_text_local_point(float *out, const float *point) {
  const float *m = ixa_render_matrix_top();
  // Undoes the 2D part of the top matrix: its columns are at 0, 1 and 4, 5, the translation at 12,
  // 13. With scale 2 and translation (10,20) the determinant is 4 and the point (30,60) maps to
  // (10,20). A matrix that flattens the plane cannot be undone and gives (0,0).
  float det = m[0] * m[5] - m[4] * m[1];
  if (fabsf(det) < 1e-7f) {
    out[0] = out[1] = 0;
    return;
  }
  float x = point[0] - m[12], y = point[1] - m[13];
  out[0] = (m[5] * x - m[4] * y) / det;
  out[1] = (m[0] * y - m[1] * x) / det;
}

bool ixa_font_glyph_hit(const ixa_glyph_code_info *info, const float *point) {
  float local[2];
  ixa_text_local_point(local, point);
  auto x = (int32_t)(local[0] - info->box_x), y = (int32_t)(local[1] - info->box_y);
  auto width = (int32_t)info->box_width, height = (int32_t)info->box_height;
  // The box test comes first because the mask lookup below has no bounds check of its own.
  if (x < 0 || x >= width || y < 0 || y >= height) return false;
  // Without a texture the hit data is a vector shape, tested with the local point itself, not the
  // offset into the box.
  if (!info->texture) return ixa_vg_data_check_on_point(static_cast<const ixa_vg_data *>(info->hit), local);
  // A textured glyph without a mask counts as hit anywhere in its box.
  if (!info->hit) return true;
  // Rows follow one another without padding, lowest bit first: with width 10, x = 3 and y = 2 give
  // bit 23, which is bit 7 of byte 2.
  int32_t bit = y * width + x;
  return (static_cast<const uint8_t *>(info->hit)[bit >> 3] >> (bit & 7)) & 1;
}
