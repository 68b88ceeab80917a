// Digests of open files and paths, through a small in-memory file system.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

#include <openssl/evp.h>

#include "crypto/crypto-fixture.h"
#include "kzm-mdigest.h"
#include "kzm-vfs.h"
#include "vfs/vfs-boot.h"

namespace {

// One file "/mem/data" whose reads deliver at most g_chunk bytes each.
Bytes g_file;
// Lowering this forces short reads, which callers must handle by asking again.
uint32_t g_chunk = UINT32_MAX;

// Work area for one open file. kMemFs states its size, and the callbacks receive it as fw.
struct open_file {
  size_t at;
};

int32_t mem_init(void *) { return 0; }
void mem_finish(void *) {}
int32_t mem_mount(void *, const char *, const char *, const char *) { return 0; }
void mem_umount(void *) {}
int32_t mem_conv(void *, const char *, const char *rest, char *out, uint32_t size) {
  std::snprintf(out, size, "%s", rest);
  return (int32_t)std::strlen(out);
}
int32_t mem_open(void *fw, const char *path, uint32_t, uint32_t) {
  // Accepts the name with or without its leading slash. The -2 is a negated errno, no such file.
  if (std::strcmp(path, "data") != 0 && std::strcmp(path, "/data") != 0) return -2;
  // Reading starts at 0 whatever the work area held before.
  static_cast<open_file *>(fw)->at = 0;
  return 0;
}
int32_t mem_close(void *) { return 0; }
// Seeking fails, so a file's position moves through mem_read alone.
int64_t mem_lseek(void *, int64_t, int32_t) { return -1; }
int32_t mem_read(void *fw, void *buf, uint32_t size) {
  open_file *f = static_cast<open_file *>(fw);
  // Delivers the least of the request, g_chunk and what remains. As at grows by n alone, it cannot
  // pass the file's end and the subtraction cannot wrap; at the end the result is 0.
  size_t n = std::min<size_t>({size, g_chunk, g_file.size() - f->at});
  std::memcpy(buf, g_file.data() + f->at, n);
  f->at += n;
  return (int32_t)n;
}
int32_t mem_iov(void *, const kzm_iovec *, int32_t) { return -1; }
int32_t mem_write(void *, const void *, uint32_t) { return -1; }
int32_t mem_fw(void *) { return -1; }
int32_t mem_fstat(void *, kzm_stat *) { return 0; }
int64_t mem_ftrunc(void *, int64_t) { return -1; }
int32_t mem_lstat(void *, const char *, kzm_stat *) { return 0; }
int64_t mem_ltrunc(void *, const char *, int64_t) { return -1; }
int32_t mem_path(void *, const char *) { return -1; }
int32_t mem_move(void *, const char *, const char *, uint8_t) { return -1; }
int32_t mem_link(void *, const char *, const char *) { return -1; }
int32_t mem_mkdir(void *, const char *, uint32_t) { return -1; }
const char *mem_readdir(void *) { return nullptr; }
int32_t mem_fctrl(void *, uint32_t, va_list) { return -1; }

// Filled by position, so the order must follow the members of kzm_filesys_ops. Callbacks with
// equal signatures share a stub: mem_path fills three slots, and mem_conv, mem_iov and mem_fw two
// each.
const kzm_filesys_ops kMemOps = {
    mem_init,  mem_finish, mem_mount,  mem_umount, mem_conv,   mem_conv,  mem_open,
    mem_close, mem_lseek,  mem_read,   mem_iov,    mem_write,  mem_iov,   mem_fw,
    mem_fstat, mem_ftrunc, mem_lstat,  mem_ltrunc, mem_path,   mem_move,  mem_link,
    mem_mkdir, mem_path,   mem_path,   mem_readdir, mem_fw,    mem_fctrl};
const kzm_filesys kMemFs = {"memfs", KZM_FILESYS_MAGIC, &kMemOps, 0, 0, sizeof(open_file), 0xFF, 0};

class MdigestFileTest : public HeapTest {
 protected:
  // The order matters: the layer is started on its memory, then memfs is registered, and only then
  // can it be mounted by that name. TearDown goes the opposite way.
  void SetUp() override {
    HeapTest::SetUp();
    kzm_fs_config config{};
    config.nr_filesys = 4;
    config.nr_mountpoint = 4;
    config.nr_mounttable = 1;
    config.nr_filedesc = 8;
    // The size is passed in bytes: 8192 elements of 8 bytes make 65536. Using uint64_t elements
    // also gives the memory 8-byte alignment.
    kzm_fs_boot(fs_memory_.data(), fs_memory_.size() * sizeof fs_memory_[0], &config);
    ASSERT_GT(kzm_fs_addfs(&kMemFs), 0);
    ASSERT_GT(kzm_fs_mount("/mem", "memdev", "memfs", ""), 0);
    std::mt19937 rng(31);
    g_file = random_bytes(rng, 40000);
    g_chunk = UINT32_MAX;
  }
  void TearDown() override {
    EXPECT_EQ(kzm_fs_umount("/mem"), 0);
    EXPECT_EQ(kzm_fs_delfs("memfs"), 0);
    kzm_fs_shutdown();
  }

  // SHA-1 of the first bytes of g_file; the count must not exceed the file's size.
  static std::string reference(size_t bytes) {
    uint8_t out[EVP_MAX_MD_SIZE];
    unsigned n = 0;
    EVP_Digest(g_file.data(), bytes, out, &n, EVP_sha1(), nullptr);
    return to_hex(out, n);
  }

  DescTable desc_{64};
  std::vector<uint64_t> fs_memory_ = std::vector<uint64_t>(8192);
};

TEST_F(MdigestFileTest, DescriptorDigestTakesLengthOrAllFromPosition) {
  struct Case {
    int64_t length;
    uint32_t chunk;
    size_t expect_bytes;
  };
  // A length of -1 reads to the end, and 50000 stops at the end of the 40000-byte file. With
  // 7-byte chunks, 100 bytes take 14 full reads and one of 2.
  const Case cases[] = {{100, UINT32_MAX, 100}, {-1, UINT32_MAX, 40000}, {100, 7, 100},
                        {30000, 999, 30000}, {50000, 4096, 40000}};
  for (const Case &c : cases) {
    g_chunk = c.chunk;
    // Opened anew for every row, because the digest starts at the descriptor's current position.
    int32_t fd = kzm_fs_open("/mem/data", 1, 0644);
    ASSERT_GT(fd, 0);
    uint8_t out[20];
    EXPECT_EQ(mdigest_calc_fd(MDIGEST_SHA1, fd, c.length, out, sizeof out), 20u);
    EXPECT_EQ(to_hex(out, 20), reference(c.expect_bytes)) << c.length << "/" << c.chunk;
    EXPECT_EQ(kzm_fs_close(fd), 0);
  }
}

TEST_F(MdigestFileTest, PathDigestCoversTheWholeFile) {
  uint8_t out[20];
  ASSERT_EQ(mdigest_calc_file(MDIGEST_SHA1, "/mem/data", out, sizeof out), 20u);
  EXPECT_EQ(to_hex(out, 20), reference(g_file.size()));
  int32_t probe = kzm_fs_open("/mem/data", 1, 0644);
  EXPECT_GT(probe, 0);  // the digest closed its descriptor: the slot is free again
  kzm_fs_close(probe);
}

TEST_F(MdigestFileTest, FailuresGiveZero) {
  uint8_t out[64];
  // Here no mount covers the path, while in the next call the mount exists and mem_open refuses
  // the name.
  EXPECT_EQ(mdigest_calc_file(MDIGEST_SHA1, "/nowhere/data", out, sizeof out), 0u);
  EXPECT_EQ(mdigest_calc_file(MDIGEST_SHA1, "/mem/missing", out, sizeof out), 0u);
  EXPECT_EQ(mdigest_calc_fd(MDIGEST_SHA1, 0, -1, out, sizeof out), 0u);
  EXPECT_EQ(mdigest_calc_fd(MDIGEST_SHA1, -3, -1, out, sizeof out), 0u);
  // A descriptor that was valid once must be refused after closing, just like 0 and negative
  // numbers.
  int32_t fd = kzm_fs_open("/mem/data", 1, 0644);
  kzm_fs_close(fd);
  EXPECT_EQ(mdigest_calc_fd(MDIGEST_SHA1, fd, -1, out, sizeof out), 0u);
}

}  // namespace
