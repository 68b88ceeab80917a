// One draw_primitive: its draw rectangle placed against the current mask,
// the mask's bookkeeping, and its vertices carried through the world matrix
// straight into the primitive buffer, in pieces when they do not fit.
#include <string.h>

#include "log/ixau-log.h"
#include "render/ixau-render-state.h"

namespace {

struct layout {
  uint32_t in_format;  // position bits only
  int32_t in_floats;
  uint32_t out_format;
  int32_t out_floats;
  int32_t position;  // floats before the position
};

layout layout_for(uint32_t format, const char *module) {
  bool type_3d = ixau_render.matrix_type == IXAU_MATRIX_3D;
  switch (format) {
    case IXAU_FORMAT_XY:
      return type_3d ? layout{IXAU_FORMAT_XY, 2, IXAU_FORMAT_XYZ, 3, 0}
                     : layout{IXAU_FORMAT_XY, 2, IXAU_FORMAT_XY, 2, 0};
    case IXAU_FORMAT_XYZ:
      return layout{IXAU_FORMAT_XYZ, 3, IXAU_FORMAT_XYZ, 3, 0};
    case IXAU_FORMAT_UV | IXAU_FORMAT_XY:
      return type_3d ? layout{IXAU_FORMAT_XY, 4, IXAU_FORMAT_UV | IXAU_FORMAT_XYZ, 5, 2}
                     : layout{IXAU_FORMAT_XY, 4, IXAU_FORMAT_UV | IXAU_FORMAT_XY, 4, 2};
    default:
      ixau_log_fatal(module, "%s unknown flags[%#x]", "ixau_render_draw_primitive_inline", format);
  }
}

bool same_point(const float *a, float x, float y) { return a[0] == x && a[1] == y; }

// The rectangle a 2D position-only strip of 4 or list of 6 vertices fills,
// when it is one.
bool as_rectangle(const ixau_primitive &p, float *rect) {
  if (p.params.format != IXAU_FORMAT_XY) return false;
  const float *v = static_cast<const float *>(p.vertices);
  if (p.params.kind == IXAU_PRIM_STRIP && p.count == 4) {
    if (v[0] != v[4] || v[2] != v[6] || v[1] != v[3] || v[5] != v[7]) return false;
    rect[0] = v[0], rect[1] = v[6], rect[2] = v[1], rect[3] = v[7];
    return true;
  }
  if (p.params.kind != IXAU_PRIM_LIST || p.count != 6) return false;
  // Corners A, B, C, D are 0 to 3; the orders of two triangles accepted.
  static const int orders[3][6] = {{0, 1, 3, 0, 3, 2}, {0, 2, 3, 0, 3, 1}, {0, 1, 2, 1, 3, 2}};
  for (const int *order : orders) {
    int d = 0;
    while (order[d] != 3) d++;
    float x0 = v[0], y0 = v[1], x1 = v[2 * d], y1 = v[2 * d + 1];
    const float corners[4][2] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
    bool all = true;
    for (int i = 0; i < 6 && all; i++) all = same_point(v + 2 * i, corners[order[i]][0], corners[order[i]][1]);
    if (all) {
      rect[0] = x0, rect[1] = x1, rect[2] = y0, rect[3] = y1;
      return true;
    }
  }
  return false;
}

// Whether the primitive is a rectangle covering the mask being defined.
bool covers_defined_mask(const ixau_primitive &p) {
  if (!ixau_render_mask_defining()) return false;
  float r[4];
  if (!as_rectangle(p, r) || ixau_render_check_mask_rect_rect(r[0], r[1], r[2], r[3]) != 0) return false;
  ixau_render_current_mask_set_frame();
  return true;
}

void draw_path(const ixau_primitive &p) {
  auto fn = ixau_host_fn<ixa_render_draw_primitive_fn>(IXA_RENDER_DRAW_PRIMITIVE);
  IXAU_ASSERT(fn);
  ixau_render_flush_buf_local();
  ixau_render_send_model_view();
  fn(p.vertices, p.count, &p.params, p.user);
  ixau_render_count_host(IXA_RENDER_DRAW_PRIMITIVE);
  if (ixau_render.matrix_sent) ixau_render_clean_once_matrix44();
}

void write_vertices(float *out, const float *in, int32_t count, const layout &l) {
  if (l.position > 0)
    for (int32_t i = 0; i < count; i++) memcpy(out + i * l.out_floats, in + i * l.in_floats, 2 * sizeof(float));
  ixau_render_calc_world(out + l.position, l.out_floats, l.out_format & ~IXAU_FORMAT_UV, in + l.position,
                         l.in_floats, l.in_format, count);
}

}  // namespace

void ixau_render_take_draw_rect(void) {
  if (!(ixau_render.draw_rect_flags & IXAU_DRAW_RECT_PENDING)) return;
  const float *r = ixau_render.draw_rect;
  const float corners[8] = {r[0], r[2], r[1], r[2], r[0], r[3], r[1], r[3]};
  bool type_3d = ixau_render.matrix_type == IXAU_MATRIX_3D;
  int32_t stride = type_3d ? 3 : 2;
  float carried[12];
  // The depth statistic counts vertices drawn, not the rectangle's corners.
  uint32_t depth_outside = ixau_render.depth_outside;
  ixau_render_calc_world(carried, stride, type_3d ? IXAU_FORMAT_XYZ : IXAU_FORMAT_XY, corners, 2,
                         IXAU_FORMAT_XY, 4);
  ixau_render.depth_outside = depth_outside;
  ixau_render.mask_result = ixau_render_check_mask_position(carried, stride - 1, 4);
  float box[4] = {carried[0], carried[0], carried[1], carried[1]};
  for (int32_t i = 1; i < 4; i++) {
    float x = carried[i * stride], y = carried[i * stride + 1];
    if (x < box[0]) box[0] = x;
    if (x > box[1]) box[1] = x;
    if (y < box[2]) box[2] = y;
    if (y > box[3]) box[3] = y;
  }
  float *bounds = ixau_render.bounds;
  if (ixau_render.draw_rect_flags & IXAU_DRAW_RECT_BOUNDS) {
    if (box[0] < bounds[0]) bounds[0] = box[0];
    if (box[1] > bounds[1]) bounds[1] = box[1];
    if (box[2] < bounds[2]) bounds[2] = box[2];
    if (box[3] > bounds[3]) bounds[3] = box[3];
  } else {
    memcpy(bounds, box, sizeof box);
  }
  ixau_render.draw_rect_flags = IXAU_DRAW_RECT_BOUNDS;
}

void ixau_render_draw_primitive_inline(const ixau_primitive *primitive, const char *module) {
  const ixau_primitive &p = *primitive;
  ixau_render_take_draw_rect();
  ixau_render_count_player(IXA_RENDER_DRAW_PRIMITIVE);
  if (ixau_render.matrix_sent) ixau_render_clean_once_matrix44();
  bool covered = covers_defined_mask(p);
  int32_t result = ixau_render.mask_result;
  if (p.params.kind == IXAU_PRIM_PATH) {
    if (!ixau_render.mask_overflow) draw_path(p);
    return;
  }
  IXAU_ASSERT(result != 0);
  if (ixau_render_mask_culls(result)) return;
  ixau_render_mask_event(covered ? IXAU_MASK_INSIDE : result, !covered);
  layout l = layout_for(p.params.format, module);
  if (covered) IXAU_ASSERT(l.in_floats == 2 && l.out_floats == 2);
  const float *in = static_cast<const float *>(p.vertices);
  int32_t done = 0;
  bool fresh = false;  // the last reservation followed a flush
  while (done < p.count) {
    int32_t granted = 0;
    float *out = ixau_render_reserve(p.count - done, l.out_floats, &p.params, l.out_format, p.user, &granted);
    // The mask's rectangle goes in whole.
    if (granted == 0 || (covered && granted < p.count)) {
      ixau_render_change_nr_nodes_tail(granted, l.out_floats);
      if (fresh) {
        ixau_log_warning(module, "%s: %d vertices do not fit the primitive buffer, dropped",
                         "ixau_render_draw_primitive_inline", p.count - done);
        break;
      }
      ixau_render_flush_buf_local();
      fresh = true;
      continue;
    }
    if (!covered) write_vertices(out, in + done * l.in_floats, granted, l);
    else if (p.params.kind == IXAU_PRIM_STRIP) ixau_render_make_mask_rect4(out);
    else ixau_render_make_mask_rect6(out);
    done += granted;
    fresh = false;
    if (done < p.count) {
      ixau_render_flush_buf_local();
      fresh = true;
    }
  }
  ixau_render.draw_rect_flags = 0;
}
