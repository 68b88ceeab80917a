// Shapes drawn by id. The library's own shapes are expanded here (meshes)
// or handed to the host path by path (vector data); any other id is the
// game's own and goes to the host's draw_shape after everything buffered,
// with the world matrix as its model-view.
#include "log/ixau-log.h"
#include "render/ixau-render-geo.h"
#include "render/ixau-render-state.h"

namespace {

void draw_foreign(uint32_t shape, const float *multiply, const float *add, uint64_t user) {
  ixau_render_flush_buf_local();
  auto fn = ixau_host_fn<ixa_render_draw_shape_fn>(IXA_RENDER_DRAW_SHAPE);
  if (!fn) return;
  ixau_render_send_model_view();
  fn(shape, multiply, add, user);
}

// A simple rectangle that covers the mask being defined makes it covered.
void check_mask_cover(const ixau_shape *shape) {
  if (!ixau_render_mask_defining() || (shape->flags & IXAU_SHAPE_VECTOR) ||
      !(shape->flags & IXAU_SHAPE_SIMPLE_RECT))
    return;
  float r[4];
  ixau_bin_geo_get_rect(shape->data, r);
  if (ixau_render_check_mask_rect_rect(r[0], r[1], r[2], r[3]) == 0) ixau_render_current_mask_set_frame();
}

void draw_library(ixau_shape *shape, const float *multiply, const float *add, uint64_t user, bool packed) {
  if (packed) check_mask_cover(shape);
  ixau_shape_w_prepare(shape);
  if (!(shape->flags & IXAU_SHAPE_VECTOR)) return ixau_render_draw_geo(shape, multiply, add, user);
  // Paths are not placed against the mask; only a level past the table
  // hides them.
  if (ixau_render.mask_overflow) return;
  ixau_render_flush_buf_local();
  ixau_render_send_model_view();
  ixau_render_draw_vg(shape, multiply, add, user);
}

}  // namespace

void ixau_render_draw_shape(uint32_t id, const float *multiply, const float *add, uint64_t user, bool packed) {
  ixau_render_take_draw_rect();
  ixau_render_count_player(IXA_RENDER_DRAW_SHAPE);
  if (ixau_render.matrix_sent) ixau_render_clean_once_matrix44();
  ixau_shape *shape = (id & IXAU_ALL_ID) ? ixau_shape_w_find((int32_t)id) : nullptr;
  // Shapes that lost their data at load, or keep only a summary, draw
  // nothing.
  if (shape && ixau_shape_w_drawable(shape)) draw_library(shape, multiply, add, user, packed);
  else if (!shape) draw_foreign(id, multiply, add, user);
  if (ixau_render.matrix_sent) ixau_render_clean_once_matrix44();
  ixau_render.draw_rect_flags = 0;
}
