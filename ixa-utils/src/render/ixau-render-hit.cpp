// Shape rectangles and hit tests of the library's shapes: simple
// rectangles by their corners, meshes triangle by triangle, vector paths
// by their winding around the point. Other ids are the host's.
#include <math.h>
#include <string.h>

#include "log/ixau-log.h"
#include "render/ixau-render-geo.h"
#include "render/ixau-render-hit.h"
#include "render/ixau-render-state.h"

namespace {

// Answers two questions about a shape id: its rectangle, and whether a point lies in it. Both look
// the id up among the library's shapes, pass it to the host when none is found, and otherwise
// choose a method by the shape's flags. The point is compared with the stored coordinates as they
// are, so it must already be in the shape's own space. Simple rectangles are read through vertices
// 0, 1 and 2, which relies on the corner order set at load.
const float pi = 3.1415927f;

float hit_position(const uint8_t *geometry, uint32_t vertex, int axis) {
  uint32_t at;
  memcpy(&at, geometry + 32, 4);
  float v;
  memcpy(&v, geometry + at + 8 * vertex + 4 * axis, 4);
  return v;
}

uint16_t hit_u16(const uint8_t *at) {
  uint16_t v;
  memcpy(&v, at, 2);
  return v;
}

uint32_t hit_u32(const uint8_t *at) {
  uint32_t v;
  memcpy(&v, at, 4);
  return v;
}

bool in_geo_simple(const uint8_t *geometry, const float *p) {
  float x0 = hit_position(geometry, 0, 0), x1 = hit_position(geometry, 1, 0);
  float y0 = hit_position(geometry, 0, 1), y2 = hit_position(geometry, 2, 1);
  return x0 <= p[0] && p[0] <= x1 && y0 <= p[1] && p[1] <= y2;
}

bool in_geo_triangles(const uint8_t *geometry, const float *p) {
  uint32_t records = hit_u32(geometry + 48);
  for (uint16_t i = 0, n = hit_u16(geometry + 28); i < n; i++) {
    const uint8_t *sub = geometry + records + 16u * i;
    // The loader's check admits triangle lists only.
    uint32_t at = hit_u32(sub + 12);
    if (sub[0] != 4 || !at) continue;
    uint16_t count = hit_u16(sub + 4);
    // Leftover indices that make no full triangle are ignored: a count of 7 tests the triangles at
    // 0 and 3.
    for (uint16_t k = 0; k + 2 < count; k += 3) {
      float t[6];
      for (int c = 0; c < 3; c++) {
        uint16_t index = hit_u16(geometry + at + 2u * (k + c));
        t[2 * c] = hit_position(geometry, index, 0), t[2 * c + 1] = hit_position(geometry, index, 1);
      }
      if (ixau_point_in_triangle(t, p)) return true;
    }
  }
  return false;
}

float angle_to(const uint32_t *pair, const float *p) {
  float x, y;
  memcpy(&x, pair, 4);
  memcpy(&y, pair + 1, 4);
  float dx = x - p[0], dy = y - p[1];
  return dx == 0 && dy == 0 ? 0.0f : atan2f(dy, dx);
}

// Two atan2 angles differ by at most a full turn, so one correction gives the shorter way round:
// from 3.0 to -3.0 is -6.0, which becomes about 0.28.
float wrap(float turn) {
  if (turn < -pi) return turn + 2 * pi;
  if (turn > pi) return turn - 2 * pi;
  return turn;
}

// Around a closed contour the steps add up to about 0 for a point outside and to whole turns for
// one it winds around; the margin absorbs rounding.
bool winds(float f) { return f < -0.01f || f > 0.01f; }

}  // namespace

bool ixau_point_in_triangle(const float *t, const float *p) {
  float ax = t[0], ay = t[1], bx = t[2], by = t[3], cx = t[4], cy = t[5];
  if ((p[0] > ax && p[0] > bx && p[0] > cx) || (p[0] < ax && p[0] < bx && p[0] < cx)) return false;
  if ((p[1] > ay && p[1] > by && p[1] > cy) || (p[1] < ay && p[1] < by && p[1] < cy)) return false;
  double d = (double)(cy - ay) * (bx - ax) - (double)(cx - ax) * (by - ay);
  // d is twice the signed area; a triangle this thin has no inside and would make the divisions
  // below meaningless.
  if (d > -1e-10 && d < 1e-10) return false;
  double r = -((double)(cx - ax) * (p[1] - ay) - (double)(cy - ay) * (p[0] - ax)) / d;
  double s = ((double)(bx - ax) * (p[1] - ay) - (double)(by - ay) * (p[0] - ax)) / d;
  // r and s are the weights of the second and third corner. For (0,0), (4,0), (0,4) the point
  // (1,1) gives 0.25 and 0.25, inside; (3,3) gives 0.75 and 0.75, whose sum of 1.5 puts it
  // outside.
  return r >= 0 && r <= 1 && s >= 0 && s <= 1 && r + s <= 1;
}

bool ixa_bin_vg_data_check_in_shape(const ixau_vg_path *path, const float *p) {
  if (!(path->flags & 0x1)) return false;
  if (path->nr_bytes == 0 || path->bytes[0] != 2 || path->nr_values < 2) return false;
  const uint32_t *pair = path->values, *end = path->values + path->nr_values;
  float f = 0, e = angle_to(pair, p);
  pair += 2;
  for (uint16_t i = 1; i < path->nr_bytes; i++) {
    switch (path->bytes[i]) {
      case 0:
        if (winds(f)) return true;
        break;
      case 2:
        if (winds(f)) return true;
        // Checked ahead of the read, since commands and values are counted separately.
        if (end - pair < 2) return false;
        f = 0, e = angle_to(pair, p), pair += 2;
        break;
      case 4: {
        if (end - pair < 2) return false;
        float g = angle_to(pair, p);
        f += wrap(g - e), e = g, pair += 2;
        break;
      }
      case 10: {
        if (end - pair < 4) return false;
        // The curve is replaced by its two straight legs, start to control point and control point
        // to end; e then moves to the end for the next command.
        float control = angle_to(pair, p), to = angle_to(pair + 2, p);
        f += wrap(control - e) + wrap(to - control), e = to, pair += 4;
        break;
      }
      default:
        // The loader's check admits only these commands.
        return false;
    }
  }
  return false;
}

int32_t ixau_render_get_shape_rect(uint32_t id, float *rect) {
  IXAU_ASSERT(rect);
  ixau_shape *shape = (id & IXAU_ALL_ID) ? ixau_shape_w_find((int32_t)id) : nullptr;
  if (!shape) {
    auto fn = ixau_host_fn<ixa_render_get_shape_rect_fn>(IXA_RENDER_GET_SHAPE_RECT);
    return fn ? fn(id, rect) : 0;
  }
  if (!shape->data) return 0;  // its data was refused at load
  if (shape->flags & IXAU_SHAPE_SUMMARY) {
    ixau_shape_w_summary_rect(shape, rect);
    return 1;
  }
  if (shape->flags & IXAU_SHAPE_VECTOR) return ixau_bin_vg_get_rect(shape->data, rect) ? 1 : 0;
  if (shape->flags & IXAU_SHAPE_SIMPLE_RECT) {
    rect[0] = hit_position(shape->data, 0, 0), rect[1] = hit_position(shape->data, 1, 0);
    rect[2] = hit_position(shape->data, 0, 1), rect[3] = hit_position(shape->data, 2, 1);
    return 1;
  }
  ixau_bin_geo_get_rect(shape->data, rect);
  return 1;
}

int32_t ixau_render_check_in_shape(uint32_t id, const float *point) {
  IXAU_ASSERT(point);
  ixau_shape *shape = (id & IXAU_ALL_ID) ? ixau_shape_w_find((int32_t)id) : nullptr;
  if (!shape) {
    auto fn = ixau_host_fn<ixa_render_check_in_shape_fn>(IXA_RENDER_CHECK_IN_SHAPE);
    return fn ? fn(id, point) : 0;
  }
  if (!ixau_shape_w_drawable(shape)) return 0;
  if (shape->flags & IXAU_SHAPE_VECTOR) {
    ixau_vg_walk walk;
    ixau_vg_path path;
    // Paths are tested one at a time and the first hit decides, so one path cannot cut a hole in
    // another.
    for (ixau_vg_walk_begin(&walk, shape->data); ixau_vg_walk_next(&walk, &path);)
      if (ixa_bin_vg_data_check_in_shape(&path, point)) return 1;
    return 0;
  }
  if (shape->flags & IXAU_SHAPE_SIMPLE_RECT) return in_geo_simple(shape->data, point);
  return in_geo_triangles(shape->data, point);
}
