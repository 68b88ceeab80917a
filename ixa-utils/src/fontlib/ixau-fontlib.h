// The font library's records: the font table, fonts with their sorted code
// index and code records, and the package font texture sets that bind a
// package's font textures to the fonts whose glyphs they hold.
#ifndef IXAU_FONTLIB_H
#define IXAU_FONTLIB_H

#include <stdint.h>

#include "ixa-utils.h"
#include "kzm-property.h"

enum {
  IXAU_FONTLIB_KEEP_HIT = 0x01,
  IXAU_FONTLIB_FALLBACK = 0x02,
  IXAU_FONTLIB_LOOKUP_REPORTED = 0x04,
  IXAU_FONT_METRICS = 0x01,
  IXAU_FONT_VERTICAL = 0x02,
  IXAU_FONT_ROTATED = 0x04,
  IXAU_FONT_FIXED_ADVANCE = 0x08,
  IXAU_CODE_ADVANCE = 0x01,
  IXAU_CODE_VADVANCE = 0x02,
  IXAU_CODE_VECTOR = 0x04,
  IXAU_FONT_KIND = 7,
  IXAU_FONT_TABLE_STEP = 8,
  IXAU_FONT_CODES_MAX = 0xFFFF,
  IXAU_FONT_DISPLACEMENT_CODE = 0x91D1,
  // Text buffers of the source data, terminator included.
  IXAU_FONT_NAME_SIZE = 257,
  IXAU_FACE_NAME_SIZE = 65,
  IXAU_TEXTURE_FONT_NAME_SIZE = 129,
  IXAU_BLOCK_NAME_SIZE = 65
};

typedef struct ixau_font_code {
  uint8_t flags;
  uint8_t level;
  uint16_t code;
  int32_t package_id;
  uint32_t texture_id;
  uint16_t texture_width, texture_height;
  uint16_t rect[4];  // left, right, top, bottom in half pixels
  int16_t offset_x, offset_y;  // 1/20 pixel
  int16_t width, height;
  int16_t advance, vadvance;  // 1/1024 of the font height
  const uint8_t *path;
} ixau_font_code;

typedef struct ixau_font_index {
  uint16_t code;
  uint16_t record;
} ixau_font_index;

typedef struct ixau_font {
  uint8_t flags;
  uint8_t level;
  uint16_t nr_codes;
  uint16_t code_capacity;
  uint16_t nr_packages;
  uint16_t nr_linked;
  uint16_t nr_vdata;
  float height, ascent, descent, leading;
  int32_t fixed_advance;
  float offset_x, offset_y;
  ixau_font_index *index;
  ixau_font_code *codes;
  uint8_t **hits;
  char *name, *face_name, *link_name, *base_name;
  int32_t id, link_id, base_id;
  int32_t *packages;
  char **linked;
  uint8_t **vdata;
} ixau_font;

// A package's font textures: per texture the fonts it holds glyphs of and
// the codes with their rectangles.
typedef struct ixau_font_texture_code {
  uint16_t code;
  uint16_t rect[4];
} ixau_font_texture_code;

typedef struct ixau_font_texture_font {
  int32_t font_id;
  char *name;
  uint32_t nr_codes;
  ixau_font_texture_code *codes;
} ixau_font_texture_font;

typedef struct ixau_font_texture {
  int32_t texture_id;
  uint16_t width, height;
  uint32_t nr_fonts;
  ixau_font_texture_font *fonts;
} ixau_font_texture;

typedef struct ixau_font_texture_set {
  int32_t package_id;
  uint32_t count;
  ixau_font_texture *textures;
} ixau_font_texture_set;

typedef struct ixau_fontlib {
  uint8_t flags;
  uint8_t level;
  uint16_t capacity;
  ixau_font **fonts;
  ixau_fontlib_bitmap_lookup lookup;
} ixau_fontlib;

// Starts the library; a second start without term is a broken contract.
void ixau_fontlib_create(uint8_t use_hit);
// 0, or -7 when it was not running.
int32_t ixau_fontlib_term(void);
// Number of font slots, and of fonts that hold codes of a package.
int32_t ixau_fontlib_slot_count(void);
int32_t ixau_fontlib_package_font_count(int32_t package_id);
// Drops the codes a package entered (offering them to other packages).
void ixau_fontlib_remove_package(int32_t package_id);

// The running library, or null.
ixau_fontlib *ixau_fontlib_get(void);
// The font of an id (warning naming the operation when it is not one).
ixau_font *ixau_fontlib_font_of(const char *operation, int32_t id);
ixau_font *ixau_fontlib_find_by_name(const char *name);
// A new font entry of a name in the first free slot (growing the table).
ixau_font *ixau_fontlib_new_font(const char *name);
// The id a font answers for (its link's when linked).
int32_t ixau_fontlib_resolve(ixau_font *font);
int32_t ixau_fontlib_get_font_id_local(const char *name);
// Binary search of the code index: true with the position, or false with
// the position the code would take.
bool ixau_fontlib_find_code(const ixau_font *font, uint16_t code, int32_t *position);
// Grows a font's code arrays by `more` codes.
void ixau_fontlib_grow_codes(ixau_font *font, int32_t more);
// Inserts a new code at its sorted position; its record, or null when the
// font is full.
ixau_font_code *ixau_fontlib_insert_code(ixau_font *font, uint16_t code, int32_t position);
void ixau_fontlib_add_package(ixau_font *font, int32_t package_id);
void ixau_fontlib_check_vertical(void);

// Package font texture sets.
ixau_font_texture_set *ixau_font_texture_set_build(property prop, property_node texture_list,
                                                   const int32_t *texture_ids, int32_t package_id);
void ixau_font_texture_set_free(ixau_font_texture_set *set);
// With font id 0 checks that no texture of the set is bound under the
// name yet nor names it twice; with an id binds the name's entries to it.
bool ixau_package_font_texture_check_font(ixau_font_texture_set *set, const char *name, int32_t font_id);
// One font node; `vector` leaves the codes to the vector data.
int32_t ixau_fontlib_entry_core(int32_t package_id, property prop, property_node node, ixau_font_texture_set *set,
                                bool vector);
// A vector font: its glyphs are the paths of the (checked) vector data,
// which the font owns from here on (freed when refused).
int32_t ixau_fontlib_entry_vg_core(int32_t package_id, property prop, property_node node, uint8_t *vector,
                                   uint32_t length);
// The texture and rectangle of a font's code in a set; false when absent.
bool ixau_font_texture_set_find(const ixau_font_texture_set *set, int32_t font_id, uint16_t code,
                                const ixau_font_texture **texture, const ixau_font_texture_code **entry);
// Offers a code to another package of the font; true when one took it.
bool ixau_package_font_texture_recheck_font_code(ixau_font *font, ixau_font_code *record, int32_t leaving);

// Property helpers of the entry: an attribute or text of at most `size`
// - 1 bytes; false when absent or longer.
bool ixau_fontlib_text(property prop, property_node node, const char *path, char *text, uint32_t size);

#endif
