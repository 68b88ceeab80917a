// What the animation player's fuzz targets share: the player heap over the
// C allocator, with the block allocators up and warnings off.
#ifndef IXA_FUZZ_SUPPORT_H
#define IXA_FUZZ_SUPPORT_H

#include <cstdlib>

#include "fuzz-support.h"
#include "ixa-allocator.h"
#include "ixa-heap.h"
#include "ixa-log.h"

namespace {

void *host_malloc(void *, size_t size) { return std::malloc(size); }
void *host_realloc(void *, void *block, size_t size) { return std::realloc(block, size); }
void host_free(void *, void *block) { std::free(block); }

void boot_player_heap() {
  static bool booted = [] {
    ixa_render_params params = {};
    params.malloc_cb = host_malloc;
    params.realloc_cb = host_realloc;
    params.free_cb = host_free;
    ixa_heap_init();
    ixa_log_init();
    ixa_log_set_verbose(0xFFFFFFFFu, 0);
    ixa_heap_set_callbacks(&params);
    return ixa_allocator_system_init() == 0;
  }();
  check(booted);
}

}  // namespace

#endif
