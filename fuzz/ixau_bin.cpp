// Feeds arbitrary bytes to the binary block checks of the utility library
// (mesh geometry, vector data, texture data in both readings) in both byte
// orders. An accepted block is swapped to the other order and back and must
// come out as it went in; every read stays inside the block (the block
// sits in a buffer of exactly its size).
#include <vector>

#include "fuzz-support.h"
#include "swap/ixau-bin.h"

namespace {

void *heap_malloc(void *, size_t size) { return malloc(size); }
void *heap_realloc(void *, void *block, size_t size) { return realloc(block, size); }
void heap_free(void *, void *block) { free(block); }
void quiet(const char *, const char *) {}

// The library's heap and log front ends without a booted library.
bool hosted() {
  static const ixau_texture_callbacks table = {nullptr, nullptr, nullptr, nullptr,
                                               heap_malloc, heap_realloc, heap_free};
  ixau_set_callbacks(&table);
  for (int32_t level = 1; level <= 4; level++) ixau_command(IXAU_CMD_SET_LOG_HOOK, level, &quiet);
  return true;
}

void geometry(std::vector<uint8_t> &block, bool swapped) {
  ixau_bin_view view = {block.data(), (uint32_t)block.size(), swapped};
  if (!ixau_bin_geo_check(&view, "fuzz")) return;
  std::vector<uint8_t> original = block;
  ixauloc_bin_geo_swap_data(block.data(), swapped);
  ixauloc_bin_geo_swap_data(block.data(), !swapped);
  check(block == original);
  if (!swapped) ixa_bin_geo_calc_size(block.data());
}

void vector_data(std::vector<uint8_t> &block, bool swapped) {
  ixau_bin_view view = {block.data(), (uint32_t)block.size(), swapped};
  if (!ixau_bin_vg_check(&view, "fuzz")) return;
  std::vector<uint8_t> original = block;
  ixauloc_bin_vg_swap_data(block.data(), swapped);
  ixauloc_bin_vg_swap_data(block.data(), !swapped);
  check(block == original);
}

void texture_data(std::vector<uint8_t> &block, bool swapped, bool second) {
  ixau_bin_view view = {block.data(), (uint32_t)block.size(), swapped};
  if (!ixau_texture_data_check(&view, second, "fuzz")) return;
  std::vector<uint8_t> original = block;
  ixau_texture_data_swap(block.data(), second, swapped);
  ixau_texture_data_swap(block.data(), second, !swapped);
  check(block == original);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool ready = hosted();
  if (size < 1 || !ready) return 0;
  uint8_t control = data[0];
  std::vector<uint8_t> block(data + 1, data + size);
  bool swapped = control & 1;
  switch (control >> 1 & 3) {
    case 0:
      geometry(block, swapped);
      break;
    case 1:
      vector_data(block, swapped);
      break;
    default:
      texture_data(block, swapped, control & 4);
      break;
  }
  return 0;
}
