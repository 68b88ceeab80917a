// Chart files: the package of a chart's hundred first, then the plain
// file; the refused paths; the generated music's memory chart.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "chart-fixture.h"
#include "app-debug-trace.h"
#include "ifspack.h"
#include "kzm-fs.h"

namespace {

using chart_test::ChartText;

// A chart whose button lane holds `notes` chips, so the tests tell copies
// of one chart apart.
std::string ChartWithNotes(int notes) {
  // Track 3 is read back as slots[2], which LoadedNotes counts.
  std::string body = "#TRACK3\n";
  // One chip per measure. The "00" prefix gives a three-digit measure only up to 9 notes.
  for (int i = 0; i < notes; ++i) body += "00" + std::to_string(i + 1) + ",01,00\t0\t0\n";
  return ChartText(11, body + "#END\n");
}

// Adds packages to the file fixture. The tests give each copy of a chart its own note count, so
// the count that comes back tells which file was read.
class ChartLoadTest : public chart_test::ChartFileTest {
 protected:
  // Packs the given (file name, text) pairs as package number n.
  void WritePackage(int n, const std::vector<std::pair<std::string, std::string>> &files) {
    std::string folder = HostPath("pack-" + std::to_string(n));
    for (const auto &[name, text] : files) WriteHostFile("pack-" + std::to_string(n) + "/" + name, text);
    char name[64];
    // Two digits at least: package 1 is qel_01.ifs and package 13 is qel_13.ifs.
    std::snprintf(name, sizeof name, "others/qel_ifs/qel_%02d.ifs", n);
    WriteHostFile(name, "");
    std::string error;
    // A failed ASSERT leaves only this helper; the calling test runs on and is still reported as
    // failed.
    ASSERT_TRUE(ifspack::PackFolder(folder, HostPath(name), 1700000000, &error)) << error;
  }

  // Returns 0 for a failed load as well as for an empty lane, so charts meant to load need at
  // least one note.
  size_t LoadedNotes(const char *path) {
    CQelFile chart;
    if (!chart.Load(path)) return 0;
    return chart.GetData().slots[2].notes.size();
  }

  // Looks into whatever package the last load left at the mount point; it mounts nothing itself.
  bool InMountedPackage(const char *name) {
    int32_t fd = kzm_fs_open((std::string(kQelMountPoint) + "/" + name).c_str(), KZM_O_RDONLY, 0);
    if (fd > 0) kzm_fs_close(fd);
    return fd > 0;
  }
};

// The number is the second underscore field of the file name, divided by 100, plus 1: 1234 gives
// 13 and 0250 gives 3. The folder's number does not count, as x_99 under 1234_x shows. Trailing
// letters are ignored, and a name without the field gives 1.
TEST_F(ChartLoadTest, PackageNumberComesFromTheSecondField) {
  struct Case {
    const char *path;
    int package;
  } cases[] = {
      {"/data/music/0004_label/0004_label_3e.qel", 1},
      {"/data/music/1234_x/x_1234_1n.qel", 13},
      {"/data/music/1234_x/x_99_1n.qel", 1},
      {"/data/music/0250_y/y_250abc_2a.qel", 3},
      {"/data/music/nofield.qel", 1},
      {"qel", 1},
  };
  for (const Case &c : cases) EXPECT_EQ(QelPackageNumber(c.path), c.package) << c.path;
}

TEST_F(ChartLoadTest, PackageIsPreferredOverThePlainFile) {
  WriteHostFile("music/0004_label/0004_label_3e.qel", ChartWithNotes(1));
  // Same name as the plain file but two notes instead of one, so the count shows which was opened.
  WritePackage(1, {{"0004_label_3e.qel", ChartWithNotes(2)}});
  EXPECT_EQ(LoadedNotes("/data/music/0004_label/0004_label_3e.qel"), 2u);
  WritePackage(13, {{"x_1234_1n.qel", ChartWithNotes(3)}});
  EXPECT_EQ(LoadedNotes("/data/music/1234_x/x_1234_1n.qel"), 3u);
  // The package stays mounted after the load has finished.
  EXPECT_TRUE(InMountedPackage("x_1234_1n.qel"));
}

TEST_F(ChartLoadTest, PlainChartOpensAfterTheFailedPackageLookup) {
  WritePackage(13, {{"x_1234_1n.qel", ChartWithNotes(3)}});
  // Leaves package 13 mounted, which the next load has to replace.
  ASSERT_EQ(LoadedNotes("/data/music/1234_x/x_1234_1n.qel"), 3u);
  WriteHostFile("music/0007_plain/0007_plain_2a.qel", ChartWithNotes(4));
  EXPECT_EQ(LoadedNotes("/data/music/0007_plain/0007_plain_2a.qel"), 4u);
  // Chart 7 asks for package 1, which does not exist yet; that lookup has already unmounted
  // package 13.
  EXPECT_FALSE(InMountedPackage("x_1234_1n.qel"));
  // Package 1 exists but lacks the chart: the plain file again.
  WritePackage(1, {{"other.qel", ChartWithNotes(1)}});
  EXPECT_EQ(LoadedNotes("/data/music/0007_plain/0007_plain_2a.qel"), 4u);
}

TEST_F(ChartLoadTest, EmptyOrMissingChartFails) {
  WriteHostFile("music/0001_e/0001_e_1n.qel", "");
  ChartData data;
  EXPECT_FALSE(LoadQelFile(&data, "/data/music/0001_e/0001_e_1n.qel"));
  // Cleared first, so the text checked below must come from this load.
  SetLastMessage("");
  EXPECT_FALSE(LoadQelFile(&data, "/data/music/0001_e/0001_e_5m.qel"));
  EXPECT_EQ(GetLastMessage(), "qeltype::can't open");
}

TEST_F(ChartLoadTest, UnsafePathsAreRefused) {
  // The file really exists, so the paths leading to it fail by refusal and not because nothing is
  // there.
  WriteHostFile("x.qel", ChartWithNotes(1));
  WriteHostFile("music/0001_a/0001_a_1n.qel", ChartWithNotes(1));
  const char *refused[] = {
      "/data/music/../x.qel", "/data/x.qel", "/data/music/0001_a/../../x.qel",
      "/data/music/0001_a/0001_a_1n.qel\n", "/data/music/0001_a/\x01.qel", "music/0001_a/0001_a_1n.qel",
      "/mnt/other.qel",
  };
  for (const char *path : refused) {
    EXPECT_EQ(OpenQelFile(path), kQelOpenRefused) << path;
    SetLastMessage("");
    ChartData data;
    EXPECT_FALSE(LoadQelFile(&data, path)) << path;
    EXPECT_EQ(GetLastMessage(), "qeltype::can't open");
  }
  // 12 + 250 + 4 = 266 characters, with nothing else wrong in the path.
  std::string tooLong = "/data/music/" + std::string(250, 'a') + ".qel";
  EXPECT_EQ(OpenQelFile(tooLong.c_str()), kQelOpenRefused);
  // The accepted form of the path still loads, so the refusals above are not due to a broken
  // setup.
  EXPECT_EQ(LoadedNotes("/data/music/0001_a/0001_a_1n.qel"), 1u);
  EXPECT_EQ(LoadedNotes("/data/music/0001_a/..x/../0001_a_1n.qel"), 0u);
}

// Package 1 holds a chart of this name with four notes. The first load must give 0 and the second
// 2, which shows that the package is not consulted for this folder.
TEST_F(ChartLoadTest, ThePreviousTreesChartIsReadFromItsOwnFolderOnly) {
  WritePackage(1, {{"0001_a_1n.qel", ChartWithNotes(4)}});
  EXPECT_EQ(LoadedNotes("/data/oldqel/0001_a_1n.qel"), 0u);
  WriteHostFile("oldqel/0001_a_1n.qel", ChartWithNotes(2));
  EXPECT_EQ(LoadedNotes("/data/oldqel/0001_a_1n.qel"), 2u);
  EXPECT_EQ(OpenQelFile("/data/oldqel/../x.qel"), kQelOpenRefused);
}

TEST_F(ChartLoadTest, MemoryChartIsFoundByTheFallback) {
  ASSERT_GT(kzm_fs_addfs(kzm_fs_ramfs_driver()), 0);
  // The mount gets this buffer's address, so the string must stay alive and unchanged until the
  // unmount below.
  std::string text = ChartWithNotes(5);
  char options[128];
  std::snprintf(options, sizeof options, "base=%p,size=%p,mode=ro", (void *)text.data(),
                (void *)text.size());
  ASSERT_GT(kzm_fs_mount("/kzmx/mem_file/1", "image.bin", "ramfs", options), 0);
  ASSERT_GT(kzm_fs_mount(kQelGeneratedChartPath, "/kzmx/mem_file/1/image.bin", "link", nullptr), 0);
  // A package without the chart makes the lookup fail first, so the load has to fall back to the
  // linked path.
  WritePackage(1, {{"other.qel", ChartWithNotes(1)}});
  EXPECT_EQ(LoadedNotes(kQelGeneratedChartPath), 5u);
  // The link goes first because it points into the memory mount.
  kzm_fs_umount(kQelGeneratedChartPath);
  kzm_fs_umount("/kzmx/mem_file/1");
}

}  // namespace
