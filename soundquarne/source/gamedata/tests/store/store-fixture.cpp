/*
 * Boots the platform core over a fresh temporary host folder for each test and takes it all down
 * again. SetUp builds in layers, from the host folder and heap through the core and its drivers to
 * the mounts, and TearDown undoes them starting with the mounts. The core hands its log lines to
 * BootLog::Write, whose mutex guards the list that Count and Clear use from the test's side.
 */
#include "store/store-fixture.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>

#include "kzm-boot.h"
#include "kzm-log.h"
#include "kzm-vfs.h"

namespace gamedata_test {

namespace {

constexpr size_t kHeapBytes = 32u << 20;

// The drivers under the mirrored store, which the small boot leaves out.
const char *const kStoreDrivers[] = {"nvram", "mirrorfs", "cryptfs", "nvram2"};

}  // namespace

void BootLog::Write(const void *data, uint32_t size, void *context) {
  BootLog *log = static_cast<BootLog *>(context);
  std::lock_guard<std::mutex> hold(log->mutex_);
  log->lines_.emplace_back(static_cast<const char *>(data), size);
}

int BootLog::Count(const std::string &text) {
  // The flush comes before the lock because Write takes the same mutex on the log thread; waiting
  // for that thread with the mutex held could block both.
  log_ctl(nullptr, LOG_CTL_FLUSH);
  std::lock_guard<std::mutex> hold(mutex_);
  int n = 0;
  for (const std::string &line : lines_)
    if (line.find(text) != std::string::npos) ++n;
  return n;
}

void BootLog::Clear() {
  log_ctl(nullptr, LOG_CTL_FLUSH);
  std::lock_guard<std::mutex> hold(mutex_);
  lines_.clear();
}

void StoreTest::SetUp() {
  namespace fs = std::filesystem;
  std::string base = fs::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
  std::string pattern = base + "/gamedata-store-XXXXXX";
  // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  root_ = pattern;
  for (const char *folder : {"/data", "/nvram/a", "/nvram/b"}) fs::create_directories(root_ + folder);
  heap_ = std::malloc(kHeapBytes);
  kzm_boot_mini(nullptr, heap_, (int32_t)kHeapBytes, nullptr, BootLog::Write, &log_);
  for (const kzm_filesys *driver : {kzm_fs_old_nvramfs_driver(), kzm_fs_mirrorfs_driver(),
                                    kzm_fs_cryptfs_driver(), kzm_fs_nvram2fs_driver()})
    ASSERT_GT(kzm_fs_addfs(driver), 0);
  // "/host" is mounted before the store because both store folders are named through it.
  ASSERT_GT(kzm_fs_mount("/host", root_.c_str(), "fs", "posix=1"), 0);
  ASSERT_GT(kzm_fs_mount("/data", (root_ + "/data").c_str(), "fs", "posix=1"), 0);
  ASSERT_GT(kzm_fs_mount("/dev/nvram", "/host/nvram/a", "nvram2", "mirror_device=/host/nvram/b"),
            0);
}

void StoreTest::TearDown() {
  kzm_fs_umount("/dev/nvram");
  kzm_fs_umount("/data");
  kzm_fs_umount("/host");
  for (const char *driver : kStoreDrivers) kzm_fs_delfs(driver);
  kzm_shutdown();
  log_boot_early(nullptr, nullptr, LOG_LEVEL_ALL);
  // The core runs on this heap, so it is freed only after the shutdown.
  std::free(heap_);
  std::error_code ec;
  std::filesystem::remove_all(root_, ec);
}

void StoreTest::RemountStore() {
  ASSERT_EQ(kzm_fs_umount("/dev/nvram"), 0);
  ASSERT_GT(kzm_fs_mount("/dev/nvram", "/host/nvram/a", "nvram2", "mirror_device=/host/nvram/b"),
            0);
}

std::string StoreTest::StoreHostPath(const std::string &name) const {
  return root_ + "/nvram/a/" + name;
}

bool StoreTest::PutFile(const char *path, const std::string &bytes) {
  int32_t fd = kzm_fs_open(path, 0x32, 0644);
  if (fd < 0) return false;
  int32_t n = kzm_fs_write(fd, bytes.data(), (uint32_t)bytes.size());
  // The close stands first in the expression, so a short write still releases the descriptor
  // before the answer is false.
  return kzm_fs_close(fd) >= 0 && n == (int32_t)bytes.size();
}

}  // namespace gamedata_test
