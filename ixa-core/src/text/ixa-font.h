// Fonts of the text code: fonts defined in animation data and fonts made
// by name at run time, the host font key and id per height, glyph and
// code information from the host, the missing-character memory and the
// glyph point test.
#ifndef IXA_FONT_H
#define IXA_FONT_H

#include <stdint.h>

#include "ixa-data.h"
#include "ixa-render.h"

enum {
  IXA_FONT_BOLD = 0x1,
  IXA_FONT_ITALIC = 0x2,
  IXA_FONT_VERTICAL = 0x4,
  IXA_FONT_LATIN_SIDEWAYS = 0x8,
  IXA_FONT_RUNTIME = 0x8000,
  IXA_FONT_MISSING_MEMORY = 13,
  IXA_FONT_HEIGHT_REPORTED = 0x1
};

typedef struct ixa_font_height {
  uint16_t flags;
  uint16_t height;  // twips
  int32_t host_id;  // 0 until asked
} ixa_font_height;

typedef struct ixa_font {
  uint16_t flags;
  uint16_t height_count;
  uint16_t id;
  uint16_t missing[IXA_FONT_MISSING_MEMORY];
  char *name;  // owned, null for a font without a name
  char *key_base;
  const ixa_glyph_entry *codes;  // data fonts: the code of every glyph index
  uint16_t glyph_count;
  ixa_font_height *heights;
} ixa_font;

typedef struct ixa_font_list {
  int32_t next_id;
  int32_t count;
  ixa_font **fonts;
} ixa_font_list;

ixa_font *ixa_text_get_src_font(ixa_data *d, int32_t id);
ixa_font *ixa_font_find_by_name(ixa_data *d, const char *name);
// The font whose character the script class named by a data string is
// linked to, found by that font's name; null when the class or its
// character is missing, or (reported) when the character is no font.
ixa_font *ixa_text_get_src_font_from_class_name(ixa_data *d, uint16_t name_reference);
int32_t ixa_font_make_key_base(char *out, int32_t size, const char *name, uint32_t flags);
int32_t ixa_font_get_host_id(ixa_font *font, int32_t height);
int32_t ixa_font_get_info(ixa_font *font, int32_t height, ixa_font_info *out);
int32_t ixa_font_get_code_info(ixa_font *font, int32_t height, uint32_t code, ixa_glyph_code_info *out);
int32_t ixa_font_get_glyph_info(ixa_font *font, int32_t height, int32_t index, ixa_glyph_code_info *out);
// The code of a glyph index; -4 (reported) when the index is out of range.
int32_t ixa_font_glyph_code(const ixa_font *font, int32_t index);
void ixa_font_report_missing(ixa_font *font, uint32_t code, int32_t height);
bool ixa_font_glyph_hit(const ixa_glyph_code_info *info, const float *point);

// A point in the space of the current model matrix (its 2D part); a
// matrix that cannot be inverted maps every point to (0, 0).
void ixa_text_local_point(float *out, const float *point);

// Teardown: a data font's record (with its font work), and the run-time
// fonts of a data.
void ixa_font_free(ixa_font *font);
void ixa_font_list_free(ixa_data *d);

#endif
