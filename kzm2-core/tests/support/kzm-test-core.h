// For the tests of the layers above the platform core: the core booted in
// its reduced form over a block of its own with its log lines kept, and a
// fresh host folder that is removed again (kzm-test-folder.h).
#ifndef KZM_TEST_CORE_H
#define KZM_TEST_CORE_H

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "kzm-boot.h"
#include "kzm-log.h"
#include "kzm-test-block.h"
#include "kzm-test-folder.h"

namespace kzm_test {

class booted_core {
 public:
  explicit booted_core(size_t block_bytes = 16u << 20) : block_(core_block::take(block_bytes)) {
    kzm_boot_mini(nullptr, block_, (int32_t)block_bytes, nullptr, capture, this);
  }
  // The whole core, its network and clock service too, as config says.
  booted_core(property_node config, size_t block_bytes) : block_(core_block::take(block_bytes)) {
    kzm_boot(config, block_, (int32_t)block_bytes, nullptr, capture, this);
  }
  ~booted_core() {
    shutdown();
    core_block::give_back(block_);
  }

  // Shuts the core down and puts the early log back; the core's memory
  // stays until the object goes, for what a test still holds of it.
  void shutdown() {
    if (!running_) return;
    running_ = false;
    kzm_shutdown();
    log_boot_early(nullptr, nullptr, LOG_LEVEL_ALL);
  }
  booted_core(const booted_core &) = delete;
  booted_core &operator=(const booted_core &) = delete;

  std::string logged() {
    log_ctl(nullptr, LOG_CTL_FLUSH);
    std::lock_guard<std::mutex> guard(lock_);
    return text_;
  }

  void reset_logged() {
    log_ctl(nullptr, LOG_CTL_FLUSH);
    std::lock_guard<std::mutex> guard(lock_);
    text_.clear();
  }

  // Lines reach the core's writer from the logger's own thread: waits (up
  // to a generous bound) until text has arrived.
  bool wait_logged(const std::string &text) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::unique_lock<std::mutex> guard(lock_);
    while (text_.find(text) == std::string::npos) {
      guard.unlock();
      log_ctl(nullptr, LOG_CTL_FLUSH);
      guard.lock();
      if (text_.find(text) != std::string::npos) break;
      if (arrived_.wait_until(guard, deadline) == std::cv_status::timeout) return false;
    }
    return true;
  }

 private:
  static void capture(const void *data, uint32_t size, void *context) {
    auto *self = static_cast<booted_core *>(context);
    std::lock_guard<std::mutex> guard(self->lock_);
    self->text_.append(static_cast<const char *>(data), size);
    self->arrived_.notify_all();
  }

  char *block_;
  bool running_ = true;
  std::mutex lock_;
  std::condition_variable arrived_;
  std::string text_;
};

}  // namespace kzm_test

#endif
