// The renderer's own block, installed into the player. Queries and sounds
// forward to the game's block at the same position (nothing when the game
// left it null); the font and bitmap lookups ask the library first where it
// owns the answer. Drawing positions run the same handling as the replay
// of the player's command buffer.
#include <string.h>

#include "boot/ixau-settings.h"
#include "fontlib/ixau-fontlib.h"
#include "ixa-matrix.h"
#include "log/ixau-log.h"
#include "package/ixau-records.h"
#include "package/ixau-shape.h"
#include "render/ixau-render-hit.h"
#include "render/ixau-render-state.h"

namespace {

// Looks the host's function up on each call and does nothing when that position is null. Fn must
// be the exact type of the function at Position, because the arguments are passed on through it;
// callers that have to order the call after drawing flush first.
template <int Position, typename Fn, typename... Args>
void to_host(Args... args) {
  auto fn = ixau_host_fn<Fn>(Position);
  if (fn) fn(args...);
}

// The direct path, for a player that does not record: the same handling
// as the replay, except that blends, filters and projections go to the
// host at once after what is buffered.
void own_init_frame(void) {
  // The buffer has to be empty when a frame begins. own_finish_frame flushes it, so bytes still
  // here were buffered outside a frame.
  if (ixau_render.used != 0) ixau_assert_fail(__FILE__, __LINE__, "init_frame");
  ixau_render_masks_begin_frame();
  // The type goes with the matrix: an identity kept under an older type
  // would carry every vertex to that type's image of the identity.
  ixa_matrix_identity(reinterpret_cast<ixaMatrix44 *>(ixau_render.world));
  ixau_render.matrix_type = IXAU_MATRIX_IDENTITY;
  to_host<IXA_RENDER_INIT_FRAME, ixa_render_init_frame_fn>();
}

void own_finish_frame(void) {
  // Flushed before the host ends its frame, or the last primitives would reach it too late to be
  // part of it.
  ixau_render_flush_buf_local();
  to_host<IXA_RENDER_FINISH_FRAME, ixa_render_finish_frame_fn>();
}

void own_set_mask(int32_t mode, int32_t level, int32_t x, int32_t y, int32_t width, int32_t height) {
  // The shared handler takes the six values as one array, so their order here is part of its
  // contract.
  const int32_t args[6] = {mode, level, x, y, width, height};
  ixau_render_set_mask_inline(args, ixau_module_render);
}

// Buffered primitives were made under the old blend. Flushing first lets the host draw them before
// the new code takes effect.
void own_set_blend_func(uint32_t code) {
  ixau_render_flush_buf_local();
  to_host<IXA_RENDER_SET_BLEND_FUNC, ixa_render_set_blend_func_fn>(code);
}

void own_set_priority(int32_t priority) {
  auto fn = ixau_host_fn<ixa_render_set_priority_fn>(IXA_RENDER_SET_PRIORITY);
  // Without a host callback there is nothing to order, so the buffer is left alone and runs of
  // primitives can go on merging.
  if (!fn) return;
  // With the flag set the host hears the new priority at once, ahead of primitives that are still
  // buffered.
  if (!(ixau_flags() & IXAU_FLAG_SIMPLE_SET_PRIORITY)) ixau_render_flush_buf_local();
  fn(priority);
}

void own_set_filter(int32_t type, uint8_t flag, const void *data) {
  ixau_render_flush_buf_local();
  to_host<IXA_RENDER_SET_FILTER, ixa_render_set_filter_fn>(type, flag, data);
}

void own_draw_primitive(const void *vertices, int32_t count, const void *block, uint64_t user) {
  ixau_primitive p;
  p.vertices = vertices;
  p.count = count;
  p.user = user;
  // The block arrives untyped, so it is copied instead of cast; it must hold at least sizeof
  // p.params readable bytes. The vertices are passed on by pointer only.
  memcpy(&p.params, block, sizeof p.params);
  ixau_render_draw_primitive_inline(&p, ixau_module_render);
}

void own_draw_shape(uint32_t shape, const float *multiply, const float *add, uint64_t user) {
  ixau_render_draw_shape(shape, multiply, add, user, false);
}

void own_load_matrix(const float *six) { ixau_render_load_matrix(six); }
void own_load_matrix44(const float *sixteen) { ixau_render_load_matrix44(sixteen); }

// A null matrix leaves the stored depth offset and the projection count as they were, yet the
// buffer is still flushed and the null handed to the host. Any other matrix must have 16 floats,
// since element 15 is read.
void own_load_projection(const float *matrix) {
  ixau_render_count_player(IXA_RENDER_LOAD_PROJECTION_MATRIX44);
  if (matrix) {
    ixau_render_count_projection();
    ixau_render.depth_offset = matrix[15];
  }
  ixau_render_flush_buf_local();
  to_host<IXA_RENDER_LOAD_PROJECTION_MATRIX44, ixa_render_load_matrix_fn>(matrix);
}

// Nothing is sent to the host here: the rectangle is stored and marked pending for later drawing,
// and the mask result kept so far is cleared with it.
void own_set_draw_rect(const float *rect) {
  memcpy(ixau_render.draw_rect, rect, sizeof ixau_render.draw_rect);
  ixau_render.draw_rect_flags |= IXAU_DRAW_RECT_PENDING;
  ixau_render.mask_result = 0;
}

int32_t own_get_shape_rect(uint32_t shape, float *rect) { return ixau_render_get_shape_rect(shape, rect); }

int32_t own_check_in_shape(uint32_t shape, const float *point) { return ixau_render_check_in_shape(shape, point); }

// Host queries: the primitive buffer goes out first, so the host answers
// with everything drawn so far applied.
int32_t own_get_screen_size(int32_t *x, int32_t *y, int32_t *width, int32_t *height) {
  auto fn = ixau_host_fn<ixa_render_get_screen_size_fn>(IXA_RENDER_GET_SCREEN_SIZE);
  ixau_render_flush_buf_local();
  // With no host callback the result is 0 and the four outputs stay as the caller left them.
  return fn ? fn(x, y, width, height) : 0;
}

int32_t own_get_near_far(float *near_plane, float *far_plane) {
  IXAU_ASSERT(near_plane && far_plane);
  auto fn = ixau_host_fn<ixa_render_get_near_far_fn>(IXA_RENDER_GET_NEAR_FAR);
  ixau_render_flush_buf_local();
  if (!fn) return 0;
  int32_t rc = fn(near_plane, far_plane);
  // The answer is also kept in the shared render state. When the host has no callback this point
  // is not reached, and the planes kept earlier remain.
  ixau_render.near_plane = *near_plane;
  ixau_render.far_plane = *far_plane;
  return rc;
}

int32_t own_get_bitmap_info(void *info, const char *name) {
  if (ixau_image_get_bitmap_info(static_cast<ixau_bitmap_info *>(info), name)) return 1;
  auto fn = ixau_host_fn<ixa_render_get_bitmap_info_fn>(IXA_RENDER_GET_BITMAP_INFO);
  // A null name never reaches the host. Any nonzero answer from it is returned as 1, and the
  // warning is logged only after both sides have failed.
  if (fn && name && fn(info, name)) return 1;
  ixau_log_warning(ixau_module_render, "get_bitmap_info[%s] can not find.", name ? name : "");
  return 0;
}

// A library shape wins over a host shape of the same name. Only an id above 0 counts as found;
// otherwise *shape and the result are left to the host.
int32_t own_get_shape_id(int32_t *shape, const char *name) {
  int32_t id = ixau_shape_id_for_renderer(name);
  if (id > 0) {
    *shape = id;
    return 1;
  }
  auto fn = ixau_host_fn<ixa_render_get_shape_id_fn>(IXA_RENDER_GET_SHAPE_ID);
  return fn ? fn(shape, name) : 0;
}

// The order is the reverse of the bitmap and shape lookups: the host is asked first, and the font
// library answers only when the host gives 0 or less.
int32_t own_get_font_id(const char *name) {
  if (!name) return IXAU_E_ARG;
  auto fn = ixau_host_fn<ixa_render_text_query_fn>(IXA_RENDER_GET_FONT_ID);
  int32_t id = fn ? fn(name) : 0;
  return id > 0 ? id : ixau_fontlib_get_font_id_local(name);
}

// Any bit of IXAU_ALL_ID marks a library font, and this test alone routes the two font queries
// below. Ids the host gives out must therefore have none of these bits, or its fonts would be
// looked up in the library.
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
  // The function type is built from Args, so the list written in own_block must match the host's
  // signature exactly. The sound fade entry, for example, calls a void function taking (const char
  // *, float, float, float), with the floats passed as floats.
  auto fn = ixau_host_fn<void (*)(Args...)>(Position);
  if (fn) fn(args...);
}

template <int Position, typename Result, typename... Args>
Result forward_query(Args... args) {
  auto fn = ixau_host_fn<Result (*)(Args...)>(Position);
  // Without a host function the answer is a value-initialized Result: 0 for the int32_t queries,
  // null for the source pointer.
  return fn ? fn(args...) : Result{};
}

// Erases the signature so that all entries fit one array. A caller must cast the entry back to its
// real type before calling it.
template <typename Fn>
ixa_render_callback slot(Fn fn) {
  return reinterpret_cast<ixa_render_callback>(fn);
}

// Entries are found by place: position n is the nth entry, so the first sound forward, position
// 19, is at array index 18. As slot() hides the signatures, the compiler accepts a swapped or
// missing entry, and the player would then call a function with the wrong arguments.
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

}  // namespace

// The block is static and stays owned here; the caller must not free it.
const ixa_render_params *ixau_render_own_block(void) { return &own_block; }
