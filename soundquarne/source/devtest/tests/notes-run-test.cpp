// A whole run over the demo music database and charts in a fresh working
// folder: the CSV holds the header and lines of the listed musics only,
// a second run writes the same bytes, and without a target list the CSV
// is the header alone.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "devtest-notes-check.h"
#include "gamedata-manager.h"
#include "gamedata-music-db.h"
#include "gamehelper-charts.h"
#include "kzm-test-core.h"
#include "kzm-vfs.h"
#include "support/demo-music-db.h"

namespace {

std::string ReadHost(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class NotesRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.emplace("devtest-run");
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_->path());
    ASSERT_GT(kzm_fs_mount("/data", KZM_CONTENT_DATA, "fs", nullptr), 0);
    ASSERT_TRUE(devtest_test::CreateGameDataWithDemoMusics());
  }
  void TearDown() override {
    DestroyAllGameData();
    kzm_fs_umount("/data");
    std::filesystem::current_path(previous_);
    folder_.reset();
  }

  std::optional<kzm_test::host_folder> folder_;
  std::filesystem::path previous_;
};

TEST_F(NotesRunTest, ListedMusicsOnlyAndTheSameBytesTwice) {
  ASSERT_TRUE(RunNotesCheck(true));
  EXPECT_EQ(ReadHost(kNotesCheckCsv), kNotesCheckHeader);  // no target list

  std::ofstream(kNotesCheckTargets) << "101\n104\n1259\n";
  ASSERT_TRUE(RunNotesCheck(true));
  std::string csv = ReadHost(kNotesCheckCsv);
  ASSERT_EQ(csv.rfind(kNotesCheckHeader, 0), 0u);
  size_t at = std::strlen(kNotesCheckHeader);
  EXPECT_GT(csv.size(), at);  // the demo charts turn both knobs over buttons
  for (size_t end; (end = csv.find('\n', at)) != std::string::npos; at = end + 1) {
    std::string line = csv.substr(at, end - at);
    EXPECT_TRUE(line.rfind("101,", 0) == 0 || line.rfind("104,", 0) == 0) << line;
  }
  EXPECT_EQ(at, csv.size());
  ASSERT_TRUE(RunNotesCheck(true));
  EXPECT_EQ(ReadHost(kNotesCheckCsv), csv);
}

}  // namespace
