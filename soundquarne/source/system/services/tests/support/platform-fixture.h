// Boots the platform core in its reduced form with a capturing log writer
// and the RAM file driver, in a fresh host folder that is also the working
// directory (where the developer files go) and is mounted at "/t".
#ifndef APP_TESTS_PLATFORM_FIXTURE_H
#define APP_TESTS_PLATFORM_FIXTURE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "kzm-property.h"
#include "kzm-test-core.h"
#include "kzm-vfs.h"

namespace app_test {

class PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (with_network_)
      BootWholeCore();
    else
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
    if (config_) property_destroy(config_);
    config_ = nullptr;
    std::filesystem::current_path(previous_dir_);
    folder_.reset();
  }

  bool WaitLogged(const std::string &text) { return core_->wait_logged(text); }
  std::string Logged() { return core_->logged(); }
  void ResetLogged() { core_->reset_logged(); }
  void WriteHostFile(const std::string &name, const std::string &text) { folder_->write(name, text); }
  std::string ReadHostFile(const std::string &name) { return folder_->read(name); }

  std::string root_;
  // Set before SetUp: the whole core, with the network a module's online
  // client needs, and no clock service.
  bool with_network_ = false;

 private:
  static constexpr char kConfig[] =
      "<config><log><vexlo><enable __type=\"bool\">0</enable></vexlo></log>"
      "<sntp><ov_on __type=\"bool\">0</ov_on></sntp>"
      "<thread><nr_thread __type=\"u16\">96</nr_thread><nr_event __type=\"u16\">64</nr_event>"
      "<nr_mutex __type=\"u16\">128</nr_mutex></thread>"
      "<fs><root><fstype __type=\"str\">fs</fstype><device __type=\"str\">.</device>"
      "<option __type=\"str\">posix=1</option></root></fs></config>";
  // Read through a callback: the core's descriptors do not exist yet.
  static inline size_t config_read_at_ = 0;
  static int32_t ReadConfig(uint32_t, void *buffer, uint32_t size, void *) {
    size_t n = std::min<size_t>(size, sizeof kConfig - 1 - config_read_at_);
    std::memcpy(buffer, kConfig + config_read_at_, n);
    config_read_at_ += n;
    return (int32_t)n;
  }
  void BootWholeCore() {
    config_read_at_ = 0;
    config_memory_.assign((1u << 14) / 8, 0);
    config_ = property_create(PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND,
                              config_memory_.data(), (uint32_t)(config_memory_.size() * 8));
    if (config_ && property_read(config_, nullptr, ReadConfig, 0) < 0) {
      property_destroy(config_);
      config_ = nullptr;
    }
    ASSERT_NE(config_, nullptr);
    core_.emplace(property_search(config_, nullptr, "/config"), 32u << 20);
  }
  std::vector<uint64_t> config_memory_;
  property config_ = nullptr;
  std::optional<kzm_test::booted_core> core_;
  std::optional<kzm_test::host_folder> folder_;
  std::filesystem::path previous_dir_;
};

}  // namespace app_test

#endif
