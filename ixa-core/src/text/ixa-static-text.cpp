// Static text characters: text records over glyph indexes of data fonts,
// turned into meshes once per character and drawn under their transform.
#include <math.h>
#include <string.h>

#include "ixa-heap.h"
#include "ixa-movie-work.h"
#include "ixa-render-state.h"
#include "ixa-shape-build.h"
#include "ixa-str32.h"
#include "ixa-text.h"

// Decodes a static text tag and serves four uses of it: meshes for drawing, bounds, a UTF-8 string
// and a point hit test. read_body checks the tag's size, then read_record steps through the
// records, carrying pen and font from one to the next. Meshes are built at first use and kept in
// the current layer's cache under character id and defining data, while the string and the hit
// test walk the records afresh. Bounds, positions and advances are stored in twentieths of a unit,
// hence the factor 0.05.
enum {
  kHeaderSize = 52,
  kRecordSize = 32,
  kRecordX = 0x1,
  kRecordY = 0x2,
  kRecordFont = 0x8,
  kTransformScale = 0x1,
  kTransformRotate = 0x2,
  kTransformTranslate = 0x4
};

// The body's parts, checked to lie inside the tag; false when they do not.
typedef struct static_body {
  const uint8_t *body;
  uint16_t glyph_count, record_count;
  const uint8_t *glyphs, *records;
} static_body;

static bool read_body(const ixa_tag *tag, static_body *out) {
  uint32_t length = ixa_tag_length(tag);
  // The two counts sit at offsets 48 and 50, inside the header, so the length must be checked
  // before they are read.
  if (length < kHeaderSize) return false;
  out->body = tag->body;
  out->glyph_count = ixa_get_u16(tag->body, 48);
  out->record_count = ixa_get_u16(tag->body, 50);
  // A glyph entry takes 4 bytes and a record 32, so 10 glyphs and 2 records need 52 + 40 + 64 =
  // 156 bytes. Later code indexes both tables without looking at the tag length again.
  uint64_t need = kHeaderSize + 4ull * out->glyph_count + (uint64_t)kRecordSize * out->record_count;
  if (need > length) return false;
  out->glyphs = tag->body + kHeaderSize;
  out->records = out->glyphs + 4u * out->glyph_count;
  return true;
}

// One text record in turn: the pen and font carry over from the records
// before it.
typedef struct record_step {
  ixa_font *font;
  ixa_text_pen pen;
  uint32_t first, end;  // glyph entries, end clipped to the glyph count
  uint16_t height;
  // Points into the tag body, not at a copy.
  const uint8_t *colour;
} record_step;

// Reads record r into the step; false when no font is selected.
static bool read_record(ixa_data *d, const static_body *b, uint16_t r, record_step *step) {
  const uint8_t *record = b->records + kRecordSize * r;
  uint32_t flags = ixa_get_u32(record, 0);
  step->first = ixa_get_u16(record, 4);
  step->end = step->first + ixa_get_u16(record, 6);
  // With 10 entries, first 8 and count 5 give the range 8 to 10. A first beyond the table ends up
  // above end, and the callers' loops then run zero times.
  if (step->end > b->glyph_count) step->end = b->glyph_count;
  step->height = ixa_get_u16(record, 10);
  step->colour = record + 24;
  // Without its flag a coordinate stays where the record before left it. The stored value is
  // signed: 400 puts the pen at 20, -20 at -1.
  if (flags & kRecordX) step->pen.x = (int16_t)ixa_get_u16(record, 16) * 0.05f;
  if (flags & kRecordY) step->pen.y = (int16_t)ixa_get_u16(record, 18) * 0.05f;
  // A failed lookup overwrites the carried font with null, so following records without a font
  // flag fail too.
  if (flags & kRecordFont) step->font = ixa_text_get_src_font(d, ixa_get_u16(record, 8));
  if (!step->font) return false;
  ixa_font_info info = {};
  ixa_font_get_info(step->font, step->height, &info);
  // Scales the font's own size to the record height: height 240 is 12 units, and a font size of 24
  // gives 0.5. A size left at zero gives scale 1 instead of a division by zero.
  step->pen.s = fabsf(info.size) < 1e-7f ? 1.0f : step->height * 0.05f / info.size;
  return true;
}

static uint16_t glyph_index(const static_body *b, uint32_t g) { return ixa_get_u16(b->glyphs, 4 * g); }
static float glyph_advance(const static_body *b, uint32_t g) { return (int16_t)ixa_get_u16(b->glyphs, 4 * g + 2) * 0.05f; }

// The step starts without a font, so the first record must select one or the build is refused.
// Glyphs added before a refusal stay in the set.
static int32_t build(ixa_data *d, const static_body *b, ixa_text_mesh_set *set) {
  record_step step = {nullptr, {0, 0, 1, 1, 1}, 0, 0, 0, nullptr};
  for (uint16_t r = 0; r < b->record_count; r++) {
    if (!read_record(d, b, r, &step)) return IXA_E_REFUSED;
    for (uint32_t g = step.first; g < step.end; g++) {
      ixa_glyph_code_info code = {};
      bool known = ixa_font_get_glyph_info(step.font, step.height, glyph_index(b, g), &code) == IXA_OK;
      if (known && code.texture)
        ixa_text_glyph_quad(set, &code, false, &step.pen, step.colour);
      else if (known && code.hit)
        ixa_text_outline_glyph(set, 0, static_cast<const ixa_vg_data *>(code.hit), false, &step.pen, step.colour);
      // The pen moves even past a glyph the font does not know, so the glyphs after it keep their
      // places.
      step.pen.x += glyph_advance(b, g);
    }
  }
  return IXA_OK;
}

// One layer's mesh sets, by character id and data; a free entry has no
// text and is reused.
typedef struct static_entry {
  uint16_t character_id;
  const ixa_data *data;
  // Allocated apart from the entry array, so a pointer handed out stays good when the array grows
  // and moves.
  ixa_static_text *text;
} static_entry;

typedef struct ixa_text_static_cache {
  int32_t count;
  static_entry *entries;
} ixa_text_static_cache;

static void free_entry(static_entry *e) {
  if (e->text) ixa_text_mesh_set_free(&e->text->mesh);
  ixa_free(e->text);
  *e = {};
}

static ixa_text_static_cache *layer_cache(ixa_movie_work *m) {
  if (!m->static_texts) {
    m->static_texts = static_cast<ixa_text_static_cache *>(ixa_alloc(sizeof(ixa_text_static_cache)));
    if (m->static_texts) *m->static_texts = {};
  }
  return m->static_texts;
}

// The entry of a character, or a free one (the array grown when full).
static static_entry *cache_slot(ixa_text_static_cache *cache, uint16_t id, const ixa_data *d) {
  // The free slot is only remembered here, because the wanted entry may still come later in the
  // array; taking the slot at once would build the character a second time.
  static_entry *free_slot = nullptr;
  for (int32_t i = 0; i < cache->count; i++) {
    static_entry *e = &cache->entries[i];
    if (e->text && e->character_id == id && e->data == d) return e;
    if (!e->text && !free_slot) free_slot = e;
  }
  if (free_slot) return free_slot;
  auto *grown = static_cast<static_entry *>(ixa_realloc(cache->entries, (cache->count + 1) * (int32_t)sizeof(static_entry)));
  if (!grown) return nullptr;
  cache->entries = grown;
  grown[cache->count] = {};
  return &grown[cache->count++];
}

// The cache owns the returned set, so callers must not free it or keep it past the layer or the
// data. Null means a malformed tag, no current layer or no memory.
const ixa_static_text *ixa_text_static_meshes(ixa_data *d, ixa_tag *tag) {
  // An import slot's copy shares the set its source builds: same id, same
  // data, and the fonts the records name are the source's.
  d = ixa_data_defining(d, tag);
  static_body b;
  if (!read_body(tag, &b)) return nullptr;
  ixa_movie_work *m = ixa_layer_current();
  ixa_text_static_cache *cache = m ? layer_cache(m) : nullptr;
  uint16_t id = ixa_tag_get_character_id(tag);
  static_entry *e = cache ? cache_slot(cache, id, d) : nullptr;
  if (!e) return nullptr;
  if (e->text) return e->text;
  auto *text = static_cast<ixa_static_text *>(ixa_alloc(sizeof(ixa_static_text)));
  if (!text) return nullptr;
  *text = {};
  // A refused build is cached with its status like a complete one, so the records are not walked
  // again at the next draw.
  text->status = build(d, &b, &text->mesh);
  *e = static_entry{id, d, text};
  return text;
}

void ixa_text_static_cache_free(ixa_movie_work *layer) {
  ixa_text_static_cache *cache = layer->static_texts;
  if (!cache) return;
  for (int32_t i = 0; i < cache->count; i++) free_entry(&cache->entries[i]);
  ixa_free(cache->entries);
  ixa_free(cache);
  layer->static_texts = nullptr;
}

static void forget_data(ixa_movie_work *m, void *data) {
  ixa_text_static_cache *cache = m->static_texts;
  if (!cache) return;
  for (int32_t i = 0; i < cache->count; i++)
    if (cache->entries[i].data == data) free_entry(&cache->entries[i]);
}

// Entries are matched by the data's address, so they must go before another data can take that
// address. Visiting a layer twice does no harm, as the first visit clears the matching entries.
void ixa_text_static_cache_forget_data(const ixa_data *d) {
  void *data = const_cast<ixa_data *>(d);
  ixa_layer_for_each(forget_data, data);
  ixa_layer_for_each_once(forget_data, data);
  if (ixa_movie_work *m = ixa_layer_current()) forget_data(m, data);
}

// The character's transform as a 4 x 4 matrix (column-major).
static void transform(const uint8_t *body, float *m) {
  uint32_t flags = ixa_get_u32(body, 20);
  int32_t v[6];
  for (int i = 0; i < 6; i++) v[i] = (int32_t)ixa_get_u32(body, 24 + 4 * i);
  memset(m, 0, 16 * sizeof(float));
  // Scale and rotation are fixed point with 1024 as one, so 1536 means 1.5. Parts whose flag is
  // clear keep their identity values.
  m[0] = (flags & kTransformScale) ? v[0] / 1024.0f : 1;
  m[5] = (flags & kTransformScale) ? v[1] / 1024.0f : 1;
  if (flags & kTransformRotate) m[1] = v[2] / 1024.0f, m[4] = v[3] / 1024.0f;
  if (flags & kTransformTranslate) m[12] = v[4] * 0.05f, m[13] = v[5] * 0.05f;
  m[10] = m[15] = 1;
}

bool ixa_text_static_bounds(const ixa_tag *tag, float *bounds) {
  static_body b;
  if (!read_body(tag, &b)) return false;
  for (int i = 0; i < 4; i++) bounds[i] = (int32_t)ixa_get_u32(tag->body, 4 + 4 * i) * 0.05f;
  return true;
}

void ixa_text_static_add_bounds(ixa_bounds *accumulator, const ixa_tag *tag) {
  float b[4];
  if (!ixa_text_static_bounds(tag, b)) return;
  const ixa_rect r = {b[0], b[1], b[2], b[3]};
  ixa_bounds_add_rect(accumulator, &r, ixa_render_matrix_top());
}

void ixa_text_draw_static(ixa_play_work *w) {
  ixa_tag *tag = w->src_tag;
  const ixa_static_text *text = tag ? ixa_text_static_meshes(w->data, tag) : nullptr;
  if (!text || !text->mesh.mesh_count) return;
  float bounds[4], m[16];
  // The result needs no check: a non-null mesh set means read_body has just accepted the same tag.
  ixa_text_static_bounds(tag, bounds);
  transform(tag->body, m);
  ixa_render_stack_push(&ixa_render.matrix);
  ixa_render_matrix_multiply(m);
  ixa_text_draw(&text->mesh, bounds);
  ixa_render_stack_pop(&ixa_render.matrix);
}

void ixa_text_static_string(ixa_data *d, const ixa_tag *tag, ixa_variant *out) {
  d = ixa_data_defining(d, tag);
  static_body b;
  if (!read_body(tag, &b)) {
    ixa_variant_set_text(out, "");
    return;
  }
  // Three bytes per glyph plus a terminator, rounded down to a multiple of 4: 5 glyphs give 19,
  // hence 16, which holds 15 bytes and the final zero.
  int32_t size = (3 * b.glyph_count + 4) & ~3;
  char *text = static_cast<char *>(ixa_alloc(size));
  if (!text) return;
  memset(text, 0, (size_t)size);
  int32_t at = 0;
  record_step step = {nullptr, {0, 0, 1, 1, 1}, 0, 0, 0, nullptr};
  for (uint16_t r = 0; r < b.record_count; r++) {
    if (!read_record(d, &b, r, &step)) continue;
    for (uint32_t g = step.first; g < step.end; g++) {
      int32_t code = ixa_font_glyph_code(step.font, glyph_index(&b, g));
      // Records may share glyph entries and so yield more text than the buffer was sized for; this
      // test keeps room for three bytes and the terminator.
      if (code <= 0 || at + 3 >= size) continue;
      uint32_t packed = ixa_utf8_encode((uint32_t)code);
      // The encoded bytes are packed with the lead byte highest: code 0xE9 gives 0xC3A9, so n is 2
      // and C3 is written before A9.
      int32_t n = packed < 0x100 ? 1 : packed < 0x10000 ? 2 : 3;
      for (int32_t i = n - 1; i >= 0; i--) text[at++] = (char)(packed >> (8 * i));
    }
  }
  ixa_variant_set_string(out, text);
}

// Whether one glyph, drawn at the pen, is hit: its space is the text
// transform, moved to the pen and scaled to the height.
static bool glyph_hit(ixa_font *font, int32_t height, uint16_t index, const float *transform_matrix,
                      const ixa_text_pen *pen, const float *point) {
  ixa_glyph_code_info code = {};
  if (ixa_font_get_glyph_info(font, height, index, &code) != IXA_OK) return false;
  float place[16];
  memset(place, 0, sizeof place);
  place[0] = place[5] = pen->s;
  place[10] = place[15] = 1;
  place[12] = pen->x, place[13] = pen->y;
  ixa_render_stack_push(&ixa_render.matrix);
  ixa_render_matrix_multiply(transform_matrix);
  ixa_render_matrix_multiply(place);
  bool hit = ixa_font_glyph_hit(&code, point);
  ixa_render_stack_pop(&ixa_render.matrix);
  return hit;
}

bool ixa_text_static_hit(const ixa_tag *tag, const float *point, ixa_data *d) {
  d = ixa_data_defining(d, tag);
  static_body b;
  if (!read_body(tag, &b)) return false;
  float bounds[4], m[16];
  ixa_text_static_bounds(tag, bounds);
  // Cheap rejection first: a point outside the bounds costs no glyph lookups.
  if (!ixa_text_rect_hit(bounds, point)) return false;
  transform(tag->body, m);
  record_step step = {nullptr, {0, 0, 1, 1, 1}, 0, 0, 0, nullptr};
  for (uint16_t r = 0; r < b.record_count; r++) {
    if (!read_record(d, &b, r, &step)) return false;
    for (uint32_t g = step.first; g < step.end; g++) {
      if (glyph_hit(step.font, step.height, glyph_index(&b, g), m, &step.pen, point)) return true;
      // Must advance exactly as build does, or hits would drift away from the drawn glyphs.
      step.pen.x += glyph_advance(&b, g);
    }
  }
  return false;
}
