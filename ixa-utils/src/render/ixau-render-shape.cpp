// Shapes drawn by id. Ids without the library's bits are the game's own:
// they go to the host's draw_shape after everything buffered, with the
// world matrix as its model-view. The library's own shapes are not drawn
// by this renderer yet: they report once a frame and draw nothing.
#include "log/ixau-log.h"
#include "render/ixau-render-state.h"

namespace {

void draw_foreign(uint32_t shape, const float *multiply, const float *add, uint64_t user) {
  ixau_render_flush_buf_local();
  auto fn = ixau_host_fn<ixa_render_draw_shape_fn>(IXA_RENDER_DRAW_SHAPE);
  if (!fn) return;
  ixau_render_send_model_view();
  fn(shape, multiply, add, user);
}

void library_shapes_unavailable(uint32_t shape) {
  if (ixau_render.standin_reported) return;
  ixau_render.standin_reported = true;
  ixau_log_warning("ixau-render", "draw_shape(%#x): drawing package shapes is not available, nothing drawn",
                   shape);
}

}  // namespace

void ixau_render_draw_shape(uint32_t shape, const float *multiply, const float *add, uint64_t user, bool) {
  ixau_render_take_draw_rect();
  ixau_render_count_player(IXA_RENDER_DRAW_SHAPE);
  if (ixau_render.matrix_sent) ixau_render_clean_once_matrix44();
  if (shape & IXAU_ALL_ID) library_shapes_unavailable(shape);
  else draw_foreign(shape, multiply, add, user);
  if (ixau_render.matrix_sent) ixau_render_clean_once_matrix44();
  ixau_render.draw_rect_flags = 0;
}
