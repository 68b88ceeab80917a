// Chart texts for the tests, and a booted platform core with a fresh host
// folder mounted at "/data" for the file tests.
#ifndef CHART_TESTS_CHART_FIXTURE_H
#define CHART_TESTS_CHART_FIXTURE_H

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "chart-qel.h"
#include "kzm-test-core.h"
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

class ChartFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core_.emplace();
    folder_.emplace("chart");
    ASSERT_FALSE(folder_->path().empty());
    root_ = folder_->path();
    ASSERT_GT(kzm_fs_mount("/data", root_.c_str(), "fs", nullptr), 0);
  }

  void TearDown() override {
    kzm_fs_umount(kQelMountPoint);
    kzm_fs_umount("/data");
    core_->shutdown();
    folder_.reset();
  }

  // Writes a file under the host folder ("music/x/y.qel" is "/data/music/x/y.qel").
  void WriteHostFile(const std::string &relative, const std::string &bytes) {
    folder_->write(relative, bytes);
  }

  std::string HostPath(const std::string &relative) const { return folder_->file(relative); }

  std::string root_;

 private:
  std::optional<kzm_test::booted_core> core_;
  std::optional<kzm_test::host_folder> folder_;
};

}  // namespace chart_test

#endif
