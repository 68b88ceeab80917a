// Starts the player's heap on the C library's allocator for a benchmark,
// with the log quiet so its output never shows in the timings.
#ifndef IXA_BENCH_BOOT_H
#define IXA_BENCH_BOOT_H

#include <cstdlib>

#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-render.h"

inline void *ixa_bench_malloc(void *, size_t size) { return std::malloc(size); }
inline void *ixa_bench_realloc(void *, void *block, size_t size) { return std::realloc(block, size); }
inline void ixa_bench_free(void *, void *block) { std::free(block); }

// params: the caller's, kept for the player; the caller still sets its
// other fields and starts the allocator system.
inline void ixa_bench_boot_heap(ixa_render_params *params) {
  ixa_heap_init();
  ixa_log_init();
  ixa_log_set_verbose(0xFFFFFFFFu, 0);
  params->malloc_cb = ixa_bench_malloc;
  params->realloc_cb = ixa_bench_realloc;
  params->free_cb = ixa_bench_free;
  ixa_heap_set_callbacks(params);
}

// A host whose screen is 1280 x 720, whose near and far planes are 1 and
// 1000, and whose every shape name is shape 3 of 10 x 10 pixels, hit
// anywhere inside.
namespace ixa_bench_host {
inline int32_t screen(int32_t *x, int32_t *y, int32_t *w, int32_t *h) {
  *x = 0, *y = 0, *w = 1280, *h = 720;
  return 1;
}
inline int32_t near_far(float *n, float *f) {
  *n = 1, *f = 1000;
  return 1;
}
inline int32_t shape_id(int32_t *id, const char *) {
  *id = 3;
  return 1;
}
inline int32_t shape_rect(uint32_t, float *r) {
  r[0] = 0, r[1] = 10, r[2] = 0, r[3] = 10;
  return 1;
}
inline int32_t in_shape(uint32_t, const float *) { return 1; }
}  // namespace ixa_bench_host

inline void ixa_bench_host_geometry(ixa_render_params *params) {
  ixa_render_callback *c = params->callbacks;
  c[IXA_RENDER_GET_SCREEN_SIZE - 1] = reinterpret_cast<ixa_render_callback>(ixa_bench_host::screen);
  c[IXA_RENDER_GET_NEAR_FAR - 1] = reinterpret_cast<ixa_render_callback>(ixa_bench_host::near_far);
  c[IXA_RENDER_GET_SHAPE_ID - 1] = reinterpret_cast<ixa_render_callback>(ixa_bench_host::shape_id);
  c[IXA_RENDER_GET_SHAPE_RECT - 1] = reinterpret_cast<ixa_render_callback>(ixa_bench_host::shape_rect);
  c[IXA_RENDER_CHECK_IN_SHAPE - 1] = reinterpret_cast<ixa_render_callback>(ixa_bench_host::in_shape);
}

#endif
