// Starts the player's heap on the C library's allocator for a benchmark,
// with the log quiet so its output never shows in the timings.
#ifndef IXA_BENCH_BOOT_H
#define IXA_BENCH_BOOT_H

#include <cstdlib>

#include "ixa-heap.h"
#include "ixa-log.h"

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

#endif
