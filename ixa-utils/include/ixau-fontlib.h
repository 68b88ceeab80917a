/* The font library: fonts that packages bring (bitmap glyphs in package
 * textures, or vector glyphs), found by name and asked per code. Font ids
 * carry 7 in bits 27 to 30. */
#ifndef IXAU_FONTLIB_PUBLIC_H
#define IXAU_FONTLIB_PUBLIC_H

#include <stdint.h>

#include "ixa-render.h"
#include "ixau-records.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Metrics in pixels. */
typedef struct ixau_font_info {
  float height;
  float ascent;
  float descent;
  float leading;
} ixau_font_info;

/* Where a code's glyph lies and how far it advances: the player's glyph
 * answer (texture id, u left, u right, v top, v bottom, offset x, offset y,
 * width, height, advance, font height, glyph data, ascent, descent,
 * leading). */
typedef ixa_glyph_code_info ixau_font_code_info;

typedef struct ixau_package_font {
  uint8_t bold;
  uint8_t italic;
  int32_t font_id;
  int32_t nr_codes;
  int32_t height;
  const char *name;
  const char *link_name;
  const char *face_name;
} ixau_package_font;

/* Fills the bitmap of a name; non-zero when found. */
typedef int32_t (*ixau_fontlib_bitmap_lookup)(ixau_bitmap_info *info, const char *name);

int32_t ixau_fontlib_set_bitmap_lookup(ixau_fontlib_bitmap_lookup lookup);
int32_t ixau_fontlib_set_fallback(int32_t on);
int32_t ixau_fontlib_set_level(int32_t level);
/* Font source nodes are property nodes of the platform's documents. */
int32_t ixau_fontlib_entry(int32_t package_id, void *font_node);
int32_t ixau_fontlib_entry_fonts(int32_t package_id, void *node);
int32_t ixau_fontlib_entry_ngp(int32_t package_id, void *flist_node, void *texture_list_node,
                               const int32_t *texture_ids);
int32_t ixau_fontlib_release_level(int32_t level);
int32_t ixau_fontlib_release_package(int32_t package_id);
int32_t ixau_fontlib_get_font_id(const char *name);
int32_t ixau_fontlib_get_font_info(int32_t font_id, ixau_font_info *info);
int32_t ixau_fontlib_get_code_info(int32_t font_id, uint32_t code, ixau_font_code_info *info);
int32_t ixau_fontlib_get_code_info_by_index(int32_t font_id, int32_t number, ixau_font_code_info *info);
int32_t ixau_fontlib_get_code_info_any(int32_t font_id, uint32_t code, ixau_font_code_info *info);
int32_t ixau_fontlib_get_package_font(ixau_package_font *font, int32_t package_id, int32_t n);

/* Measures the animation data of a package directory: the largest frame
 * width and height of its list (0 when none). */
int32_t ixau_ngp_read_ixalist(const char *dir, int32_t *width, int32_t *height);

#ifdef __cplusplus
}
#endif

#endif
