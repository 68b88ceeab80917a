// The old nvram file system mounted at "/nv" over a host folder: files in
// memory, stored enciphered in mirror folders with a superblock, and
// recovered after crashes from a mirror whose copy matches.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kzm-cipher.h"
#include "kzm-error.h"
#include "kzm-mdigest.h"
#include "kzm-sysdep.h"
#include "kzm-thread.h"
#include "vfs/vfs-fixture.h"

namespace vfs_test {
namespace {

namespace fs = std::filesystem;
using bytes = std::vector<uint8_t>;

// Runs googletest cases that drive a file system at "/nv" through the kzm_fs calls and then look
// at the host folder behind it directly. The helpers rebuild the stored format independently
// (keystream, padded blocks, MD5), so expected bytes do not come from the driver under test. The
// first fixture owns a temporary store and can save, damage and put back its files between an
// unmount and the next mount, which is how crash states are built. The second fixture places a
// recording driver between "/nv" and the host, so the order of writes and flushes can be compared
// as a list.
const bytes kZeroKey(32, 0);
// One superblock entry as read here: five 24-byte status records (0 to 119), size at 144, pending
// byte at 148, digest at 152 and a 16-byte name at 168, which ends at 184.
constexpr size_t kEntry = 184;
constexpr size_t kHeader = 40;

// Enciphering zeros yields the bare stream. The state starts afresh on each call, so equal keys
// give equal streams, and one XOR both enciphers and deciphers.
bytes Keystream(const bytes &key, size_t n) {
  arc4_state state;
  arc4_init(&state, key.data(), (int32_t)key.size());
  bytes zeros(n), out(n);
  arc4_crypt(&state, out.data(), zeros.data(), (int32_t)n);
  return out;
}

// The stream must be at least as long as the data; callers generate it with the data's own length.
bytes Xor(const bytes &a, const bytes &stream) {
  bytes out(a);
  for (size_t i = 0; i < out.size(); ++i) out[i] ^= stream[i];
  return out;
}

// A stored copy: whole blocks, each XORed with the keystream from its start.
bytes StoredCopy(const bytes &plain, size_t block, const bytes &key = kZeroKey) {
  // One block's worth of stream is enough, because the stored form restarts it at each block
  // boundary. The superblock differs: it uses a single stream over its whole length.
  bytes stream = Keystream(key, block);
  // Rounds up to whole blocks: with 512-byte blocks, 513 bytes become (513 + 511) / 512 = 2
  // blocks, or 1024 bytes, while empty input stays empty.
  bytes out((plain.size() + block - 1) / block * block, 0);
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = (i < plain.size() ? plain[i] : 0) ^ stream[i % block];
  return out;
}

bytes Md5(const uint8_t *data, size_t n) {
  bytes out(16);
  mdigest_calc(MDIGEST_MD5, data, (uint32_t)n, out.data(), 16);
  return out;
}

// Goes through memcpy because the offset need not be aligned for a uint32_t; the value is taken in
// host byte order.
uint32_t Get32(const bytes &b, size_t at) {
  uint32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}
void Put32(bytes &b, size_t at, uint32_t v) { std::memcpy(b.data() + at, &v, 4); }

// The superblock, deciphered; entries start at kHeader.
struct Superblock {
  bytes plain;
  size_t Entry(int slot) const { return kHeader + kEntry * (size_t)slot; }
  std::string Name(int slot) const {
    // Reads up to the first zero byte, so the entry's name must be terminated for the result to be
    // that name alone.
    return std::string((const char *)plain.data() + Entry(slot) + 168);
  }
  int32_t Size(int slot) const { return (int32_t)Get32(plain, Entry(slot) + 144); }
  // Returns a reference so that a test can set the bits itself. Bit m marks mirror m as not yet
  // holding the recorded data.
  uint8_t &Pending(int slot) { return plain[Entry(slot) + 148]; }
  bytes Digest(int slot) const {
    return bytes(plain.begin() + (long)Entry(slot) + 152, plain.begin() + (long)Entry(slot) + 168);
  }
  // The last 16 bytes are the MD5 of everything before them. The smallest size accepted is a
  // header plus a 44-byte trailer with no entries, 84 bytes.
  bool DigestOk() const {
    if (plain.size() < kHeader + 44) return false;
    size_t n = plain.size() - 16;
    return Md5(plain.data(), n) == bytes(plain.begin() + (long)n, plain.end());
  }
  // Must run after the last change to plain, or the digest no longer covers the contents.
  // WriteSuperblock calls it on its own copy, so the caller's block keeps the old digest.
  void Reseal() {
    size_t n = plain.size() - 16;
    bytes d = Md5(plain.data(), n);
    std::copy(d.begin(), d.end(), plain.begin() + (long)n);
  }
  int Find(const std::string &name) const {
    // The 44-byte trailer is kept out of the search. With 32 entries the block has 5972 bytes, and
    // entry 31 ends at 5928, exactly 5972 - 44.
    for (int i = 0; Entry(i) + kEntry <= plain.size() - 44; ++i)
      if (Name(i) == name) return i;
    return -1;
  }
};

// Contents and modification time are kept together because the driver compares both a copy's
// recorded status and its digest.
struct SavedCopy {
  bytes data;
  fs::file_time_type mtime;
};

// Each test gets its own store in a new temporary folder. mounted_ tells TearDown whether "/nv"
// still has to be unmounted before the drivers can be removed.
class VfsNvramTest : public VfsThreadedTest {
 protected:
  void SetUp() override {
    VfsThreadedTest::SetUp();
    char pattern[] = "/tmp/vfs-nvram-XXXXXX";
    // mkdtemp replaces the X's in pattern itself, so root_ can only be taken from it afterwards.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    store_ = root_ + "/store";
    fs::create_directories(store_);
    ASSERT_GT(kzm_fs_addfs(kzm_sysdep_get_fs_driver()), 0);
    ASSERT_GT(kzm_fs_addfs(kzm_fs_old_nvramfs_driver()), 0);
  }
  void TearDown() override {
    if (mounted_) {
      EXPECT_EQ(kzm_fs_umount("/nv"), 0);
    }
    // Runs after the unmount, and takes the upper driver away before the "fs" driver it stores
    // through.
    EXPECT_EQ(kzm_fs_delfs("nvram"), 0);
    EXPECT_EQ(kzm_fs_delfs("fs"), 0);
    VfsThreadedTest::TearDown();
    fs::remove_all(root_);
  }

  int32_t Mount(const char *options = nullptr) {
    int32_t r = kzm_fs_mount("/nv", store_.c_str(), "nvram", options);
    // A failed mount leaves this false, so TearDown does not try to unmount something that was
    // never there.
    mounted_ = r > 0;
    return r;
  }
  void Umount() {
    ASSERT_EQ(kzm_fs_umount("/nv"), 0);
    mounted_ = false;
  }
  void Remount(const char *options = nullptr) {
    Umount();
    // Clears the log between unmount and mount, so a later Logged check sees only messages from
    // the new mount.
    log_.clear();
    ASSERT_GT(Mount(options), 0);
  }

  // The result of the close, or the first failure.
  int32_t Put(const std::string &name, const bytes &data, uint32_t flags = 0x32) {
    int32_t fd = kzm_fs_open(("/nv/" + name).c_str(), flags, 0644);
    if (fd < 0) return fd;
    // Empty data skips the write, so the file is only created or emptied by the open.
    int32_t n = data.empty() ? 0 : kzm_fs_write(fd, data.data(), (uint32_t)data.size());
    int32_t closed = kzm_fs_close(fd);
    // A failed write takes precedence over the close's result, but the handle is closed either
    // way.
    return n < 0 ? n : closed;
  }

  bytes Get(const std::string &name) {
    int32_t fd = kzm_fs_open(("/nv/" + name).c_str(), 1, 0);
    EXPECT_GT(fd, 0) << name;
    if (fd <= 0) return {};
    // Larger than the 16384 bytes the default geometry can hold, so a single read fetches any file
    // of these tests whole.
    bytes out(20000);
    int32_t n = kzm_fs_read(fd, out.data(), (uint32_t)out.size());
    EXPECT_GE(n, 0);
    out.resize(n > 0 ? (size_t)n : 0);
    EXPECT_EQ(kzm_fs_close(fd), 0);
    return out;
  }

  // Reads the raw enciphered bytes straight from the host, past the driver. A file that cannot be
  // opened gives an empty vector.
  bytes Host(const std::string &rel) {
    std::ifstream in(store_ + "/" + rel, std::ios::binary);
    return bytes(std::istreambuf_iterator<char>(in), {});
  }
  void PutHost(const std::string &rel, const bytes &data) {
    std::ofstream out(store_ + "/" + rel, std::ios::binary | std::ios::trunc);
    out.write((const char *)data.data(), (std::streamsize)data.size());
  }

  SavedCopy Save(const std::string &rel) {
    return SavedCopy{Host(rel), fs::last_write_time(store_ + "/" + rel)};
  }
  // Rewrites in place (same file, same creation time) with the old
  // modification time: a copy the recorded status still matches.
  void Restore(const std::string &rel, const SavedCopy &saved) {
    PutHost(rel, saved.data);
    // Has to come after the write, which would otherwise leave a fresh modification time behind.
    fs::last_write_time(store_ + "/" + rel, saved.mtime);
  }

  Superblock ReadSuperblock(const std::string &rel = "info.bin", const bytes &key = kZeroKey) {
    bytes raw = Host(rel);
    // The stream is made as long as the file, without restarting at block boundaries as the mirror
    // copies do.
    return Superblock{Xor(raw, Keystream(key, raw.size()))};
  }
  // Takes the superblock by value and reseals it, so a test can alter fields and still store a
  // block whose digest matches. It always enciphers with the zero key.
  void WriteSuperblock(const std::string &rel, Superblock sb) {
    sb.Reseal();
    PutHost(rel, Xor(sb.plain, Keystream(kZeroKey, sb.plain.size())));
  }

  // Gives the host path that currently stands behind a file, which shows the mirror the driver has
  // chosen. The result is empty when the conversion is refused, as for the pseudo files.
  std::string Outer(const std::string &name) {
    char out[256] = {};
    return kzm_fs_convert_path(out, ("/nv/" + name).c_str()) ? std::string(out) : std::string();
  }

  std::string MirrorPath(int mirror, const std::string &name) {
    return store_ + "/" + std::to_string(mirror) + "/" + name;
  }

  std::string root_, store_;
  bool mounted_ = false;
};

TEST_F(VfsNvramTest, AFreshFolderIsInitialisedWithDefaultGeometry) {
  ASSERT_GT(Mount(), 0);
  EXPECT_TRUE(Logged("W:nvram: superblock is broken, NVRAM initialized"));
  EXPECT_TRUE(fs::exists(store_ + "/info.bin"));
  // Initialising creates both superblock files but leaves them empty; the first flush of a file
  // fills "info.bin".
  EXPECT_EQ(fs::file_size(store_ + "/info.bin"), 0u);
  EXPECT_EQ(fs::file_size(store_ + "/info.bin.new"), 0u);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(fs::is_directory(store_ + "/" + std::to_string(i))) << i;
  EXPECT_FALSE(fs::exists(store_ + "/4"));
  int32_t dd = kzm_fs_opendir("/nv");
  ASSERT_GT(dd, 0);
  EXPECT_EQ(kzm_fs_readdir(dd), nullptr);
  EXPECT_EQ(kzm_fs_closedir(dd), 0);
  // The root is the only directory, so opening anything below it as one is refused.
  EXPECT_EQ(kzm_fs_opendir("/nv/sub"), err(KZM_SC_PERM));
}

TEST_F(VfsNvramTest, FilesSurviveRemountAndAreStoredEnciphered) {
  ASSERT_GT(Mount(), 0);
  // The sizes surround the block boundary: 512 fills one block exactly, 513 needs a second one
  // that is nearly all padding, and 0 stores nothing.
  const std::vector<std::pair<std::string, size_t>> files = {
      {"empty", 0}, {"one", 1}, {"block", 512}, {"block1", 513}, {"settings.xml", 3000}};
  for (auto &[name, size] : files) ASSERT_EQ(Put(name, Pattern(size, (uint32_t)size)), 0) << name;
  for (int m = 0; m < 4; ++m)
    for (auto &[name, size] : files)
      EXPECT_EQ(Host(std::to_string(m) + "/" + name),
                StoredCopy(Pattern(size, (uint32_t)size), 512))
          << m << " " << name;
  Superblock sb = ReadSuperblock();
  // 40 bytes of header, 32 entries and 44 bytes of trailer make 84 + 32 * 184 = 5972.
  ASSERT_EQ(sb.plain.size(), 84u + 32 * kEntry);
  EXPECT_TRUE(sb.DigestOk());
  EXPECT_EQ(Get32(sb.plain, 0), 0xDA38C05Au);
  EXPECT_EQ(Get32(sb.plain, 4), 512u);
  EXPECT_EQ(Get32(sb.plain, 8), 4u);
  EXPECT_EQ(Get32(sb.plain, 12), 32u);
  // This word sits right before the digest: 64 + 32 * 184 = 5952, which is 20 bytes from the end.
  EXPECT_EQ(Get32(sb.plain, 64 + 32 * kEntry), 0xD97E462Eu);
  int slot = sb.Find("settings.xml");
  ASSERT_GE(slot, 0);
  // The entry holds the logical size, 3000, although the copy itself is padded to 6 blocks, 3072
  // bytes.
  EXPECT_EQ(sb.Size(slot), 3000);
  bytes copy = Host("2/settings.xml");
  // The digest covers the stored copy, enciphered and padded, so a mirror can be checked without
  // deciphering it.
  EXPECT_EQ(sb.Digest(slot), Md5(copy.data(), copy.size()));
  EXPECT_EQ(sb.Pending(slot), 0);
  EXPECT_EQ(fs::file_size(store_ + "/info.bin.new"), 0u);

  Remount();
  EXPECT_FALSE(Logged("W:nvram: superblock is broken, NVRAM initialized"));
  for (auto &[name, size] : files) EXPECT_EQ(Get(name), Pattern(size, (uint32_t)size)) << name;
  kzm_stat st;
  ASSERT_EQ(kzm_fs_lstat("/nv/block1", &st), 1);
  EXPECT_EQ((uint64_t)st.st_size, 513u);
  EXPECT_EQ(st.st_type, 5);
  EXPECT_EQ(st.st_mode, 0666);
  EXPECT_EQ(kzm_fs_lstat("/nv/missing", &st), 0);
  std::vector<std::string> listed;
  int32_t dd = kzm_fs_opendir("/nv");
  while (const char *n = kzm_fs_readdir(dd)) listed.push_back(n);
  kzm_fs_closedir(dd);
  EXPECT_EQ(listed.size(), files.size());
  // With all copies intact the first mirror is the one used.
  EXPECT_EQ(Outer("one"), MirrorPath(0, "one"));
}

TEST_F(VfsNvramTest, ReadsWritesSeeksAndOpenFlags) {
  ASSERT_GT(Mount(), 0);
  int32_t fd = kzm_fs_open("/nv/f", 0x33, 0644);
  ASSERT_GT(fd, 0);
  bytes a = Pattern(1200, 4);
  ASSERT_EQ(kzm_fs_write(fd, a.data(), 1200), 1200);
  EXPECT_EQ(kzm_fs_lseek(fd, 100, 0), 100);
  bytes got(50);
  ASSERT_EQ(kzm_fs_read(fd, got.data(), 50), 50);
  EXPECT_TRUE(std::equal(got.begin(), got.end(), a.begin() + 100));
  // Ten bytes before the end of 1200 is 1190, so the next read returns 10 bytes of the 50 asked
  // for, and the one after it returns 0.
  EXPECT_EQ(kzm_fs_lseek(fd, -10, 2), 1190);
  EXPECT_EQ(kzm_fs_read(fd, got.data(), 50), 10);
  EXPECT_EQ(kzm_fs_read(fd, got.data(), 50), 0);
  EXPECT_EQ(kzm_fs_lseek(fd, -1, 0), err(KZM_SC_INVAL));
  // A write past the end leaves zeros in the gap.
  EXPECT_EQ(kzm_fs_lseek(fd, 2000, 0), 2000);
  ASSERT_EQ(kzm_fs_write(fd, "z", 1), 1);
  ASSERT_EQ(kzm_fs_close(fd), 0);
  bytes expect = a;
  // The 1200 bytes written first, zeros from 1200 to 1999, then the single byte at 2000.
  expect.resize(2001, 0);
  expect[2000] = 'z';
  EXPECT_EQ(Get("f"), expect);

  // Append starts at the end; truncate empties; exclusive refuses.
  ASSERT_EQ(Put("f", {'!'}, 0x42), 0);
  // The earlier 2001 bytes plus the one appended.
  EXPECT_EQ(Get("f").size(), 2002u);
  EXPECT_EQ(kzm_fs_open("/nv/f", 0xB2, 0644), err(KZM_SC_EXIST));
  EXPECT_EQ(kzm_fs_open("/nv/nope", 0x11, 0644), err(KZM_SC_NOENT));
  EXPECT_EQ(kzm_fs_open("/nv/nope", 0x02, 0644), err(KZM_SC_NOENT));
  EXPECT_EQ(kzm_fs_open("/nv/a/b", 0x32, 0644), err(KZM_SC_NOENT));
  EXPECT_EQ(kzm_fs_open("/nv", 1, 0), err(KZM_SC_NOENT));
  ASSERT_EQ(Put("f", {}, 0x32), 0);
  EXPECT_TRUE(Get("f").empty());
  EXPECT_EQ(Host("0/f").size(), 0u);
  // A read-only handle does not write.
  fd = kzm_fs_open("/nv/f", 1, 0);
  EXPECT_EQ(kzm_fs_write(fd, "x", 1), err(KZM_SC_BADF));
  EXPECT_EQ(kzm_fs_close(fd), 0);
  // Vectors stop after the first short buffer.
  ASSERT_EQ(Put("v", Pattern(10)), 0);
  fd = kzm_fs_open("/nv/v", 1, 0);
  uint8_t b1[4], b2[10], b3[4];
  kzm_iovec iov[3] = {{b1, 4}, {b2, 10}, {b3, 4}};
  // The file has 10 bytes: b1 takes 4, b2 gets the remaining 6 of its 10, and b3 is not reached.
  EXPECT_EQ(kzm_fs_readv(fd, iov, 3), 10);
  kzm_fs_close(fd);
  EXPECT_EQ(kzm_fs_unlink("/nv/v"), 0);
  EXPECT_EQ(kzm_fs_unlink("/nv/v"), err(KZM_SC_NOENT));
  for (int m = 0; m < 4; ++m) EXPECT_FALSE(fs::exists(MirrorPath(m, "v"))) << m;
  EXPECT_EQ(kzm_fs_mkdir("/nv/d", 0755), err(KZM_SC_NOSYS));
  EXPECT_EQ(kzm_fs_move("/nv/f", "/nv/g", 0), err(KZM_SC_NOSYS));
}

TEST_F(VfsNvramTest, LimitsOfTheDefaultGeometry) {
  ASSERT_GT(Mount(), 0);
  int32_t fd = kzm_fs_open("/nv/big", 0x33, 0644);
  // The whole pool: 32 blocks of 512 bytes.
  bytes full = Pattern(16384, 9);
  ASSERT_EQ(kzm_fs_write(fd, full.data(), 16384), 16384);
  EXPECT_EQ(kzm_fs_write(fd, "x", 1), err(KZM_SC_INVAL));
  ASSERT_EQ(kzm_fs_lseek(fd, 16000, 0), 16000);
  // Only 16384 - 16000 = 384 bytes fit below the limit, so the write is cut short. An error comes
  // only when nothing fits, as in the write at the very end above.
  EXPECT_EQ(kzm_fs_write(fd, full.data(), 1000), 384);
  ASSERT_EQ(kzm_fs_close(fd), 0);
  // Every block is taken: another file cannot grow.
  fd = kzm_fs_open("/nv/small", 0x32, 0644);
  // The open succeeded, so "small" keeps an entry although it has no block. That entry counts
  // towards the 32 used up below.
  EXPECT_EQ(kzm_fs_write(fd, "x", 1), err(KZM_SC_PERM));
  kzm_fs_close(fd);
  // Gives back the blocks and the entry of "big"; without it the next file could not store its
  // byte.
  ASSERT_EQ(kzm_fs_unlink("/nv/big"), 0);

  EXPECT_EQ(Put("abcdefghijklmn", {1}), 0);
  EXPECT_EQ(kzm_fs_open("/nv/abcdefghijklmno", 0x32, 0644), err(KZM_SC_NAMETOOLONG));
  // "small", the 14-character name and these 30 empty files fill all 32 entries, so the next
  // create fails for want of an entry, not of blocks.
  for (int i = 0; i < 30; ++i) ASSERT_EQ(Put("n" + std::to_string(i), {}), 0) << i;
  EXPECT_EQ(kzm_fs_open("/nv/one-more", 0x32, 0644), err(KZM_SC_NOSPC));
}

TEST_F(VfsNvramTest, PseudoFilesReportTheGeometry) {
  // The values differ from the defaults, so the pseudo files must report this mount's settings.
  // 0x100 also shows that the option accepts hexadecimal.
  ASSERT_GT(Mount("nr_block=40,nr_mirror=3,sz_block=0x100"), 0);
  struct Case {
    const char *name;
    bytes value;
  } const cases[] = {
      {"nrblock", {0, 0, 0, 40}}, {"nrmirror", {0, 0, 0, 3}}, {"szblock", {0, 0, 1, 0}}};
  for (const Case &c : cases) {
    std::string path = std::string("/nv/") + c.name;
    int32_t fd = kzm_fs_open(path.c_str(), 1, 0);
    ASSERT_GT(fd, 0) << c.name;
    bytes got(8);
    // Each value is four bytes, most significant first: 0x100 reads as 0, 0, 1, 0. Asking for more
    // still returns 4.
    ASSERT_EQ(kzm_fs_read(fd, got.data(), 8), 4);
    got.resize(4);
    EXPECT_EQ(got, c.value) << c.name;
    // A second read on the same handle starts at the first byte again, so these files do not
    // advance a position. A short buffer gets the leading bytes.
    ASSERT_EQ(kzm_fs_read(fd, got.data(), 2), 2);
    EXPECT_EQ(got[0], c.value[0]);
    EXPECT_EQ(got[1], c.value[1]);
    EXPECT_EQ(kzm_fs_write(fd, "x", 1), err(KZM_SC_PERM));
    EXPECT_EQ(kzm_fs_close(fd), 0);
    kzm_stat st;
    ASSERT_EQ(kzm_fs_lstat(path.c_str(), &st), 1);
    EXPECT_EQ(st.st_type, 5);
    EXPECT_EQ(st.st_mode, 0444);
    EXPECT_EQ((uint64_t)st.st_size, 0u);
    EXPECT_EQ(kzm_fs_unlink(path.c_str()), err(KZM_SC_PERM));
    EXPECT_EQ(Outer(c.name), "");
  }
  // Three mirrors use folders 0 to 2.
  EXPECT_FALSE(fs::exists(store_ + "/3"));
  Remount();
  int32_t fd = kzm_fs_open("/nv/nrblock", 1, 0);
  bytes got(2);
  ASSERT_EQ(kzm_fs_read(fd, got.data(), 2), 2);
  // Back at the default of 32 blocks, the leading two bytes of the big-endian value are zero.
  EXPECT_EQ(got, (bytes{0, 0}));
  kzm_fs_close(fd);
}

TEST_F(VfsNvramTest, MountOptionsAreChecked) {
  const char *const bad[] = {
      "nr_block=0",
      "nr_block=65535",
      "nr_mirror=1",
      "nr_mirror=6",
      "sz_block=0",
      "sz_block=-512",
      "crypt_key=000000000000000000000000000000000000000000000000000000000000000",
      "crypt_key=000000000000000000000000000000000000000000000000000000000000000g",
      "fstype=",
      "fstype=abcdefghijklmnop",
      "colour=blue",
      "nr_block"};
  for (const char *option : bad) {
    // A refused option must leave nothing mounted, which the unmount's "no device" result on the
    // next line confirms.
    EXPECT_EQ(Mount(option), err(KZM_SC_INVAL)) << option;
    EXPECT_EQ(kzm_fs_umount("/nv"), err(KZM_SC_NODEV)) << option;
  }
  // Too large to hold: refused, not allocated short.
  EXPECT_EQ(Mount("nr_block=65534,sz_block=32768"), err(KZM_SC_NOMEM));
  EXPECT_EQ(Mount("fstype=nosuchfs"), err(KZM_SC_NODEV));
  EXPECT_EQ(kzm_fs_mount("/nv", (root_ + "/missing").c_str(), "nvram", nullptr), err(KZM_SC_NOENT));
  PutHost("plain", {1});
  EXPECT_LT(kzm_fs_mount("/nv", (store_ + "/plain").c_str(), "nvram", nullptr), 0);
  // None of the refused mounts got as far as creating mirror folders in the store.
  EXPECT_FALSE(fs::exists(store_ + "/0"));
}

TEST_F(VfsNvramTest, TheCryptKeyComesFromTheOptionsAndIsNeverLogged) {
  // Upper and lower case digits are mixed so that both are shown to be accepted.
  const std::string hex = "00112233445566778899AABBCCDDEEFF00112233445566778899aabbccddeeff";
  bytes key;
  for (size_t i = 0; i < 64; i += 2)
    key.push_back((uint8_t)std::stoi(hex.substr(i, 2), nullptr, 16));
  std::string option = "crypt_key=" + hex;
  ASSERT_GT(Mount(option.c_str()), 0);
  bytes plain = Pattern(700, 2);
  ASSERT_EQ(Put("k", plain), 0);
  EXPECT_EQ(Host("1/k"), StoredCopy(plain, 512, key));
  // The superblock is enciphered with the same key as the copies, so deciphering it with the zero
  // key would not give a matching digest.
  Superblock sb = ReadSuperblock("info.bin", key);
  EXPECT_TRUE(sb.DigestOk());
  Remount(option.c_str());
  EXPECT_EQ(Get("k"), plain);
  Umount();
  // The default key is 32 zero bytes, given or not.
  fs::remove_all(store_);
  // The store starts over because its contents were written with the other key.
  fs::create_directories(store_);
  ASSERT_GT(Mount(("crypt_key=" + std::string(64, '0')).c_str()), 0);
  ASSERT_EQ(Put("k", plain), 0);
  EXPECT_EQ(Host("0/k"), StoredCopy(plain, 512));
  Remount();
  EXPECT_EQ(Get("k"), plain);
  Umount();
  EXPECT_EQ(Mount("crypt_key=00112233445566778899AABBCCDDEEFF00112233445566778899aabbccddeeZZ"),
            err(KZM_SC_INVAL));
  for (const std::string &line : log_.lines()) {
    EXPECT_EQ(line.find("00112233"), std::string::npos) << line;
    EXPECT_EQ(line.find("crypt_key"), std::string::npos) << line;
  }
}

TEST_F(VfsNvramTest, ADamagedCopyIsFoundByItsDigestAndRewritten) {
  ASSERT_GT(Mount(), 0);
  bytes plain = Pattern(1500, 6);
  ASSERT_EQ(Put("d", plain), 0);
  Umount();
  // Same length and times, one byte changed: only the digest tells.
  SavedCopy saved = Save("0/d");
  bytes damaged = saved.data;
  // Offset 700 lies in the second block, inside the file's 1500 bytes of real data and not in the
  // padding.
  damaged[700] ^= 0x40;
  Restore("0/d", SavedCopy{damaged, saved.mtime});
  ASSERT_GT(Mount(), 0);
  EXPECT_EQ(Outer("d"), MirrorPath(1, "d"));
  // The mount only passes over the bad copy; it does not repair it on disk.
  EXPECT_EQ(Host("0/d"), damaged);
  // The next flush, even the close of a reader, writes mirror 0 whole.
  EXPECT_EQ(Get("d"), plain);
  EXPECT_EQ(Host("0/d"), Host("1/d"));
  EXPECT_EQ(Outer("d"), MirrorPath(0, "d"));
  // A copy that is gone from every mirror drops the file.
  Umount();
  // Removing the copies while "info.bin" still lists the file leaves an entry with no mirror to
  // load from.
  for (int m = 0; m < 4; ++m) fs::remove(MirrorPath(m, "d"));
  log_.clear();
  ASSERT_GT(Mount(), 0);
  EXPECT_TRUE(Logged("W:nvram: module 'd' is broken"));
  EXPECT_EQ(kzm_fs_open("/nv/d", 1, 0), err(KZM_SC_NOENT));
}

// The disk as a crash leaves it when mirrors 0 and 1 hold the new data,
// "info.bin.new" records mirrors 2 and 3 as pending, and "info.bin" is
// still the old superblock.
TEST_F(VfsNvramTest, ACrashAfterTwoMirrorsRecoversTheNewDataFromInfoBinNew) {
  ASSERT_GT(Mount(), 0);
  bytes v1 = Pattern(900, 1), v2 = Pattern(1100, 2);
  ASSERT_EQ(Put("f", v1), 0);
  // Taken while the first version is stored, and after the close has flushed it, so the saved
  // superblock and copies agree with each other.
  SavedCopy m2 = Save("2/f"), m3 = Save("3/f"), info = Save("info.bin");
  ASSERT_EQ(Put("f", v2), 0);
  Umount();
  Superblock sb = ReadSuperblock();
  int slot = sb.Find("f");
  ASSERT_GE(slot, 0);
  // Binary 1100: bits 2 and 3, for mirrors 2 and 3.
  sb.Pending(slot) = 0x0C;
  WriteSuperblock("info.bin.new", sb);
  Restore("2/f", m2);
  Restore("3/f", m3);
  // Puts the old superblock back, so the new data can only be found through "info.bin.new".
  Restore("info.bin", info);
  // Mirror 0 is damaged as well: the pending mirrors must not be taken.
  bytes broken = Host("0/f");
  // Leaves mirror 1 as the only copy that is both not pending and intact, which makes the choice
  // below unambiguous.
  broken[0] ^= 1;
  PutHost("0/f", broken);

  ASSERT_GT(Mount(), 0);
  EXPECT_EQ(Outer("f"), MirrorPath(1, "f"));
  EXPECT_EQ(Get("f"), v2);
  EXPECT_EQ(fs::file_size(store_ + "/info.bin.new"), 0u);
  Superblock now = ReadSuperblock();
  EXPECT_TRUE(now.DigestOk());
  // 1100 is the size of the second version, so the rewritten "info.bin" took its entry from
  // "info.bin.new".
  EXPECT_EQ(now.Size(now.Find("f")), 1100);
}

// A crash while "info.bin.new" was being written, after mirror 0 took the
// new data: the old superblock and mirror 1 still agree.
TEST_F(VfsNvramTest, AHalfWrittenInfoBinNewFallsBackToInfoBin) {
  ASSERT_GT(Mount(), 0);
  // Both versions have 900 bytes and so equally long stored copies; the length cannot tell them
  // apart.
  bytes v1 = Pattern(900, 1), v2 = Pattern(900, 2);
  ASSERT_EQ(Put("f", v1), 0);
  SavedCopy m1 = Save("1/f"), m2 = Save("2/f"), m3 = Save("3/f"), info = Save("info.bin");
  ASSERT_EQ(Put("f", v2), 0);
  Umount();
  bytes fresh = Host("info.bin");
  // The digest sits in the last 16 bytes, so a block cut in half cannot pass the check.
  PutHost("info.bin.new", bytes(fresh.begin(), fresh.begin() + (long)fresh.size() / 2));
  Restore("1/f", m1);
  Restore("2/f", m2);
  Restore("3/f", m3);
  Restore("info.bin", info);

  log_.clear();
  ASSERT_GT(Mount(), 0);
  EXPECT_FALSE(Logged("W:nvram: superblock is broken, NVRAM initialized"));
  // Mirror 0 holds the second version, which does not match the old superblock's digest, so the
  // first match is mirror 1.
  EXPECT_EQ(Outer("f"), MirrorPath(1, "f"));
  EXPECT_EQ(Get("f"), v1);
  // Closing the reader in Get has flushed the recovered version over mirror 0, so the mirrors
  // agree again.
  EXPECT_EQ(Host("0/f"), StoredCopy(v1, 512));
}

TEST_F(VfsNvramTest, AnotherGeometryReinitialisesTheStore) {
  ASSERT_GT(Mount(), 0);
  ASSERT_EQ(Put("f", Pattern(10)), 0);
  // The stored superblock records 32 blocks. A mount with 16 does not adapt it but starts empty,
  // and the file is gone.
  Remount("nr_block=16");
  EXPECT_TRUE(Logged("W:nvram: superblock is broken, NVRAM initialized"));
  EXPECT_EQ(kzm_fs_open("/nv/f", 1, 0), err(KZM_SC_NOENT));
}

TEST_F(VfsNvramTest, AMissingMirrorFolderIsRecreatedAndRefilled) {
  ASSERT_GT(Mount(), 0);
  bytes plain = Pattern(600, 8);
  ASSERT_EQ(Put("f", plain), 0);
  Umount();
  fs::remove_all(store_ + "/2");
  ASSERT_GT(Mount(), 0);
  EXPECT_TRUE(Logged("W:nvram: directory for mirror 2 is not found, recreated"));
  EXPECT_TRUE(fs::is_directory(store_ + "/2"));
  // No file is opened after the mount, so the refill has to happen without one; the unmount is the
  // last point at which it can.
  Umount();
  EXPECT_EQ(Host("2/f"), StoredCopy(plain, 512));
}

TEST_F(VfsNvramTest, FlushAndCloseReportAFailedMirror) {
  ASSERT_GT(Mount(), 0);
  bytes v1 = Pattern(600, 1), v2 = Pattern(600, 2);
  ASSERT_EQ(Put("f", v1), 0);
  // Mirror 1 becomes a plain file: its copies cannot be written.
  fs::remove_all(store_ + "/1");
  PutHost("1", {0});
  int32_t fd = kzm_fs_open("/nv/f", 3, 0);
  ASSERT_EQ(kzm_fs_write(fd, v2.data(), 600), 600);
  EXPECT_EQ(kzm_fs_fflush(fd), err(KZM_SC_IO));
  // The close reports the error again, because mirror 1 is still unwritten after the failed flush.
  EXPECT_EQ(kzm_fs_close(fd), err(KZM_SC_IO));
  // The other mirrors and the superblock hold the new data.
  EXPECT_EQ(Host("0/f"), StoredCopy(v2, 512));
  EXPECT_EQ(Host("3/f"), StoredCopy(v2, 512));
  // With the plain file out of the way, the next mount can make the mirror folder again.
  fs::remove(store_ + "/1");
  Remount();
  EXPECT_EQ(Get("f"), v2);
}

// The superblock records the size the stored copies have: a flush of one
// file while another has unflushed growth keeps that one loadable.
TEST_F(VfsNvramTest, TheSuperblockDescribesStoredCopiesOnly) {
  ASSERT_GT(Mount(), 0);
  bytes a = Pattern(100, 1);
  ASSERT_EQ(Put("a", a), 0);
  int32_t fd = kzm_fs_open("/nv/a", 3, 0);
  ASSERT_EQ(kzm_fs_lseek(fd, 0, 2), 100);
  bytes more = Pattern(2000, 2);
  ASSERT_EQ(kzm_fs_write(fd, more.data(), 2000), 2000);
  // Flushing "b" writes the superblock, which also holds the entry of "a" while "a" has 2000
  // unflushed bytes.
  ASSERT_EQ(Put("b", Pattern(10)), 0);
  Superblock sb = ReadSuperblock();
  int slot = sb.Find("a");
  ASSERT_GE(slot, 0);
  // Still the flushed 100, not the 2100 bytes in memory: size and digest must describe the same
  // stored copy, or "a" would be dropped at the next mount.
  EXPECT_EQ(sb.Size(slot), 100);
  bytes copy = Host("0/a");
  EXPECT_EQ(sb.Digest(slot), Md5(copy.data(), copy.size()));
  ASSERT_EQ(kzm_fs_close(fd), 0);
  EXPECT_EQ(ReadSuperblock().Size(slot), 2100);
}

TEST_F(VfsNvramTest, AHandleOfADeletedFileNeverReachesItsSlotsNextFile) {
  ASSERT_GT(Mount(), 0);
  ASSERT_EQ(Put("old", Pattern(50)), 0);
  int32_t fd = kzm_fs_open("/nv/old", 3, 0);
  ASSERT_GT(fd, 0);
  ASSERT_EQ(kzm_fs_unlink("/nv/old"), 0);
  bytes fresh = Pattern(40, 3);
  ASSERT_EQ(Put("new", fresh), 0);
  EXPECT_EQ(kzm_fs_write(fd, "xxxx", 4), err(KZM_SC_NOENT));
  // The close succeeds although the file is gone, and must not flush into the entry that "new" may
  // have taken over.
  EXPECT_EQ(kzm_fs_close(fd), 0);
  EXPECT_EQ(Get("new"), fresh);
}

// A superblock with a good digest but contents no mount could have
// written: nothing outside the pool is touched, good files still load.
TEST_F(VfsNvramTest, ACraftedSuperblockIsCheckedBeforeUse) {
  ASSERT_GT(Mount(), 0);
  const char *names[] = {"good", "huge", "negative", "unterminated", "dotdot", "dup", "pending"};
  for (const char *n : names) ASSERT_EQ(Put(n, Pattern(30)), 0);
  ASSERT_EQ(Put("dup2", Pattern(30, 7)), 0);
  Umount();
  Superblock sb = ReadSuperblock();
  // 1u << 30 is over a thousand million bytes against a pool of 16384.
  Put32(sb.plain, sb.Entry(sb.Find("huge")) + 144, 1u << 30);
  // Read as a signed 32-bit size this is the lowest negative value, which a check against the
  // upper limit alone would let through.
  Put32(sb.plain, sb.Entry(sb.Find("negative")) + 144, 0x80000000u);
  // Fills all 16 bytes of the name field, leaving no terminating zero.
  std::memset(sb.plain.data() + sb.Entry(sb.Find("unterminated")) + 168, 'u', 16);
  std::strcpy((char *)sb.plain.data() + sb.Entry(sb.Find("dotdot")) + 168, "..");
  // The entry is looked up by its old name before strcpy overwrites it. Afterwards two entries are
  // called "dup", and the first one holds different data.
  std::strcpy((char *)sb.plain.data() + sb.Entry(sb.Find("dup2")) + 168, "dup");
  // Bits 4 to 7 name mirrors that the default four, 0 to 3, do not have. The file must still load,
  // so such bits may not count against it.
  sb.Pending(sb.Find("pending")) = 0xF0;
  WriteSuperblock("info.bin", sb);

  ASSERT_GT(Mount(), 0);
  EXPECT_EQ(Get("good"), Pattern(30));
  // Pattern(30) is the first "dup"; the renamed entry was written with Pattern(30, 7).
  EXPECT_EQ(Get("dup"), Pattern(30));
  EXPECT_EQ(Get("pending"), Pattern(30));
  EXPECT_TRUE(Logged("W:nvram: module 'huge' is broken"));
  EXPECT_TRUE(Logged("W:nvram: module 'negative' is broken"));
  for (const char *n : {"huge", "negative"})
    EXPECT_EQ(kzm_fs_open((std::string("/nv/") + n).c_str(), 1, 0), err(KZM_SC_NOENT));
  std::vector<std::string> listed;
  int32_t dd = kzm_fs_opendir("/nv");
  while (const char *n = kzm_fs_readdir(dd)) listed.push_back(n);
  kzm_fs_closedir(dd);
  EXPECT_EQ(listed, (std::vector<std::string>{"good", "dup", "pending"}));
  // The copies behind a dropped duplicate name are the first file's: kept.
  EXPECT_TRUE(fs::exists(MirrorPath(0, "dup")));
}

TEST_F(VfsNvramTest, TheEarlierLayoutIsReadAndReplaced) {
  ASSERT_GT(Mount(), 0);
  bytes plain = Pattern(700, 5);
  ASSERT_EQ(Put("f", plain), 0);
  Umount();
  // Rebuild the superblock in the earlier layout: 40-byte status records.
  Superblock now = ReadSuperblock();
  Superblock old;
  // Only the 40 header bytes are carried over. The entries have to be rebuilt because the status
  // records in them are of another size.
  old.plain.assign(now.plain.begin(), now.plain.begin() + kHeader);
  Put32(old.plain, 0, 0xDA38C059u);
  for (int slot = 0; slot < 32; ++slot) {
    // Five records of 40 bytes and the same 64-byte tail as today: 200 + 64 = 264, against 184
    // now.
    bytes entry(264, 0);
    const uint8_t *cur = now.plain.data() + now.Entry(slot);
    // An entry has room for five records whatever the number of mirrors, so all five are
    // converted.
    for (int m = 0; m < 5; ++m) {
      std::memcpy(entry.data() + 40 * m, cur + 24 * m, 16);           // creation, modification
      std::memcpy(entry.data() + 40 * m + 28, cur + 24 * m + 16, 4);  // size, low half
    }
    // Size, pending byte, digest and name keep their relative places; only their start moves from
    // 120 to 200.
    std::memcpy(entry.data() + 200, cur + 120, 64);
    old.plain.insert(old.plain.end(), entry.begin(), entry.end());
  }
  size_t trailer = now.Entry(32);
  old.plain.insert(old.plain.end(), now.plain.begin() + (long)trailer, now.plain.end());
  // The first word and this one, 20 bytes before the end, both differ from today's values.
  // WriteSuperblock then renews the digest over the rebuilt block.
  Put32(old.plain, old.plain.size() - 20, 0xD97E462Du);
  WriteSuperblock("info.bin", old);

  log_.clear();
  ASSERT_GT(Mount(), 0);
  EXPECT_FALSE(Logged("W:nvram: superblock is broken, NVRAM initialized"));
  EXPECT_EQ(Get("f"), plain);
  // Storing any file rewrites the superblock, and it comes out in the current layout and size.
  ASSERT_EQ(Put("g", {1}), 0);
  Superblock rewritten = ReadSuperblock();
  EXPECT_EQ(Get32(rewritten.plain, 0), 0xDA38C05Au);
  EXPECT_EQ(rewritten.plain.size(), 84u + 32 * kEntry);
  EXPECT_TRUE(rewritten.DigestOk());
}

// ---- the order of writes, seen through a recording backing driver ----

// "rec" passes everything to the file system below its fsroot and records
// each file's writes and flushes; writes to the file named fail_path fail.
struct Recorder {
  std::mutex lock;
  std::vector<std::string> events;
  std::string fail_path;
  void Note(const std::string &event) {
    std::lock_guard<std::mutex> g(lock);
    // Repeats in a row are folded into one event, so the expected lists do not depend on how many
    // write calls a file takes.
    if (events.empty() || events.back() != event) events.push_back(event);
  }
};
// The driver's operations are plain functions that get no pointer to the test, so they reach the
// recorder through this global. It must be set before a file on "rec" is written or flushed.
Recorder *g_rec;

struct RecMount {
  char root[256];
};
struct RecFile {
  int32_t fd;
  char rel[64];
};

// The operations receive their per-file memory as an untyped pointer; its size is the one
// kRecDriver asks for.
RecFile *rec_file(void *fw) { return static_cast<RecFile *>(fw); }
const RecMount *rec_mount_of(void *fw) {
  // The word just before a file's memory holds the pointer to its mount's memory, so this depends
  // on how the file system layer lays out its handles.
  return static_cast<const RecMount *>(static_cast<void **>(fw)[-1]);
}

int32_t rec_init(void *) { return 0; }
void rec_finish(void *) {}
int32_t rec_mount(void *mw, const char *, const char *fsroot, const char *) {
  std::snprintf(static_cast<RecMount *>(mw)->root, 256, "%s", fsroot);
  return 0;
}
void rec_umount(void *) {}
int32_t rec_conv(void *mw, const char *, const char *rest, char *out, uint32_t size) {
  // A rest of "/" adds nothing, so the mount point itself becomes "/store" and not "/store/".
  int n = std::snprintf(out, size, "%s%s", static_cast<RecMount *>(mw)->root,
                        std::strcmp(rest, "/") ? rest : "");
  // snprintf returns the length it needed without the final zero, so a result equal to size has
  // already been cut.
  return n >= 0 && (uint32_t)n < size ? 0 : err(KZM_SC_NAMETOOLONG);
}
int32_t rec_open(void *fw, const char *path, uint32_t flags, uint32_t mode) {
  RecFile *f = rec_file(fw);
  // The extra 1 skips the slash after the root: with root "/store", the path "/store/0/f" is
  // recorded as "0/f".
  size_t root = std::strlen(rec_mount_of(fw)->root) + 1;
  std::snprintf(f->rel, sizeof f->rel, "%s", std::strlen(path) > root ? path + root : "");
  f->fd = kzm_fs_open(path, flags, mode);
  // The inner handle stays in the file's memory; the caller only gets 0 or the error.
  return f->fd < 0 ? f->fd : 0;
}
int32_t rec_close(void *fw) { return kzm_fs_close(rec_file(fw)->fd); }
int64_t rec_lseek(void *fw, int64_t offset, int32_t whence) {
  return kzm_fs_lseek64(rec_file(fw)->fd, offset, whence);
}
int32_t rec_read(void *fw, void *buf, uint32_t size) {
  return kzm_fs_read(rec_file(fw)->fd, buf, size);
}
int32_t rec_readv(void *fw, const kzm_iovec *iov, int32_t n) {
  return kzm_fs_readv(rec_file(fw)->fd, iov, n);
}
bool rec_fails(void *fw) {
  // The attempt is noted before it is decided, so a refused write also appears in the events. Note
  // takes the same non-recursive mutex, so it must return before the lock below is taken.
  g_rec->Note("write " + std::string(rec_file(fw)->rel));
  std::lock_guard<std::mutex> g(g_rec->lock);
  return g_rec->fail_path == rec_file(fw)->rel;
}
int32_t rec_write(void *fw, const void *buf, uint32_t size) {
  return rec_fails(fw) ? err(KZM_SC_IO) : kzm_fs_write(rec_file(fw)->fd, buf, size);
}
int32_t rec_writev(void *fw, const kzm_iovec *iov, int32_t n) {
  return rec_fails(fw) ? err(KZM_SC_IO) : kzm_fs_writev(rec_file(fw)->fd, iov, n);
}
int32_t rec_fflush(void *fw) {
  // Flushes are noted even after a refused write and are never made to fail by fail_path.
  g_rec->Note("flush " + std::string(rec_file(fw)->rel));
  return kzm_fs_fflush(rec_file(fw)->fd);
}
int32_t rec_fstat(void *fw, kzm_stat *st) { return kzm_fs_fstat(rec_file(fw)->fd, st); }
// Truncation is not offered, so nothing above "rec" can empty a file this way without the call
// failing.
int64_t rec_ftrunc(void *, int64_t) { return err(KZM_SC_NOSYS); }
int32_t rec_lstat(void *, const char *path, kzm_stat *st) { return kzm_fs_lstat(path, st); }
int64_t rec_ltrunc(void *, const char *, int64_t) { return err(KZM_SC_NOSYS); }
int32_t rec_unlink(void *, const char *path) { return kzm_fs_unlink(path); }
int32_t rec_move(void *, const char *, const char *, uint8_t) { return err(KZM_SC_NOSYS); }
int32_t rec_link(void *, const char *, const char *) { return err(KZM_SC_NOSYS); }
int32_t rec_mkdir(void *, const char *path, uint32_t mode) { return kzm_fs_mkdir(path, mode); }
int32_t rec_rmdir(void *, const char *path) { return kzm_fs_rmdir(path); }
int32_t rec_opendir(void *fw, const char *path) {
  // A directory handle shares the fd field with files, as one handle is never both.
  rec_file(fw)->fd = kzm_fs_opendir(path);
  return rec_file(fw)->fd < 0 ? rec_file(fw)->fd : 0;
}
const char *rec_readdir(void *fw) { return kzm_fs_readdir(rec_file(fw)->fd); }
int32_t rec_closedir(void *fw) { return kzm_fs_closedir(rec_file(fw)->fd); }
int32_t rec_fctrl(void *, uint32_t, va_list) { return err(KZM_SC_NOSYS); }

// The entries are matched by position, so their order must follow kzm_filesys_ops. rec_conv fills
// two neighbouring places.
const kzm_filesys_ops kRecOps = {
    rec_init,  rec_finish, rec_mount,   rec_umount,  rec_conv,     rec_conv,   rec_open,
    rec_close, rec_lseek,  rec_read,    rec_readv,   rec_write,    rec_writev, rec_fflush,
    rec_fstat, rec_ftrunc, rec_lstat,   rec_ltrunc,  rec_unlink,   rec_move,   rec_link,
    rec_mkdir, rec_rmdir,  rec_opendir, rec_readdir, rec_closedir, rec_fctrl};

// The name is what "fstype=rec" selects and what kzm_fs_delfs is given; the two sizes reserve the
// mount and file memory that the functions above cast to.
const kzm_filesys kRecDriver = {"rec",
                                KZM_FILESYS_MAGIC,
                                &kRecOps,
                                0,
                                (int32_t)sizeof(RecMount),
                                (int32_t)sizeof(RecFile),
                                0x00F3,
                                0};

// Stacks "/nv" on "rec", and "rec" on the host folder mounted at "/". The host helpers of the base
// fixture still see the same store.
class VfsNvramOrderTest : public VfsNvramTest {
 protected:
  void SetUp() override {
    VfsNvramTest::SetUp();
    g_rec = &rec_;
    ASSERT_GT(kzm_fs_addfs(&kRecDriver), 0);
    // Maps "/" to the temporary folder, so the path "/store" that MountRec passes on is store_ on
    // the host.
    ASSERT_GT(kzm_fs_mount("/", root_.c_str(), "fs", nullptr), 0);
  }
  void TearDown() override {
    if (mounted_) {
      EXPECT_EQ(kzm_fs_umount("/nv"), 0);
      // Cleared so that the base TearDown does not unmount "/nv" a second time. "/nv" has to go
      // first, since its last flush still passes through "rec" and "/".
      mounted_ = false;
    }
    EXPECT_EQ(kzm_fs_umount("/"), 0);
    EXPECT_EQ(kzm_fs_delfs("rec"), 0);
    VfsNvramTest::TearDown();
  }
  int32_t MountRec(const std::string &options) {
    // The options follow the comma, and an empty string leaves a trailing comma that the mount
    // accepts.
    int32_t r = kzm_fs_mount("/nv", "/store", "nvram", ("fstype=rec," + options).c_str());
    mounted_ = r > 0;
    return r;
  }
  // Returns what was recorded and empties the list, so calling it before a step discards the
  // events of the mount or earlier writes.
  std::vector<std::string> TakeEvents() {
    std::lock_guard<std::mutex> g(rec_.lock);
    std::vector<std::string> out = rec_.events;
    rec_.events.clear();
    return out;
  }
  // The path is compared whole and relative to the store, so "info.bin" does not stop
  // "info.bin.new". An empty string lets writes through again.
  void FailWrites(const std::string &rel) {
    std::lock_guard<std::mutex> g(rec_.lock);
    rec_.fail_path = rel;
  }
  Recorder rec_;
};

using EventList = std::vector<std::string>;

TEST_F(VfsNvramOrderTest, AFlushWritesMirrorsThenInfoBinNewThenInfoBinEachFlushed) {
  ASSERT_GT(MountRec("nr_mirror=3"), 0);
  TakeEvents();
  ASSERT_EQ(Put("f", Pattern(700)), 0);
  // After each mirror but the last, "info.bin.new" records the progress; after the last,
  // "info.bin" takes over. The closing flush with no write before it is the emptying of
  // "info.bin.new".
  EXPECT_EQ(
      TakeEvents(),
      (EventList{"write 0/f", "flush 0/f", "write info.bin.new", "flush info.bin.new", "write 1/f",
                 "flush 1/f", "write info.bin.new", "flush info.bin.new", "write 2/f", "flush 2/f",
                 "write info.bin", "flush info.bin", "flush info.bin.new"}));
  // Nothing changed: a close writes nothing.
  EXPECT_TRUE(Get("f") == Pattern(700));
  EXPECT_EQ(TakeEvents(), EventList{});
}

// Only the last mirror needs writing: its new status reaches
// "info.bin.new" before "info.bin" is rewritten.
TEST_F(VfsNvramOrderTest, ALoneLastMirrorIsRecordedInInfoBinNewFirst) {
  ASSERT_GT(MountRec("nr_mirror=2"), 0);
  bytes v1 = Pattern(700, 1), v2 = Pattern(700, 2);
  ASSERT_EQ(Put("f", v1), 0);
  FailWrites("0/f");
  TakeEvents();
  EXPECT_EQ(Put("f", v2), err(KZM_SC_IO));
  // The refused write to mirror 0 is followed by no superblock write, because no mirror has the
  // new data yet. Mirror 1 is then the first good copy.
  EXPECT_EQ(TakeEvents(), (EventList{"write 0/f", "flush 0/f", "write 1/f", "flush 1/f",
                                     "write info.bin.new", "flush info.bin.new", "write info.bin",
                                     "flush info.bin", "flush info.bin.new"}));
  // A crash now (mirror 0 half written) still finds the new data.
  Superblock sb = ReadSuperblock();
  EXPECT_EQ(sb.Digest(sb.Find("f")), Md5(Host("1/f").data(), Host("1/f").size()));
}

TEST_F(VfsNvramOrderTest, AFailedInfoBinKeepsInfoBinNewAndIsReported) {
  ASSERT_GT(MountRec("nr_mirror=2"), 0);
  bytes v1 = Pattern(700, 1), v2 = Pattern(700, 2);
  ASSERT_EQ(Put("f", v1), 0);
  FailWrites("info.bin");
  int32_t fd = kzm_fs_open("/nv/f", 3, 0);
  ASSERT_EQ(kzm_fs_write(fd, v2.data(), 700), 700);
  EXPECT_EQ(kzm_fs_fflush(fd), err(KZM_SC_IO));
  Superblock pending = ReadSuperblock("info.bin.new");
  ASSERT_TRUE(pending.DigestOk());
  // Mirror 0 already holds the second version and "info.bin.new" describes it, so the failed
  // "info.bin" costs nothing.
  EXPECT_EQ(pending.Digest(pending.Find("f")), Md5(Host("0/f").data(), Host("0/f").size()));
  // Still dirty: the close tries again and succeeds.
  FailWrites("");
  EXPECT_EQ(kzm_fs_close(fd), 0);
  EXPECT_EQ(fs::file_size(store_ + "/info.bin.new"), 0u);
  Umount();
  ASSERT_GT(MountRec("nr_mirror=2"), 0);
  EXPECT_EQ(Get("f"), v2);
}

TEST_F(VfsNvramOrderTest, AMountThatFindsInfoBinNewRewritesInfoBinBeforeEmptyingIt) {
  ASSERT_GT(MountRec(""), 0);
  ASSERT_EQ(Put("f", Pattern(100)), 0);
  Umount();
  fs::copy_file(store_ + "/info.bin", store_ + "/info.bin.new",
                fs::copy_options::overwrite_existing);
  // Drops the events of the first mount, the write and the unmount, leaving only those of the next
  // mount.
  TakeEvents();
  ASSERT_GT(MountRec(""), 0);
  // "info.bin" is written and flushed before "info.bin.new" is emptied, so there is a complete
  // superblock on disk at every moment.
  EXPECT_EQ(TakeEvents(), (EventList{"write info.bin", "flush info.bin", "flush info.bin.new"}));
  EXPECT_EQ(fs::file_size(store_ + "/info.bin.new"), 0u);
  EXPECT_EQ(Get("f"), Pattern(100));
}

}  // namespace
}  // namespace vfs_test
