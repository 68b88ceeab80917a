// Boots the descriptor table and the thread family in a private buffer; the
// test body runs as the system thread. Log lines are captured.
#ifndef KZM_TESTS_THREAD_FIXTURE_H
#define KZM_TESTS_THREAD_FIXTURE_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "kzm-desc.h"
#include "kzm-log.h"
#include "kzm-thread.h"
#include "boot/desc-boot.h"
#include "thread/thread-boot.h"

class ThreadBootTest : public ::testing::Test {
 protected:
  static constexpr size_t kMemorySize = 4u << 20;

  void SetUp() override { config_ = DefaultConfig(); }

  // A test may already have called Shutdown itself, hence the flag. The log is redirected in every
  // case, because Capture was given this fixture as its context and the fixture is about to be
  // destroyed.
  void TearDown() override {
    if (booted_) Shutdown();
    log_boot_early(nullptr, nullptr, LOG_LEVEL_ALL);
  }

  static kzm_thread_config DefaultConfig() {
    kzm_thread_config config;
    kzm_thread_config_default(&config);
    return config;
  }

  // Reads config_, so a test must change its settings before this call. Booting again after
  // Shutdown is allowed and starts from a zeroed buffer.
  void Boot(uint32_t nr_desc = 256) {
    log_boot_early(Capture, this, LOG_LEVEL_ALL);
    memory_.assign(kMemorySize, 0);
    char *cursor = Align(memory_.data());
    char *end = memory_.data() + memory_.size();
    cursor = Align(static_cast<char *>(kzm_desc_boot(cursor, nr_desc)));
    cursor = static_cast<char *>(kzm_thread_boot(cursor, (size_t)(end - cursor), &config_));
    ASSERT_LE(cursor, end);
    kzm_desc_start();
    kzm_thread_start(config_.priority);
    booted_ = true;
  }

  void Shutdown() {
    kzm_desc_shutdown();
    kzm_thread_shutdown();
    booted_ = false;
  }

  bool Logged(const std::string &text) {
    // Capture runs on whichever thread writes the log, so readers take the same lock; this also
    // lets a helper thread poll for a line.
    std::lock_guard<std::mutex> guard(lines_lock_);
    for (const std::string &line : lines_)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  // Gives the position of the first match, so two results can be compared to check which line was
  // logged earlier; SIZE_MAX means no match.
  size_t LineIndex(const std::string &text) {
    std::lock_guard<std::mutex> guard(lines_lock_);
    for (size_t i = 0; i < lines_.size(); ++i)
      if (lines_[i].find(text) != std::string::npos) return i;
    return SIZE_MAX;
  }

  void ClearLog() {
    std::lock_guard<std::mutex> guard(lines_lock_);
    lines_.clear();
  }

  kzm_thread_config config_{};

 private:
  // Rounds up to a multiple of 16: 0x1001 becomes 0x1010, while 0x1010 stays as it is.
  static char *Align(char *p) {
    return reinterpret_cast<char *>((reinterpret_cast<uintptr_t>(p) + 15) & ~uintptr_t{15});
  }

  static void Capture(const void *data, uint32_t size, void *context) {
    auto *self = static_cast<ThreadBootTest *>(context);
    std::lock_guard<std::mutex> guard(self->lines_lock_);
    // The length comes from the size argument, so the text needs no terminator.
    self->lines_.emplace_back(static_cast<const char *>(data), size);
  }

  std::vector<char> memory_;
  std::mutex lines_lock_;
  std::vector<std::string> lines_;
  bool booted_ = false;
};

#endif
