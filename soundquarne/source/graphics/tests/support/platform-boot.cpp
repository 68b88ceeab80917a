// The platform core is booted once for the whole test program (the player
// and the engine's mutexes run over it), with the RAM file system the
// application adds for package copies; its log lines go to the sink a
// test's LogCapture sets.
#include <gtest/gtest.h>

#include <cstdint>
#include <mutex>

#include "kzm-boot.h"
#include "kzm-test-block.h"
#include "kzm-vfs.h"
#include "tl2d-fixture.h"

namespace {

std::mutex g_sinkMutex;
log_writer g_sink = nullptr;
void *g_sinkContext = nullptr;

// Lines arrive on the logger's own thread.
void WriteToSink(const void *data, uint32_t size, void *) {
  std::lock_guard<std::mutex> lock(g_sinkMutex);
  if (g_sink != nullptr) g_sink(data, size, g_sinkContext);
}

class PlatformBoot : public ::testing::Environment {
 public:
  void SetUp() override {
    // Room for the player to hold a full sprite pool of layers.
    constexpr size_t kBlock = 128u << 20;
    block_ = kzm_test::core_block::take(kBlock);
    kzm_boot_mini(nullptr, block_, static_cast<int32_t>(kBlock), nullptr, &WriteToSink, nullptr);
    ASSERT_GT(kzm_fs_addfs(kzm_fs_ramfs_driver()), 0);
  }
  void TearDown() override {
    kzm_shutdown();
    kzm_test::core_block::give_back(block_);
  }

 private:
  char *block_ = nullptr;
};

::testing::Environment *const g_platformBoot =
    ::testing::AddGlobalTestEnvironment(new PlatformBoot);

}  // namespace

void tl2d_test::SetLogSink(log_writer writer, void *context) {
  log_ctl(nullptr, LOG_CTL_FLUSH);
  std::lock_guard<std::mutex> lock(g_sinkMutex);
  g_sink = writer;
  g_sinkContext = context;
}
