// Driver registry, mount points, resolution, links and reference counts.
#include <string>

#include "kzm-desc.h"
#include "vfs/vfs-fixture.h"

namespace vfs_test {
namespace {

using VfsMountTest = VfsTest;

// Each row breaks one field of an otherwise valid record. The refusal must answer KZM_SC_INVAL and
// log one line that names exactly that fault.
TEST_F(VfsMountTest, AddfsRefusesBadRecordsNamingTheFault) {
  kzm_filesys_ops ops = kTestOps;
  // Both operations are cleared, yet the expected line names ftrunc alone. A check that logged
  // every missing operation would fail the comparison of the whole log.
  ops.ftrunc = nullptr;
  ops.ltrunc = nullptr;
  kzm_filesys good = driver("tdrv");
  struct Case {
    kzm_filesys record;
    const char *line;
  } cases[] = {
      {kzm_filesys{nullptr, KZM_FILESYS_MAGIC, &kTestOps, 0, 0, 0, 0, 0}, "W:vfs: addfs: filesys->name==NULL"},
      {driver(""), "W:vfs: addfs: filesys->name==\"\""},
      {good, "W:vfs: addfs: invalid MAGIC"},
      {good, "W:vfs: addfs: filesys->ops==NULL"},
      {good, "W:vfs: addfs: filesys->filesys_worksize < 0"},
      {good, "W:vfs: addfs: filesys->mountpoint_worksize < 0"},
      {good, "W:vfs: addfs: filesys->filedesc_worksize < 0"},
      {driver("sixteen-chars-xx"), "W:vfs: addfs: too long filesys name"},
      {good, "W:vfs: addfs: filesys->ops.ftrunc==0x0000000000000000"},
  };
  // The indices follow the order of the rows above, so a row inserted there shifts them. The rows
  // hold copies of the good record, so one row's damage does not reach another.
  cases[2].record.magic ^= 0x100;
  cases[3].record.ops = nullptr;
  cases[4].record.filesys_worksize = -1;
  cases[5].record.mountpoint_worksize = -1;
  cases[6].record.filedesc_worksize = -1;
  cases[8].record.ops = &ops;
  for (const Case &c : cases) {
    log_.clear();
    EXPECT_EQ(kzm_fs_addfs(&c.record), err(KZM_SC_INVAL)) << c.line;
    EXPECT_EQ(log_.lines(), std::vector<std::string>{c.line});
  }
  EXPECT_EQ(kzm_fs_addfs(nullptr), err(KZM_SC_INVAL));
  // Refused records must be rejected before the driver's init is called.
  EXPECT_EQ(state_.inits, 0);
  // This name has 15 characters and is accepted, while the 16 of "sixteen-chars-xx" were refused,
  // which pins the limit from both sides.
  kzm_filesys fifteen = driver("fifteen-chars-x");
  EXPECT_GT(kzm_fs_addfs(&fifteen), 0);
}

// Adding the same record raises a count, and delfs lowers it and answers what is left. Here two
// adds give 1, then 0, and finish runs just once, at 0.
TEST_F(VfsMountTest, RegistrationCountsAndEndsWithOneFinish) {
  kzm_filesys record = driver("tdrv");
  int32_t id = kzm_fs_addfs(&record);
  ASSERT_GT(id, 0);
  EXPECT_EQ(KZM_DESC_TYPE(id), (uint32_t)KZM_DTYPE_FILESYS);
  // The second add finds the registered driver and returns the same id without a second init.
  EXPECT_EQ(kzm_fs_addfs(&record), id);
  EXPECT_EQ(state_.inits, 1);
  EXPECT_EQ(kzm_fs_delfs("tdrv"), 1);
  EXPECT_GT(kzm_fs_mount("/", "r", "tdrv", nullptr), 0);  // still usable
  // The last registration cannot go while a mount uses the driver. The refusal leaves the count
  // alone, so the same call succeeds after the unmount.
  EXPECT_EQ(kzm_fs_delfs("tdrv"), err(KZM_SC_BUSY));
  EXPECT_EQ(kzm_fs_umount("/"), 0);
  EXPECT_EQ(kzm_fs_delfs("tdrv"), 0);
  EXPECT_EQ(state_.finishes, 1);
  EXPECT_EQ(kzm_fs_delfs("tdrv"), err(KZM_SC_NODEV));
  EXPECT_EQ(kzm_fs_mount("/", "r", "tdrv", nullptr), err(KZM_SC_NODEV));
  EXPECT_EQ(kzm_fs_delfs(""), err(KZM_SC_INVAL));
  EXPECT_EQ(kzm_fs_delfs(nullptr), err(KZM_SC_INVAL));
  EXPECT_EQ(kzm_fs_delfs_by_desc((uint32_t)id), err(KZM_SC_BADF));
}

TEST_F(VfsMountTest, RegistryLimitsAndFailedInit) {
  const char *names[] = {"d1", "d2", "d3", "d4"};
  kzm_filesys records[4];
  for (int i = 0; i < 4; ++i) {
    records[i] = driver(names[i]);
    ASSERT_GT(kzm_fs_addfs(&records[i]), 0);
  }
  kzm_filesys extra = driver("d5");
  // Four drivers fill the registry, so the fifth gets KZM_SC_NOMEM. Removing d4 makes room, so the
  // next failure can come only from init.
  EXPECT_EQ(kzm_fs_addfs(&extra), err(KZM_SC_NOMEM));
  EXPECT_EQ(kzm_fs_delfs("d4"), 0);

  state_.init_result = err(KZM_SC_IO);
  EXPECT_EQ(kzm_fs_addfs(&extra), err(KZM_SC_IO));
  // A driver whose init failed must not be found by name either.
  EXPECT_EQ(kzm_fs_mount("/", "r", "d5", nullptr), err(KZM_SC_NODEV));
  state_.init_result = 0;
  int32_t id = kzm_fs_addfs(&extra);  // the failed init left its element free
  ASSERT_GT(id, 0);
  int32_t mount = kzm_fs_mount("/", "r", "d5", nullptr);
  // A mount point's descriptor is valid but of another type, so deleting a driver by it is refused
  // and the mount stays usable.
  EXPECT_EQ(kzm_fs_delfs_by_desc((uint32_t)mount), err(KZM_SC_BADF));
  EXPECT_TRUE(Logged("W:vfs: delfs_by_desc: desc " + [&] {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08x", (uint32_t)mount);
    return std::string(hex);
  }() + " != KZM_DTYPE_FILESYS"));
  EXPECT_EQ(kzm_fs_umount_by_desc((uint32_t)mount), 0);
  EXPECT_EQ(kzm_fs_delfs_by_desc((uint32_t)id), 0);
}

// The mount with the longest matching key wins, compared by whole components: "/dev/nvramx" begins
// with the text "/dev/nvram" but belongs to the root mount.
TEST_F(VfsMountTest, DeepestWholeComponentMountOwnsThePath) {
  ASSERT_GT(Mount("/", "root"), 0);
  // The key has no leading slash and still names the same place as "/dev/nvram", as the
  // KZM_SC_EXIST on the next line proves.
  ASSERT_GT(kzm_fs_mount("dev/nvram", "nv", "tdrv", nullptr), 0);
  EXPECT_EQ(kzm_fs_mount("/dev/nvram", "again", "tdrv", nullptr), err(KZM_SC_EXIST));
  struct Case {
    const char *path, *driver_path;
  } const cases[] = {
      {"/dev/nvram/a.xml", "nv:/a.xml"}, {"/dev/nvramx", "root:/dev/nvramx"},
      {"/dev/nvram", "nv:/"},            {"/dev/./nvram/../nvram/b", "nv:/b"},
      {"/", "root:/"},                   {"/x/y", "root:/x/y"},
  };
  for (const Case &c : cases) {
    kzm_stat st;
    // The result is ignored because none of these files exist. What counts is the path that
    // reached the driver, recorded as source, colon and the path below the mount:
    // "/dev/./nvram/../nvram/b" is first normalised and then becomes "nv:/b".
    kzm_fs_lstat(c.path, &st);
    EXPECT_EQ(state_.last_path, c.driver_path) << c.path;
  }
  std::string deep;
  // 64 components of two characters make a path of 128, a length that is refused for a mount key
  // but must still resolve as a path.
  for (int i = 0; i < 64; ++i) deep += "/d";
  kzm_stat st;
  kzm_fs_lstat(deep.c_str(), &st);
  EXPECT_EQ(state_.last_path, "root:" + deep);
}

TEST_F(VfsMountTest, NothingMountedAndBadMountArguments) {
  kzm_stat st;
  EXPECT_EQ(kzm_fs_open("/a", 1, 0), err(KZM_SC_NODEV));
  // lstat answers 0 for nothing found, even without a mount, where open and mkdir answer an error.
  EXPECT_EQ(kzm_fs_lstat("/a", &st), 0);
  EXPECT_EQ(kzm_fs_mkdir("/a", 0777), err(KZM_SC_NODEV));
  EXPECT_EQ(kzm_fs_mount("/a", "r", "nosuch", nullptr), err(KZM_SC_NODEV));
  // No driver named "t" is registered here, so KZM_SC_INVAL instead of KZM_SC_NODEV shows that the
  // arguments are checked before the driver is looked up.
  EXPECT_EQ(kzm_fs_mount(nullptr, "r", "t", nullptr), err(KZM_SC_INVAL));
  EXPECT_EQ(kzm_fs_mount("/a", nullptr, "t", nullptr), err(KZM_SC_INVAL));
  EXPECT_EQ(kzm_fs_mount("/a", "r", nullptr, nullptr), err(KZM_SC_INVAL));
  EXPECT_EQ(kzm_fs_mount("/a", "r", "", nullptr), err(KZM_SC_INVAL));
  EXPECT_TRUE(Logged("W:vfs: mount: fstype==\"\""));
  std::string key128 = "/" + std::string(127, 'k');
  EXPECT_EQ(Mount(key128.c_str(), "r"), err(KZM_SC_NAMETOOLONG));
  EXPECT_EQ(kzm_fs_umount("/a"), err(KZM_SC_NODEV));
}

TEST_F(VfsMountTest, FailedDriverMountLeavesNothingBehind) {
  kzm_filesys record = driver("tdrv");
  ASSERT_GT(kzm_fs_addfs(&record), 0);
  state_.mount_result = err(KZM_SC_IO);
  EXPECT_EQ(kzm_fs_mount("/m", "r", "tdrv", nullptr), err(KZM_SC_IO));
  state_.mount_result = 0;
  EXPECT_EQ(kzm_fs_delfs("tdrv"), 0);  // mount count back at 0
  uint32_t usage[3];
  vfs_mountpoint_usage(usage);
  EXPECT_EQ(usage[0], 0u);
}

// A link mount has a path as its source, and resolution replaces the link's key by it and starts
// again. "/c1/q" becomes "/c2/q", "/c3/deep/q", "/b/z/deep/q" and at last "bee:/z/deep/q".
TEST_F(VfsMountTest, LinksRewriteAndStopAtTheLimit) {
  ASSERT_GT(Mount("/b", "bee"), 0);
  ASSERT_GT(kzm_fs_mount("/", "root", "tdrv", nullptr), 0);
  ASSERT_GT(kzm_fs_mount("/a", "/b", "link", nullptr), 0);
  ASSERT_GT(kzm_fs_mount("/up", "/", "link", nullptr), 0);
  // A link to itself can be mounted; the loop shows only when a path through it is resolved.
  ASSERT_GT(kzm_fs_mount("/l", "/l", "link", nullptr), 0);
  ASSERT_GT(kzm_fs_mount("/c1", "/c2", "link", nullptr), 0);
  ASSERT_GT(kzm_fs_mount("/c2", "/c3/deep", "link", nullptr), 0);
  ASSERT_GT(kzm_fs_mount("/c3", "/b/z", "link", nullptr), 0);
  struct Case {
    const char *path, *driver_path;
  } const cases[] = {
      {"/a/x", "bee:/x"},   {"/a", "bee:/"},       {"/up/x/y", "root:/x/y"},
      {"/up", "root:/"},    {"/ab", "root:/ab"},   {"/c1/q", "bee:/z/deep/q"},
  };
  for (const Case &c : cases) {
    kzm_stat st;
    // Cleared for each row, so that a lookup which never reaches a driver cannot pass on the
    // previous row's path.
    state_.last_path.clear();
    kzm_fs_lstat(c.path, &st);
    EXPECT_EQ(state_.last_path, c.driver_path) << c.path;
  }
  char out[256];
  EXPECT_EQ(kzm_fs_normalize_path("/a/x", out, sizeof out, 0), 4);  // links are not normalisation
  EXPECT_EQ(kzm_fs_open("/l/x", 1, 0), err(KZM_SC_LOOP));
  // Unmounting acts on the link itself and does not follow it. It also frees one of the eight
  // mount points, all in use by now, which "/long" needs below.
  EXPECT_EQ(kzm_fs_umount("/l"), 0);
  EXPECT_EQ(kzm_fs_mount("/bad", "/x*", "link", nullptr), err(KZM_SC_INVAL));
  // A rewrite that would not fit the path record.
  std::string long_target = "/b/" + std::string(200, 't');
  // The target of 203 characters is accepted at mount. Only the rewrite with "/" and 60 more, 264
  // in all, is too long.
  ASSERT_GT(kzm_fs_mount("/long", long_target.c_str(), "link", nullptr), 0);
  EXPECT_EQ(kzm_fs_open(("/long/" + std::string(60, 'p')).c_str(), 1, 0),
            err(KZM_SC_NAMETOOLONG));
  EXPECT_EQ(kzm_fs_umount("/a"), 0);
  kzm_stat st;
  kzm_fs_lstat("/a/x", &st);
  EXPECT_EQ(state_.last_path, "root:/a/x");
}

TEST_F(VfsMountTest, OpenFileKeepsTheMountBusyAndUmountRunsOnce) {
  ASSERT_GT(Mount("/m", "r"), 0);
  PutFile("r:/f", {1, 2, 3});
  int32_t fd = kzm_fs_open("/m/f", 1, 0644);
  ASSERT_GT(fd, 0);
  int32_t dd = kzm_fs_opendir("/m");
  ASSERT_GT(dd, 0);
  EXPECT_EQ(kzm_fs_umount("/m"), err(KZM_SC_BUSY));
  EXPECT_EQ(kzm_fs_close(fd), 7);  // the driver's close result
  // The open directory alone still holds the mount, so files and directories both count as users.
  EXPECT_EQ(kzm_fs_umount("/m"), err(KZM_SC_BUSY));
  EXPECT_EQ(kzm_fs_closedir(dd), 5);
  // The two refused unmounts must not have reached the driver.
  EXPECT_EQ(state_.umounts, 0);
  int32_t id = kzm_fs_mount("/n", "r", "tdrv", nullptr);
  ASSERT_GT(id, 0);
  EXPECT_EQ(kzm_fs_umount("/m"), 0);
  EXPECT_EQ(kzm_fs_umount("/m"), err(KZM_SC_NODEV));
  EXPECT_EQ(state_.umounts, 1);
  EXPECT_EQ(kzm_fs_umount_by_desc((uint32_t)id), 0);
  // The descriptor is dead after its unmount, and the path is gone with it: one answers
  // KZM_SC_BADF, the other KZM_SC_NODEV.
  EXPECT_EQ(kzm_fs_umount_by_desc((uint32_t)id), err(KZM_SC_BADF));
  EXPECT_EQ(kzm_fs_umount("/n"), err(KZM_SC_NODEV));
  EXPECT_EQ(state_.umounts, 2);
  EXPECT_EQ(kzm_fs_umount_by_desc((uint32_t)fd), err(KZM_SC_BADF));
  // Failed path operations give their references back.
  ASSERT_GT(kzm_fs_mount("/m", "r", "tdrv", nullptr), 0);
  EXPECT_EQ(kzm_fs_open("/m/missing", 1, 0), err(KZM_SC_NOENT));
  kzm_stat st;
  EXPECT_EQ(kzm_fs_lstat("/m/missing", &st), 0);
  EXPECT_EQ(kzm_fs_umount("/m"), 0);
}

TEST_F(VfsMountTest, PathOperationsReachTheOwningDriver) {
  ASSERT_GT(Mount("/", "root"), 0);
  ASSERT_GT(kzm_fs_mount("/other", "oth", "tdrv", nullptr), 0);
  kzm_filesys second = driver("tdrv2");
  ASSERT_GT(kzm_fs_addfs(&second), 0);
  ASSERT_GT(kzm_fs_mount("/ram", "ram", "tdrv2", nullptr), 0);
  PutFile("root:/f", {1});
  kzm_stat st;
  EXPECT_EQ(kzm_fs_lstat("/f", &st), 1);
  EXPECT_EQ(st.st_type, KZM_ST_TYPE_FILE);
  // Null arguments also answer 0, like a missing file, so callers cannot tell these cases apart.
  EXPECT_EQ(kzm_fs_lstat("/f", nullptr), 0);
  EXPECT_EQ(kzm_fs_lstat(nullptr, &st), 0);
  EXPECT_EQ(kzm_fs_mkdir("/d", 0777), 0);
  EXPECT_EQ(state_.last_path, "root:/d");
  EXPECT_EQ(kzm_fs_rmdir("/d"), 0);
  EXPECT_EQ(kzm_fs_unlink("/f"), 0);
  EXPECT_EQ(kzm_fs_unlink("/f"), err(KZM_SC_NOENT));
  EXPECT_EQ(kzm_fs_move("/x", "/y", 0), 0);
  // For a move the test driver records both paths, joined by ">", which shows that each was
  // resolved.
  EXPECT_EQ(state_.last_path, "root:/x>root:/y");
  // Another mount, even of the same driver, is another device.
  EXPECT_EQ(kzm_fs_move("/x", "/other/y", 0), err(KZM_SC_XDEV));
  EXPECT_EQ(kzm_fs_move("/x", "/ram/y", 0), err(KZM_SC_XDEV));
  EXPECT_EQ(kzm_fs_move(nullptr, "/y", 0), err(KZM_SC_INVAL));
  EXPECT_EQ(kzm_fs_move("/x", "/y*", 0), err(KZM_SC_INVAL));
  char host[256];
  // convert_path answers 1 when a mount owns the path and 0 otherwise, not an error code.
  EXPECT_EQ(kzm_fs_convert_path(host, "/other/z"), 1);
  EXPECT_STREQ(host, "oth:/z");
  EXPECT_EQ(kzm_fs_convert_path(host, nullptr), 0);
  // Every reference was given back.
  EXPECT_EQ(kzm_fs_umount("/other"), 0);
  EXPECT_EQ(kzm_fs_umount("/ram"), 0);
  EXPECT_EQ(kzm_fs_umount("/"), 0);
  EXPECT_EQ(kzm_fs_convert_path(host, "/other/z"), 0);
}

TEST_F(VfsMountTest, StatisticsAndMountList) {
  ASSERT_GT(Mount("/", "root"), 0);
  ASSERT_GT(kzm_fs_mount("/data", "/x", "link", nullptr), 0);
  PutFile("root:/f", {1});
  // The file stays open across both prints, so that nr_filedesc=1 has something to count.
  int32_t fd = kzm_fs_open("/f", 1, 0);
  ASSERT_GT(fd, 0);
  EXPECT_EQ(kzm_fs_print_mountpoints(), 0);
  kzm_fs_print_stat();
  kzm_fs_close(fd);
  EXPECT_TRUE(Logged("I:vfs: / root tdrv 1"));
  EXPECT_TRUE(Logged("I:vfs: /data /x link"));
  // Two mounts are in place but one driver is counted: the link type takes none of the four
  // registry elements.
  EXPECT_TRUE(Logged("I:vfs: nr_filesys=1, total_filesys=4, max_used_filesys=1"));
  EXPECT_TRUE(Logged("I:vfs: nr_mountpoint=2, total_mountpoint=8, max_used_mountpoint=2"));
  EXPECT_TRUE(Logged("I:vfs: nr_filedesc=1, total_filedesc=6, max_used_filedesc=1"));
}

}  // namespace
}  // namespace vfs_test
