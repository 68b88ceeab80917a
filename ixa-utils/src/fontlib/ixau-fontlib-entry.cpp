// Entering fonts from their source nodes. Each font node is checked whole
// before anything of it is entered: a node missing a required value or
// disagreeing with the font already entered under its name (height, face
// name, link, texture bindings) is refused with its message and the next
// one goes on.
#include <stdio.h>
#include <string.h>

#include "fontlib/ixau-fontlib.h"
#include "heap/ixau-heap.h"
#include "log/ixau-log.h"
#include "ngp/ixau-ngp-nodes.h"
#include "package/ixau-package.h"

namespace {


// One font node's values, gathered before the library is touched. For a font with a link, the
// face, height and metrics stay zero, because reading stops before them.
struct font_source {
  char name[IXAU_FONT_NAME_SIZE];
  char face[IXAU_FACE_NAME_SIZE];
  char link[IXAU_FONT_NAME_SIZE];
  bool has_link;
  // In twentieths: 480 stands for a height of 24.
  uint16_t height;
  // Ascent, descent and leading in that order, in 1024ths of the font height. has_metric tells a
  // missing value from a real 0.
  int16_t metrics[3];
  bool has_metric[3];
  property_node fdata;
};

bool value_u16(property prop, property_node node, const char *path, uint16_t *value) {
  return property_node_refer(prop, node, path, PROP_TYPE_U16, value, sizeof *value) >= 0;
}

bool value_s16(property prop, property_node node, const char *path, int16_t *value) {
  return property_node_refer(prop, node, path, PROP_TYPE_S16, value, sizeof *value) >= 0;
}

bool value_2s16(property prop, property_node node, const char *path, int16_t value[2]) {
  return property_node_refer(prop, node, path, IXAU_PROP_2S16, value, 2 * sizeof *value) >= 0;
}

// Refusals name the font when it is known.
bool refuse(const char *text, const char *name = nullptr) {
  if (name)
    ixau_log_warning(ixau_module_fontlib, "%s[%s]", text, name);
  else
    ixau_log_warning(ixau_module_fontlib, "%s", text);
  // The constant false lets a check log and fail in one return statement.
  return false;
}

// The font's own values and their agreement with the font of its name.
bool read_font_source(property prop, property_node node, font_source *source) {
  // Fields that are never reached then read as empty, zero or false, which the later steps rely
  // on.
  memset(source, 0, sizeof *source);
  char top[32];
  if (property_node_name(node, top, sizeof top) < 0 || strcmp(top, "font") != 0)
    {
    ixau_log_warning(ixau_module_fontlib, "font src data error(top = %s)", top);
    return false;
  }
  if (!ixau_fontlib_text(prop, node, "name@", source->name, sizeof source->name))
    return refuse("font src can not get font name");
  property_node link = property_search(prop, node, "link");
  if (link) {
    if (!ixau_fontlib_text(prop, link, "name@", source->link, sizeof source->link))
      return refuse("font src can not get link name", source->name);
    source->has_link = true;
  }
  source->fdata = property_search(prop, node, "fdata");
  // A linked font needs no info node, so its height and face name are neither required nor read.
  if (source->has_link) return true;
  property_node info = property_search(prop, node, "info");
  if (!info) return refuse("font src can not get info data", source->name);
  if (!value_u16(prop, info, "height", &source->height))
    return refuse("font src can not get font height", source->name);
  if (!ixau_fontlib_text(prop, info, "name@", source->face, sizeof source->face))
    return refuse("font src can not get face name", source->name);
  // This order fixes the meaning of the metric indices that enter_font uses.
  const char *names[3] = {"ascent", "descent", "leading"};
  // The metrics are optional: a missing one is only noted and does not refuse the font.
  for (int i = 0; i < 3; i++) source->has_metric[i] = value_s16(prop, info, names[i], &source->metrics[i]);
  return true;
}

bool agrees_with_entered(const font_source *source, ixau_font *font) {
  // A name not entered yet has nothing to disagree with, and a linking node carries no height or
  // face to compare.
  if (!font || source->has_link) return true;
  // The same expression that enter_font stores, so equal source heights give identical floats and
  // the exact comparison is sound. A height of 0 on either side counts as unknown and matches.
  float height = source->height * 0.05f;
  if (font->height != 0 && height != 0 && font->height != height)
    return refuse("font src height does not match", source->name);
  if (font->face_name && strcmp(font->face_name, source->face) != 0) {
    ixau_log_warning(ixau_module_fontlib, "font src can not get font name not match[%s:%s]", font->face_name,
                     source->face);
    return false;
  }
  return true;
}

// A link conflicts only with a different link already set. A font linking to itself counts as
// having no link.
bool link_agrees(const font_source *source, ixau_font *font) {
  if (!font || !source->has_link || strcmp(source->link, source->name) == 0 || !font->link_name) return true;
  if (strcmp(font->link_name, source->link) == 0) return true;
  // Different names can still mean the same font: if A is linked to B and B resolves to C, a node
  // linking A to C agrees, because both resolve to one id.
  int32_t old_id = ixau_fontlib_resolve(font);
  ixau_font *other = ixau_fontlib_find_by_name(source->link);
  if (other && ixau_fontlib_resolve(other) == old_id) return true;
  ixau_log_warning(ixau_module_fontlib, "??? fontlib different link settings for %s (%s and %s)", source->name,
                   font->link_name, source->link);
  return false;
}

// Every "linked" has a name; every code has a code and, when new to a
// bitmap font, a bitmap with its offset and size.
bool codes_complete(property prop, property_node node, const font_source *source, const ixau_font *font,
                    bool vector) {
  // A dry run of the reads that add_linked_names and enter_code repeat later without looking at
  // their results. The callbacks cannot stop the walk, so once ok is false the remaining children
  // are skipped and just the first problem is logged.
  bool ok = true;
  ixau_each_named(prop, node, "linked", [&](property_node linked) {
    char name[IXAU_FONT_NAME_SIZE];
    if (ok && !ixau_fontlib_text(prop, linked, "name@", name, sizeof name))
      ok = refuse("ixau_fontlib_entry_core can not get linked name", source->name);
  });
  // In these cases no codes will be entered, so there are none to check.
  if (source->has_link || !source->fdata || vector) return ok;
  ixau_each_child(source->fdata, [&](property_node code_node) {
    uint16_t code;
    if (!ok) return;
    if (!value_u16(prop, code_node, "code", &code)) {
      ok = refuse("fontlib_code_entry can not get code", source->name);
      return;
    }
    int32_t position;
    // A code the font already has keeps its glyph, and enter_code takes at most its advances, so
    // its bitmap need not be complete.
    if (font && ixau_fontlib_find_code(font, code, &position)) return;
    property_node bitmap = property_search(prop, code_node, "bitmap");
    // Scratch space: only whether the pairs can be read matters here.
    int16_t pair[2];
    if (!bitmap)
      ok = refuse("font src can not find bitmap node", source->name);
    else if (!value_2s16(prop, bitmap, "offset", pair))
      ok = refuse("font src can not get bitmap offset", source->name);
    else if (!value_2s16(prop, bitmap, "size", pair))
      ok = refuse("font src can not get bitmap size", source->name);
  });
  return ok;
}

void add_linked_names(property prop, property_node node, ixau_font *font) {
  ixau_each_named(prop, node, "linked", [&](property_node linked) {
    char name[IXAU_FONT_NAME_SIZE];
    ixau_fontlib_text(prop, linked, "name@", name, sizeof name);
    // Names already listed are skipped, so entering the same font from several packages does not
    // lengthen the list.
    for (uint16_t i = 0; i < font->nr_linked; i++)
      if (strcmp(font->linked[i], name) == 0) return;
    // Room is added eight names at a time, whenever the count reaches a multiple of eight: at 0
    // for the first 8, at 8 for 16 in all.
    if (font->nr_linked % 8 == 0)
      font->linked = static_cast<char **>(ixau_realloc(font->linked, (font->nr_linked + 8) * (int32_t)sizeof(char *)));
    font->linked[font->nr_linked++] = ixau_strdup(name);
  });
}

ixau_font *enter_font(const font_source *source) {
  // Finds or creates the font. Agreement with a known one has been checked by now, so the values
  // can be stored without further tests.
  ixau_font *font = ixau_fontlib_find_by_name(source->name);
  if (!font) font = ixau_fontlib_new_font(source->name);
  if (source->has_link) return font;
  font->height = source->height * 0.05f;
  if (!font->face_name) font->face_name = ixau_strdup(source->face);
  // The flag is set only once one node has given all three metrics. Until then, a later node may
  // still fill in or replace them.
  if (!(font->flags & IXAU_FONT_METRICS)) {
    // For a height of 24, a source ascent of 896 becomes 896 * 24 / 1024 = 21.
    float scale = font->height / 1024.0f;
    if (source->has_metric[0]) font->ascent = source->metrics[0] * scale;
    if (source->has_metric[1]) font->descent = source->metrics[1] * scale;
    if (source->has_metric[2]) font->leading = source->metrics[2] * scale;
    if (source->has_metric[0] && source->has_metric[1] && source->has_metric[2]) font->flags |= IXAU_FONT_METRICS;
  }
  return font;
}

void set_link(const font_source *source, ixau_font *font) {
  // The first link stays, and a font that already has codes of its own is not turned into a link.
  if (strcmp(source->link, source->name) == 0 || font->link_name || font->nr_codes) return;
  // Just the name is stored, without looking the target up, so the target may be entered after
  // this font.
  font->link_name = ixau_strdup(source->link);
  font->link_id = 0;
}

void glyph_from_lookup(ixau_fontlib *library, const char *bitmap_name, ixau_font_code *record) {
  if (!library->lookup) {
    // Reported once per library, since otherwise each new code would repeat the warning.
    if (!(library->flags & IXAU_FONTLIB_LOOKUP_REPORTED))
      ixau_log_warning(ixau_module_fontlib, "get_bitmap_info is not specified.");
    library->flags |= IXAU_FONTLIB_LOOKUP_REPORTED;
    return;
  }
  ixau_bitmap_info info = {};
  // When the lookup finds nothing, the record keeps the texture fields it was inserted with.
  if (!library->lookup(&info, bitmap_name)) return;
  record->texture_id = info.texture_id;
  record->texture_width = info.texture_width;
  record->texture_height = info.texture_height;
  // The order is left, right, top, bottom, not corner by corner.
  record->rect[0] = info.left;
  record->rect[1] = info.right;
  record->rect[2] = info.top;
  record->rect[3] = info.bottom;
}

// Enters one code. A new code gets its texture, placement and hit data, while a known one only
// gains advances it lacks. It relies on codes_complete having passed for this node.
void enter_code(property prop, property_node node, ixau_font *font, int32_t package_id,
                const ixau_font_texture_set *set) {
  ixau_fontlib *library = ixau_fontlib_get();
  uint16_t code = 0;
  value_u16(prop, node, "code", &code);
  int32_t position;
  ixau_font_code *record = nullptr;
  // When the code is missing, position is where it belongs in the index, and the insertion below
  // uses it. When found, the index entry leads to the record, which sits in a separate array.
  if (ixau_fontlib_find_code(font, code, &position)) {
    record = &font->codes[font->index[position].record];
  } else {
    record = ixau_fontlib_insert_code(font, code, position);
    if (!record) return;
    // The code leaves with the package that brought it, found or not.
    record->package_id = package_id;
    property_node bitmap = property_search(prop, node, "bitmap");
    char bitmap_name[IXAU_FONT_NAME_SIZE];
    // A bitmap without a name gets one from the font and the code: font x-24 with code 0x41 gives
    // x-24-0041.
    if (!ixau_fontlib_text(prop, bitmap, "name@", bitmap_name, sizeof bitmap_name))
      snprintf(bitmap_name, sizeof bitmap_name, "%s-%04x", font->name, code);
    const ixau_font_texture *texture = nullptr;
    const ixau_font_texture_code *entry = nullptr;
    // With a texture set, the lookup callback is not asked, even for a code the set lacks. Such a
    // code stays entered without a texture, but with its size and advance.
    if (set) {
      if (ixau_font_texture_set_find(set, font->id, code, &texture, &entry)) {
        record->texture_id = (uint32_t)texture->texture_id;
        record->texture_width = texture->width;
        record->texture_height = texture->height;
        memcpy(record->rect, entry->rect, sizeof record->rect);
      } else {
        ixau_log_warning(ixau_module_fontlib, "no %s %#x", font->name, code);
      }
    } else {
      glyph_from_lookup(library, bitmap_name, record);
    }
    int16_t offset[2] = {0, 0}, size[2] = {0, 0};
    value_2s16(prop, bitmap, "offset", offset);
    value_2s16(prop, bitmap, "size", size);
    record->offset_x = offset[0];
    record->offset_y = offset[1];
    record->width = size[0];
    record->height = size[1];
    // Default advance in 1024ths of the height, counting the offset, in twentieths, on both sides
    // of the glyph: offset 20, width 22 and height 24 give (2 + 22) * 1024 / 24 = 1024. The test
    // also keeps a zero height from dividing.
    if (font->height > 0)
      record->advance = (int16_t)(int32_t)((offset[0] * 0.05f * 2 + size[0]) * 1024 / font->height);
    // Hit data is looked for only when the font keeps a hits array.
    property_node hdata = font->hits ? property_search(prop, bitmap, "hdata") : nullptr;
    int32_t bytes = hdata ? property_node_datasize(hdata) : 0;
    if (hdata && bytes > 0 && (property_node_type(hdata) & PROP_TYPE_MASK) == PROP_TYPE_BIN) {
      uint8_t *copy = static_cast<uint8_t *>(ixau_malloc(bytes));
      memcpy(copy, property_node_refdata(hdata), (size_t)bytes);
      // hits runs parallel to codes, so the record's position is also the slot of its data. The
      // bytes are a copy and do not depend on the source node staying alive.
      font->hits[record - font->codes] = copy;
    }
  }
  int16_t value;
  // An advance given in a node replaces the computed one and sets the flag, after which later
  // nodes cannot change it. The computed default leaves the flag clear, so another package may
  // still supply the real value.
  if (!(record->flags & IXAU_CODE_ADVANCE) && value_s16(prop, node, "advance", &value)) {
    record->advance = value;
    record->flags |= IXAU_CODE_ADVANCE;
  }
  if (!(record->flags & IXAU_CODE_VADVANCE) && value_s16(prop, node, "vadvance", &value)) {
    record->vadvance = value;
    record->flags |= IXAU_CODE_VADVANCE;
  }
}

void enter_codes(property prop, property_node fdata, ixau_font *font, int32_t package_id,
                 const ixau_font_texture_set *set) {
  // Counts the new codes first, so the arrays grow once for the whole node. A code listed twice is
  // counted twice, which only makes the estimate larger.
  int32_t more = 0;
  ixau_each_child(fdata, [&](property_node node) {
    uint16_t code = 0;
    int32_t position;
    value_u16(prop, node, "code", &code);
    if (!ixau_fontlib_find_code(font, code, &position)) more++;
  });
  ixau_fontlib_grow_codes(font, more);
  ixau_each_child(fdata, [&](property_node node) { enter_code(prop, node, font, package_id, set); });
}

// "x-vi-24" is the vertical variant of "x-24", "x-vri-24" its rotated one.
void mark_vertical(ixau_font *font) {
  // A base name means the font was marked by an earlier entry.
  if (font->base_name) return;
  const char *dash = strrchr(font->name, '-');
  if (!dash) return;
  // at is the position of the last dash. The length tests below keep the comparison from reading
  // before the start of the name.
  size_t at = (size_t)(dash - font->name), cut = 0;
  if (at >= 3 && strncmp(dash - 3, "-vi", 3) == 0) {
    font->flags |= IXAU_FONT_VERTICAL;
    cut = 3;
  } else if (at >= 4 && strncmp(dash - 4, "-vri", 4) == 0) {
    font->flags |= IXAU_FONT_VERTICAL | IXAU_FONT_ROTATED;
    cut = 4;
  } else {
    return;
  }
  size_t length = strlen(font->name);
  font->base_name = static_cast<char *>(ixau_malloc((int32_t)(length - cut + 1)));
  // Joins the part before the marker to the last dash and what follows: in x-vi-24 the dash is at
  // 4 and cut is 3, so one character and then -24 with its terminator give x-24.
  memcpy(font->base_name, font->name, at - cut);
  memcpy(font->base_name + at - cut, dash, length - at + 1);
}

}  // namespace

bool ixau_fontlib_text(property prop, property_node node, const char *path, char *text, uint32_t size) {
  // Cleared before anything can fail, so the caller has a valid empty string even when false is
  // returned.
  text[0] = '\0';
  if (!node) return false;
  char buffer[IXAU_LOG_TEXT_SIZE * 2];
  // An @ in the path asks for an attribute, otherwise the node's string value is read.
  int32_t type = strchr(path, '@') ? PROP_TYPE_ATTR : PROP_TYPE_STR;
  if (property_node_refer(prop, node, path, (uint32_t)type, buffer, sizeof buffer) < 0) return false;
  buffer[sizeof buffer - 1] = '\0';
  size_t length = strlen(buffer);
  // Empty text counts as missing, and text that does not fit is refused rather than cut: a size of
  // 32 takes at most 31 characters.
  if (length == 0 || length + 1 > size) return false;
  memcpy(text, buffer, length + 1);
  return true;
}

int32_t ixau_fontlib_entry_core(int32_t package_id, property prop, property_node node, ixau_font_texture_set *set,
                                bool vector) {
  // Runs all checks before the first change, so a refused node leaves no half-entered font behind.
  // Returns the font's id, or an error status.
  if (!ixau_fontlib_get()) return IXAU_E_FONTLIB;
  font_source source;
  if (!read_font_source(prop, node, &source)) return IXAU_E_ARG;
  if (!source.has_link && !source.fdata) return IXAU_E_NOT_FOUND;
  ixau_font *known = ixau_fontlib_find_by_name(source.name);
  if (!agrees_with_entered(&source, known) || !link_agrees(&source, known) ||
      !codes_complete(prop, node, &source, known, vector))
    return IXAU_E_ARG;
  // A first pass with id 0, because a new font has no id yet. It must come before enter_font so
  // that a double binding is refused with nothing entered.
  if (set && !ixau_package_font_texture_check_font(set, source.name, 0)) {
    ixau_log_warning(ixau_module_fontlib, "font %s is bound twice in a texture list", source.name);
    return IXAU_E_ARG;
  }
  ixau_font *font = enter_font(&source);
  // Repeated with the real id, by which enter_code then searches the set.
  if (set) ixau_package_font_texture_check_font(set, font->name, font->id);
  ixau_fontlib_add_package(font, package_id);
  add_linked_names(prop, node, font);
  if (source.has_link)
    set_link(&source, font);
  else if (!vector)
    enter_codes(prop, source.fdata, font, package_id, set);
  // Vector fonts stop here: no bitmap codes are entered and no vertical variant is marked.
  if (vector) return font->id;
  mark_vertical(font);
  ixau_fontlib_check_vertical();
  return font->id;
}

extern "C" {

int32_t ixau_fontlib_entry(int32_t package_id, void *font_node) {
  if (!ixau_fontlib_get()) return IXAU_E_FONTLIB;
  auto node = static_cast<property_node>(font_node);
  if (!node) return IXAU_E_ARG;
  // Without a texture set, glyph rectangles come from the library's lookup callback.
  return ixau_fontlib_entry_core(package_id, property_node_get_desc(node), node, nullptr, false);
}

int32_t ixau_fontlib_entry_fonts(int32_t package_id, void *parent) {
  if (!ixau_fontlib_get()) return IXAU_E_FONTLIB;
  auto node = static_cast<property_node>(parent);
  if (!node) return IXAU_E_ARG;
  property prop = property_node_get_desc(node);
  // The status of each font is dropped, so one refused font neither stops the others nor shows in
  // the result.
  ixau_each_named(prop, node, "font", [&](property_node font) { ixau_fontlib_entry_core(package_id, prop, font, nullptr, false); });
  return IXAU_OK;
}

}  // extern "C"
