// The external glyphs' run-length data and the result-card test's search
// for a newer picture over a mounted folder: only a picture newer than
// every one seen counts, so an older file added later is ignored.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "devtest-glyphs.h"
#include "kzm-test-folder.h"
#include "kzm-vfs.h"

namespace {

TEST(GlyphRunsTest, SinglePixelsAndRunsOfTheTwoEnds) {
  const struct {
    std::vector<uint8_t> runs;
    size_t capacity;
    std::vector<uint8_t> pixels;
  } cases[] = {
      {{7, 254, 1}, 16, {7, 254, 1}},
      {{0, 3, 9, 255, 2}, 16, {0, 0, 0, 9, 255, 255}},
      {{255, 0, 5}, 16, {5}},           // a count of 0 is nothing
      {{5, 0}, 16, {5}},                // a run without its count ends the data
      {{255, 200}, 4, {255, 255, 255, 255}},  // cut at the capacity
      {{1, 2, 3}, 2, {1, 2}},
      {{}, 16, {}},
  };
  for (const auto &c : cases) {
    std::vector<uint8_t> out(c.capacity, 0xAA);
    const size_t written = TeldaneTest::DecodeGlyphRuns(c.runs.data(), c.runs.size(), out.data(), out.size());
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + (long)written), c.pixels) << c.runs.size();
  }
}

class NewerPictureTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_GT(kzm_fs_mount("/devtest-raw", folder_.path().c_str(), "fs", nullptr), 0); }
  void TearDown() override { kzm_fs_umount("/devtest-raw"); }
  void Put(const std::string &name, int seconds_ago) {
    const std::string path = folder_.path() + "/" + name;
    std::ofstream(path) << "picture";
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() -
                                               std::chrono::seconds(seconds_ago));
  }
  kzm_test::host_folder folder_{"devtest-raw"};
};

TEST_F(NewerPictureTest, OnlyAPictureNewerThanEverySeenCounts) {
  int64_t largest = 0;
  std::string name;
  EXPECT_FALSE(TeldaneTest::FindNewerPicture("/devtest-raw", &largest, &name));
  Put("old.png", 300);
  Put("new.png", 100);
  Put("newest.txt", 10);  // not a picture
  EXPECT_TRUE(TeldaneTest::FindNewerPicture("/devtest-raw", &largest, &name));
  EXPECT_EQ(name, "new.png");
  const int64_t seen = largest;
  EXPECT_GT(seen, 0);
  Put("older.png", 200);
  name.clear();
  EXPECT_FALSE(TeldaneTest::FindNewerPicture("/devtest-raw", &largest, &name));
  EXPECT_EQ(largest, seen);
  EXPECT_EQ(name, "");
  Put("card.png", 5);
  EXPECT_TRUE(TeldaneTest::FindNewerPicture("/devtest-raw", &largest, &name));
  EXPECT_EQ(name, "card.png");
  EXPECT_FALSE(TeldaneTest::FindNewerPicture("/no-such-folder", &largest, &name));
}

}  // namespace
