// The work volume: members land below tmp, nothing leaves it, and the
// update folder is cleaned and committed whole.
#include "update-work-volume.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "kzm-vfs.h"
#include "support/updater-fixture.h"

namespace updater_test {
namespace {

using MirtOvOnlineUpdater::kMemberNameBytes;
using MirtOvOnlineUpdater::UpdateWorkVolume;

void NameField(const std::string &name, char (&field)[kMemberNameBytes]) {
  std::memset(field, 0, sizeof field);
  std::memcpy(field, name.data(), std::min(name.size(), sizeof field));
}

using WorkVolumeTest = UpdaterTest;

TEST_F(WorkVolumeTest, BackslashesMakeFoldersBelowTmp) {
  UpdateWorkVolume volume(settings_);
  char name[kMemberNameBytes];
  NameField("data\\sub\\file.bin", name);
  int32_t fd = volume.CreateExtractFile(name);
  ASSERT_GT(fd, 0);
  kzm_fs_write(fd, "abc", 3);
  kzm_fs_close(fd);
  EXPECT_EQ(folder_.read("work/JRM-001/update/tmp/data/sub/file.bin"), "abc");
}

TEST_F(WorkVolumeTest, NamesThatWouldLeaveTmpAreRefused) {
  UpdateWorkVolume volume(settings_);
  const std::string refused[] = {"",      "..\\..\\evil", "/etc/x", "a\\..\\..\\b", "C:x",   "a\\\\b",
                                 "a\\.\\b", "\\lead",      "tail\\", "ctl\x01name", "..",   std::string(136, 'n')};
  for (const std::string &bad : refused) {
    char name[kMemberNameBytes];
    NameField(bad, name);
    EXPECT_LE(volume.CreateExtractFile(name), 0) << bad;
  }
  EXPECT_EQ(Listing(UpdateFolder()), std::vector<std::string>{"tmp"});
  char fits[kMemberNameBytes];
  NameField(std::string(135, 'n'), fits);
  int32_t fd = volume.CreateExtractFile(fits);
  EXPECT_GT(fd, 0);
  kzm_fs_close(fd);
}

TEST_F(WorkVolumeTest, CommitAndCleanWorkOnTheWholeUpdateFolder) {
  {
    UpdateWorkVolume volume(settings_);
    char name[kMemberNameBytes];
    NameField("a.bin", name);
    kzm_fs_close(volume.CreateExtractFile(name));
    volume.CommitExtractDir();
    EXPECT_EQ(Listing(UpdateFolder()), (std::vector<std::string>{"ex", "ex/a.bin"}));
  }
  UpdateWorkVolume volume(settings_);
  EXPECT_EQ(Listing(UpdateFolder()), (std::vector<std::string>{"ex", "ex/a.bin", "tmp"}));
  volume.CleanWorkDir();
  EXPECT_TRUE(std::filesystem::is_directory(UpdateFolder()));
  EXPECT_TRUE(Listing(UpdateFolder()).empty());
}

// A stop already raised skips the ten seconds of waiting, yet one flush is
// still tried.
TEST_F(WorkVolumeTest, AStoppedFlushStillTriesOnce) {
  UpdateWorkVolume volume(settings_);
  uint64_t slept = 0;
  volume.FlushVolume([] { return true; }, [&](uint64_t ms) { slept += ms; });
  EXPECT_EQ(slept, 0u);
  EXPECT_EQ(partner_test::CountLogged("Failed to volume flush."), 0);

  std::filesystem::remove_all(folder_.file("work"));
  volume.FlushVolume([] { return true; }, [&](uint64_t ms) { slept += ms; });
  EXPECT_EQ(partner_test::CountLogged("Failed to volume flush."), 1);
  EXPECT_EQ(slept, 0u);
}

TEST_F(WorkVolumeTest, AFailingFlushTriesHundredTwentyTimes) {
  UpdateWorkVolume volume(settings_);
  std::filesystem::remove_all(folder_.file("work"));
  uint64_t slept = 0;
  volume.FlushVolume([] { return false; }, [&](uint64_t ms) { slept += ms; });
  EXPECT_EQ(partner_test::CountLogged("Failed to volume flush."), 120);
  EXPECT_EQ(slept, 130000u);
}

}  // namespace
}  // namespace updater_test
