// Text fields: the edit-text record (stored in animation data, or a clip's
// own run-time copy), the layout record of line runs and glyphs, and the
// meshes the layout is drawn with.
#ifndef IXA_TEXT_H
#define IXA_TEXT_H

#include <stdint.h>

#include "ixa-bounds.h"
#include "ixa-font.h"
#include "ixa-play-work.h"
#include "ixa-shape.h"
#include "ixa-text-format.h"

// Member items of a text clip.
enum {
  IXA_ITEM_DISPLAYED_TEXT = 33,  // '!'
  IXA_ITEM_LAYOUT = 34,          // '"'
  IXA_ITEM_FORMATS = 35,         // '#'
  IXA_ITEM_AUTO_SIZE = 36,       // '$'
  IXA_ITEM_EDIT_TEXT = 37,       // '%'
  IXA_ITEM_SET_TEXT = 41,        // ')'
  IXA_ITEM_FONT_NAME = 72,       // 'H'
  IXA_TYPE_LAYOUT_RECORD = 1,
  IXA_TYPE_EDIT_TEXT_RECORD = 17
};

enum {
  IXA_EDIT_HAS_FONT = 0x1,
  IXA_EDIT_READ_ONLY = 0x8,
  IXA_EDIT_MULTILINE = 0x20,
  IXA_EDIT_WORD_WRAP = 0x40,
  IXA_EDIT_HAS_TEXT = 0x80,
  IXA_EDIT_EMBED_FONTS = 0x100,
  IXA_EDIT_HTML = 0x200,
  IXA_EDIT_BORDER_STORED = 0x800,
  IXA_EDIT_NOT_SELECTABLE = 0x1000,
  IXA_EDIT_FONT_BY_CLASS = 0x8000,
  IXA_EDIT_VERTICAL = 0x10000,
  IXA_EDIT_SIDEWAYS_LATIN = 0x20000,
  IXA_EDIT_FIXED_POSITION = 0x40000,
  IXA_EDIT_EXTRA_SPACING = 0x80000,
  IXA_EDIT_GROW_BOUNDS = 0x100000,
  IXA_EDIT_SHRINK = 0x200000,
  IXA_EDIT_BACKGROUND = 0x2000000,
  IXA_EDIT_BORDER = 0x4000000,
  IXA_EDIT_RUNTIME = 0x8000000,
  IXA_EDIT_ALIGN_SHIFT = 28,
  IXA_EDIT_ALIGN_MASK = 0x70000000,
  IXA_EDIT_BOUNDS_CHANGED = 0x80000000u,
  // Bytes of a stored record before its optional fields.
  IXA_EDIT_STORED_SIZE = 44
};

typedef struct ixa_edit_text {
  uint32_t flags;
  uint16_t character;
  uint16_t font_id;
  uint16_t font_height;  // twips
  uint16_t left_margin, right_margin, indent;  // twips
  int16_t leading;
  uint8_t colour[4];
  const char *text;  // owned by a run-time copy
  float bounds[4];   // xmin, xmax, ymin, ymax, pixels
  int16_t fixed_x, fixed_y;
  int16_t extra_spacing;  // thousandths of the height; stored records only
} ixa_edit_text;

enum {
  IXA_RUN_X = 0x1,
  IXA_RUN_Y = 0x2,
  IXA_RUN_VERTICAL = 0x2000,
  IXA_RUN_LINE_END = 0x4000,
  IXA_RUN_UNDERLINE = 0x8000
};

typedef struct ixa_text_glyph {
  uint16_t code;
  int16_t advance;  // twips
} ixa_text_glyph;

typedef struct ixa_text_line_run {
  uint32_t flags;
  uint16_t first, count;
  uint16_t font_id;
  uint16_t height;  // twips
  int16_t ascent, half_descent;
  int16_t x, y;   // twips; y is the baseline
  int16_t scale;  // 8.8
  uint8_t colour[4];
  float letter_spacing;  // pixels
} ixa_text_line_run;

static_assert(sizeof(ixa_text_line_run) == 32, "line runs share the static text record layout");

// Mesh kinds and formats are the shapes' (a kind-11 mesh's vertices are
// one ixa_vg_data block, its vertex count the record's command count).
enum { IXA_TEXT_MESH_MAX = 254 };

typedef struct ixa_text_mesh {
  uint8_t colour[4];
  uint32_t texture;
  uint16_t vertex_count;
  uint8_t kind, format;
  float *vertices;
  uint16_t capacity;  // vertices the block holds
} ixa_text_mesh;

typedef struct ixa_text_mesh_set {
  uint16_t mesh_count;
  ixa_text_mesh *meshes;
} ixa_text_mesh_set;

enum { IXA_LAYOUT_DONE = 0x1, IXA_LAYOUT_KIND = 0x2 };

typedef struct ixa_text_layout {
  uint16_t flags;
  uint8_t kind;
  uint16_t glyph_count;
  // Runs counted in 16 bits: a field of many lines keeps all of them.
  uint16_t run_count;
  ixa_text_mesh_set mesh;
  float scale[2];
  int32_t words[2];
  ixa_text_line_run *runs;
  ixa_text_glyph *glyphs;
  int32_t line_count;
} ixa_text_layout;

// One per glyph during a layout: the host's answer, and the line gap and
// font size the layout stored before asking.
typedef struct ixa_glyph_info {
  ixa_glyph_code_info code;
  uint8_t sideways;
} ixa_glyph_info;

// Records of a clip.
const ixa_edit_text *ixa_edit_text_get(ixa_play_work *w, ixa_edit_text *scratch);
ixa_edit_text *ixa_edit_text_get_writable(ixa_play_work *w);
int32_t ixa_edit_text_release(void *record);
// Reads a stored record within the tag's length; false when it is too short.
bool ixa_edit_text_read_stored(const ixa_tag *tag, const ixa_data *d, ixa_edit_text *out);
ixa_text_layout *ixa_text_layout_of(ixa_play_work *w);
ixa_text_format *ixa_text_formats_of(ixa_play_work *w);
// Null releases the run list; a list made from the current one (every run
// kept, the head perhaps another) replaces it.
void ixa_text_set_formats(ixa_play_work *w, ixa_text_format *list);
void ixa_text_item_set_record(ixa_play_work *w, uint8_t key, void *record, int32_t type);
const char *ixa_text_item_text(ixa_play_work *w, uint8_t key);
void ixa_text_item_set_text(ixa_play_work *w, uint8_t key, const char *text);
// A member value by built-in name id (null when absent).
ixa_member *ixa_text_member(ixa_play_work *w, int32_t name_id);
ixa_name_key ixa_text_name_key(int32_t name_id);

// Layout.
int32_t ixa_text_layout_build(ixa_play_work *w, bool rebuild, int32_t auto_size);
int32_t ixa_text_read_auto_size(ixa_play_work *w);
int32_t ixa_text_get_align(ixa_play_work *w, const ixa_edit_text *record);
bool ixa_text_get_fixed_position(const ixa_edit_text *record, const ixa_text_line_run *first, int32_t *x,
                                 int32_t *y);
float ixa_text_extra_spacing(const ixa_edit_text *record, int32_t height);
void ixa_text_measure(ixa_play_work *w, float *width, float *height);
// The field's box under the clip's own scale factors.
void ixa_text_fit_size(ixa_play_work *clip, float *width, float *height);
int32_t ixa_text_line_offset(const ixa_text_layout *layout, int32_t line);
void ixa_text_layout_free(ixa_text_layout *layout);
void *ixa_text_layout_copy(const void *record);
void ixa_text_init(void);

// Line placing (over the layout's runs).
typedef struct ixa_text_frame {
  ixa_play_work *clip;
  ixa_edit_text *record;  // writable when sizes may change
  uint32_t flags;
  float left_margin, right_margin;  // pixels
  int32_t line_gap;                 // twips
  int32_t align;
} ixa_text_frame;
int32_t ixa_text_wrap(ixa_text_layout *layout, const ixa_text_frame *frame);
void ixa_text_auto_width(ixa_text_layout *layout, ixa_text_frame *frame, int32_t mode);
void ixa_text_auto_height(ixa_play_work *w, ixa_text_frame *frame);
void ixa_layout_align_text(ixa_text_layout *layout, const ixa_text_frame *frame);
float ixa_text_run_width(const ixa_text_layout *layout, const ixa_text_line_run *run);
// Vertical text: one glyph per run, placed as one column; the run count.
int32_t ixa_text_layout_vertical(ixa_text_layout *layout, const ixa_text_frame *frame, const ixa_glyph_info *infos,
                                 float vertical_offset, float first_font_size);

// Meshes, drawing, bounds and hit tests.
typedef struct ixa_text_pen {
  float x, y, s, xs, ys;  // position, glyph scale, run scale on x and y
} ixa_text_pen;
// Appends a glyph's quad to the mesh of its texture and colour.
void ixa_text_glyph_quad(ixa_text_mesh_set *set, const ixa_glyph_code_info *g, bool sideways, const ixa_text_pen *p,
                         const uint8_t *colour);
ixa_text_mesh *ixa_text_mesh_add(ixa_text_mesh_set *set, const uint8_t *colour, uint32_t texture, uint8_t format);
// Vector mode (system flag 0x2000): path records in place of the solid
// meshes. A rectangle is filled, or stroked half a pixel inside; a line is
// stroked.
bool ixa_text_vector_mode(void);
void ixa_text_vector_rect(ixa_text_mesh_set *set, const uint8_t *colour, const float *b, bool stroked);
void ixa_text_vector_line(ixa_text_mesh_set *set, const uint8_t *colour, float x0, float x1, float y);
// Appends a glyph's outline, scaled and moved to the pen (a sideways
// glyph turned a quarter turn as its quad is), to the filled path entry of
// its colour (from index `from` on).
void ixa_text_outline_glyph(ixa_text_mesh_set *set, int32_t from, const struct ixa_vg_data *outline, bool sideways,
                            const ixa_text_pen *p, const uint8_t *colour);
void ixa_text_build_meshes(ixa_play_work *w, const ixa_edit_text *record, ixa_text_layout *layout,
                           const ixa_glyph_info *infos);
void ixa_text_mesh_set_free(ixa_text_mesh_set *set);
void ixa_text_draw(const ixa_text_mesh_set *set, const float *bounds);
void ixa_text_draw_field(ixa_play_work *w);
// Whether a clip shows a text field: an edit-text character, or a field a
// script made, which has none.
bool ixa_text_is_field(const ixa_play_work *w);
bool ixa_text_mesh_calc_bounds(const ixa_text_mesh *mesh, float *rect);
bool ixa_text_meshes_bounds(const ixa_text_mesh_set *set, float *rect);
void ixa_text_field_bounds(const ixa_edit_text *record, float *rect);
bool ixa_text_field_hit(ixa_play_work *w, const float *point);
// Whether a point, taken into the current matrix's space, lies strictly
// inside a rectangle (xmin, xmax, ymin, ymax).
bool ixa_text_rect_hit(const float *rect, const float *point);
// The field's bounds under the current matrix.
void ixa_text_add_bounds(ixa_bounds *accumulator, ixa_play_work *w);
// The rectangle of the edit or static text a clip shows; false for other
// clips and unreadable characters.
bool ixa_text_character_rect(ixa_play_work *w, float *rect);
bool ixa_text_character_hit(ixa_play_work *w, const float *point);
ixa_play_work *ixa_text_hit_candidate(ixa_play_work *w, const float *point, ixa_play_work *excluded,
                                      uint32_t flags);
ixa_play_work *ixa_text_focus_candidate(ixa_play_work *w, const float *point);

// Static text characters: their meshes, built on first use, and their
// drawing. An import slot's copy reads its ids in its source's data.
typedef struct ixa_static_text {
  ixa_text_mesh_set mesh;
  int32_t status;  // 0, or -18 when a font was missing (the meshes so far stay)
} ixa_static_text;
// The mesh set of a static text character, built on first use and kept
// in the current layer's cache by character and defining data (null
// without a current layer or for a body too short).
const ixa_static_text *ixa_text_static_meshes(ixa_data *d, ixa_tag *tag);
// Frees every cached mesh set of the layer and its cache.
void ixa_text_static_cache_free(struct ixa_movie_work *layer);
// Frees every layer's cached mesh sets of data being released.
void ixa_text_static_cache_forget_data(const ixa_data *d);
void ixa_text_draw_static(ixa_play_work *w);
// Whether a point (under the current matrix) lies on a drawn glyph.
bool ixa_text_static_hit(const ixa_tag *tag, const float *point, ixa_data *d);
// The character's bounds in pixels, read within the tag.
bool ixa_text_static_bounds(const ixa_tag *tag, float *bounds);
void ixa_text_static_add_bounds(ixa_bounds *accumulator, const ixa_tag *tag);
// The characters of a static text in the player's multi-byte form.
void ixa_text_static_string(ixa_data *d, const ixa_tag *tag, ixa_variant *out);

#endif
