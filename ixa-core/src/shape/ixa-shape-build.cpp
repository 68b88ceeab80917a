// Building a shape's meshes from its path groups, and the rebuild that
// redoes only the groups from the first changed one on.
#include <string.h>

#include "ixa-heap.h"
#include "ixa-shape-build.h"
#include "ixa-system.h"
#include "ixa-tesselate.h"

namespace {

// Turns path groups into meshes, through the tessellator or, when the system flag asks for it, as
// vector records. A rebuild looks for the first changed group, closes the open fill for the time
// being, strokes the changed groups, cuts the mesh list back and builds the later groups again.
// The steps share the shape's geometry, where mesh_group numbers tie meshes to groups. The
// temporary closing line is taken back once the meshes exist, so drawing can go on from where the
// pen stood.
bool same_point(const float *a, const float *b) { return a[0] == b[0] && a[1] == b[1]; }

ixa_path *current_path(ixa_geometry *g) {
  if (g->current_group >= g->group_count) return nullptr;
  ixa_path_group *group = &g->groups[g->current_group];
  return group->path_count ? &group->paths[group->path_count - 1] : nullptr;
}

bool vector_mode(void) { return ixa_system_get_flags() & IXA_SYSTEM_VECTOR_MODE; }

struct bounds {
  float xmin, xmax, ymin, ymax;
};

bounds corners_of(const ixa_path *p) {
  bounds b = {p->start[0], p->start[0], p->start[1], p->start[1]};
  for (int32_t k = 0; k < p->point_count; k++) {
    float x = p->points[2 * k], y = p->points[2 * k + 1];
    b = {x < b.xmin ? x : b.xmin, x > b.xmax ? x : b.xmax, y < b.ymin ? y : b.ymin, y > b.ymax ? y : b.ymax};
  }
  return b;
}

// The strict comparisons let boxes that only share an edge pass: x ranges 0..10 and 10..20 come
// down to 10 < 10, which is false, so adjoining rectangles can still go in as triangles.
bool overlap(const bounds &a, const bounds &b) {
  return a.xmin < b.xmax && b.xmin < a.xmax && a.ymin < b.ymax && b.ymin < a.ymax;
}

// Rectangles go in as triangle pairs when nothing but rectangles (and
// ready-made triangles) is there and no two rectangles overlap.
bool rectangles_as_triangles(const ixa_path_group *group) {
  int32_t rects = 0;
  for (int32_t i = 0; i < group->path_count; i++) {
    const ixa_path *p = &group->paths[i];
    if (!(p->flags & (IXA_PATH_RECT | IXA_PATH_TRIANGLES))) return false;
    if (!(p->flags & IXA_PATH_RECT)) continue;
    rects++;
    for (int32_t k = 0; k < i; k++)
      if ((group->paths[k].flags & IXA_PATH_RECT) && overlap(corners_of(p), corners_of(&group->paths[k]))) return false;
  }
  return rects > 0;
}

void add_triangles(const ixa_path *p) {
  // With uv each corner takes two points, so a triangle is six points instead of three. A
  // remainder too short for a triangle is dropped: 8 uv points give one triangle.
  if (p->flags & IXA_PATH_UV) {
    for (int32_t k = 0; k + 6 <= p->point_count; k += 6) ixa_tess_add_triangle_uv(p->points + 2 * k);
    return;
  }
  for (int32_t k = 0; k + 3 <= p->point_count; k += 3) ixa_tess_add_triangle(p->points + 2 * k);
}

void add_rectangle(const ixa_path *p) {
  const float *c = p->points;
  // The two triangles, points 0-1-3 and 3-1-2, share the diagonal between points 1 and 3. The
  // caller has checked that four points exist.
  const float first[6] = {c[0], c[1], c[2], c[3], c[6], c[7]};
  const float second[6] = {c[6], c[7], c[2], c[3], c[4], c[5]};
  ixa_tess_add_triangle(first);
  ixa_tess_add_triangle(second);
}

void add_commands(const ixa_path *p) {
  const float *xy = p->points;
  for (int32_t c = 0; c < p->command_count; c++) {
    // Each case must move xy on by the points its command owns, or the commands after it would
    // read the wrong coordinates.
    switch (p->commands[c]) {
      case IXA_PATH_LINE: ixa_tess_line_to(xy[0], xy[1]), xy += 2; break;
      case IXA_PATH_CURVE: ixa_tess_curve_to(xy[0], xy[1], xy[2], xy[3]), xy += 4; break;
      case IXA_PATH_CUBIC: ixa_tess_cubic_to(xy[0], xy[1], xy[2], xy[3], xy[4], xy[5]), xy += 6; break;
      default: xy += 4; break;
    }
  }
}

void tessellate_group(ixa_geometry *g, const ixa_path_group *group, const float *scale) {
  bool as_triangles = rectangles_as_triangles(group);
  ixa_tess_begin(scale);
  for (int32_t i = 0; i < group->path_count; i++) {
    const ixa_path *p = &group->paths[i];
    if (!p->point_count || !(p->fill0 || p->fill1 || p->line)) continue;
    if (group->flags & IXA_GROUP_NONZERO) ixa_tess_set_nonzero();
    // Fill ids count from one, so 0 becomes -1 here, a side without fill.
    ixa_tess_move_to((int16_t)(p->fill0 - 1), (int16_t)(p->fill1 - 1), p->start[0], p->start[1]);
    if (p->flags & IXA_PATH_TRIANGLES) add_triangles(p);
    else if (as_triangles && (p->flags & IXA_PATH_RECT) && p->point_count >= 4) add_rectangle(p);
    else add_commands(p);
  }
  ixa_tess_build_meshes(g);
  ixa_mesh_set_check_uv(g);
  ixa_tess_end();
}

bool has_stroke(const ixa_path_group *group) {
  for (int32_t i = 0; i < group->path_count; i++)
    if (group->paths[i].command_count && group->paths[i].line) return true;
  return false;
}

void release_groups(ixa_geometry *g) {
  for (int32_t i = 0; i < g->group_count; i++) ixa_path_group_release(&g->groups[i]);
  ixa_free(g->groups);
  g->groups = nullptr;
  g->group_count = 0;
  g->current_group = 0;
}

}  // namespace

void ixa_shape_build_group(ixa_shape *s, int32_t group_index, uint16_t number, const float *scale) {
  ixa_geometry *g = &s->geometry;
  const ixa_path_group *group = &g->groups[group_index];
  if (vector_mode()) ixa_shape_build_vector_group(g, group);
  else tessellate_group(g, group, scale);
  // Only meshes still without a number are tagged, which leaves those of groups built earlier
  // alone. With number 0 the new ones stay untagged.
  if (!number) return;
  for (int32_t i = 0; i < g->meshes.count; i++)
    if (!g->meshes.meshes[i].source_group) g->meshes.meshes[i].source_group = number;
}

void ixa_shape_rebuild(ixa_shape *s) {
  ixa_geometry *g = &s->geometry;
  int32_t first = 0;
  while (first < g->group_count && !(g->groups[first].flags & IXA_GROUP_CHANGED)) first++;
  if (first == g->group_count) return;
  // If groups numbered 1, 2 and 3 exist and 2 has changed, n is 2: groups 2 and 3 are built again,
  // changed or not, and the meshes of group 1 stay.
  uint16_t n = g->groups[first].mesh_group;
  if (!n) return;
  ixa_shape_close_fill(g, true);
  // Stroking can insert a group and move the array, so the count and the group are read afresh on
  // each use.
  for (int32_t i = first; i < g->group_count; i++) {
    if (!(g->groups[i].flags & IXA_GROUP_CHANGED)) continue;
    g->groups[i].flags &= ~(uint16_t)IXA_GROUP_CHANGED;
    if (has_stroke(&g->groups[i])) ixa_shape_build_strokes(s, i);
  }
  ixa_mesh_list_truncate(&g->meshes, n);
  for (int32_t i = 0; i < g->group_count; i++)
    if (g->groups[i].mesh_group >= n) ixa_shape_build_group(s, i, g->groups[i].mesh_group, nullptr);
  ixa_shape_remove_auto_close(g);
  const ixa_path *p = current_path(g);
  // With no current path, or one without fill0 and line, the groups are no longer kept; the meshes
  // remain, under group 1.
  if (!p || !(p->fill0 || p->line)) {
    release_groups(g);
    ixa_mesh_list_set_group(&g->meshes, 1);
  }
  ixa_shape_make_rect_from_mesh(s);
}

void ixa_shape_close_fill(ixa_geometry *g, bool automatic) {
  ixa_path *p = current_path(g);
  if (!p || !p->fill0 || (p->flags & (IXA_PATH_TRIANGLES | IXA_PATH_RECT))) return;
  ixa_path_group *group = &g->groups[g->current_group];
  // Walks back over paths of the same fill that join end to start. With A from (0,0) to (10,0) and
  // B from (10,0) to (10,10), the point goes from (10,10) to (10,0) to (0,0), and B gets a line to
  // (0,0).
  float at[2] = {p->current[0], p->current[1]};
  for (int32_t i = group->path_count - 1; i >= 0; i--) {
    const ixa_path *q = &group->paths[i];
    if (q->fill0 != p->fill0 || !same_point(q->current, at)) break;
    at[0] = q->start[0], at[1] = q->start[1];
  }
  if (same_point(p->current, at)) return;
  ixa_path_line_to(p, at[0], at[1]);
  if (automatic) p->flags |= IXA_PATH_AUTO_CLOSE;
  else group->flags |= IXA_GROUP_CHANGED;
}

void ixa_shape_remove_auto_close(ixa_geometry *g) {
  ixa_path *p = current_path(g);
  if (!p || !(p->flags & IXA_PATH_AUTO_CLOSE)) return;
  p->flags &= ~(uint32_t)IXA_PATH_AUTO_CLOSE;
  // The automatic close was one line with one point, so dropping one of each undoes it, provided
  // nothing was appended since. The pen returns to the last remaining point, or to the start if
  // none is left.
  p->command_count--;
  p->point_count--;
  const float *end = p->point_count ? p->points + 2 * (p->point_count - 1) : p->start;
  p->current[0] = end[0], p->current[1] = end[1];
}
