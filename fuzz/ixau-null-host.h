// The null host of the utility library's fuzz targets: a render parameter
// block whose callbacks read everything they are handed (so a vertex or
// path pointer past its data is caught) and answer a 1280 x 720 screen, and
// the frame every package shape is drawn in: four matrices (axis-aligned,
// quarter turn, rotating, 3D) inside a covered mask, then hit tests around
// the shape's rectangle.
#ifndef IXAU_NULL_HOST_H
#define IXAU_NULL_HOST_H

#include <math.h>
#include <string.h>

#include "ixa-render.h"
#include "ixa-utils.h"
#include "render/ixau-render-geo.h"
#include "render/ixau-render-state.h"

namespace ixau_null_host {

inline volatile float sink;

inline int32_t floats_of(uint32_t format) {
  return ((format & 0x1) ? 2 : 0) + ((format & 0x2) ? 3 : 0) + ((format & 0x4) ? 1 : 0) + ((format & 0x8) ? 2 : 0) +
         ((format & 0x10) ? 2 : 0);
}

inline void read_path(const ixau_vg_path *path) {
  uint32_t sum = 0;
  for (uint16_t i = 0; i < path->nr_codes; i++) sum += path->codes[i];
  for (uint16_t i = 0; i < path->nr_words; i++) sum += path->words[i];
  for (uint16_t i = 0; i < path->nr_bytes; i++) sum += path->bytes[i];
  for (uint16_t i = 0; i < path->nr_values; i++) sum += path->values[i];
  sink = (float)sum;
}

inline void draw_primitive(const void *data, int32_t count, const void *block, uint64_t) {
  ixau_prim_params params;
  memcpy(&params, block, sizeof params);
  if (params.kind == IXAU_PRIM_PATH) return read_path(static_cast<const ixau_vg_path *>(data));
  const float *v = static_cast<const float *>(data);
  float sum = 0;
  for (int32_t i = 0; i < count * floats_of(params.format); i++) sum += v[i];
  sink = sum;
}

inline void nothing(void) {}
inline void set_mask(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}
inline void draw_shape(uint32_t, const float *, const float *, uint64_t) {}
inline void load_matrix(const float *m) { sink = m ? m[0] : 0; }
inline void set_draw_rect(const float *r) { sink = r[0]; }
inline int32_t screen(int32_t *x, int32_t *y, int32_t *w, int32_t *h) {
  *x = 0, *y = 0, *w = 1280, *h = 720;
  return 1;
}

template <typename Fn>
ixa_render_callback slot(Fn fn) {
  return reinterpret_cast<ixa_render_callback>(fn);
}

// The host block on the given heap, taking data of every version.
inline void fill(ixa_render_params *host, void *(*malloc_cb)(void *, size_t),
                 void *(*realloc_cb)(void *, void *, size_t), void (*free_cb)(void *, void *)) {
  *host = {};
  host->data_versions = 0xFFFFFFFF;
  host->malloc_cb = malloc_cb;
  host->realloc_cb = realloc_cb;
  host->free_cb = free_cb;
  host->callbacks[IXA_RENDER_INIT_FRAME - 1] = slot(nothing);
  host->callbacks[IXA_RENDER_FINISH_FRAME - 1] = slot(nothing);
  host->callbacks[IXA_RENDER_SET_MASK - 1] = slot(set_mask);
  host->callbacks[IXA_RENDER_DRAW_PRIMITIVE - 1] = slot(draw_primitive);
  host->callbacks[IXA_RENDER_DRAW_SHAPE - 1] = slot(draw_shape);
  host->callbacks[IXA_RENDER_LOAD_MATRIX44 - 1] = slot(load_matrix);
  host->callbacks[IXA_RENDER_LOAD_PROJECTION_MATRIX44 - 1] = slot(load_matrix);
  host->callbacks[IXA_RENDER_GET_SCREEN_SIZE - 1] = slot(screen);
  host->callbacks[IXA_RENDER_SET_DRAW_RECT - 1] = slot(set_draw_rect);
}

template <typename Fn>
Fn own(int32_t position) {
  return reinterpret_cast<Fn>(ixau_render_own_block()->callbacks[position - 1]);
}

inline void load(int32_t which) {
  const float axis[6] = {2, 0, 0, -1.5f, 30, 200};
  const float quarter[6] = {0, 1, -1, 0, 300, 20};
  const float c = cosf(0.7f), s = sinf(0.7f);
  const float turn[6] = {c, s, -s, c, 60, 40};
  const float deep[16] = {1, 0, 0, 0, 0, 0.8f, 0.6f, 0, 0, -0.6f, 0.8f, 0, 10, 20, 30, 1};
  if (which == 3) return own<ixa_render_load_matrix_fn>(IXA_RENDER_LOAD_MATRIX44)(deep);
  const float *m = which == 0 ? axis : which == 1 ? quarter : turn;
  own<ixa_render_load_matrix_fn>(IXA_RENDER_LOAD_MATRIX)(m);
}

// One frame drawing the shape under all four matrices, starting with
// `first_matrix`, inside a mask whose rectangle its covering quad fills;
// then hit tests at the rectangle's corners, centre and just outside.
inline void draw_and_hit_test(uint32_t shape, int32_t first_matrix) {
  const float white[4] = {1, 1, 1, 1}, none[4] = {0, 0, 0, 0};
  static const float cover[8] = {0, 0, 1280, 0, 0, 720, 1280, 720};
  const float whole[4] = {0, 1280, 0, 720};
  uint8_t block[48] = {};
  int32_t head[2] = {IXAU_PRIM_STRIP, IXAU_FORMAT_XY};
  memcpy(block, head, sizeof head);
  own<ixa_render_init_frame_fn>(IXA_RENDER_INIT_FRAME)();
  own<ixa_render_set_mask_fn>(IXA_RENDER_SET_MASK)(0, 1, 100, 80, 400, 300);
  own<ixa_render_set_draw_rect_fn>(IXA_RENDER_SET_DRAW_RECT)(whole);
  own<ixa_render_draw_primitive_fn>(IXA_RENDER_DRAW_PRIMITIVE)(cover, 4, block, 0);
  own<ixa_render_set_mask_fn>(IXA_RENDER_SET_MASK)(1, 1, 100, 80, 400, 300);
  float rect[4] = {0, 1, 0, 1};
  own<ixa_render_get_shape_rect_fn>(IXA_RENDER_GET_SHAPE_RECT)(shape, rect);
  for (float &r : rect)
    if (!isfinite(r)) r = 0;
  for (int32_t i = 0; i < 4; i++) {
    load((first_matrix + i) % 4);
    own<ixa_render_set_draw_rect_fn>(IXA_RENDER_SET_DRAW_RECT)(rect);
    own<ixa_render_draw_shape_fn>(IXA_RENDER_DRAW_SHAPE)(shape, white, none, (uint64_t)i);
  }
  own<ixa_render_set_mask_fn>(IXA_RENDER_SET_MASK)(2, 1, 100, 80, 400, 300);
  own<ixa_render_finish_frame_fn>(IXA_RENDER_FINISH_FRAME)();
  const float points[5][2] = {{rect[0], rect[2]},
                              {rect[1], rect[3]},
                              {(rect[0] + rect[1]) / 2, (rect[2] + rect[3]) / 2},
                              {rect[0] - 1, rect[2]},
                              {rect[1], rect[2] + 0.5f}};
  for (const auto &p : points) own<ixa_render_check_in_shape_fn>(IXA_RENDER_CHECK_IN_SHAPE)(shape, p);
}

}  // namespace ixau_null_host

#endif
