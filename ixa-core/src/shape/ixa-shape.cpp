// Shape records: styles, meshes, paths, path groups and geometry blocks
// with their deep copies and releases, uv mapping, bounds and drawing.
#include "ixa-shape.h"

#include <math.h>
#include <string.h>

#include "ixa-bitmap-shape.h"
#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-render-state.h"
#include "ixa-render-table.h"
#include "ixa-shape-build.h"
#include "ixa-str32.h"

// Holds the working code for vector shapes, from building outlines to drawing triangle meshes. A
// geometry owns fills, lines, path groups and meshes; a mesh names its style by index, which is
// resolved again at each use. Copies start as a struct assignment and then replace owned pointers,
// so a destination's earlier contents must be released first. Releases zero the record or reset it
// to defaults. Drawing brings corners and bounds up to date, then sends either a host shape or the
// meshes one by one through the shared render state.
static const char kModule[] = "ixa-shape";
// Command arrays grow in steps of this many bytes. No capacity is stored, so appending and copying
// must agree on this rounding.
enum { kCommandBlock = 32 };

static void *copy_bytes(const void *src, int32_t bytes) {
  if (!src || bytes <= 0) return nullptr;
  void *out = ixa_alloc(bytes);
  memcpy(out, src, (size_t)bytes);
  return out;
}

// Every pointer ends up null and the flags clear, so a fresh style owns nothing.
void ixa_shape_style_init(ixa_shape_style *s) {
  memset(s, 0, sizeof *s);
  s->colour = 0xFFFFFFFF;
  s->miter_limit = 3.0f;
}

// Only an owned bitmap is released; a borrowed one is just forgotten. Pointer and flag are cleared
// together, so a second call has nothing to release.
static void drop_bitmap(ixa_shape_style *s) {
  if ((s->flags & IXA_STYLE_OWNS_BITMAP) && s->bitmap) ixa_image_record_release(s->bitmap);
  s->bitmap = nullptr;
  s->flags &= ~(uint16_t)IXA_STYLE_OWNS_BITMAP;
}

// The final init clears the freed matrix pointer and leaves the style ready for reuse.
void ixa_shape_style_release(ixa_shape_style *s) {
  ixa_free(s->uv_matrix);
  drop_bitmap(s);
  ixa_shape_style_init(s);
}

// Only bitmap, type and colour change here. The uv matrix, width, caps and gradient settings stay
// as they were.
void ixa_shape_style_reset_plain(ixa_shape_style *s) {
  drop_bitmap(s);
  s->type = IXA_STYLE_SOLID;
  s->colour = 0xFFFFFFFF;
}

void ixa_shape_style_copy(ixa_shape_style *dst, const ixa_shape_style *src) {
  *dst = *src;
  // Six floats, 24 bytes; a null matrix stays null. Without this both styles would free the same
  // block.
  dst->uv_matrix = static_cast<float *>(copy_bytes(src->uv_matrix, 6 * (int32_t)sizeof(float)));
  // A bitmap the source does not own stays shared by pointer, and its owner must outlive the copy.
  if ((src->flags & IXA_STYLE_OWNS_BITMAP) && src->bitmap) {
    dst->bitmap = ixa_image_record_new();
    if (dst->bitmap) {
      ixa_image_record_copy(dst->bitmap, src->bitmap);
      // The new record belongs to this style alone, so its count starts at 0 whatever the source's
      // count was.
      dst->bitmap->references = 0;
    } else {
      // With no record made the bitmap is null, so the ownership flag must go too.
      dst->flags &= ~(uint16_t)IXA_STYLE_OWNS_BITMAP;
    }
  }
}

// Test for -1 before storing the result: the type field is 8 bits wide and would hold 255.
int32_t ixa_shape_style_convert_type(int32_t t) {
  if (t == 0) return IXA_STYLE_SOLID;
  if (t == 16 || t == 18 || t == 19) return IXA_STYLE_GRADIENT;
  if (t >= 64 && t <= 67) return IXA_STYLE_BITMAP;
  ixa_log_error(kModule, "%s unknown fill type[%d]", "ixa_shape_style_convert_type", (int)t);
  return -1;
}

// Kinds 0 and 1 are mapped by ixa_mesh_set_check_uv; kind 2 is logged and skipped there.
int32_t ixa_shape_style_convert_gradient_type(int32_t t) {
  if (t == 16) return 0;
  if (t == 18) return 1;
  if (t == 19) return 2;
  ixa_log_error(kModule, "%s unknown fill type[%d]", "ixa_shape_style_convert_gradient_type", (int)t);
  return -1;
}

// The line bit selects the array and the low 7 bits the entry: 0x4003 gives lines[3], plain 3
// gives fills[3]. The result points into the geometry's array, so it must not be kept once that
// array is replaced or released.
ixa_shape_style *ixa_shape_style_lookup(ixa_geometry *g, int32_t index) {
  if (index < 0) return nullptr;
  if (index & IXA_STYLE_LINE) {
    int32_t n = index & 0x7F;
    if (n < g->line_count) return &g->lines[n];
    ixa_log_error(kModule, "line no overflow(%d/%d)\n", (int)n, (int)g->line_count);
    return nullptr;
  }
  if (index < g->fill_count) return &g->fills[index];
  ixa_log_error(kModule, "fill no overflow(%d/%d)\n", (int)index, (int)g->fill_count);
  return nullptr;
}

// Two floats (x, y) or four (u, v, x, y) of 4 bytes each.
static int32_t vertex_bytes(uint8_t format) {
  return format == IXA_MESH_XY ? 8 : format == IXA_MESH_UVXY ? 16 : -1;
}

void ixa_mesh_release(ixa_mesh *m) {
  ixa_free(m->vertices);
  memset(m, 0, sizeof *m);
}

int32_t ixa_mesh_copy(ixa_mesh *dst, const ixa_mesh *src) {
  *dst = *src;
  // Cleared before the early returns, so an empty or refused copy never shares the source's array.
  dst->vertices = nullptr;
  if (src->vertex_count <= 0) return IXA_OK;
  // A vector record holds pointers into itself: a byte copy would point
  // into the source.
  if (src->kind == IXA_MESH_VECTOR) {
    dst->vertices = reinterpret_cast<float *>(ixa_vg_data_copy(reinterpret_cast<const ixa_vg_data *>(src->vertices)));
    return IXA_OK;
  }
  int32_t size = vertex_bytes(src->format);
  if (size < 0) {
    ixa_log_error(kModule, "%s unknown mesh type(%#x)", "ixa_mesh_copy", (unsigned)src->format);
    // A count of 0 makes the refused mesh read as empty to loops over its vertices.
    dst->vertex_count = 0;
    return IXA_E_REFUSED;
  }
  dst->vertices = static_cast<float *>(copy_bytes(src->vertices, size * src->vertex_count));
  return IXA_OK;
}

void ixa_mesh_list_release(ixa_mesh_list *l) {
  for (int32_t i = 0; i < l->count; i++) ixa_mesh_release(&l->meshes[i]);
  ixa_free(l->meshes);
  *l = {};
}

// Whatever dst held is overwritten, not freed. A mesh that cannot be copied still takes its slot,
// so positions match the source.
void ixa_mesh_list_copy(ixa_mesh_list *dst, const ixa_mesh_list *src) {
  *dst = {};
  for (int32_t i = 0; i < src->count; i++) ixa_mesh_copy(ixa_mesh_list_append(dst), &src->meshes[i]);
}

// The array may move on each call, so mesh pointers obtained earlier become invalid. The new mesh
// is zeroed, and its source_group of 0 marks it as not yet tagged for ixa_mesh_list_set_group.
ixa_mesh *ixa_mesh_list_append(ixa_mesh_list *l) {
  l->meshes = static_cast<ixa_mesh *>(ixa_realloc(l->meshes, (l->count + 1) * (int32_t)sizeof(ixa_mesh)));
  ixa_mesh *m = &l->meshes[l->count++];
  memset(m, 0, sizeof *m);
  return m;
}

// Drops meshes tagged with this group or a later one and closes the gaps in order. Tags 1, 2, 3, 1
// with group 2 leave the two meshes tagged 1. Moving a mesh down hands over its vertices, so slots
// past the new count must not be released.
void ixa_mesh_list_truncate(ixa_mesh_list *l, uint16_t group) {
  int32_t kept = 0;
  for (int32_t i = 0; i < l->count; i++) {
    if (l->meshes[i].source_group >= group) ixa_mesh_release(&l->meshes[i]);
    else l->meshes[kept++] = l->meshes[i];
  }
  l->count = kept;
  if (!kept) {
    ixa_free(l->meshes);
    l->meshes = nullptr;
  }
}

// Group 1 retags the whole list; other groups tag only meshes that still have 0, leaving earlier
// tags alone.
void ixa_mesh_list_set_group(ixa_mesh_list *l, uint16_t group) {
  for (int32_t i = 0; i < l->count; i++)
    if (group == 1 || l->meshes[i].source_group == 0) l->meshes[i].source_group = group;
}

// Points stored per command, counting control points; a cubic takes the default of 3.
static int32_t points_of(uint8_t command) {
  switch (command) {
    case IXA_PATH_LINE: return 1;
    case IXA_PATH_CURVE:
    case IXA_PATH_LINE_UV: return 2;
    default: return 3;
  }
}

// Commands grow only when the count reaches a multiple of 32, while points grow by exactly what
// the command needs. With 3 points stored, a cubic makes room for 6 and returns points + 6. The
// returned pointer is good only until the next append.
float *ixa_path_append(ixa_path *p, uint8_t command) {
  if (p->command_count % kCommandBlock == 0)
    p->commands = static_cast<uint8_t *>(ixa_realloc(p->commands, p->command_count + kCommandBlock));
  p->commands[p->command_count++] = command;
  int32_t n = points_of(command), at = p->point_count;
  p->points = static_cast<float *>(ixa_realloc(p->points, (at + n) * 2 * (int32_t)sizeof(float)));
  memset(p->points + 2 * at, 0, (size_t)n * 2 * sizeof(float));
  p->point_count = (uint16_t)(at + n);
  return p->points + 2 * at;
}

static void set_current(ixa_path *p, const float *last) {
  p->current[0] = last[0];
  p->current[1] = last[1];
}

void ixa_path_line_to(ixa_path *p, float x, float y) {
  float *q = ixa_path_append(p, IXA_PATH_LINE);
  q[0] = x, q[1] = y;
  set_current(p, q);
}

// The control point is stored before the end point, and only the end point becomes the current
// position.
void ixa_path_curve_to(ixa_path *p, float cx, float cy, float x, float y) {
  float *q = ixa_path_append(p, IXA_PATH_CURVE);
  q[0] = cx, q[1] = cy, q[2] = x, q[3] = y;
  set_current(p, q + 2);
}

void ixa_path_cubic_to(ixa_path *p, float c1x, float c1y, float c2x, float c2y, float x, float y) {
  float *q = ixa_path_append(p, IXA_PATH_CUBIC);
  q[0] = c1x, q[1] = c1y, q[2] = c2x, q[3] = c2y, q[4] = x, q[5] = y;
  set_current(p, q + 4);
}

// Moves the last stored point, leaving any control points before it in place. A path without
// commands is left untouched.
void ixa_path_set_end(ixa_path *p, float x, float y) {
  if (!p->command_count) return;
  float *end = p->points + 2 * (p->point_count - 1);
  end[0] = x, end[1] = y;
  set_current(p, end);
}

void ixa_path_copy(ixa_path *dst, const ixa_path *src) {
  *dst = *src;
  dst->commands = nullptr;
  dst->points = nullptr;
  if (!src->command_count) return;
  // Rounded up to whole blocks: 33 commands get 64 bytes. An append at count 33 does not grow the
  // array, so an exact-size copy would be written past its end.
  int32_t blocks = (src->command_count + kCommandBlock - 1) / kCommandBlock * kCommandBlock;
  dst->commands = static_cast<uint8_t *>(ixa_alloc(blocks));
  memcpy(dst->commands, src->commands, src->command_count);
  dst->points = static_cast<float *>(copy_bytes(src->points, src->point_count * 2 * (int32_t)sizeof(float)));
}

void ixa_path_release(ixa_path *p) {
  ixa_free(p->commands);
  ixa_free(p->points);
  memset(p, 0, sizeof *p);
}

void ixa_path_group_release(ixa_path_group *g) {
  for (int32_t i = 0; i < g->path_count; i++) ixa_path_release(&g->paths[i]);
  ixa_free(g->paths);
  memset(g, 0, sizeof *g);
}

// Moves the path into the group. The caller's record loses its arrays and counts, so releasing it
// later cannot free what the group now owns. p must not lie in g->paths, since the realloc may
// move that array.
void ixa_path_group_append(ixa_path_group *g, ixa_path *p) {
  g->paths = static_cast<ixa_path *>(ixa_realloc(g->paths, (g->path_count + 1) * (int32_t)sizeof(ixa_path)));
  g->paths[g->path_count++] = *p;
  p->commands = nullptr;
  p->points = nullptr;
  p->point_count = p->command_count = 0;
}

// Source paths take over the target's last nonzero fill on each side, while a side with 0 stays
// empty. If the target's fill0 values are 2, 0, 5, a source fill0 of 3 becomes 5.
void ixa_path_group_merge(ixa_path_group *target, ixa_path_group *source) {
  uint16_t fill0 = 0, fill1 = 0;
  for (int32_t i = 0; i < target->path_count; i++) {
    if (target->paths[i].fill0 > 0) fill0 = target->paths[i].fill0;
    if (target->paths[i].fill1 > 0) fill1 = target->paths[i].fill1;
  }
  for (int32_t i = 0; i < source->path_count; i++) {
    ixa_path *p = &source->paths[i];
    if (p->fill0 > 0) p->fill0 = fill0;
    if (p->fill1 > 0) p->fill1 = fill1;
    ixa_path_group_append(target, p);
  }
  // The paths were emptied by the move, so this frees only the source's path array.
  ixa_path_group_release(source);
}

// After a split two neighbouring groups carry the same number; the first one is returned.
ixa_path_group *ixa_path_group_find(ixa_geometry *g, uint16_t mesh_group) {
  for (int32_t i = 0; i < g->group_count; i++)
    if (g->groups[i].mesh_group == mesh_group) return &g->groups[i];
  return nullptr;
}

// Returns the group right after the found one, inserting an empty one the first time. The flag on
// the first group records that its partner exists, so later calls reuse it.
ixa_path_group *ixa_path_group_find_or_split(ixa_geometry *g, uint16_t mesh_group) {
  ixa_path_group *found = ixa_path_group_find(g, mesh_group);
  if (!found) return nullptr;
  // Kept as an index because the realloc below may move the array and leave found dangling.
  int32_t at = (int32_t)(found - g->groups);
  if (!(found->flags & IXA_GROUP_STROKE_FOLLOWS)) {
    g->groups = static_cast<ixa_path_group *>(
        ixa_realloc(g->groups, (g->group_count + 1) * (int32_t)sizeof(ixa_path_group)));
    // With 4 groups and at = 1, groups 2 and 3 move to slots 3 and 4, freeing slot 2.
    memmove(&g->groups[at + 2], &g->groups[at + 1], (size_t)(g->group_count - at - 1) * sizeof(ixa_path_group));
    memset(&g->groups[at + 1], 0, sizeof(ixa_path_group));
    g->groups[at + 1].mesh_group = mesh_group;
    g->groups[at].flags |= IXA_GROUP_STROKE_FOLLOWS;
    g->group_count++;
    // Keeps current_group on the same group after the shift.
    if (g->current_group > at) g->current_group++;
  }
  return &g->groups[at + 1];
}

void ixa_geometry_release(ixa_geometry *g) {
  // With a shared bitmap shape, fills and meshes point into it, so they are left to its release
  // instead of being freed here. The bounds points are freed in both cases.
  if (g->shared_bitmap_shape) {
    ixa_bitmap_shape_release_and_free(static_cast<ixa_bitmap_shape *>(g->shared_bitmap_shape));
  } else {
    for (int32_t i = 0; i < g->fill_count; i++) ixa_shape_style_release(&g->fills[i]);
    for (int32_t i = 0; i < g->line_count; i++) ixa_shape_style_release(&g->lines[i]);
    ixa_free(g->fills);
    ixa_free(g->lines);
    for (int32_t i = 0; i < g->group_count; i++) ixa_path_group_release(&g->groups[i]);
    ixa_free(g->groups);
    ixa_mesh_list_release(&g->meshes);
  }
  ixa_free(g->bounds_points);
  memset(g, 0, sizeof *g);
}

// The new memory needs no init, because ixa_shape_style_copy overwrites each entry whole.
static ixa_shape_style *copy_styles(const ixa_shape_style *src, int32_t n) {
  if (n <= 0) return nullptr;
  auto *out = static_cast<ixa_shape_style *>(ixa_alloc(n * (int32_t)sizeof(ixa_shape_style)));
  for (int32_t i = 0; i < n; i++) ixa_shape_style_copy(&out[i], &src[i]);
  return out;
}

void ixa_geometry_copy(ixa_geometry *dst, const ixa_geometry *src) {
  *dst = *src;
  dst->fills = copy_styles(src->fills, src->fill_count);
  dst->lines = copy_styles(src->lines, src->line_count);
  dst->groups = nullptr;
  if (src->group_count) {
    dst->groups = static_cast<ixa_path_group *>(ixa_alloc(src->group_count * (int32_t)sizeof(ixa_path_group)));
    for (int32_t i = 0; i < src->group_count; i++) {
      dst->groups[i] = src->groups[i];
      dst->groups[i].paths = nullptr;
      if (src->groups[i].path_count) {
        dst->groups[i].paths =
            static_cast<ixa_path *>(ixa_alloc(src->groups[i].path_count * (int32_t)sizeof(ixa_path)));
        for (int32_t k = 0; k < src->groups[i].path_count; k++)
          ixa_path_copy(&dst->groups[i].paths[k], &src->groups[i].paths[k]);
      }
    }
  }
  ixa_mesh_list_copy(&dst->meshes, &src->meshes);
  // The copy now has arrays of its own. Clearing this makes its release free them rather than
  // release the source's bitmap shape.
  dst->shared_bitmap_shape = nullptr;
  dst->bounds_points = static_cast<float *>(
      copy_bytes(src->bounds_points, src->bounds_point_count * 2 * (int32_t)sizeof(float)));
}

// The memset leaves the corner table and corner points null in the copy; only the geometry is
// copied in depth.
void ixa_shape_copy(ixa_shape *dst, const ixa_shape *src) {
  memset(dst, 0, sizeof *dst);
  dst->kind = src->kind;
  dst->flags = src->flags;
  dst->host_shape = src->host_shape;
  dst->source = src->source;
  dst->bounds = src->bounds;
  ixa_geometry_copy(&dst->geometry, &src->geometry);
}

// Corner points are owned and freed; the corner table is only forgotten.
void ixa_shape_release(ixa_shape *s) {
  ixa_geometry_release(&s->geometry);
  ixa_free(s->corner_points);
  memset(s, 0, sizeof *s);
}

// Rewrites uv from 0..1 into the image's part of its texture. With width 256 and rect x from 64 to
// 192, u0 is 0.125 and u1 is 0.375, so u = 0.5 becomes 0.25. The change is made in place, so
// uv_applied stops a second pass from scaling the result again.
void ixa_mesh_apply_uv(ixa_mesh *m, const ixa_shape_style *s, bool flatten_v, bool halve_u) {
  if (m->uv_applied) return;
  if (m->format != IXA_MESH_UVXY) {
    ixa_log_error(kModule, "%s unknown mesh flags(%x)", "ixa_mesh_apply_uv", (unsigned)m->format);
    return;
  }
  float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
  // Without a bitmap, or with a zero size that would divide by zero, the range stays 0..1.
  if (s->bitmap && s->bitmap->width && s->bitmap->height) {
    const ixa_image_record *b = s->bitmap;
    u0 = b->rect[0] * 0.5f / b->width, u1 = b->rect[1] * 0.5f / b->width;
    v0 = b->rect[2] * 0.5f / b->height, v1 = b->rect[3] * 0.5f / b->height;
  }
  for (int32_t i = 0; i < m->vertex_count; i++) {
    float *v = m->vertices + 4 * i;
    v[0] = u0 + (u1 - u0) * v[0] * (halve_u ? 0.5f : 1.0f);
    // Flattening puts every vertex on the middle row of the image rect.
    v[1] = flatten_v ? v0 + 0.5f * (v1 - v0) : v0 + (v1 - v0) * v[1];
  }
  m->uv_applied = 1;
}

void ixa_mesh_set_check_uv(ixa_geometry *g) {
  for (int32_t i = 0; i < g->meshes.count; i++) {
    ixa_mesh *m = &g->meshes.meshes[i];
    if (!m->vertices) continue;
    ixa_shape_style *s = ixa_shape_style_lookup(g, m->style);
    // Solid fills sample no image, so their uv stays as it is.
    if (!s || !s->type) continue;
    if (s->type > IXA_STYLE_BITMAP || (s->type == IXA_STYLE_GRADIENT && s->gradient_kind > 1)) {
      ixa_log_error(kModule, "%s unknown shape fill style type(%x)", "ixa_mesh_set_check_uv", (unsigned)s->type);
      continue;
    }
    // A linear gradient varies along u only, hence the flattened v. With spread 1, u covers just
    // the first half of the image.
    bool linear = s->type == IXA_STYLE_GRADIENT && s->gradient_kind == 0;
    ixa_mesh_apply_uv(m, s, linear, linear && s->spread == 1);
  }
}

// The first point sets all four edges. Starting from a zero rect would wrongly pull the origin in:
// (10, 20) and (30, 5) must give x 10..30, y 5..20.
static void grow(ixa_rect *r, float x, float y, bool *first) {
  if (*first) {
    *r = {x, x, y, y};
    *first = false;
    return;
  }
  r->xmin = fminf(r->xmin, x), r->xmax = fmaxf(r->xmax, x);
  r->ymin = fminf(r->ymin, y), r->ymax = fmaxf(r->ymax, y);
}

// Corners are reapplied first because they move the vertices measured here. Without any vertices
// the bounds are all 0.
void ixa_shape_make_rect_from_mesh(ixa_shape *s) {
  if (s->flags & IXA_SHAPE_CORNERS_STALE) ixa_shape_reapply_corners(s);
  s->bounds = {0, 0, 0, 0};
  bool first = true;
  const ixa_mesh_list *l = &s->geometry.meshes;
  for (int32_t i = 0; i < l->count; i++) {
    const ixa_mesh *m = &l->meshes[i];
    if (!m->vertices) continue;
    if (m->kind == IXA_MESH_VECTOR) {
      const auto *r = reinterpret_cast<const ixa_vg_data *>(m->vertices);
      // Coordinates come in x, y pairs; an odd one at the end is ignored.
      for (int32_t k = 0; k + 1 < r->coordinate_count; k += 2) grow(&s->bounds, r->points[k], r->points[k + 1], &first);
      continue;
    }
    int32_t stride = vertex_bytes(m->format) / 4, at = m->format == IXA_MESH_UVXY ? 2 : 0;
    if (stride < 0) {
      ixa_log_error(kModule, "%s unknown mesh flags(%x)", "ixa_shape_make_rect_from_mesh", (unsigned)m->format);
      continue;
    }
    for (int32_t k = 0; k < m->vertex_count; k++)
      grow(&s->bounds, m->vertices[k * stride + at], m->vertices[k * stride + at + 1], &first);
  }
  // Cleared so that drawing does not replace these bounds with ones from the bounds points.
  s->flags &= ~(uint16_t)IXA_SHAPE_BOUNDS_STALE;
}

// Without bounds points the present bounds are kept.
void ixa_shape_bounds_from_points(ixa_shape *s) {
  bool first = true;
  const ixa_geometry *g = &s->geometry;
  if (!g->bounds_point_count) return;
  for (int32_t i = 0; i < g->bounds_point_count; i++) grow(&s->bounds, g->bounds_points[2 * i], g->bounds_points[2 * i + 1], &first);
}

// fill_key remembers which colour the fill floats hold, so an unchanged colour costs nothing. Code
// that writes the floats must update the key too. Bytes 255, 128, 0, 255 become 1.0, about 0.502,
// 0.0 and 1.0.
static void set_colour(uint32_t colour) {
  if (colour == 0xFFFFFFFF || colour == ixa_render.fill_key) {
    if (colour == 0xFFFFFFFF && ixa_render.fill_key != 0xFFFFFFFF) {
      for (float &c : ixa_render.fill) c = 1.0f;
      ixa_render.fill_key = 0xFFFFFFFF;
    }
    return;
  }
  const uint8_t *bytes = reinterpret_cast<const uint8_t *>(&colour);
  for (int i = 0; i < 4; i++) ixa_render.fill[i] = (float)bytes[i] / 255.0f;
  ixa_render.fill_key = colour;
}

// The texture a style paints with (0: none).
static uint32_t texture_of(const ixa_shape_style *s) {
  // A texture style names its texture directly; gradients and bitmaps go through their image
  // record, and solid fills give 0.
  if (s->type == IXA_STYLE_TEXTURE) return s->texture;
  bool paints_image = s->type == IXA_STYLE_GRADIENT || s->type == IXA_STYLE_BITMAP;
  return paints_image && s->bitmap ? s->bitmap->image_id : 0;
}

void ixa_shape_draw(ixa_shape *s) {
  if (s->flags & IXA_SHAPE_CORNERS_STALE) {
    ixa_shape_reapply_corners(s);
    // This also clears the bounds flag, so the next block does not run after a corner update.
    ixa_shape_make_rect_from_mesh(s);
  }
  if (s->flags & IXA_SHAPE_BOUNDS_STALE) {
    ixa_shape_bounds_from_points(s);
    s->flags &= ~(uint16_t)IXA_SHAPE_BOUNDS_STALE;
  }
  const float rect[4] = {s->bounds.xmin, s->bounds.xmax, s->bounds.ymin, s->bounds.ymax};
  ixa_render_live.set_draw_rect(rect);
  // A host shape is drawn whole and untinted, and the meshes are not looked at.
  if (s->host_shape != 0xFFFFFFFF) {
    set_colour(0xFFFFFFFF);
    ixa_render_draw_shape(s->host_shape);
    return;
  }
  ixa_geometry *g = &s->geometry;
  // Saved before the first mesh changes the texture and restored after the last, so later drawing
  // finds its own texture state.
  const ixa_render_texture_state was = ixa_render_texture_save();
  for (int32_t i = 0; i < g->meshes.count; i++) {
    ixa_mesh *m = &g->meshes.meshes[i];
    if (!m->vertices) continue;
    uint32_t texture = 0;
    if (m->kind == IXA_MESH_VECTOR) {
      set_colour(0xFFFFFFFF);
    } else if (ixa_shape_style *style = ixa_shape_style_lookup(g, m->style)) {
      if ((style->type == IXA_STYLE_GRADIENT || style->type == IXA_STYLE_BITMAP) && !style->bitmap)
        ixa_log_error(kModule, "bitmap fill source can not get");
      set_colour(style->colour);
      // Plain x, y vertices carry no uv, so they are drawn in the style's colour alone.
      if (m->format == IXA_MESH_UVXY) texture = texture_of(style);
    }
    // Called even when there is no texture, to switch off the one left by the previous mesh.
    ixa_render_set_texture(texture != 0, texture, 0);
    ixa_render_draw_primitive(m->vertices, m->vertex_count, m->kind, m->format);
  }
  ixa_render_texture_restore(&was);
}
