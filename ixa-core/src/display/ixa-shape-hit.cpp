// Point tests of shapes: triangle meshes by the sides of each triangle,
// vector path records by the winding of their outline around the point.
#include <math.h>
#include <string.h>

#include "ixa-hit.h"
#include "ixa-log.h"
#include "ixa-m44.h"
#include "ixa-render-state.h"
#include "ixa-render-table.h"
#include "ixa-shape-bitmap.h"
#include "ixa-shape-build.h"

// Decides whether a point lies on a shape, for shapes, host shapes and the graphics of a display
// object. The point is first taken back through a matrix into the shape's space, then tested
// against the bounds, and only then against the costlier outline. Outlines are answered by the
// renderer for host shapes, by triangles, or by the winding of a vector path. A matrix that gives
// no finite point counts as a miss.
static const char kModule[] = "ixa-shape";

// Strict comparisons keep a point level with a corner in play, so that edges can still count as
// inside.
static bool all_on_one_side(float p, float a, float b, float c) {
  return (p < a && p < b && p < c) || (p > a && p > b && p > c);
}

// Edges count as inside; a triangle without area holds nothing.
static bool triangle_hit(const float *p1, const float *p2, const float *p3, const float *point) {
  if (all_on_one_side(point[0], p1[0], p2[0], p3[0]) || all_on_one_side(point[1], p1[1], p2[1], p3[1]))
    return false;
  float e1x = p2[0] - p1[0], e1y = p2[1] - p1[1], e2x = p3[0] - p1[0], e2y = p3[1] - p1[1];
  float wx = point[0] - p1[0], wy = point[1] - p1[1];
  float t = e2y * e1x - e2x * e1y;
  // t is twice the signed area. Flipping t and w together makes the test independent of corner
  // order. For corners (0,0), (4,0), (0,4), t is 16: point (1,1) gives u = s = 4 and is inside,
  // (3,3) gives 12 + 12 > 16 and is outside.
  if (t < 0) t = -t, wx = -wx, wy = -wy;
  if (t < 1e-7f) return false;
  float u = e2y * wx - e2x * wy, s = e1x * wy - e1y * wx;
  return u >= 0 && s >= 0 && u + s <= t;
}

bool ixa_mesh_check_on_point(const ixa_mesh *m, const float *point) {
  static const char kOp[] = "ixa_mesh_check_on_point";
  if (m->kind == IXA_MESH_VECTOR) return ixa_vg_data_check_on_point(reinterpret_cast<const ixa_vg_data *>(m->vertices), point);
  if (m->format != IXA_MESH_XY && m->format != IXA_MESH_UVXY)
    ixa_log_fatal(kModule, "%s unknown mesh flags(0x%x)", kOp, (unsigned)m->format);
  if (m->kind != IXA_MESH_TRIANGLES) ixa_log_fatal(kModule, "%s unknown mesh kind(%d)", kOp, (int)m->kind);
  if (!m->vertices) return false;
  // With UVXY a vertex has four floats and its position starts at the third. Triangle 1 therefore
  // has its corners at floats 14, 18 and 22. Vertices left over after the last full triple are
  // ignored.
  int32_t stride = m->format == IXA_MESH_UVXY ? 4 : 2, at = m->format == IXA_MESH_UVXY ? 2 : 0;
  for (int32_t t = 0; t < m->vertex_count / 3; t++) {
    const float *v = m->vertices + 3 * t * stride + at;
    if (triangle_hit(v, v + stride, v + 2 * stride, point)) return true;
  }
  return false;
}

static float angle_from(const float *point, const float *p) {
  float dx = p[0] - point[0], dy = p[1] - point[1];
  // A corner exactly at the point has no direction and counts as angle 0.
  return dx == 0 && dy == 0 ? 0.0f : atan2f(dy, dx);
}

static float turn(float from, float to) {
  float d = to - from;
  if (d > (float)M_PI) d -= 2 * (float)M_PI;
  else if (d < -(float)M_PI) d += 2 * (float)M_PI;
  return d;
}

static int32_t points_of(uint8_t command) {
  switch (command) {
    case IXA_VG_CLOSE: return 0;
    case IXA_VG_MOVE:
    case IXA_VG_LINE_TO: return 1;
    case IXA_VG_QUAD_TO: return 2;
    case IXA_VG_CUBIC_TO: return 3;
    default: return -1;
  }
}

// The outline winds around the point when its turns, seen from the point,
// add up to a whole circle; outside they cancel out.
bool ixa_vg_data_check_on_point(const ixa_vg_data *r, const float *point) {
  if (!r || !r->command_count || r->commands[0] == IXA_VG_CLOSE) return false;
  if (!(r->flags & IXA_VG_FILL)) return false;
  if (r->command_count < 2 || r->coordinate_count < 2) return false;
  // The first command's pair is the starting corner, so reading goes on at float 2.
  int32_t at = 2;
  float before = angle_from(point, r->points), sum = 0;
  for (int32_t i = 1; i < r->command_count; i++) {
    uint8_t command = r->commands[i];
    int32_t n = points_of(command);
    if (n < 0) ixa_log_fatal(kModule, "%s unknown command(%#x)", "ixa_vg_data_check_on_point", (unsigned)command);
    if (command == IXA_VG_MOVE || command == IXA_VG_CLOSE) {
      // A contour is judged when a MOVE or CLOSE follows it. The tolerance absorbs rounding in the
      // summed angles, which lie near 0 or near a multiple of 2 pi for a contour that returns to
      // its start.
      if (fabsf(sum) >= 0.01f) return true;
    }
    // Stops before reading past the coordinates when the record holds fewer than its commands
    // need.
    if (at + 2 * n > r->coordinate_count) return false;
    if (command == IXA_VG_MOVE) {
      sum = 0;
      before = angle_from(point, r->points + at);
      at += 2;
      continue;
    }
    // Control points are taken as corners too, so a curve is tested as its control polygon.
    for (int32_t k = 0; k < n; k++, at += 2) {
      float a = angle_from(point, r->points + at);
      sum += turn(before, a);
      before = a;
    }
  }
  return false;
}

bool ixa_mesh_list_check_on_point(const ixa_mesh_list *l, const float *point) {
  for (int32_t i = 0; i < l->count; i++)
    if (ixa_mesh_check_on_point(&l->meshes[i], point)) return true;
  return false;
}

// The world point in the space of the current model matrix; false when the
// matrix cannot be undone there.
static bool space_point(float *out, const float *matrix, const float *point) {
  float inverse[16], p[4] = {point[0], point[1], 0, 1}, q[4];
  ixa_m44_inverse(inverse, matrix);
  ixa_m44_transform_point(q, inverse, p);
  if (q[3] != 1.0f) {
    if (fabsf(q[3]) < 1e-7f) return false;
    q[0] /= q[3], q[1] /= q[3];
  }
  out[0] = q[0], out[1] = q[1];
  // A NaN passes the comparisons above, so this check is what turns it away.
  return isfinite(out[0]) && isfinite(out[1]);
}

static bool shape_space_point(float *out, const float *point) {
  float m[16];
  // Without a matrix stack the point is taken as already being in shape space.
  if (ixa_render.matrix.entries) memcpy(m, ixa_render_matrix_top(), sizeof m);
  else ixa_m44_identity(m);
  return space_point(out, m, point);
}

// Points on the bounds' edges lie outside.
static bool strictly_inside(const ixa_rect *b, const float *p) {
  return p[0] > b->xmin && p[0] < b->xmax && p[1] > b->ymin && p[1] < b->ymax;
}

bool ixa_shape_check_on_point(ixa_shape *s, const float *point) {
  float p[2];
  if (!shape_space_point(p, point)) return false;
  // Stale bounds must be recomputed before the early exit below, or a point on newly added
  // geometry could be rejected.
  if (s->flags & IXA_SHAPE_BOUNDS_STALE) {
    ixa_shape_bounds_from_points(s);
    s->flags &= ~(uint16_t)IXA_SHAPE_BOUNDS_STALE;
  }
  if (!strictly_inside(&s->bounds, p)) return false;
  if (s->host_shape != 0xFFFFFFFF) return ixa_render_live.check_in_shape(s->host_shape, p) != 0;
  // For a shared bitmap shape the bounds test already passed is the whole answer.
  if (s->geometry.shared_bitmap_shape) return true;
  return ixa_mesh_list_check_on_point(&s->geometry.meshes, p);
}

bool ixa_host_shape_check_on_point(const ixa_host_shape *s, const float *matrix, const float *point) {
  float p[2];
  // The id is checked for a negative value before it is cast to unsigned for the renderer.
  if (!s || s->id < 0 || !space_point(p, matrix, point) || !strictly_inside(&s->rect, p)) return false;
  return ixa_render_live.check_in_shape((uint32_t)s->id, p) != 0;
}

bool ixa_play_work_graphics_hit(ixa_play_work *w, const float *point) {
  ixa_shape *g = ixa_play_work_graphics_shape(w);
  if (!g) return false;
  // The hit test reads bounds and meshes, so the rebuild has to come first.
  ixa_shape_rebuild(g);
  return ixa_shape_check_on_point(g, point);
}
