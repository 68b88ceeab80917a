// Morph shapes: the start and end values of a morph character read within
// its tag, interpolated at the instance's ratio into styles and quadratic
// paths of one path group, stroked and tessellated.
#include "ixa-morph.h"

#include <math.h>
#include <string.h>

#include "ixa-data.h"
#include "ixa-display.h"
#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-render-table.h"
#include "ixa-shape-build.h"
#include "ixa-sys-state.h"
#include "ixa-system.h"
#include "kzm-printf.h"

// Builds an ordinary shape out of the start and end values of a morph character and keeps it on
// the play work. ixa_play_work_update_morph decides whether a rebuild is due; ixa_morph_build then
// reads fill styles, line styles and paths in that order, because a path looks up the styles it
// names, and makes strokes and meshes last. Tag reads share one reader whose failure is lasting:
// later reads give 0 and the build ends in a refusal. Drawing and hit tests work on the finished
// meshes, with a second shape held for hits against the start version.
static const char kModule[] = "ixa-morph";
enum {
  // The last header fields read are the three table offsets at 44, 46 and 48, two bytes each, so
  // 50 bytes must be there.
  kHeaderSize = 50,
  // The first five flags decide which optional blocks follow a style's four fixed bytes.
  // read_style steps over those blocks in a fixed order, so a block's size and its flag have to
  // agree.
  kWidths = 0x1,
  kMiter = 0x2,
  kColours = 0x4,
  kMatrix = 0x8,
  kBitmapFill = 0x10,
  kGradientFill = 0x20,
  kLinearRgb = IXA_GRADIENT_LINEAR_RGB,
  kReflect = IXA_GRADIENT_REFLECT,
  kRepeat = IXA_GRADIENT_REPEAT,
  kFocalFill = 19,
  kLinearFill = IXA_GRADIENT_LINEAR,
  kNameSize = 256,
  kEntrySize = IXA_GRADIENT_ENTRY_SIZE
};

namespace {

// Reads of one morph character, never past its tag.
struct reader {
  const uint8_t *p;
  uint32_t length;
  // Once false it stays false for the whole build, which lets the callers read on and test it once
  // at the end.
  bool ok;
  // Testing `at` first keeps length - at from wrapping below zero. With length 50, a read of 4 at
  // 48 fails because only 2 bytes are left. The result is `ok` itself, so after one failure even a
  // read in range is refused.
  bool has(uint32_t at, uint32_t n) {
    if (at > length || n > length - at) ok = false;
    return ok;
  }
  uint16_t u16(uint32_t at) { return has(at, 2) ? ixa_get_u16(p, at) : 0; }
  int16_t i16(uint32_t at) { return (int16_t)u16(at); }
  int32_t i32(uint32_t at) { return has(at, 4) ? (int32_t)ixa_get_u32(p, at) : 0; }
  uint8_t u8(uint32_t at) { return has(at, 1) ? p[at] : 0; }
};

// Shared by the reading steps of one build. `w` may be null: the scale is then 1 and bitmap fills
// find no data. `undrawn` points into ixa_morph_build's own stack frame and must not outlive it.
struct morph {
  reader r;
  float ratio, scale;
  ixa_play_work *w;
  bool *undrawn;  // fill styles left undrawn
};

float mix(float s, float e, float t) { return s + (e - s) * t; }

uint32_t mix_colour(const uint8_t *s, const uint8_t *e, float t) {
  uint8_t out[4];
  for (int i = 0; i < 4; i++) {
    int32_t v = s[i] + (int32_t)((float)(e[i] - s[i]) * t);
    out[i] = (uint8_t)(v < 0 ? 0 : v > 255 ? 255 : v);
  }
  uint32_t word;
  memcpy(&word, out, 4);
  return word;
}

// a, b, c, d, tx, ty inverted in place; a singular matrix is left as it is.
void invert(float *m) {
  float det = m[0] * m[3] - m[1] * m[2];
  if (det == 0 || !isfinite(det)) return;
  float a = m[3] / det, b = -m[1] / det, c = -m[2] / det, d = m[0] / det;
  // The new translation needs the inverted linear part and the old tx and ty, so everything is
  // worked out in locals before `m` is written. A scale of 2 with tx 10 becomes 0.5 with tx -5.
  float tx = -(a * m[4] + c * m[5]), ty = -(b * m[4] + d * m[5]);
  m[0] = a, m[1] = b, m[2] = c, m[3] = d, m[4] = tx, m[5] = ty;
}

// Fallback for a fill whose texture can't be had: opaque white, whatever colour was read before.
void make_solid(ixa_shape_style *s) {
  s->type = IXA_STYLE_SOLID;
  s->colour = 0xFFFFFFFF;
}

// The bitmap character's record, or null; `refused` when the data names
// no bitmap character at all (reported).
ixa_image_record *fill_bitmap(morph *m, uint16_t id, bool *refused) {
  ixa_data *data = m->w ? m->w->data : nullptr;
  ixa_tag *tag = data ? ixa_data_find_character(&data->index, id) : nullptr;
  *refused = true;
  if (!tag) {
    ixa_log_error(kModule, "bitmap fill source chara(%d) can't get", (int)id);
    return nullptr;
  }
  if (ixa_tag_code(tag) != IXA_TAG_DEFINE_BITS) {
    ixa_log_error(kModule, "bitmap fill source chara(%d) is not bitmap(%d)", (int)id, (int)ixa_tag_code(tag));
    return nullptr;
  }
  *refused = false;
  // A null from here is not a refusal: the character is a bitmap, but its record isn't ready. The
  // style then turns solid and is still drawn, unlike one that was refused.
  return ixa_bitmap_prepare_character(data, tag) ? static_cast<ixa_image_record *>(tag->work) : nullptr;
}

// Turns the matrix that places the image into one that maps shape points to texture coordinates.
// For an image 100 wide and a matrix scale of 20, k is 100 * 0.05 = 5 and the scale 100; inverted,
// x = 50 lands on u = 0.5.
void bitmap_style(morph *m, ixa_shape_style *s, uint16_t id, int32_t index) {
  bool refused;
  ixa_image_record *b = fill_bitmap(m, id, &refused);
  // Line styles come with index -1 and have no mark to set.
  if (refused && m->undrawn && index >= 0) m->undrawn[index] = true;
  if (!b || !s->uv_matrix) {
    make_solid(s);
    return;
  }
  // The count goes up together with the owning flag, since the record belongs to the character and
  // this style is one more user of it.
  b->references++;
  s->bitmap = b;
  s->flags |= IXA_STYLE_OWNS_BITMAP;
  float *t = s->uv_matrix;
  if (b->width) {
    float k = (float)(b->rect[1] - b->rect[0]) / 2 * 0.05f * m->scale;
    t[0] *= k, t[1] *= k;
  }
  if (b->height) {
    float k = (float)(b->rect[3] - b->rect[2]) / 2 * 0.05f * m->scale;
    t[2] *= k, t[3] *= k;
  }
  invert(t);
}

// Compares start and end ratio, the start and end colour, and for a focal fill the focal points.
// The texture is chosen from start values alone, so a true result means the change won't show.
bool blends(const ixa_morph_gradient *g, int16_t end_focal) {
  for (int32_t i = 0; i < g->count; i++) {
    const uint8_t *e = g->entries + kEntrySize * i;
    if (e[0] != e[1] || memcmp(e + 2, e + 6, 4) != 0) return true;
  }
  return g->fill_type == kFocalFill && end_focal != g->focal;
}

// The gradient fields at `at` of the style that starts at `style`.
void gradient_style(morph *m, ixa_shape_style *s, uint32_t style, uint32_t at, uint8_t fill_type, uint16_t flags) {
  reader &r = m->r;
  int32_t count = r.u16(at);
  uint32_t entries_at = style + r.u16(at + 2);
  ixa_morph_gradient g = {fill_type, flags, count, nullptr, fill_type == kFocalFill ? r.i16(at + 4) : (int16_t)0};
  int16_t end_focal = r.i16(at + 6);
  // On a short table the style stays without a bitmap, but r.ok is now false and the build reports
  // it.
  if (!r.has(entries_at, (uint32_t)(kEntrySize * count))) return;
  g.entries = r.p + entries_at;
  if (blends(&g, end_focal)) ixa_log_warning(kModule, "blend gradient at morph is not supported");
  char name[kNameSize];
  uint8_t info[16] = {};
  ixa_morph_gradient_name(name, kNameSize, &g, 'i');
  bool found = ixa_render_live.get_bitmap_info(info, name) != 0;
  if (!found) {
    // The name begins with "swf", so there is a last letter to replace. Only that letter differs
    // on the second try.
    name[strlen(name) - 1] = 'c';
    found = ixa_render_live.get_bitmap_info(info, name) != 0;
  }
  if (!found || !s->uv_matrix) {
    if (!found) ixa_log_error(kModule, "Gradient btimap data(%s) for morph is not defined", name);
    make_solid(s);
    return;
  }
  // Unlike a bitmap fill, this style gets a fresh record of its own, so no shared count is raised.
  s->bitmap = ixa_image_record_new();
  ixa_image_record_fill_info(s->bitmap, info);
  s->flags |= IXA_STYLE_OWNS_BITMAP;
  float *t = s->uv_matrix;
  // With an identity matrix, x from -819.2 to 819.2 comes out of the inversion as -0.5 to 0.5.
  // Adding 0.5 afterwards moves the gradient's centre to the middle of the texture, giving 0 to 1.
  for (int i = 0; i < 4; i++) t[i] *= 1638.4f;
  invert(t);
  t[4] += 0.5f, t[5] += 0.5f;
}

// One style at `at`; its position in its table (fills only) for the
// undrawn marks.
void read_style(morph *m, ixa_shape_style *s, uint32_t at, int32_t fill_index) {
  reader &r = m->r;
  float t = m->ratio;
  ixa_shape_style_init(s);
  uint16_t flags = r.u16(at);
  uint8_t fill_type = r.u8(at + 2), caps = r.u8(at + 3);
  int32_t type = ixa_shape_style_convert_type(fill_type);
  s->type = (uint8_t)(type < 0 ? IXA_STYLE_SOLID : type);
  if (type == IXA_STYLE_GRADIENT) s->gradient_kind = (uint8_t)ixa_shape_style_convert_gradient_type(fill_type);
  // Join sits in the low two bits and cap in the next two: 0x06 gives cap 1 and join 2.
  s->cap = (caps >> 2) & 3, s->join = caps & 3;
  s->spread = flags & (kReflect | kRepeat);
  uint32_t p = at + 4;
  // Stored in twentieths: 20 at the start and 40 at the end give a width of 1.5 at ratio 0.5.
  if (flags & kWidths) s->width = mix(r.u16(p) * 0.05f, r.u16(p + 2) * 0.05f, t), p += 4;
  uint16_t bitmap = 0;
  // Miter limit and bitmap id share one four-byte block, present when either flag is set, so `p`
  // moves on once for both.
  if (flags & (kMiter | kBitmapFill)) {
    if (flags & kMiter) s->miter_limit = r.u16(p) * 0.05f;
    bitmap = r.u16(p + 2), p += 4;
  }
  if (flags & kColours) {
    uint8_t start[4], end[4];
    for (int i = 0; i < 4; i++) start[i] = r.u8(p + i), end[i] = r.u8(p + 4 + i);
    s->colour = mix_colour(start, end, t), p += 8;
  }
  if (flags & kMatrix) {
    // Three groups of four values, each a start pair then an end pair: the diagonal terms, the
    // off-diagonal terms, the translation. In the linear part 1024 stands for 1; the translation
    // is in twentieths and takes the scale factor.
    float v[12];
    for (int i = 0; i < 12; i++) v[i] = (float)r.i32(p + 4 * i);
    s->uv_matrix = static_cast<float *>(ixa_alloc(6 * (int32_t)sizeof(float)));
    float *u = s->uv_matrix, k = 0.05f * m->scale;
    u[0] = mix(v[0], v[2], t) / 1024, u[3] = mix(v[1], v[3], t) / 1024;
    u[1] = mix(v[4], v[6], t) / 1024, u[2] = mix(v[5], v[7], t) / 1024;
    u[4] = mix(v[8] * k, v[10] * k, t), u[5] = mix(v[9] * k, v[11] * k, t);
    p += 48;
  }
  // Comes last because both calls rescale and invert uv_matrix in place, and the gradient fields
  // begin where `p` now stands.
  if (flags & kBitmapFill) bitmap_style(m, s, bitmap, fill_index);
  else if (flags & kGradientFill) gradient_style(m, s, at, p, fill_type, flags);
}

ixa_shape_style *read_styles(morph *m, uint32_t table, int32_t count, bool fills) {
  if (count <= 0) return nullptr;
  auto *styles = static_cast<ixa_shape_style *>(ixa_alloc(count * (int32_t)sizeof(ixa_shape_style)));
  // The table holds 16-bit offsets from the start of the tag. The loop carries on after a failed
  // read, so that each style in the array is still initialised.
  for (int32_t i = 0; i < count; i++) read_style(m, &styles[i], m->r.u16(table + 2 * (uint32_t)i), fills ? i : -1);
  return styles;
}

// A 1-based fill style reference, 0 when the style is left undrawn.
uint16_t drawn_fill(const morph *m, const ixa_geometry *g, uint16_t fill) {
  return fill && fill <= g->fill_count && m->undrawn[fill - 1] ? 0 : fill;
}

// One path: the first point, then a quadratic curve per segment, start
// and end positions advancing apart.
void read_path(morph *m, ixa_geometry *g, uint32_t at) {
  reader &r = m->r;
  float t = m->ratio, k = 0.05f * m->scale;
  uint16_t segments = r.u16(at + 2);
  ixa_path path = {};
  path.fill0 = r.u8(at + 4), path.fill1 = r.u8(at + 5), path.line = r.u8(at + 6);
  path.fill0 = drawn_fill(m, g, path.fill0), path.fill1 = drawn_fill(m, g, path.fill1);
  // Dropping a line that is out of range or has practically no width here means a shape with only
  // such lines builds no strokes.
  if (path.line && (path.line > g->line_count || g->lines[path.line - 1].width < 1e-7f)) path.line = 0;
  float sx = r.i16(at + 8), ex = r.i16(at + 10), sy = r.i16(at + 12), ey = r.i16(at + 14);
  path.start[0] = path.current[0] = mix(sx * k, ex * k, t);
  path.start[1] = path.current[1] = mix(sy * k, ey * k, t);
  path.flags = IXA_PATH_MOVED | (path.line ? IXA_PATH_LINED : 0);
  // A segment cut off by the end of the tag stops the loop and clears r.ok; the curves before it
  // stay in the path.
  for (uint32_t i = 0, p = at + 16; i < segments && r.has(p, 16); i++, p += 16) {
    // Offsets run on from the point before: the control point from the last anchor, the next
    // anchor from the control point. From 0, offsets 100 and 60 put the control at 100 and the
    // anchor at 160, or 5 and 8 at scale 1. Start and end are summed apart and mixed only as
    // absolute positions.
    sx += r.i16(p), ex += r.i16(p + 2), sy += r.i16(p + 4), ey += r.i16(p + 6);
    float cx = mix(sx * k, ex * k, t), cy = mix(sy * k, ey * k, t);
    sx += r.i16(p + 8), ex += r.i16(p + 10), sy += r.i16(p + 12), ey += r.i16(p + 14);
    ixa_path_curve_to(&path, cx, cy, mix(sx * k, ex * k, t), mix(sy * k, ey * k, t));
  }
  ixa_path_group_append(&g->groups[0], &path);
}

bool lined(const ixa_path_group *group) {
  for (int32_t i = 0; i < group->path_count; i++)
    if (group->paths[i].line) return true;
  return false;
}

// Vector mode: the lines go to a group of their own, without fills.
void split_lines(ixa_geometry *g) {
  // The copy carries over the group's settings; its path list is emptied at once so that appending
  // doesn't touch group 0's array.
  ixa_path_group lines = g->groups[0];
  lines.paths = nullptr, lines.path_count = 0;
  for (int32_t i = 0; i < g->groups[0].path_count; i++) {
    ixa_path *p = &g->groups[0].paths[i];
    if (!p->line) continue;
    ixa_path copy;
    ixa_path_copy(&copy, p);
    copy.fill0 = copy.fill1 = 0;
    ixa_path_group_append(&lines, &copy);
    // The line now lives in the copy. Left here as well, it would belong to both groups.
    p->line = 0;
    p->flags &= ~(uint32_t)IXA_PATH_LINED;
  }
  g->groups = static_cast<ixa_path_group *>(ixa_realloc(g->groups, 2 * (int32_t)sizeof(ixa_path_group)));
  g->groups[1] = lines;
  g->group_count = 2;
}

}  // namespace

// One linear entry with ratio 0 and start colour ff0000ff gives "swflg-00ff0000ff-i". Repeat wins
// over reflect when both flags are set. Testing n < size before each piece keeps the remaining
// size positive once the buffer is full.
void ixa_morph_gradient_name(char *out, int32_t size, const ixa_morph_gradient *g, char last) {
  int32_t n = std_snprintf(out, (size_t)size, "swf%cg", g->fill_type == kLinearFill ? 'l' : 'r');
  for (int32_t i = 0; i < g->count && n < size; i++) {
    const uint8_t *e = g->entries + kEntrySize * i;
    uint32_t colour = (uint32_t)e[2] << 24 | (uint32_t)e[3] << 16 | (uint32_t)e[4] << 8 | e[5];
    n += std_snprintf(out + n, (size_t)(size - n), "-%02x%08x", e[0], colour);
  }
  if (g->focal && n < size)
    n += std_snprintf(out + n, (size_t)(size - n), "-%04x", (uint16_t)g->focal);
  if (n < size)
    std_snprintf(out + n, (size_t)(size - n), "-%s%s%c", (g->flags & kLinearRgb) ? "l" : "",
                 (g->flags & kRepeat) ? "r" : (g->flags & kReflect) ? "m" : "", last);
  // A name cut short still ends in the letter the retry replaces.
  size_t end = strlen(out);
  if (end > 0) out[end - 1] = last;
}

int32_t ixa_morph_build(ixa_shape *s, ixa_play_work *w, const ixa_tag *tag, float ratio, const float *scale) {
  morph m = {{tag->body, ixa_tag_length(tag), true}, ratio, w && w->data ? w->data->scale_factor : 1.0f, w, nullptr};
  reader &r = m.r;
  if (!r.has(0, kHeaderSize)) {
    ixa_log_error(kModule, "%s morph data of %u bytes is cut short", "ixa_morph_build", r.length);
    return IXA_E_REFUSED;
  }
  float b[8];
  // Eight values fill bytes 12 to 43, the four start bounds first, then the four end bounds, all
  // in twentieths.
  for (int i = 0; i < 8; i++) b[i] = (float)r.i32(12 + 4 * (uint32_t)i) * 0.05f;
  s->bounds = {mix(b[0], b[4], ratio), mix(b[1], b[5], ratio), mix(b[2], b[6], ratio), mix(b[3], b[7], ratio)};
  int32_t fills = r.u16(6), lines = r.u16(8), paths = r.u16(10);
  // Without paths the shape has bounds but no geometry, and that is a success.
  if (paths == 0) return IXA_OK;
  ixa_geometry *g = &s->geometry;
  bool undrawn[256] = {};
  m.undrawn = undrawn;
  // Paths name a fill in one byte, so no index above 255 can occur, and the cap also keeps the
  // marks inside `undrawn`. 300 fills are read as 255.
  fills = fills > 255 ? 255 : fills;
  g->fills = read_styles(&m, r.u16(44), fills, true), g->fill_count = (uint16_t)fills;
  g->lines = read_styles(&m, r.u16(46), lines > 127 ? 127 : lines, false), g->line_count = (uint16_t)(lines > 127 ? 127 : lines);
  g->groups = static_cast<ixa_path_group *>(ixa_alloc((int32_t)sizeof(ixa_path_group)));
  memset(g->groups, 0, sizeof(ixa_path_group));
  g->group_count = 1;
  g->groups[0].mesh_group = g->groups[0].stroke_group = 2;
  g->groups[0].flags = IXA_GROUP_CHANGED;
  uint32_t table = r.u16(48);
  for (int32_t i = 0; i < paths && r.ok; i++) read_path(&m, g, r.u16(table + 2 * (uint32_t)i));
  // Strokes are made before the groups are tessellated. After a split the loop below sees two
  // groups, because group_count is read again.
  if (lined(&g->groups[0])) {
    if (ixa_sys.flags & IXA_SYSTEM_VECTOR_MODE) split_lines(g);
    else ixa_shape_build_strokes(s, 0);
  }
  for (int32_t i = 0; i < g->group_count; i++) ixa_shape_build_group(s, i, 0, scale);
  // A short tag is refused only now, so the paths read before the cut are already tessellated in
  // `s`.
  if (r.ok) return IXA_OK;
  ixa_log_error(kModule, "%s morph data of %u bytes is cut short", "ixa_morph_build", r.length);
  return IXA_E_REFUSED;
}

static ixa_shape *new_shape(void) {
  auto *s = static_cast<ixa_shape *>(ixa_alloc((int32_t)sizeof(ixa_shape)));
  memset(s, 0, sizeof *s);
  // A zeroed shape would leave 0 here. ixa_play_work_update_morph puts the same value back when it
  // empties a shape for reuse.
  s->host_shape = 0xFFFFFFFF;
  return s;
}

// Takes the address of the pointer to clear it, so a second call finds null and does nothing.
static void free_shape(ixa_shape **s) {
  if (!*s) return;
  ixa_shape_release(*s);
  ixa_free(*s);
  *s = nullptr;
}

void ixa_play_work_update_morph(ixa_play_work *w, const ixa_tag *morph) {
  bool rebuild = !w->morph_built || w->morph_ratio != w->ratio;
  w->morph_ratio = w->ratio;
  w->morph_built = 1;
  if (w->morph && !rebuild) return;
  // ixa_morph_build wants an empty shape, so the old content goes first while the shape object
  // itself is reused.
  if (w->morph) ixa_shape_release(w->morph), w->morph->host_shape = 0xFFFFFFFF;
  else w->morph = new_shape();
  float world[16];
  ixa_play_work_world_matrix(world, w, -1, false);
  // Lengths of the world matrix's x and y axes: an axis of (3, 4) gives 5. They are sampled at a
  // rebuild only, so a change of size alone keeps the present meshes.
  const float scale[2] = {sqrtf(world[0] * world[0] + world[1] * world[1]), sqrtf(world[4] * world[4] + world[5] * world[5])};
  // The ratio is a 16-bit fraction: 32768 becomes 0.5.
  ixa_morph_build(w->morph, w, morph, (float)w->ratio / 65536.0f, scale);
}

void ixa_play_work_draw_morph(ixa_play_work *w) {
  if (w->morph) ixa_shape_draw(w->morph);
}

// A point is inside when the three edge products don't have mixed signs, so either winding works
// and a point on an edge counts. For (0,0), (10,0), (0,10), the point (2,2) gives 20, 60, 20, a
// hit; (8,8) gives 80, -60, 80, a miss.
static bool mesh_hit(const ixa_shape *s, const float *point) {
  const ixa_mesh_list *l = &s->geometry.meshes;
  for (int32_t i = 0; i < l->count; i++) {
    const ixa_mesh *m = &l->meshes[i];
    // A vector mesh keeps a drawing record behind `vertices`, not triangles.
    if (m->kind != IXA_MESH_TRIANGLES || !m->vertices) continue;
    // The position is the last two floats of a vertex, whatever comes before it.
    int32_t stride = m->floats_per_vertex, at = stride - 2;
    for (int32_t t = 0; t + 2 < m->vertex_count; t += 3) {
      const float *a = m->vertices + stride * t + at, *b = a + stride, *c = b + stride;
      float d1 = (b[0] - a[0]) * (point[1] - a[1]) - (b[1] - a[1]) * (point[0] - a[0]);
      float d2 = (c[0] - b[0]) * (point[1] - b[1]) - (c[1] - b[1]) * (point[0] - b[0]);
      float d3 = (a[0] - c[0]) * (point[1] - c[1]) - (a[1] - c[1]) * (point[0] - c[0]);
      bool negative = d1 < 0 || d2 < 0 || d3 < 0, positive = d1 > 0 || d2 > 0 || d3 > 0;
      if (!(negative && positive)) return true;
    }
  }
  return false;
}

bool ixa_play_work_hit_morph(ixa_play_work *w, const float *point) { return w->morph && mesh_hit(w->morph, point); }

// Built once at ratio 0 without a flatness scale and kept until ixa_play_work_free_morph, so the
// hit area doesn't follow the ratio.
bool ixa_play_work_hit_morph_start(ixa_play_work *w, const ixa_tag *morph, const float *point) {
  if (!w->morph_hit) {
    w->morph_hit = new_shape();
    ixa_morph_build(w->morph_hit, w, morph, 0, nullptr);
  }
  return mesh_hit(w->morph_hit, point);
}

// Widens `out`, which must already hold a rectangle; without a built morph it is left as it is.
void ixa_play_work_morph_bounds(ixa_rect *out, ixa_play_work *w, const float *matrix) {
  if (!w->morph) return;
  ixa_bounds b;
  ixa_bounds_init(&b);
  ixa_bounds_add_rect(&b, &w->morph->bounds, matrix);
  ixa_rect_union(out, out, &b.rect);
}

void ixa_play_work_free_morph(ixa_play_work *w) {
  free_shape(&w->morph);
  free_shape(&w->morph_hit);
  // Makes the next update build again even if the ratio hasn't changed.
  w->morph_built = 0;
}
