// Chart texts for the tests, and a booted platform core with a fresh host
// folder mounted at "/data" for the file tests.
#ifndef CHART_TESTS_CHART_FIXTURE_H
#define CHART_TESTS_CHART_FIXTURE_H

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "chart-qel.h"
#include "kzm-boot.h"
#include "kzm-log.h"
#include "kzm-vfs.h"

namespace chart_test {

// A chart of the version with one 4/4 signature and one tempo of 120 at
// the start, then body.
inline std::string ChartText(int version, const std::string &body) {
  return "#FORMAT VERSION\n" + std::to_string(version) +
         "\n#END\n#BEAT INFO\n001,01,00\t4\t4\n#END\n#BPM INFO\n001,01,00\t120.0\t4\n#END\n" + body;
}

inline bool Parse(ChartData *data, const std::string &text, int mode = 0) {
  return ParseQelData(data, text.data(), text.size(), mode);
}

inline void QuietWriter(const void *, uint32_t, void *) {}

class ChartFileTest : public ::testing::Test {
 protected:
  static constexpr size_t kBlockSize = 16u << 20;

  void SetUp() override {
    memory_.reset(new char[kBlockSize + 16]);
    char *block = reinterpret_cast<char *>(
        (reinterpret_cast<uintptr_t>(memory_.get()) + 15) & ~uintptr_t{15});
    kzm_boot_mini(nullptr, block, (int32_t)kBlockSize, nullptr, QuietWriter, nullptr);
    char pattern[] = "/tmp/chart-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    ASSERT_GT(kzm_fs_mount("/data", root_.c_str(), "fs", nullptr), 0);
  }

  void TearDown() override {
    kzm_fs_umount(kQelMountPoint);
    kzm_fs_umount("/data");
    kzm_shutdown();
    std::filesystem::remove_all(root_);
  }

  // Writes a file under the host folder ("music/x/y.qel" is "/data/music/x/y.qel").
  void WriteHostFile(const std::string &relative, const std::string &bytes) {
    std::filesystem::path path = std::filesystem::path(root_) / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }

  std::string HostPath(const std::string &relative) const { return root_ + "/" + relative; }

  std::string root_;

 private:
  std::unique_ptr<char[]> memory_;
};

}  // namespace chart_test

#endif
