// Bitmap shapes: one textured quad per bitmap shown by a display object,
// shared through the layer's bitmap shape registry when the same texture
// is shown over the same place; in vector mode the quad is a vector
// rectangle with an image paint. Bitmap corners keep one quad per corner
// clip and move its vertices with the clip.
#include "ixa-shape-bitmap.h"

#include <string.h>

#include "ixa-bitmap-shape.h"
#include "ixa-display.h"
#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-m44.h"
#include "ixa-movie-work.h"
#include "ixa-shape-build.h"
#include "ixa-sys-state.h"
#include "ixa-system.h"

// Gives a play work's drawing one textured quad for a bitmap, either by overwriting a quad it owns
// or by borrowing one from the current layer's registry. Borrowed fills and meshes belong to the
// registered quad, so code that changes geometry has to copy it first or refuse. The second half
// handles bitmap corners: a table pairs entry i with mesh i, corner clips write their transformed
// corners into the shape's point list and mark it stale, and ixa_shape_reapply_corners later moves
// the vertices. Part bindings on the play works let a moved clip find the drawing it belongs to.
static const char kModule[] = "ixa-shape";
// Part bindings: the drawing's owner, a play work between the owner and a
// corner clip, and a corner clip (its entry index added).
enum { kQuadVertices = 6, kCornerValues = 7, kBindingOwner = 1, kBindingBetween = 2, kCornerMark = 16 };

namespace {

bool vector_mode(void) { return (ixa_sys.flags & IXA_SYSTEM_VECTOR_MODE) != 0; }

// The image rectangle in texture coordinates: umin, umax, vmin, vmax.
void image_rect(float *out, const ixa_image_record *b) {
  // A zero size counts as 1 to avoid dividing by zero. The rectangle is in half pixels: 20 to 120
  // in an image 100 wide gives u from 0.1 to 0.6.
  float w = b->width ? (float)b->width : 1.0f, h = b->height ? (float)b->height : 1.0f;
  out[0] = (float)b->rect[0] * 0.5f / w, out[1] = (float)b->rect[1] * 0.5f / w;
  out[2] = (float)b->rect[2] * 0.5f / h, out[3] = (float)b->rect[3] * 0.5f / h;
}

// Writes u, v, x, y for two triangles that share the diagonal from top right to bottom left. `v`
// needs room for 24 floats.
void quad_vertices(float *v, const ixa_rect *r, const float *uv) {
  const float q[kQuadVertices][4] = {{uv[0], uv[2], r->xmin, r->ymin}, {uv[1], uv[2], r->xmax, r->ymin},
                                     {uv[0], uv[3], r->xmin, r->ymax}, {uv[1], uv[2], r->xmax, r->ymin},
                                     {uv[1], uv[3], r->xmax, r->ymax}, {uv[0], uv[3], r->xmin, r->ymax}};
  memcpy(v, q, sizeof q);
}

// The single mesh of a bitmap quad: 6 vertices or a vector rectangle.
void quad_mesh(ixa_mesh *m, uint32_t texture, const ixa_rect *r, const float *uv) {
  memset(m, 0, sizeof *m);
  if (vector_mode()) {
    m->kind = IXA_MESH_VECTOR, m->format = IXA_MESH_XY, m->floats_per_vertex = 2;
    ixa_vg_data *record = ixa_vg_image_rect(texture, r, uv);
    m->vertex_count = record->command_count;
    // Here `vertices` really holds an ixa_vg_data and vertex_count its number of commands, so
    // users of a mesh have to look at its kind before touching either.
    m->vertices = reinterpret_cast<float *>(record);
    return;
  }
  m->kind = IXA_MESH_TRIANGLES, m->format = IXA_MESH_UVXY, m->floats_per_vertex = 4, m->uv_applied = 1;
  m->vertex_count = kQuadVertices;
  m->vertices = static_cast<float *>(ixa_alloc(kQuadVertices * 4 * (int32_t)sizeof(float)));
  quad_vertices(m->vertices, r, uv);
}

// Exact comparison on purpose of sharing: a quad drawn as it stands must have the very same place,
// and one slightly off gets a quad of its own.
bool same_rect(const ixa_rect *a, const ixa_rect *b) {
  return a->xmin == b->xmin && a->xmax == b->xmax && a->ymin == b->ymin && a->ymax == b->ymax;
}

// The raw bytes serve as the key, so find_quad and new_quad must both take it from here to match.
uint64_t rect_key(const ixa_image_record *b) {
  uint64_t key = 0;
  memcpy(&key, b->rect, sizeof key);
  return key;
}

// A registered quad of the texture over the same image rectangle and place.
ixa_bitmap_shape *find_quad(const ixa_image_record *b, const ixa_rect *bounds) {
  ixa_movie_work *m = ixa_layer_current();
  uint8_t kind = vector_mode() ? IXA_MESH_VECTOR : IXA_MESH_TRIANGLES;
  // Without a current layer nothing is found. Empty slots are passed over.
  for (int32_t i = 0; m && i < m->bitmap_shape_count; i++) {
    ixa_bitmap_shape *s = m->bitmap_shapes[i];
    const ixa_geometry *g = s ? &s->shape.geometry : nullptr;
    // Only quads with a plain texture style can match, and the mesh count is tested before the
    // mesh is read. The kind keeps a triangle quad from being handed out in vector mode, and the
    // other way round.
    if (g && g->fill_count == 1 && g->fills[0].type == IXA_STYLE_TEXTURE && g->fills[0].texture == b->image_id &&
        s->kind == IXA_BITMAP_SHAPE_BY_ID && s->key == rect_key(b) && same_rect(&s->shape.bounds, bounds) &&
        g->meshes.count == 1 && g->meshes.meshes->kind == kind)
      return s;
  }
  return nullptr;
}

ixa_bitmap_shape *new_quad(const ixa_image_record *b, const ixa_rect *bounds) {
  ixa_bitmap_shape *q = ixa_bitmap_shape_new();
  ixa_geometry *g = &q->shape.geometry;
  q->shape.bounds = *bounds;
  q->kind = IXA_BITMAP_SHAPE_BY_ID;
  q->key = rect_key(b);
  q->bitmap_id = b->image_id;
  g->fills = static_cast<ixa_shape_style *>(ixa_alloc((int32_t)sizeof(ixa_shape_style)));
  g->fill_count = 1;
  ixa_shape_style *style = g->fills;
  ixa_shape_style_init(style);
  // With equal ids one texture holds the whole image and its id is enough. Otherwise the style
  // needs a record that names both, and keeps its own copy of it.
  if (b->image_id == b->alpha_id) {
    style->type = IXA_STYLE_TEXTURE;
    style->texture = b->image_id;
  } else {
    style->type = IXA_STYLE_BITMAP;
    style->bitmap = ixa_image_record_new();
    ixa_image_record_copy(style->bitmap, b);
    style->flags |= IXA_STYLE_OWNS_BITMAP;
  }
  float uv[4];
  image_rect(uv, b);
  quad_mesh(ixa_mesh_list_append(&g->meshes), b->image_id, bounds, uv);
  // Registered last, when fill, key, bounds and mesh are complete, since find_quad compares all of
  // them.
  ixa_bitmap_shape_add(q);
  return q;
}

// A Graphics shape holding one bitmap of its own, updated in place.
bool single_bitmap(const ixa_shape *s) {
  const ixa_geometry *g = &s->geometry;
  // A shared quad is out, because writing to it would change the other shapes that draw it.
  if (g->shared_bitmap_shape || g->fill_count != 1 || g->meshes.count != 1) return false;
  const ixa_shape_style *f = g->fills;
  const ixa_mesh *m = g->meshes.meshes;
  // The record must be this style's own and have no further users, and the mesh must be six UVXY
  // vertices, since update_in_place overwrites the record and writes 24 floats.
  return f->type == IXA_STYLE_BITMAP && (f->flags & IXA_STYLE_OWNS_BITMAP) && f->bitmap && f->bitmap->references == 0 &&
         m->vertex_count == kQuadVertices && m->style == 0 && m->kind == IXA_MESH_TRIANGLES && m->format == IXA_MESH_UVXY;
}

void update_in_place(ixa_shape *s, const ixa_image_record *b, const ixa_rect *bounds) {
  ixa_shape_style *f = s->geometry.fills;
  // Copying the record replaces its name pointer, so the old string is held here and freed
  // afterwards; otherwise it would be lost.
  char *old_name = f->bitmap->name;
  ixa_image_record_copy(f->bitmap, b);
  ixa_free(old_name);
  // Without a given place the quad starts at the origin in the image's own size: a rectangle from
  // 10 to 110 half pixels is 50 wide.
  s->bounds = bounds ? *bounds
                     : ixa_rect{0, (float)((b->rect[1] - b->rect[0]) / 2), 0, (float)((b->rect[3] - b->rect[2]) / 2)};
  float uv[4];
  image_rect(uv, b);
  quad_vertices(s->geometry.meshes.meshes->vertices, &s->bounds, uv);
}

void show(ixa_play_work *w, const ixa_image_record *b, const ixa_rect *bounds) {
  ixa_shape *s = ixa_play_work_graphics(w, true);
  if (single_bitmap(s)) return update_in_place(s, b, bounds);
  // Half pixels at the edges are rounded outwards, so a rectangle from 1 to 5 runs from pixel 0 to
  // 3. The bounds must be set before attaching, which looks up and builds the quad by them.
  s->bounds = bounds ? *bounds
                     : ixa_rect{0, (float)(((b->rect[1] + 1) >> 1) - b->rect[0] / 2), 0,
                                (float)(((b->rect[3] + 1) >> 1) - b->rect[2] / 2)};
  ixa_shape_attach_bitmap(s, b);
}

}  // namespace

// With `create` false the result may be null. Shape and IXA_PLAY_DRAWING come and go together, and
// ixa_play_work_graphics_shape relies on the flag.
ixa_shape *ixa_play_work_graphics(ixa_play_work *w, bool create) {
  if (!w->graphics && create) {
    w->graphics = static_cast<ixa_shape *>(ixa_alloc((int32_t)sizeof(ixa_shape)));
    memset(w->graphics, 0, sizeof *w->graphics);
    w->graphics->host_shape = 0xFFFFFFFF;
    w->play_flags |= IXA_PLAY_DRAWING;
  }
  return w->graphics;
}

ixa_shape *ixa_play_work_graphics_shape(ixa_play_work *w) {
  return (w->play_flags & IXA_PLAY_DRAWING) ? w->graphics : nullptr;
}

// Script drawing leaves paths behind: their meshes are made when needed.
static ixa_shape *built_graphics(ixa_play_work *w) {
  ixa_shape *s = ixa_play_work_graphics_shape(w);
  if (s) ixa_shape_rebuild(s);
  return s;
}

void ixa_play_work_draw_graphics(ixa_play_work *w) {
  ixa_shape *s = built_graphics(w);
  if (s) ixa_shape_draw(s);
}

bool ixa_play_work_graphics_bounds(ixa_play_work *w, ixa_rect *out) {
  ixa_shape *s = built_graphics(w);
  // An empty drawing has no bounds to give, and `out` stays untouched.
  if (!s || !s->geometry.meshes.count) return false;
  // Once corners have moved, the stored bounds no longer fit and are taken from the mesh again.
  if (s->flags & IXA_SHAPE_CORNERS_STALE) ixa_shape_make_rect_from_mesh(s);
  *out = s->bounds;
  return true;
}

void ixa_play_work_free_graphics(ixa_play_work *w) {
  if (!w->graphics) return;
  ixa_shape_release(w->graphics);
  ixa_free(w->graphics);
  w->graphics = nullptr;
  w->play_flags &= ~(uint32_t)IXA_PLAY_DRAWING;
}

void ixa_play_work_set_bitmap(ixa_play_work *w, const ixa_image_record *bitmap) { show(w, bitmap, nullptr); }

void ixa_play_work_set_bitmap_rect(ixa_play_work *w, const ixa_image_record *bitmap, const ixa_rect *bounds) {
  show(w, bitmap, bounds);
}

// Expects s->bounds to hold the wanted place. Bitmaps with a separate alpha texture skip the
// search, because find_quad matches a single texture.
void ixa_shape_attach_bitmap(ixa_shape *s, const ixa_image_record *bitmap) {
  ixa_bitmap_shape *q = bitmap->image_id == bitmap->alpha_id ? find_quad(bitmap, &s->bounds) : nullptr;
  // The new use is counted before the old geometry is released. If the shape already shows this
  // very quad, releasing first could end its last use while it is still needed.
  if (q) q->extra_users++;
  else q = new_quad(bitmap, &s->bounds);
  ixa_rect bounds = s->bounds;
  ixa_geometry_release(&s->geometry);
  s->bounds = bounds;
  // Fills and meshes are borrowed from the registered quad, not copied. shared_bitmap_shape is
  // what tells the rest of the code so.
  s->geometry.fills = q->shape.geometry.fills;
  s->geometry.fill_count = 1;
  s->geometry.meshes = q->shape.geometry.meshes;
  s->geometry.shared_bitmap_shape = q;
}

// Scales a drawing of exactly one mesh about the origin; anything else is refused unchanged.
int32_t ixa_shape_resize(ixa_play_work *w, float factor) {
  ixa_shape *s = ixa_play_work_graphics(w, false);
  if (!s || s->geometry.meshes.count != 1) return IXA_E_REFUSED;
  ixa_mesh *m = s->geometry.meshes.meshes;
  if (m->kind != IXA_MESH_TRIANGLES && m->kind != IXA_MESH_VECTOR) {
    ixa_log_error(kModule, "%s unknown kind(%d)", "ixa_shape_resize", (int)m->kind);
    return IXA_E_REFUSED;
  }
  if (s->geometry.shared_bitmap_shape) {
    // Other shapes draw the shared quad as it is: this one takes a copy.
    ixa_geometry own;
    // Copy first, release second: the release may give up the arrays being copied. `m` then has to
    // be fetched again, since it still points at the shared mesh.
    ixa_geometry_copy(&own, &s->geometry);
    ixa_geometry_release(&s->geometry);
    s->geometry = own;
    m = s->geometry.meshes.meshes;
  }
  s->bounds.xmax *= factor, s->bounds.ymax *= factor;
  if (m->kind == IXA_MESH_TRIANGLES) {
    // Only x and y change. Texture coordinates stay, so the same part of the image is stretched.
    for (int32_t i = 0; i < m->vertex_count; i++) m->vertices[4 * i + 2] *= factor, m->vertices[4 * i + 3] *= factor;
    return IXA_OK;
  }
  auto *r = reinterpret_cast<ixa_vg_data *>(m->vertices);
  // Outline and paint are scaled alike. With only the points changed, the image would keep its old
  // size inside the new rectangle.
  for (int32_t i = 0; i < r->coordinate_count; i++) r->points[i] *= factor;
  float paint[4];
  // The style words are typed as integers, so the float paint values go in and out by memcpy.
  memcpy(paint, &r->style_words[1], sizeof paint);
  for (float &p : paint) p *= factor;
  memcpy(&r->style_words[1], paint, sizeof paint);
  return IXA_OK;
}

// The image rectangle a vector rectangle keeps, after its commands.
static float *kept_image(ixa_vg_data *r) {
  // Commands are single bytes and may end anywhere, so the offset is rounded up to a multiple of 4
  // for the floats: 101 becomes 104.
  size_t at = (size_t)(r->commands - reinterpret_cast<uint8_t *>(r)) + r->command_count;
  return reinterpret_cast<float *>(reinterpret_cast<uint8_t *>(r) + (at + 3) / 4 * 4);
}

// Record layout: header, six style words, five points, two style bytes,
// six commands, then the kept image rectangle.
ixa_vg_data *ixa_vg_image_rect(uint32_t texture, const ixa_rect *bounds, const float *image) {
  const int32_t words = 6, coordinates = 10, kept = 4, bytes = 2, commands = 6;
  // Everything lives in one block, rounded up to 8 bytes. The pointers set below point into that
  // same block, so a plain byte copy of the record would still refer to the old one.
  int32_t size = ((int32_t)sizeof(ixa_vg_data) + 4 * (words + coordinates + kept) + bytes + commands + 7) / 8 * 8;
  auto *r = static_cast<ixa_vg_data *>(ixa_alloc(size));
  memset(r, 0, (size_t)size);
  r->flags = IXA_VG_FILL | IXA_VG_FILL_IMAGE;
  r->style_byte_count = bytes, r->style_word_count = words;
  r->command_count = commands, r->coordinate_count = coordinates;
  r->reserved[IXA_VG_KEPT_FLOATS] = kept;
  r->style_words = reinterpret_cast<uint32_t *>(r + 1);
  r->points = reinterpret_cast<float *>(r->style_words + words);
  r->style_bytes = reinterpret_cast<uint8_t *>(r->points + coordinates);
  r->commands = r->style_bytes + bytes;
  r->style_bytes[0] = 0x81, r->style_bytes[1] = 0x82;
  r->style_words[0] = texture;
  // One move and four lines use up the five points; the close takes none.
  const uint8_t order[commands] = {IXA_VG_MOVE, IXA_VG_LINE_TO, IXA_VG_LINE_TO, IXA_VG_LINE_TO, IXA_VG_LINE_TO,
                                   IXA_VG_CLOSE};
  memcpy(r->commands, order, sizeof order);
  const float points[coordinates] = {0, 0, 0, bounds->ymax, bounds->xmax, bounds->ymax, bounds->xmax, 0, 0, 0};
  memcpy(r->points, points, sizeof points);
  memcpy(kept_image(r), image, kept * sizeof(float));
  // Has to follow the copy above, because the paint is computed from the kept image rectangle.
  ixa_vg_image_rect_paint(r, bounds);
  return r;
}

// Finds the origin and size of the whole image such that its used part fills `area`. With u from
// 0.25 to 0.75 over x from 0 to 100, the size is 200 and the origin -50. An empty texture range
// gives size 0 instead of a division by zero.
void ixa_vg_image_rect_paint(ixa_vg_data *r, const ixa_rect *area) {
  const float *uv = kept_image(r);
  float du = uv[1] - uv[0], dv = uv[3] - uv[2];
  float sx = du != 0 ? (area->xmax - area->xmin) / du : 0, sy = dv != 0 ? (area->ymax - area->ymin) / dv : 0;
  const float paint[4] = {area->xmin - uv[0] * sx, area->ymin - uv[2] * sy, sx, sy};
  memcpy(&r->style_words[1], paint, sizeof paint);
}

namespace {

// Corner entry i of the table: point indices, depth, width, height; false
// past the table.
bool corner_entry(const ixa_shape *s, int32_t i, uint16_t *e) {
  // A two-byte count comes first, then 14 bytes per entry, so entry 1 starts at byte 16 and needs
  // a table of at least 30 bytes.
  uint32_t at = 2 + 2 * kCornerValues * (uint32_t)i;
  if (i < 0 || !s->corner_table || at + 2 * kCornerValues > s->corner_table_length) return false;
  // Copied rather than cast, as the table is plain bytes with no promise of alignment.
  memcpy(e, s->corner_table + at, 2 * kCornerValues);
  return true;
}

int32_t corner_point_count(const ixa_shape *s) {
  uint16_t n = 0;
  if (s->corner_table && s->corner_table_length >= 2) memcpy(&n, s->corner_table, 2);
  return n;
}

// C's transform relative to P: the local matrices from C up to P.
void relative_matrix(float *out, const ixa_play_work *c, const ixa_play_work *p) {
  ixa_m44_identity(out);
  // P's own matrix is left out, which gives positions in P's space. If P isn't above C, the walk
  // ends at the root.
  for (const ixa_play_work *x = c; x && x != p; x = x->parent) {
    float local[16], product[16];
    ixa_play_work_local_matrix(local, x);
    // `out` is also an operand, so the product is formed aside and then copied back.
    ixa_m44_mul(product, local, out);
    memcpy(out, product, sizeof product);
  }
}

// Stores where the clip's four corners lie in P's space. Entries that name the same point share
// it, so moving one clip also pulls the adjoining corner of its neighbour along.
void place_corners(ixa_shape *s, const ixa_play_work *p, const ixa_play_work *c, const uint16_t *e) {
  int32_t n = corner_point_count(s);
  if (!s->corner_points) {
    // Made once, sized by the table's count and with room for at least one point; it starts zeroed
    // because corners not yet placed may be read.
    s->corner_points = static_cast<float *>(ixa_alloc((n > 0 ? n : 1) * 2 * (int32_t)sizeof(float)));
    memset(s->corner_points, 0, (size_t)(n > 0 ? n : 1) * 2 * sizeof(float));
  }
  float m[16];
  relative_matrix(m, c, p);
  // The order is top left, top right, bottom right, bottom left, matching the first four values of
  // an entry. ixa_shape_reapply_corners counts on it.
  const float w = e[5], h = e[6], corners[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
  for (int32_t k = 0; k < 4; k++) {
    // A point index beyond the table's count would write outside the list.
    if (e[k] >= n) continue;
    float in[4] = {corners[k][0], corners[k][1], 0, 1}, out[4];
    ixa_m44_transform_point(out, m, in);
    s->corner_points[2 * e[k]] = out[0], s->corner_points[2 * e[k] + 1] = out[1];
  }
  // Meshes aren't touched here. Several clips can move before the vertices are brought up to date
  // once.
  s->flags |= IXA_SHAPE_CORNERS_STALE | IXA_SHAPE_BOUNDS_STALE;
}

// The corner clip is marked with its entry, the play works up to the owner
// as lying between, so that a moved one finds the corners below it.
void mark_binding(ixa_play_work *owner, ixa_play_work *corner, int32_t index) {
  corner->part_binding = (uint8_t)(index + kCornerMark);
  // A clip that is its own owner keeps the corner mark, which must not be replaced by the owner's.
  if (corner == owner) return;
  // A play work on the way that is itself a corner keeps its mark, since that holds its entry
  // index.
  for (ixa_play_work *x = corner->parent; x && x != owner; x = x->parent)
    if (x->part_binding < kCornerMark) x->part_binding = kBindingBetween;
  if (owner->part_binding < kCornerMark) owner->part_binding = kBindingOwner;
}

// Walks down to the corner clips and stops at each. Children with no binding, and those that own a
// drawing of their own, are skipped, as nothing below them was marked for this owner by way of
// them.
void rebind_parts(ixa_play_work *owner, ixa_play_work *w) {
  if (w->part_binding >= kCornerMark) return ixa_play_work_update_bitmap_corner(owner, w);
  for (ixa_play_work *c = w->first_child; c; c = c->next_sibling)
    if (c->part_binding > kBindingOwner) rebind_parts(owner, c);
}

// Callers make sure corner_points exists; an index past the count falls back to the origin.
const float *corner_point(const ixa_shape *s, uint16_t index) {
  static const float kOrigin[2] = {0, 0};
  return index < corner_point_count(s) ? &s->corner_points[2 * index] : kOrigin;
}

}  // namespace

void ixa_shape_set_corner_table(ixa_shape *s, const uint8_t *table, uint32_t length) {
  // Only the pointer is kept, so the table's bytes have to stay in place as long as the shape uses
  // them.
  s->corner_table = table;
  s->corner_table_length = length;
}

int32_t ixa_play_work_add_bitmap_corner(ixa_play_work *p, ixa_play_work *corner, int32_t depth,
                                        const ixa_image_record *bitmap) {
  ixa_shape *s = ixa_play_work_graphics(p, true);
  uint16_t e[kCornerValues];
  // The next mesh index is also the table entry, so corners must be added in table order, and the
  // depth has to agree with that entry.
  int32_t index = s->geometry.meshes.count;
  // All tests come before any change to the geometry. A shared quad can't be extended, and the
  // mark must fit one byte, which allows indexes up to 239.
  if (s->geometry.shared_bitmap_shape || !corner_entry(s, index, e) || e[4] != (uint16_t)depth ||
      index + kCornerMark > UINT8_MAX)
    return IXA_E_REFUSED;
  mark_binding(p, corner, index);
  ixa_geometry *g = &s->geometry;
  g->fills = static_cast<ixa_shape_style *>(ixa_realloc(g->fills, (g->fill_count + 1) * (int32_t)sizeof(ixa_shape_style)));
  ixa_shape_style *style = &g->fills[g->fill_count];
  ixa_shape_style_init(style);
  style->type = IXA_STYLE_TEXTURE;
  style->texture = bitmap->image_id;
  float uv[4];
  image_rect(uv, bitmap);
  const ixa_rect natural = {0, (float)e[5], 0, (float)e[6]};
  ixa_mesh *m = ixa_mesh_list_append(&g->meshes);
  quad_mesh(m, bitmap->image_id, &natural, uv);
  // The mesh refers to the fill just set up, and only then is the count raised: the first corner
  // uses style 0.
  m->style = g->fill_count++;
  if (m->kind == IXA_MESH_TRIANGLES) {
    // quad_vertices goes top left, top right, bottom left, but moved corners are written as top
    // left, bottom left, top right and so on. The texture coordinates are reordered to match, or
    // the image would come out twisted.
    const float order[kQuadVertices][2] = {{uv[0], uv[2]}, {uv[0], uv[3]}, {uv[1], uv[2]},
                                           {uv[0], uv[3]}, {uv[1], uv[3]}, {uv[1], uv[2]}};
    for (int32_t i = 0; i < kQuadVertices; i++) m->vertices[4 * i] = order[i][0], m->vertices[4 * i + 1] = order[i][1];
  }
  // Positions now wait for ixa_shape_reapply_corners, which the stale flag set here calls for.
  place_corners(s, p, corner, e);
  return IXA_OK;
}

// Recomputes one marked clip's corners. It never creates a drawing, and does nothing for a clip
// without a corner mark.
void ixa_play_work_update_bitmap_corner(ixa_play_work *p, ixa_play_work *corner) {
  ixa_shape *s = ixa_play_work_graphics(p, false);
  uint16_t e[kCornerValues];
  if (s && corner->part_binding >= kCornerMark && corner_entry(s, corner->part_binding - kCornerMark, e))
    place_corners(s, p, corner, e);
}

void ixa_play_work_bind_parts(ixa_play_work *w) {
  ixa_play_work *owner = w;
  while (owner && owner->src_tag && owner->part_binding != kBindingOwner) owner = owner->parent;
  // From the owner found above, only the branch under `w` is walked, since the other clips haven't
  // moved relative to the owner.
  if (owner && owner->src_tag) rebind_parts(owner, w);
}

void ixa_shape_reapply_corners(ixa_shape *s) {
  // Cleared before the early return, so a shape without points isn't left marked.
  s->flags &= ~(uint16_t)IXA_SHAPE_CORNERS_STALE;
  if (!s->corner_points) return;
  uint16_t e[kCornerValues];
  // Mesh i belongs to entry i; the loop ends with whichever runs out first.
  for (int32_t i = 0; i < s->geometry.meshes.count && corner_entry(s, i, e); i++) {
    ixa_mesh *m = &s->geometry.meshes.meshes[i];
    const float *tl = corner_point(s, e[0]), *tr = corner_point(s, e[1]), *br = corner_point(s, e[2]),
                *bl = corner_point(s, e[3]);
    if (m->kind == IXA_MESH_VECTOR) {
      auto *r = reinterpret_cast<ixa_vg_data *>(m->vertices);
      // Same order as the outline made in ixa_vg_image_rect, so the commands needn't change.
      const float *order[5] = {tl, bl, br, tr, tl};
      for (int32_t k = 0; k < 5; k++) r->points[2 * k] = order[k][0], r->points[2 * k + 1] = order[k][1];
      // The paint knows only an origin and a size per axis, so it is fitted to the rectangle
      // between top left and bottom right.
      const ixa_rect area = {tl[0], br[0], tl[1], br[1]};
      ixa_vg_image_rect_paint(r, &area);
    } else if (m->kind == IXA_MESH_TRIANGLES && m->format == IXA_MESH_UVXY) {
      // Must stay in step with the texture coordinates written in ixa_play_work_add_bitmap_corner.
      const float *order[kQuadVertices] = {tl, bl, tr, bl, br, tr};
      for (int32_t k = 0; k < kQuadVertices; k++)
        m->vertices[4 * k + 2] = order[k][0], m->vertices[4 * k + 3] = order[k][1];
    }
  }
}
