// Boots the library (mini) with a capturing host writer, so the logger runs
// in its started stage; shuts it down afterwards.
#ifndef KZM_TESTS_LOGGER_FIXTURE_H
#define KZM_TESTS_LOGGER_FIXTURE_H

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "kzm-boot.h"
#include "kzm-log.h"

class LoggerBootTest : public ::testing::Test {
 protected:
  static constexpr size_t kBlockSize = 8u << 20;

  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    memory_.reset(new char[kBlockSize + 16]);
    char *block = reinterpret_cast<char *>(
        (reinterpret_cast<uintptr_t>(memory_.get()) + 15) & ~uintptr_t{15});
    kzm_boot_mini(nullptr, block, (int32_t)kBlockSize, nullptr, capture, this);
    booted_ = true;
  }

  void TearDown() override {
    if (booted_) kzm_shutdown();
    log_boot_early(nullptr, nullptr, LOG_LEVEL_ALL);
  }

  void Shutdown() {
    kzm_shutdown();
    booted_ = false;
  }

  // Lines logged after the start reach the writer from the writer thread.
  std::string logged() {
    log_ctl(nullptr, LOG_CTL_FLUSH);
    std::lock_guard<std::mutex> guard(lock_);
    return text_;
  }
  bool has(const std::string &s) { return logged().find(s) != std::string::npos; }
  void clear() {
    std::lock_guard<std::mutex> guard(lock_);
    text_.clear();
  }

  // Host path of a library path under the root mount (the working directory).
  static std::string host_path(const std::string &path) { return "." + path; }

  static std::string read_file(const std::string &path) {
    std::ifstream in(host_path(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  static void capture(const void *data, uint32_t size, void *context) {
    auto *self = static_cast<LoggerBootTest *>(context);
    {
      std::lock_guard<std::mutex> guard(self->lock_);
      self->text_.append(static_cast<const char *>(data), size);
    }
    std::fwrite(data, 1, size, stderr);
  }

  std::unique_ptr<char[]> memory_;
  bool booted_ = false;
  std::mutex lock_;
  std::string text_;
};

#endif
