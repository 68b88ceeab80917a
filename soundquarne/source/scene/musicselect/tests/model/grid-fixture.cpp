// The platform core, booted small once for the whole program: the grid's
// tests need its heap and property documents, not its file systems. As in
// the shell, the pools a jacket or a job started end before the platform:
// a worker left waiting would wake into its shutdown.
#include <cstdlib>

#include <gtest/gtest.h>

#include "kzm-boot.h"
#include "kzmx-worker-pool.h"
#include "tl2d-texture-loader.h"

namespace {

constexpr size_t kHeapBytes = 32u << 20;

void quiet(const void *, uint32_t, void *) {}

class CoreEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    heap_ = std::malloc(kHeapBytes);
    kzm_boot_mini(nullptr, heap_, (int32_t)kHeapBytes, nullptr, quiet, nullptr);
  }
  void TearDown() override {
    ThreadedTextureLoader::ReleaseTextureLoaderPool();
    KzmX::ReleaseBackgroundJobPool();
    kzm_shutdown();
    std::free(heap_);
  }

 private:
  void *heap_ = nullptr;
};

const auto *const g_core = ::testing::AddGlobalTestEnvironment(new CoreEnvironment);

}  // namespace
