// Chart files for the loader: a booted core with a fresh host folder at
// "/data", chart texts in the current format (as kzm-chartgen writes them,
// or inline) and in the legacy record format.
#ifndef PLAY_TESTS_CHARTLOAD_LOAD_FIXTURE_H
#define PLAY_TESTS_CHARTLOAD_LOAD_FIXTURE_H

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "chart-qel.h"
#include "kzm-test-core.h"
#include "kzm-vfs.h"
#include "play-note-data.h"

namespace play_test {

// A format-version-11 chart at 120 in 4/4 ending at endMeasure; body holds
// the further sections.
inline std::string CurrentChart(const std::string &body, int endMeasure = 10,
                                const std::string &tempoLines = "001,01,00\t120.0\t4\n") {
  return "#FORMAT VERSION\n11\n#END\n#BEAT INFO\n001,01,00\t4\t4\n#END\n#BPM INFO\n" + tempoLines +
         "#END\n#END POSITION\n" + std::to_string(endMeasure) + ",01,00\n#END\n" + body;
}

class ChartLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core_ = std::make_unique<kzm_test::booted_core>();
    folder_.emplace("play-data");
    ASSERT_FALSE(folder_->path().empty());
    ASSERT_GT(kzm_fs_mount("/data", folder_->path().c_str(), "fs", nullptr), 0);
  }
  void TearDown() override {
    kzm_fs_umount(kQelMountPoint);
    kzm_fs_umount("/data");
    core_->shutdown();
    folder_.reset();
    core_.reset();
  }

  // Writes the chart below "/data/music" and answers its path there.
  std::string WriteChart(const std::string &name, const std::string &text) {
    folder_->write("music/" + name, text);
    return "/data/music/" + name;
  }

  // A fresh note data loaded from a chart text.
  std::unique_ptr<cNoteData> LoadText(const std::string &text, bool mirror = false,
                                      bool random = false) {
    auto nd = std::make_unique<cNoteData>();
    EXPECT_TRUE(nd->Load(WriteChart("chart.qel", text).c_str(), mirror, random));
    return nd;
  }

  int LoggedCount(const std::string &text) {
    log_warning("play-test", "marker %d", ++markers_);
    std::string marker = "marker " + std::to_string(markers_);
    EXPECT_TRUE(core_->wait_logged(marker));
    std::string all = core_->logged();
    int n = 0;
    for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) ++n;
    return n;
  }

  std::unique_ptr<kzm_test::booted_core> core_;
  std::optional<kzm_test::host_folder> folder_;
  int markers_ = 0;
};

}  // namespace play_test

#endif
