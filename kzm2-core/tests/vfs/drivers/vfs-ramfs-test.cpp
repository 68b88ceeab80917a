// RAM file system: options, clipping to the block, access modes, the
// single-file tree and a package path linked to the block.
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "heap/global-heap.h"
#include "kzm-desc.h"
#include "kzm-error.h"
#include "kzm-heap.h"
#include "kzm-sysdep.h"
#include "kzm-thread.h"
#include "kzm-vfs.h"
#include "vfs/vfs.h"
#include "thread/thread-fixture.h"
#include "vfs/vfs-boot.h"

namespace {

int32_t err(int sc) { return KZM_ERROR(KZM_EMOD_VFS, sc); }

constexpr size_t kGuard = 64;
constexpr uint8_t kGuardByte = 0xA5;

class VfsRamfsTest : public ThreadBootTest {
 protected:
  void SetUp() override {
    ThreadBootTest::SetUp();
    config_.nr_mutex = 8;
    Boot();
    kzm_fs_config config{};
    config.nr_filesys = 4;
    config.nr_mountpoint = 8;
    config.nr_mounttable = 2;
    config.nr_filedesc = 8;
    config.link_limit = 4;
    kzm_fs_boot(fs_memory_.data(), fs_memory_.size() * sizeof fs_memory_[0], &config);
    ASSERT_GT(kzm_fs_addfs(kzm_fs_ramfs_driver()), 0);
  }

  void TearDown() override {
    kzm_fs_umount("/ram");
    EXPECT_EQ(kzm_fs_delfs("ramfs"), 0);
    kzm_fs_shutdown();
    ThreadBootTest::TearDown();
  }

  // A block of size bytes counting up from fill, with guard bytes on both
  // sides.
  uint8_t *Block(size_t size, uint8_t fill = 0) {
    memory_block_.assign(size + 2 * kGuard, kGuardByte);
    for (size_t i = 0; i < size; ++i) memory_block_[kGuard + i] = (uint8_t)(fill + i);
    return memory_block_.data() + kGuard;
  }

  bool GuardsIntact(size_t size) {
    for (size_t i = 0; i < kGuard; ++i) {
      if (memory_block_[i] != kGuardByte) return false;
      if (memory_block_[kGuard + size + i] != kGuardByte) return false;
    }
    return true;
  }

  static std::string Options(const void *base, size_t size, const char *mode) {
    char text[128];
    std::snprintf(text, sizeof text, "base=%p,size=0x%x,mode=%s", base, (unsigned)size, mode);
    return text;
  }

  int32_t MountBlock(const uint8_t *base, size_t size, const char *mode) {
    return kzm_fs_mount("/ram", "", "ramfs", Options(base, size, mode).c_str());
  }

  std::vector<uint8_t> memory_block_;
  GlobalHeap heap_{0x40000, GlobalHeap::kConventional};
  std::vector<uint64_t> fs_memory_ = std::vector<uint64_t>(16384);
};

TEST_F(VfsRamfsTest, MountOptions) {
  uint8_t *base = Block(16);
  char pointer_size[128];
  std::snprintf(pointer_size, sizeof pointer_size, "base=%p,size=%p,mode=ro", (void *)base,
                (void *)(uintptr_t)16);
  const std::string hex_size = Options(base, 16, "ro");
  const std::string rw = Options(base, 16, "rw");
  const std::string no_mode = "base=" + std::to_string((uintptr_t)base) + ",size=16";
  const std::string rx = Options(base, 16, "rx");
  const std::string unknown = hex_size + ",colour=1";
  const std::string bare_name = hex_size + ",sync";
  const std::string long_item = "mode=" + std::string(200, 'r');
  struct Case {
    const char *options;
    bool mounts;
    uint16_t st_mode;
  } const cases[] = {
      {hex_size.c_str(), true, 0444},
      {pointer_size, true, 0444},
      {rw.c_str(), true, 0666},
      {no_mode.c_str(), true, 0},
      {"", true, 0},  // an empty block
      {nullptr, false, 0},
      {rx.c_str(), false, 0},
      {"mode=RO", false, 0},
      {unknown.c_str(), false, 0},
      {bare_name.c_str(), false, 0},
      {"base=zz", false, 0},
      {"size=16x", false, 0},
      {"size=", false, 0},
      {"size=-1", false, 0},
      {"size=0x80000000", false, 0},
      {"size=0x100000010", false, 0},
      {"size=16,mode=ro", false, 0},  // no base for a non-empty block
      {long_item.c_str(), false, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.options ? c.options : "(null)");
    int32_t mp = kzm_fs_mount("/ram", "", "ramfs", c.options);
    if (!c.mounts) {
      EXPECT_EQ(mp, err(KZM_SC_INVAL));
      kzm_stat st{};
      EXPECT_EQ(kzm_fs_lstat("/ram/image.bin", &st), 0);  // nothing left mounted
      continue;
    }
    ASSERT_GT(mp, 0);
    kzm_stat st{};
    ASSERT_EQ(kzm_fs_lstat("/ram/image.bin", &st), 1);
    EXPECT_EQ(st.st_mode, c.st_mode);
    EXPECT_EQ(kzm_fs_umount("/ram"), 0);
  }
  EXPECT_TRUE(Logged("W:ramfs: mount: no options"));
}

TEST_F(VfsRamfsTest, ReadsStopAtTheBlockEnd) {
  uint8_t *base = Block(16, 0x10);
  ASSERT_GT(MountBlock(base, 16, "ro"), 0);
  int32_t fd = kzm_fs_open("/ram/image.bin", 1, 0);
  ASSERT_GT(fd, 0);
  uint8_t out[32];
  std::memset(out, 0xEE, sizeof out);
  EXPECT_EQ(kzm_fs_read(fd, out, 32), 16);
  EXPECT_EQ(std::memcmp(out, base, 16), 0);
  EXPECT_EQ(out[16], 0xEE);
  EXPECT_EQ(kzm_fs_read(fd, out, 32), 0);

  EXPECT_EQ(kzm_fs_lseek(fd, 0, 2), 16);
  EXPECT_EQ(kzm_fs_lseek(fd, 12, 0), 12);
  EXPECT_EQ(kzm_fs_read(fd, out, 8), 4);
  EXPECT_EQ(kzm_fs_lseek(fd, -6, 1), 10);
  EXPECT_EQ(kzm_fs_lseek64(fd, 1000, 0), 1000);  // past the end is accepted
  EXPECT_EQ(kzm_fs_read(fd, out, 8), 0);
  EXPECT_EQ(kzm_fs_lseek(fd, -1, 0), err(KZM_SC_INVAL));
  EXPECT_EQ(kzm_fs_lseek(fd, -17, 2), err(KZM_SC_INVAL));
  EXPECT_EQ(kzm_fs_lseek64(fd, (int64_t)1 << 31, 0), (int64_t)err(KZM_SC_INVAL));
  EXPECT_EQ(kzm_fs_lseek64(fd, INT64_MAX, 1), (int64_t)err(KZM_SC_INVAL));
  EXPECT_EQ(kzm_fs_lseek(fd, 0, 1), 1000);  // refused seeks kept the position

  // A length of 2^31 or more moves nothing instead of counting as negative.
  EXPECT_EQ(kzm_fs_lseek(fd, 0, 0), 0);
  EXPECT_EQ(kzm_fs_read(fd, out, 0x80000000u), 0);
  EXPECT_EQ(kzm_fs_read(fd, out, 0), 0);
  EXPECT_EQ(kzm_fs_lseek(fd, 0, 1), 0);
  EXPECT_EQ(kzm_fs_close(fd), 0);
  EXPECT_TRUE(GuardsIntact(16));
}

TEST_F(VfsRamfsTest, ReadOnlyMountRefusesWrites) {
  uint8_t *base = Block(16);
  const std::vector<uint8_t> before(base, base + 16);
  ASSERT_GT(MountBlock(base, 16, "ro"), 0);
  EXPECT_EQ(kzm_fs_open("/ram/image.bin", 2, 0644), err(KZM_SC_ACCES));
  EXPECT_EQ(kzm_fs_open("/ram/image.bin", 0x32, 0644), err(KZM_SC_ACCES));
  int32_t fd = kzm_fs_open("/ram/image.bin", 3, 0644);  // silently read-only
  ASSERT_GT(fd, 0);
  uint8_t data[4] = {1, 2, 3, 4};
  EXPECT_EQ(kzm_fs_write(fd, data, 4), err(KZM_SC_ACCES));
  kzm_iovec iov = {data, 4};
  EXPECT_EQ(kzm_fs_writev(fd, &iov, 1), err(KZM_SC_ACCES));
  uint8_t out[4];
  EXPECT_EQ(kzm_fs_read(fd, out, 4), 4);
  EXPECT_EQ(kzm_fs_close(fd), 0);
  EXPECT_EQ(std::vector<uint8_t>(base, base + 16), before);

  // Without a mode the file is not writable either.
  ASSERT_EQ(kzm_fs_umount("/ram"), 0);
  std::string no_mode = "base=" + std::to_string((uintptr_t)base) + ",size=16";
  ASSERT_GT(kzm_fs_mount("/ram", "", "ramfs", no_mode.c_str()), 0);
  EXPECT_EQ(kzm_fs_open("/ram/image.bin", 2, 0644), err(KZM_SC_ACCES));
}

TEST_F(VfsRamfsTest, WritesAreClippedToTheBlock) {
  uint8_t *base = Block(16);
  const std::vector<uint8_t> before(base, base + 16);
  ASSERT_GT(MountBlock(base, 16, "rw"), 0);
  int32_t fd = kzm_fs_open("/ram/image.bin", 0x33, 0644);  // create and truncate are dropped
  ASSERT_GT(fd, 0);
  std::vector<uint8_t> data(20, 0x77);
  EXPECT_EQ(kzm_fs_lseek(fd, 10, 0), 10);
  EXPECT_EQ(kzm_fs_write(fd, data.data(), 20), 6);
  for (size_t i = 0; i < 16; ++i) EXPECT_EQ(base[i], i < 10 ? before[i] : 0x77) << i;
  EXPECT_EQ(kzm_fs_write(fd, data.data(), 20), 0);
  EXPECT_EQ(kzm_fs_lseek(fd, 40, 0), 40);
  EXPECT_EQ(kzm_fs_write(fd, data.data(), 20), 0);
  EXPECT_EQ(kzm_fs_write(fd, data.data(), 0x80000000u), 0);
  EXPECT_TRUE(GuardsIntact(16));

  // Vectors fill the block in order and stop at its end.
  uint8_t a[3] = {1, 2, 3}, b[4] = {4, 5, 6, 7}, c[30] = {};
  kzm_iovec out[] = {{a, 3}, {b, 0x100000004ull}, {c, 30}};  // b's low 32 bits: 4
  EXPECT_EQ(kzm_fs_lseek(fd, 5, 0), 5);
  EXPECT_EQ(kzm_fs_writev(fd, out, 3), 11);
  EXPECT_EQ(base[4], before[4]);
  EXPECT_EQ(base[5], 1);
  EXPECT_EQ(base[8], 4);
  EXPECT_EQ(base[11], 7);
  EXPECT_EQ(base[12], 0);
  EXPECT_TRUE(GuardsIntact(16));

  uint8_t r1[2], r2[0x10];
  kzm_iovec in[] = {{r1, 2}, {nullptr, 0x80000000u}, {r2, sizeof r2}};
  EXPECT_EQ(kzm_fs_lseek(fd, 4, 0), 4);
  EXPECT_EQ(kzm_fs_readv(fd, in, 3), 12);
  EXPECT_EQ(r1[1], 1);
  EXPECT_EQ(r2[0], 2);
  EXPECT_EQ(kzm_fs_close(fd), 0);

  int32_t writer = kzm_fs_open("/ram/image.bin", 2, 0644);
  ASSERT_GT(writer, 0);
  EXPECT_EQ(kzm_fs_read(writer, r1, 2), err(KZM_SC_ACCES));
  EXPECT_EQ(kzm_fs_readv(writer, in, 1), err(KZM_SC_ACCES));
  EXPECT_EQ(kzm_fs_close(writer), 0);
}

TEST_F(VfsRamfsTest, TreeHoldsExactlyImageBin) {
  uint8_t *base = Block(16);
  ASSERT_GT(MountBlock(base, 16, "rw"), 0);
  kzm_stat st{};
  EXPECT_EQ(kzm_fs_lstat("/ram", &st), 0);
  EXPECT_EQ(kzm_fs_lstat("/ram/other.bin", &st), 0);
  ASSERT_EQ(kzm_fs_lstat("/ram/image.bin", &st), 1);
  EXPECT_EQ(uint64_t(st.st_size), 16u);
  EXPECT_EQ(st.st_type, KZM_ST_TYPE_FILE);
  EXPECT_EQ(st.st_nlink, 1);
  EXPECT_EQ(st.st_mode, 0666);
  const int64_t mounted = int64_t(st.st_mtime);
  EXPECT_EQ(int64_t(st.st_ctime), mounted);
  EXPECT_EQ(int64_t(st.st_atime), mounted);

  EXPECT_EQ(kzm_fs_open("/ram/other.bin", 1, 0), err(KZM_SC_NOENT));
  EXPECT_EQ(kzm_fs_open("/ram", 1, 0), err(KZM_SC_NOENT));
  EXPECT_EQ(kzm_fs_open("/ram/image.bin", 0, 0), err(KZM_SC_INVAL));

  int32_t dd = kzm_fs_opendir("/ram");
  ASSERT_GT(dd, 0);
  const char *name = kzm_fs_readdir(dd);
  ASSERT_NE(name, nullptr);
  EXPECT_STREQ(name, "image.bin");
  EXPECT_EQ(kzm_fs_readdir(dd), nullptr);
  EXPECT_EQ(kzm_fs_readdir(dd), nullptr);
  EXPECT_EQ(kzm_fs_closedir(dd), 0);
  EXPECT_EQ(kzm_fs_opendir("/ram/x"), err(KZM_SC_NOENT));
  EXPECT_EQ(kzm_fs_opendir("/ram/image.bin"), err(KZM_SC_NOENT));

  char host[256];
  EXPECT_EQ(kzm_fs_convert_path(host, "/ram/image.bin"), 0);  // no host path
  EXPECT_EQ(kzm_fs_unlink("/ram/image.bin"), err(KZM_SC_NOSYS));
  EXPECT_EQ(kzm_fs_mkdir("/ram/d", 0777), err(KZM_SC_NOSYS));
  EXPECT_EQ(kzm_fs_rmdir("/ram/d"), err(KZM_SC_NOSYS));
  EXPECT_EQ(kzm_fs_move("/ram/image.bin", "/ram/b", 0), err(KZM_SC_NOSYS));
  ASSERT_GT(kzm_fs_addfs(kzm_sysdep_get_fs_driver()), 0);
  ASSERT_GT(kzm_fs_mount("/host", ".", "fs", nullptr), 0);
  EXPECT_EQ(kzm_fs_move("/ram/image.bin", "/host/image.bin", 0), err(KZM_SC_XDEV));
  EXPECT_EQ(kzm_fs_umount("/host"), 0);
  EXPECT_EQ(kzm_fs_delfs("fs"), 0);

  // Reads move the access time, writes the modification time too.
  int32_t fd = kzm_fs_open("/ram/image.bin", 3, 0);
  ASSERT_GT(fd, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  uint8_t byte = 0;
  EXPECT_EQ(kzm_fs_read(fd, &byte, 1), 1);
  ASSERT_EQ(kzm_fs_fstat(fd, &st), 1);
  EXPECT_GT(int64_t(st.st_atime), mounted);
  EXPECT_EQ(int64_t(st.st_mtime), mounted);
  const int64_t read_at = int64_t(st.st_atime);
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(kzm_fs_write(fd, &byte, 1), 1);
  ASSERT_EQ(kzm_fs_fstat(fd, &st), 1);
  EXPECT_GT(int64_t(st.st_mtime), mounted);
  EXPECT_GE(int64_t(st.st_atime), read_at);
  EXPECT_EQ(int64_t(st.st_atime), int64_t(st.st_mtime));
  EXPECT_EQ(int64_t(st.st_ctime), mounted);
  EXPECT_EQ(kzm_fs_close(fd), 0);
}

// How the game gives a package held in memory a path.
TEST_F(VfsRamfsTest, LinkedPackagePathReadsTheBlock) {
  uint8_t *base = Block(100, 0x30);
  ASSERT_GT(MountBlock(base, 100, "ro"), 0);
  ASSERT_GT(kzm_fs_mount("/data/pkg.img", "/ram/image.bin", "link", nullptr), 0);
  int32_t fd = kzm_fs_open("/data/pkg.img", 1, 0);
  ASSERT_GT(fd, 0);
  std::vector<uint8_t> out(200);
  EXPECT_EQ(kzm_fs_read(fd, out.data(), 200), 100);
  EXPECT_EQ(std::memcmp(out.data(), base, 100), 0);
  EXPECT_EQ(kzm_fs_umount("/ram"), err(KZM_SC_BUSY));
  EXPECT_EQ(kzm_fs_close(fd), 0);
  EXPECT_EQ(kzm_fs_umount("/data/pkg.img"), 0);
}

TEST_F(VfsRamfsTest, EveryMountHasItsOwnMutex) {
  uint8_t *base = Block(16);
  // More mounts one after the other than there are mutexes: umount frees each.
  for (int i = 0; i < 20; ++i) {
    ASSERT_GT(MountBlock(base, 16, "ro"), 0) << i;
    ASSERT_EQ(kzm_fs_umount("/ram"), 0);
  }
  std::vector<int32_t> held;
  while (int32_t mid = kzm_mutex_create()) held.push_back(mid);
  EXPECT_EQ(MountBlock(base, 16, "ro"), err(KZM_SC_NOMEM));
  ASSERT_FALSE(held.empty());
  kzm_mutex_destroy(held.back());
  held.pop_back();
  EXPECT_GT(MountBlock(base, 16, "ro"), 0);
  for (int32_t mid : held) kzm_mutex_destroy(mid);
}

// A reader on one open file never sees half of a writer's transfer on
// another.
TEST_F(VfsRamfsTest, TransfersOnDifferentFilesAreWhole) {
  constexpr size_t kSize = 4096;
  uint8_t *base = Block(kSize);
  std::memset(base, 'A', kSize);
  ASSERT_GT(MountBlock(base, kSize, "rw"), 0);
  int32_t writer = kzm_fs_open("/ram/image.bin", 2, 0);
  int32_t reader = kzm_fs_open("/ram/image.bin", 1, 0);
  ASSERT_GT(writer, 0);
  ASSERT_GT(reader, 0);
  std::atomic<bool> stop{false};
  std::thread writing([&] {
    kzm_thread_attach();
    std::vector<uint8_t> a(kSize, 'A'), b(kSize, 'B');
    for (int i = 0; !stop; ++i) {
      kzm_fs_lseek(writer, 0, 0);
      kzm_fs_write(writer, (i & 1) ? a.data() : b.data(), kSize);
    }
  });
  std::vector<uint8_t> out(kSize);
  int torn = 0;
  for (int i = 0; i < 2000; ++i) {
    kzm_fs_lseek(reader, 0, 0);
    ASSERT_EQ(kzm_fs_read(reader, out.data(), kSize), (int32_t)kSize);
    for (uint8_t byte : out) torn += byte != out[0];
  }
  stop = true;
  writing.join();
  EXPECT_EQ(torn, 0);
  EXPECT_EQ(kzm_fs_close(writer), 0);
  EXPECT_EQ(kzm_fs_close(reader), 0);
}

}  // namespace
