// The renderer's own block, installed into the player. Queries and sounds
// forward to the game's block at the same position (nothing when the game
// left it null); the font and bitmap lookups ask the library first where it
// owns the answer. Drawing itself (replay, masks, matrices, shapes) is not
// available in this library yet: those positions and the command-buffer
// flush report once a frame and draw nothing.
#include <string.h>

#include "fontlib/ixau-fontlib.h"
#include "log/ixau-log.h"
#include "package/ixau-records.h"
#include "package/ixau-shape.h"
#include "render/ixau-render-state.h"

namespace {


void drawing_unavailable(const char *operation) {
  if (ixau_render.standin_reported) return;
  ixau_render.standin_reported = true;
  ixau_log_warning(ixau_module_render, "%s: drawing is not available, nothing drawn", operation);
}

// Direct-path stand-ins: positions 1 to 11, 14, 17 and 18.
void own_init_frame(void) { drawing_unavailable("init_frame"); }
void own_finish_frame(void) {
  drawing_unavailable("finish_frame");
  ixau_render.standin_reported = false;
}
void own_set_mask(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { drawing_unavailable("set_mask"); }
void own_set_blend_func(uint32_t) { drawing_unavailable("set_blend_func"); }
void own_set_priority(int32_t) { drawing_unavailable("set_priority"); }
void own_set_filter(int32_t, uint8_t, const void *) { drawing_unavailable("set_filter"); }
void own_draw_primitive(const void *, int32_t, const void *, uint64_t) {
  drawing_unavailable("draw_primitive");
}
void own_draw_shape(uint32_t, const float *, const float *, uint64_t) { drawing_unavailable("draw_shape"); }
void own_load_matrix(const float *) { drawing_unavailable("load_matrix"); }
void own_load_matrix44(const float *) { drawing_unavailable("load_matrix44"); }
void own_load_projection(const float *) { drawing_unavailable("load_projection_matrix44"); }
void own_set_draw_rect(const float *) { drawing_unavailable("set_draw_rect"); }
int32_t own_get_shape_rect(uint32_t, float *) {
  drawing_unavailable("get_shape_rect");
  return 0;
}
int32_t own_check_in_shape(uint32_t, const float *) {
  drawing_unavailable("check_in_shape");
  return 0;
}

// Host queries: the primitive buffer goes out first, so the host answers
// with everything drawn so far applied.
int32_t own_get_screen_size(int32_t *x, int32_t *y, int32_t *width, int32_t *height) {
  auto fn = ixau_host_fn<ixa_render_get_screen_size_fn>(IXA_RENDER_GET_SCREEN_SIZE);
  ixau_render_flush_buf_local();
  return fn ? fn(x, y, width, height) : 0;
}

int32_t own_get_near_far(float *near_plane, float *far_plane) {
  IXAU_ASSERT(near_plane && far_plane);
  auto fn = ixau_host_fn<ixa_render_get_near_far_fn>(IXA_RENDER_GET_NEAR_FAR);
  ixau_render_flush_buf_local();
  if (!fn) return 0;
  int32_t rc = fn(near_plane, far_plane);
  ixau_render.near_plane = *near_plane;
  ixau_render.far_plane = *far_plane;
  return rc;
}

int32_t own_get_bitmap_info(void *info, const char *name) {
  if (ixau_image_get_bitmap_info(static_cast<ixau_bitmap_info *>(info), name)) return 1;
  auto fn = ixau_host_fn<ixa_render_get_bitmap_info_fn>(IXA_RENDER_GET_BITMAP_INFO);
  if (fn && name && fn(info, name)) return 1;
  ixau_log_warning(ixau_module_render, "get_bitmap_info[%s] can not find.", name ? name : "");
  return 0;
}

int32_t own_get_shape_id(int32_t *shape, const char *name) {
  int32_t id = ixau_shape_id_for_renderer(name);
  if (id > 0) {
    *shape = id;
    return 1;
  }
  auto fn = ixau_host_fn<ixa_render_get_shape_id_fn>(IXA_RENDER_GET_SHAPE_ID);
  return fn ? fn(shape, name) : 0;
}

int32_t own_get_font_id(const char *name) {
  if (!name) return IXAU_E_ARG;
  auto fn = ixau_host_fn<ixa_render_text_query_fn>(IXA_RENDER_GET_FONT_ID);
  int32_t id = fn ? fn(name) : 0;
  return id > 0 ? id : ixau_fontlib_get_font_id_local(name);
}

bool library_font(int32_t font) { return ((uint32_t)font & IXAU_ALL_ID) != 0; }

int32_t own_get_font_info(int32_t font, void *info) {
  if (library_font(font)) return ixau_fontlib_get_font_info(font, static_cast<ixau_font_info *>(info));
  auto fn = ixau_host_fn<ixa_render_get_font_info_fn>(IXA_RENDER_GET_FONT_INFO);
  return fn ? fn(font, info) : 0;
}

int32_t own_get_font_code_info(int32_t font, uint32_t code, void *info) {
  if (library_font(font))
    return ixau_fontlib_get_code_info(font, code, static_cast<ixau_font_code_info *>(info));
  auto fn = ixau_host_fn<ixa_render_get_font_code_info_fn>(IXA_RENDER_GET_FONT_CODE_INFO);
  return fn ? fn(font, code, info) : 0;
}

// Plain forwards of positions 19 to 30 and 34.
template <int Position, typename... Args>
void forward(Args... args) {
  auto fn = ixau_host_fn<void (*)(Args...)>(Position);
  if (fn) fn(args...);
}

template <int Position, typename Result, typename... Args>
Result forward_query(Args... args) {
  auto fn = ixau_host_fn<Result (*)(Args...)>(Position);
  return fn ? fn(args...) : Result{};
}

template <typename Fn>
ixa_render_callback slot(Fn fn) {
  return reinterpret_cast<ixa_render_callback>(fn);
}

ixa_render_params own_block = {
    0,
    {
        slot(own_init_frame),
        slot(own_finish_frame),
        slot(own_set_mask),
        slot(own_set_blend_func),
        slot(own_set_priority),
        slot(own_set_filter),
        slot(own_draw_primitive),
        slot(own_draw_shape),
        slot(own_load_matrix),
        slot(own_load_matrix44),
        slot(own_load_projection),
        slot(own_get_screen_size),
        slot(own_get_near_far),
        slot(own_set_draw_rect),
        slot(own_get_bitmap_info),
        slot(own_get_shape_id),
        slot(own_get_shape_rect),
        slot(own_check_in_shape),
        slot(forward<IXA_RENDER_SOUND_CALL, const char *>),
        slot(forward<IXA_RENDER_SOUND_STOP, const char *>),
        slot(forward<IXA_RENDER_SOUND_STOP_ALL>),
        slot(forward<IXA_RENDER_SOUND_VOLUME, const char *, float>),
        slot(forward<IXA_RENDER_SOUND_PAN, const char *, float>),
        slot(forward<IXA_RENDER_SOUND_FADE, const char *, float, float, float>),
        slot(forward_query<IXA_RENDER_SOUND_CHECK_CALLING, int32_t, const char *>),
        slot(forward<IXA_RENDER_MOUSE_DISP, uint8_t>),
        slot(forward<IXA_RENDER_SEND_MESSAGE, const char *>),
        slot(forward_query<IXA_RENDER_GET_PROPERTY, int32_t, const char *>),
        slot(forward_query<IXA_RENDER_FINISH_PROPERTY, int32_t, const char *>),
        slot(forward_query<IXA_RENDER_GET_IXA_SOURCE, const void *, const char *>),
        slot(own_get_font_id),
        slot(own_get_font_info),
        slot(own_get_font_code_info),
        slot(forward_query<IXA_RENDER_CALL_FUNCTION, int32_t, const char *, void *>),
    },
    nullptr,
    nullptr,
    nullptr,
    nullptr};

// A frame ends with its finish_frame record; the report re-arms there.
bool buffer_ends_frame(const ixa_render_buffer *buffer) {
  const uint8_t *record = buffer->data;
  uint32_t walked = 0;
  bool finished = false;
  while (walked < buffer->used) {
    ixa_render_command command;
    memcpy(&command, record, sizeof command);
    if (command.size == 0) break;
    if (command.kind == IXA_RENDER_FINISH_FRAME) finished = true;
    walked += command.size;
    record += (size_t)command.size * 16;
  }
  return finished;
}

}  // namespace

const ixa_render_params *ixau_render_own_block(void) { return &own_block; }

void bytecode_buffer_flush(ixa_render_buffer *buffer) {
  if (buffer->used > 0) {
    drawing_unavailable("bytecode_buffer_flush");
    if (buffer_ends_frame(buffer)) ixau_render.standin_reported = false;
  }
  buffer->used = 0;
}
