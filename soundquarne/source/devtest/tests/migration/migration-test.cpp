// The migration checkers over a small tree made from the demo content:
// music 101 with its charts and sounds, music 102 with its charts only and
// a novice chart turned into format version 9, and the previous tree's
// charts of music 101 (the novice one at version 9, the advanced one
// missing) under "/data/oldqel/".
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

#include "devtest-migration.h"
#include "gamedata-manager.h"
#include "gamedata-music-db.h"
#include "gamehelper-charts.h"
#include "kzm-test-core.h"
#include "kzm-vfs.h"
#include "support/devtest-core.h"
#include "support/demo-music-db.h"

namespace {

using TeldaneTest::MakeMigrationItem;

// Binary mode keeps the bytes of sounds and line ends unchanged. A file that cannot be opened
// gives an empty string, not an error.
std::string ReadMigrationContent(const std::string &relative) {
  std::ifstream in(std::string(KZM_CONTENT_DATA) + "/" + relative, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The chart text with its format version replaced.
std::string AtVersion(std::string chart, int version) {
  // Replaces the text between the header line and the next line end: a "10" there becomes "9" and
  // the rest of the chart stays. The header must be present, since the result of the search is
  // used unchecked; SetUp asserts it for music 102's chart first.
  const std::string header = "#FORMAT VERSION\n";
  const size_t at = chart.find(header) + header.size();
  return chart.replace(at, chart.find('\n', at) - at, std::to_string(version));
}

class MigrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Made anew for each test; the optional lets TearDown remove the folder at a chosen moment,
    // after the unmount.
    tree_.emplace("devtest-migration");
    for (const char *file : {"0101_demo_a.t8v", "0101_demo_a_fx.t8v", "0101_demo_a_pre.t8v", "0101_demo_a_1n.qel",
                             "0101_demo_a_2a.qel", "0101_demo_a_3e.qel"})
      tree_->write(std::string("music/0101_demo_a/") + file, ReadMigrationContent(std::string("music/0101_demo_a/") + file));
    const std::string novice = ReadMigrationContent("music/0102_demo_b/0102_demo_b_1n.qel");
    ASSERT_NE(novice.find("#FORMAT VERSION\n"), std::string::npos);
    tree_->write("music/0102_demo_b/0102_demo_b_1n.qel", AtVersion(novice, 9));
    tree_->write("oldqel/0101_demo_a_1n.qel", AtVersion(ReadMigrationContent("music/0101_demo_a/0101_demo_a_1n.qel"), 9));
    // The checkers read through "/data", so the tree is mounted there before the game data is
    // created.
    ASSERT_GT(kzm_fs_mount("/data", tree_->path().c_str(), "fs", nullptr), 0);
    ASSERT_TRUE(devtest_test::CreateGameDataWithDemoMusics());
    // The core's log is shared by the tests of this program. Remembering its length here keeps
    // earlier lines out of the exact counts below.
    from_ = devtest_test::Core().logged().size();
  }
  void TearDown() override {
    // Full logging is set again whatever level a test left behind, because later tests search the
    // log for their lines. After that the set-up is undone in reverse: game data, mount, folder.
    log_ctl(nullptr, LOG_CTL_SET_LEVEL, LOG_LEVEL_ALL);
    DestroyAllGameData();
    kzm_fs_umount("/data");
    tree_.reset();
  }

  // What the checkers logged since the tree was made.
  std::string Logged() { return devtest_test::Core().logged().substr(from_); }
  // Counts matches that do not overlap. The searched line must not be empty, as the position would
  // then never advance and the loop would not end.
  static size_t Count(const std::string &text, const std::string &line) {
    size_t count = 0;
    for (size_t at = 0; (at = text.find(line, at)) != std::string::npos; at += line.size()) ++count;
    return count;
  }

  std::optional<kzm_test::host_folder> tree_;
  size_t from_ = 0;
};

TEST_F(MigrationTest, TheWorkListHoldsEveryChartButTheGeneratedMusics) {
  TeldaneTest::Quarn5QelMigrationChecker checker;
  checker.Init(false, 0);
  const std::vector<uint64_t> &items = checker.GetItems();
  // Without this an empty list would pass the loop below unnoticed.
  ASSERT_FALSE(items.empty());
  for (uint64_t item : items) EXPECT_NE(TeldaneTest::MigrationItemMusic(item), 1259);
  const auto first = std::find(items.begin(), items.end(), MakeMigrationItem(101, 0));
  ASSERT_NE(first, items.end());
  // Music 101 has five items in a row, one for each difficulty from 0 to 4, although the tree
  // holds only three chart files for it: an item does not depend on its file being there.
  const std::vector<uint64_t> of101(first, first + 5);
  EXPECT_EQ(of101, (std::vector<uint64_t>{MakeMigrationItem(101, 0), MakeMigrationItem(101, 1),
                                          MakeMigrationItem(101, 2), MakeMigrationItem(101, 3),
                                          MakeMigrationItem(101, 4)}));
  // The music id lies in the low 32 bits and the difficulty above them: 101 with difficulty 3 is 3
  // * 4294967296 + 101 = 12884901989.
  EXPECT_EQ(MakeMigrationItem(101, 3), 101u | (3ull << 32));
}

TEST_F(MigrationTest, TheChartCheckerReportsVersionsMissingFilesAndOldCharts) {
  TeldaneTest::Quarn5QelMigrationChecker checker;
  checker.Init(false, 0);
  // Each update handles one item, so as many frames as there are items bring GetNext to the end of
  // the list.
  for (size_t frame = 0; frame < checker.GetItems().size(); ++frame) EXPECT_FALSE(checker.Update(false, 0));
  EXPECT_EQ(checker.GetNext(), (int32_t)checker.GetItems().size());
  EXPECT_FALSE(checker.Update(false, 0));  // stays on screen with its count
  const std::string log = Logged();
  EXPECT_EQ(Count(log, "W:CHECKER: FORMAT VERSION IS NOT 10: 0102_demo_b_1n.qel => ver.9"), 1u) << log;
  EXPECT_EQ(Count(log, "W:CHECKER: Q7W-FILE NOT FOUND !!!: for 0102_demo_b_1n.qel"), 1u);
  // Music 101 has .t8v sounds and no .q7w file, and the chart checker accepts that. The audio
  // checker does warn about the absent container.
  EXPECT_EQ(Count(log, "Q7W-FILE NOT FOUND !!!: for 0101_demo_a_"), 0u);
  EXPECT_EQ(Count(log, "W:CHECKER: OLD Qel is not exists: 0101_demo_a_2a.qel"), 1u);
  EXPECT_EQ(Count(log, "OLD Qel is not exists: 0101_demo_a_1n.qel"), 0u);
  EXPECT_EQ(Count(log, "I:CHECKER: Loading: /data/oldqel/0101_demo_a_1n.qel"), 1u);
  EXPECT_EQ(Count(log, "automation"), 0u);
}

// Samples are counted in pairs, and 100 is the first loud value either way from zero. In the first
// case the loud sample has index 10 of 12, so 10 / 2 = 5 silent pairs of 6. Sound that never
// reaches 100 reports 0 silent, not its whole length.
TEST(MigrationMeasureTest, LeadingSilenceAndContainerPaths) {
  struct Case {
    const char *name;
    std::vector<int16_t> samples;
    int32_t silent, total;
  };
  const Case cases[] = {
      {"ten quiet samples, then a loud one", {1, -2, 3, 99, -99, 0, 0, 5, 6, 7, 100, 0}, 5, 6},
      {"a loud negative sample counts", {0, 0, -100, 0}, 1, 2},
      {"all quiet is no silence", {0, 99, -99, 0}, 0, 2},
      {"nothing", {}, 0, 0},
  };
  for (const Case &c : cases) {
    // The size is given in bytes: 12 samples are 24 bytes, or 6 pairs of 4 bytes.
    const TeldaneTest::LeadingSilence got =
        TeldaneTest::MeasureLeadingSilence(c.samples.data(), c.samples.size() * sizeof(int16_t));
    EXPECT_EQ(got.silent, c.silent) << c.name;
    EXPECT_EQ(got.total, c.total) << c.name;
  }
  EXPECT_EQ(TeldaneTest::MigrationContainerPath("/data/music/0001_a/0001_a_1n.t8v"),
            "/data/music/0001_a/0001_a_1n.q7w");
  EXPECT_EQ(TeldaneTest::MigrationContainerPath("/data/music/0001_a/0001_a.q7w"), "/data/music/0001_a/0001_a.q7w");
  // A name too short to carry an extension comes back unchanged.
  EXPECT_EQ(TeldaneTest::MigrationContainerPath("ab"), "ab");
}

TEST_F(MigrationTest, TheAudioCheckerMeasuresASharedSoundOnce) {
  TeldaneTest::Quarn5T8vq7wMigrationChecker checker;
  checker.Init(false, 0);
  for (size_t frame = 0; frame < checker.GetItems().size(); ++frame) EXPECT_FALSE(checker.Update(false, 0));
  // The last update does not mean the measuring is over, so completion is polled, with a limit
  // against hanging. The log is read only afterwards, or a late warning could be missed.
  for (int32_t spins = 0; spins < 100000000 && !checker.IsDone(); ++spins) std::this_thread::yield();
  ASSERT_TRUE(checker.IsDone());
  const std::string log = Logged();
  // Music 101's one sound serves its three charts; no container beside it.
  EXPECT_EQ(Count(log, "W:CHECKER: /data/music/0101_demo_a/0101_demo_a.t8v q7w not found."), 1u) << log;
}

}  // namespace
