// Boots the platform core in its reduced form with a capturing log writer
// and the RAM file driver, in a fresh host folder that is also the working
// directory (where the developer files go) and is mounted at "/t".
#ifndef APP_TESTS_PLATFORM_FIXTURE_H
#define APP_TESTS_PLATFORM_FIXTURE_H

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "kzm-test-core.h"
#include "kzm-vfs.h"

namespace app_test {

class PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core_.emplace();
    ASSERT_GT(kzm_fs_addfs(kzm_fs_ramfs_driver()), 0);
    folder_.emplace("app-test");
    ASSERT_FALSE(folder_->path().empty());
    root_ = folder_->path();
    previous_dir_ = std::filesystem::current_path();
    std::filesystem::current_path(root_);
    ASSERT_GT(kzm_fs_mount("/t", root_.c_str(), "fs", nullptr), 0);
  }

  void TearDown() override {
    kzm_fs_umount("/t");
    kzm_fs_delfs("ramfs");
    core_->shutdown();
    std::filesystem::current_path(previous_dir_);
    folder_.reset();
  }

  bool WaitLogged(const std::string &text) { return core_->wait_logged(text); }
  std::string Logged() { return core_->logged(); }
  void ResetLogged() { core_->reset_logged(); }
  void WriteHostFile(const std::string &name, const std::string &text) { folder_->write(name, text); }
  std::string ReadHostFile(const std::string &name) { return folder_->read(name); }

  std::string root_;

 private:
  std::optional<kzm_test::booted_core> core_;
  std::optional<kzm_test::host_folder> folder_;
  std::filesystem::path previous_dir_;
};

}  // namespace app_test

#endif
