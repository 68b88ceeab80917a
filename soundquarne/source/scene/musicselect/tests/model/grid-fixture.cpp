// The platform core, booted small once for the whole program: the grid's
// tests need its heap and property documents, not its file systems.
#include <cstdlib>

#include <gtest/gtest.h>

#include "kzm-boot.h"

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
    kzm_shutdown();
    std::free(heap_);
  }

 private:
  void *heap_ = nullptr;
};

const auto *const g_core = ::testing::AddGlobalTestEnvironment(new CoreEnvironment);

}  // namespace
