// What the animation player's fuzz targets share: the player heap over the
// C allocator, with the block allocators up and warnings off.
#ifndef IXA_FUZZ_SUPPORT_H
#define IXA_FUZZ_SUPPORT_H

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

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

// An input of the animation data targets: its first byte tells how many
// uint16 entries at its end form the swap list; the bytes between are the
// block.
struct data_input {
  std::vector<uint8_t> block;
  std::vector<uint16_t> swap;
};

inline data_input split_data_input(const uint8_t *input, size_t size) {
  data_input in;
  if (size < 1) return in;
  size_t swap_entries = std::min<size_t>(input[0], (size - 1) / 2);
  size_t data_size = size - 1 - 2 * swap_entries;
  in.block.assign(input + 1, input + 1 + data_size);
  in.swap.resize(swap_entries);
  if (swap_entries) std::memcpy(in.swap.data(), input + 1 + data_size, 2 * swap_entries);
  return in;
}

}  // namespace

#endif
