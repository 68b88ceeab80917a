// Boots the platform core in its reduced form with a capturing log writer
// and the RAM file driver, in a fresh host folder that is also the working
// directory (where the developer files go) and is mounted at "/t".
#ifndef APP_TESTS_PLATFORM_FIXTURE_H
#define APP_TESTS_PLATFORM_FIXTURE_H

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>

#include "kzm-boot.h"
#include "kzm-log.h"
#include "kzm-vfs.h"

namespace app_test {

class PlatformTest : public ::testing::Test {
 protected:
  static constexpr size_t kBlockSize = 16u << 20;

  void SetUp() override {
    memory_.reset(new char[kBlockSize + 16]);
    char *block = reinterpret_cast<char *>((reinterpret_cast<uintptr_t>(memory_.get()) + 15) &
                                           ~uintptr_t{15});
    kzm_boot_mini(nullptr, block, (int32_t)kBlockSize, nullptr, Capture, this);
    ASSERT_GT(kzm_fs_addfs(kzm_fs_ramfs_driver()), 0);
    char pattern[] = "/tmp/app-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    previous_dir_ = std::filesystem::current_path();
    std::filesystem::current_path(root_);
    ASSERT_GT(kzm_fs_mount("/t", root_.c_str(), "fs", nullptr), 0);
  }

  void TearDown() override {
    kzm_fs_umount("/t");
    kzm_fs_delfs("ramfs");
    kzm_shutdown();
    log_boot_early(nullptr, nullptr, LOG_LEVEL_ALL);
    std::filesystem::current_path(previous_dir_);
    std::error_code error;
    std::filesystem::remove_all(root_, error);
  }

  // Lines reach the writer from the logger's own thread: waits (up to a
  // generous bound) until the text has arrived.
  bool WaitLogged(const std::string &text) {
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

  std::string Logged() {
    log_ctl(nullptr, LOG_CTL_FLUSH);
    std::lock_guard<std::mutex> guard(lock_);
    return text_;
  }

  void ResetLogged() {
    log_ctl(nullptr, LOG_CTL_FLUSH);
    std::lock_guard<std::mutex> guard(lock_);
    text_.clear();
  }

  void WriteHostFile(const std::string &name, const std::string &text) {
    std::filesystem::path path = std::filesystem::path(root_) / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }

  std::string ReadHostFile(const std::string &name) {
    std::ifstream in(std::filesystem::path(root_) / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::string root_;

 private:
  static void Capture(const void *data, uint32_t size, void *context) {
    auto *self = static_cast<PlatformTest *>(context);
    std::lock_guard<std::mutex> guard(self->lock_);
    self->text_.append(static_cast<const char *>(data), size);
    self->arrived_.notify_all();
  }

  std::unique_ptr<char[]> memory_;
  std::filesystem::path previous_dir_;
  std::mutex lock_;
  std::condition_variable arrived_;
  std::string text_;
};

}  // namespace app_test

#endif
