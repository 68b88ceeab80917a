// Feeds arbitrary bytes, as mesh geometry or vector data, to the utility
// renderer: a block the loader's check accepts becomes a package shape,
// which is drawn into a null host under four matrices (axis-aligned,
// quarter turn, rotating, 3D) inside a covered mask and hit-tested around
// its rectangle. The null host reads everything it is handed, so a vertex
// or path pointer past its data is caught.
#include <vector>

#include "fuzz-support.h"
#include "ixau-null-host.h"
#include "ixa-system.h"
#include "ixa-utils.h"
#include "ixau-package.h"
#include "package/ixau-shape.h"
#include "swap/ixau-bin.h"

namespace {

void *heap_malloc(void *, size_t size) { return malloc(size); }
void *heap_realloc(void *, void *block, size_t size) { return realloc(block, size); }
void heap_free(void *, void *block) { free(block); }
void quiet(const char *, const char *) {}
uint32_t create_texture(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { return 1; }
void destroy_texture(uint32_t) {}
void set_texture_image(uint32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, const void *) {}

ixa_render_params host;
const ixau_texture_callbacks textures = {create_texture, destroy_texture, set_texture_image, nullptr,
                                         heap_malloc,    heap_realloc,    heap_free};

bool booted() {
  ixau_null_host::fill(&host, heap_malloc, heap_realloc, heap_free);
  ixa_system_init(&host, nullptr);
  ixau_init(nullptr, &textures);
  for (int32_t level = 1; level <= 4; level++) ixau_command(IXAU_CMD_SET_LOG_HOOK, level, &quiet);
  ixau_render_install(&host);
  return true;
}

int32_t add_shape(int32_t package, std::vector<uint8_t> &block, bool vector) {
  ixau_bin_view view = {block.data(), (uint32_t)block.size(), false};
  if (!vector) return ixau_bin_geo_check(&view, "fuzz") ? ixau_shape_add(package, block.data(), "fuzz_shape1") : -1;
  uint32_t extent = ixau_bin_vg_check(&view, "fuzz");
  if (!extent) return -1;
  return ixau_shape_w_add_vector_copy(ixau_package_w_get("fuzz", package), block.data(), extent, "fuzz_vg1");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool ready = booted();
  if (size < 1 || !ready) return 0;
  uint8_t control = data[0];
  std::vector<uint8_t> block(data + 1, data + size);
  int32_t package = ixau_package_new("fuzz");
  int32_t shape = add_shape(package, block, control & 1);
  if (shape > 0) ixau_null_host::draw_and_hit_test((uint32_t)shape, control >> 1 & 3);
  ixau_package_control(IXAU_PACKAGE_RELEASE, package, nullptr);
  return 0;
}
