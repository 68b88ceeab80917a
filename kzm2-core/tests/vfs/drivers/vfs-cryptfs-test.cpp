// The encrypted file system mounted at "/c" over the folder "/store" of a
// host-folder mount: contents enciphered per 32-byte cell, everything else
// passed through.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/rc4.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "kzm-error.h"
#include "kzm-sysdep.h"
#include "kzm-thread.h"
#include "vfs/vfs-fixture.h"

namespace vfs_test {
namespace {

namespace fs = std::filesystem;
using bytes = std::vector<uint8_t>;

// Two mask and addend pairs. The "key=" option lists them in this order as 16 hex digits each, 64
// in all.
struct Constants {
  uint64_t mask1, addend1, mask2, addend2;
};

// The built-in constants: every store ever written depends on them.
const Constants kBuiltIn = {0x1017c929488b6229ull, 0x02df8905596e9c6full, 0x020ca22b9984b91dull,
                            0xc9648807d6af5b22ull};

// The cell key and keystream worked out independently of the driver and of
// the platform's own RC4.
bytes CellKey(const Constants &c, uint64_t n) {
  // Unsigned arithmetic wraps at 64 bits, and the cipher relies on that. With the constants of the
  // key setting test and n = 0, u is 0x0123456789abcdee and v is 0x0123456789abcdef + 42 =
  // 0x0123456789abce19.
  uint64_t u = ((n + 1) ^ c.mask1) + c.addend1, v = (~n ^ c.mask2) + c.addend2;
  // The halves are interleaved, both high words before both low ones. The example above gives
  // 01234567, 01234567, 89abcdee, 89abce19.
  uint32_t words[4] = {(uint32_t)(u >> 32), (uint32_t)(v >> 32), (uint32_t)u, (uint32_t)v};
  bytes key;
  // Words go out with the high byte first whatever the host's byte order, so 0x89abcdee becomes 89
  // ab cd ee.
  for (uint32_t w : words)
    for (int s = 24; s >= 0; s -= 8) key.push_back((uint8_t)(w >> s));
  return key;
}

// RC4 XORs its keystream into the input, so enciphering zeros yields the bare keystream. The key
// is set afresh for the cell, which lets a cell be worked out without those before it.
bytes Cell(const Constants &c, uint64_t n) {
  bytes key = CellKey(c, n), zeros(32), out(32);
  RC4_KEY state;
  RC4_set_key(&state, 16, key.data());
  RC4(&state, 32, zeros.data(), out.data());
  return out;
}

bytes Stored(const Constants &c, const bytes &plain) {
  bytes out(plain.size());
  for (size_t x = 0; x < plain.size(); x += 32) {
    // The key index jumps by 16 extra at a 512-byte block edge: offset 480 has index 15, offset
    // 512 has 16 + 16 = 32, and offset 1024 has 32 + 32 = 64. Indexes 16 to 31 are not used.
    bytes cell = Cell(c, x / 32 + 16 * (x / 512));
    // The last cell may be partial. Its unused keystream is dropped, so the stored file is exactly
    // as long as the plain one.
    for (size_t i = x; i < plain.size() && i < x + 32; ++i) out[i] = plain[i] ^ cell[i - x];
  }
  return out;
}

class VfsCryptfsTest : public VfsThreadedTest {
 protected:
  void SetUp() override {
    VfsThreadedTest::SetUp();
    char pattern[] = "/tmp/vfs-cryptfs-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    fs::create_directories(root_ + "/store");
    fs::create_directories(root_ + "/c");
    // Mounts name their driver by string, so both drivers are registered before the first mount.
    ASSERT_GT(kzm_fs_addfs(kzm_sysdep_get_fs_driver()), 0);
    ASSERT_GT(kzm_fs_addfs(kzm_fs_cryptfs_driver()), 0);
    // The root mount comes first because "/store" in the next line is a path inside it. The same
    // folder therefore stays reachable unenciphered-by-driver as "/store" and deciphered as "/c".
    ASSERT_GT(kzm_fs_mount("/", root_.c_str(), "fs", nullptr), 0);
    ASSERT_GT(kzm_fs_mount("/c", "/store", "cryptfs", nullptr), 0);
  }
  void TearDown() override {
    // Undone in reverse: "/c" rests on "/", and the drivers are removed only once their mounts are
    // gone.
    EXPECT_EQ(kzm_fs_umount("/c"), 0);
    EXPECT_EQ(kzm_fs_umount("/"), 0);
    EXPECT_EQ(kzm_fs_delfs("cryptfs"), 0);
    EXPECT_EQ(kzm_fs_delfs("fs"), 0);
    VfsThreadedTest::TearDown();
    fs::remove_all(root_);
  }

  // Reads through the C++ library and so bypasses the file system under test. A missing file gives
  // an empty vector, not an error.
  bytes Host(const std::string &path) {
    std::ifstream in(root_ + path, std::ios::binary);
    return bytes(std::istreambuf_iterator<char>(in), {});
  }

  // The default flags 0x32 are write, create and truncate. Returns the error of a failed open,
  // otherwise what the write returned, so one comparison with the size covers both steps.
  int32_t Put(const char *path, const bytes &data, uint32_t flags = 0x32) {
    int32_t fd = kzm_fs_open(path, flags, 0644);
    if (fd < 0) return fd;
    int32_t n = kzm_fs_write(fd, data.data(), (uint32_t)data.size());
    kzm_fs_close(fd);
    return n;
  }

  // Reads with a single call, so files over 70000 bytes would come back cut. Fatal assertions need
  // a void function, hence the EXPECT checks and the guards on fd.
  bytes Get(const char *path) {
    int32_t fd = kzm_fs_open(path, 1, 0);
    EXPECT_GT(fd, 0) << path;
    bytes out(70000);
    int32_t n = fd > 0 ? kzm_fs_read(fd, out.data(), (uint32_t)out.size()) : 0;
    EXPECT_GE(n, 0);
    out.resize(n > 0 ? (size_t)n : 0);
    if (fd > 0) kzm_fs_close(fd);
    return out;
  }

  std::string root_;
};

TEST_F(VfsCryptfsTest, StoredBytesAreTheCellCipherOfThePlainBytes) {
  // 1000 bytes cover one whole 512-byte block and part of a second, and end 8 bytes into a cell
  // (31 * 32 = 992).
  bytes plain = Pattern(1000);
  ASSERT_EQ(Put("/c/f", plain), 1000);
  bytes stored = Host("/store/f");
  ASSERT_EQ(stored.size(), 1000u);
  EXPECT_NE(stored, plain);
  EXPECT_EQ(stored, Stored(kBuiltIn, plain));
  EXPECT_EQ(Get("/c/f"), plain);
  // The same file read beside the encrypted mount comes back as stored.
  EXPECT_NE(Get("/store/f"), plain);
}

TEST_F(VfsCryptfsTest, GoldenKeystreamOfTheBuiltInConstants) {
  // A file of zeros is stored as the keystream itself. 560 bytes reach past the cell at 512, which
  // ends at 544.
  ASSERT_EQ(Put("/c/zeros", bytes(560)), 560);
  bytes stored = Host("/store/zeros");
  ASSERT_EQ(stored.size(), 560u);
  // Offsets 0, 32 and 512 start the cells of key index 0, 1 and 32; offset
  // 40 is keystream byte 8 of cell 1.
  struct Case {
    size_t offset;
    bytes expected;
  } const cases[] = {
      {0, {0xb3, 0x68, 0x30, 0xd2, 0x07, 0x93, 0xc0, 0x6c}},
      {32, {0xe7, 0x14, 0x30, 0x5d, 0xfe, 0x63, 0xc6, 0x73}},
      {40, {0x6e, 0x4e, 0x1f, 0xf3, 0xa7, 0x79, 0x4a, 0x81}},
      {512, {0x95, 0xb1, 0xa9, 0x54, 0xdd, 0xa4, 0x53, 0x8d}},
  };
  // The typed-in bytes pin the format on their own: if the driver and the helpers above changed in
  // the same way, comparing the two would still pass, but this table would not.
  for (const Case &c : cases) {
    bytes got(stored.begin() + (long)c.offset, stored.begin() + (long)c.offset + 8);
    EXPECT_EQ(got, c.expected) << c.offset;
  }
  bytes cell1 = Cell(kBuiltIn, 1);
  EXPECT_EQ(bytes(stored.begin() + 40, stored.begin() + 48), bytes(cell1.begin() + 8, cell1.begin() + 16));
  EXPECT_EQ(bytes(stored.begin() + 512, stored.begin() + 544), Cell(kBuiltIn, 32));
}

TEST_F(VfsCryptfsTest, TheKeySettingReplacesTheBuiltInConstants) {
  fs::create_directories(root_ + "/store2");
  Constants mine = {0x0123456789abcdefull, 0, 0xfedcba9876543210ull, 42};
  // Upper and lower case digits are mixed so that both are shown to be accepted. The last group,
  // 2a, is the addend 42.
  std::string option = "key=0123456789abcdef0000000000000000FEDCBA9876543210000000000000002a";
  ASSERT_GT(kzm_fs_mount("/c2", "/store2", "cryptfs", option.c_str()), 0);
  bytes plain = Pattern(700, 3);
  ASSERT_EQ(Put("/c2/f", plain), 700);
  EXPECT_EQ(Host("/store2/f"), Stored(mine, plain));
  EXPECT_EQ(Get("/c2/f"), plain);
  EXPECT_EQ(kzm_fs_umount("/c2"), 0);

  // In turn: too few digits, a last pair that is not hexadecimal, no value at all, and a quote
  // left open. A refused setting fails the mount and does not fall back to the built-in constants.
  for (const char *bad : {"key=0123", "key=0123456789abcdef0000000000000000FEDCBA987654321000000000000000zz",
                          "key", "key=\"unterminated"}) {
    EXPECT_EQ(kzm_fs_mount("/c2", "/store2", "cryptfs", bad), err(KZM_SC_INVAL)) << bad;
  }
  // Options it does not know leave the built-in constants.
  ASSERT_GT(kzm_fs_mount("/c2", "/store2", "cryptfs", "other=1"), 0);
  ASSERT_EQ(Put("/c2/g", plain), 700);
  EXPECT_EQ(Host("/store2/g"), Stored(kBuiltIn, plain));
  EXPECT_EQ(kzm_fs_umount("/c2"), 0);
  EXPECT_EQ(kzm_fs_mount("/c2", "bad\x01root", "cryptfs", nullptr), err(KZM_SC_INVAL));
}

TEST_F(VfsCryptfsTest, RandomReadsAndRewritesAcrossCellsAndBlocks) {
  // The fixed seed makes the sequence the same in each run, so a failing round can be repeated.
  std::mt19937 rng(7);
  bytes model = Pattern(3000, 5);
  ASSERT_EQ(Put("/c/r", model), 3000);
  int32_t fd = kzm_fs_open("/c/r", 3, 0);
  ASSERT_GT(fd, 0);
  for (int round = 0; round < 300; ++round) {
    // Offsets go up to 39 bytes past the end, so some writes leave a gap and some reads start
    // beyond the file.
    uint32_t at = rng() % ((uint32_t)model.size() + 40);
    uint32_t n = 1 + rng() % 700;
    ASSERT_EQ(kzm_fs_lseek64(fd, at, 0), (int64_t)at);
    if (rng() % 2) {
      bytes data = Pattern(n, (uint32_t)round);
      ASSERT_EQ(kzm_fs_write(fd, data.data(), n), (int32_t)n);
      // The resize fills a gap with zeros, so the driver must make skipped bytes read back as
      // zeros, though on the host they are stored as keystream.
      if (model.size() < at + n) model.resize(at + n);
      std::copy(data.begin(), data.end(), model.begin() + at);
    } else {
      bytes got(n);
      // A read that crosses the end is short and one that starts at or past it gives 0. With 3000
      // bytes, reading 100 at 2950 gives 50.
      int32_t expect = at >= model.size() ? 0 : (int32_t)std::min<size_t>(n, model.size() - at);
      ASSERT_EQ(kzm_fs_read(fd, got.data(), n), expect) << at << "+" << n;
      got.resize((size_t)expect);
      ASSERT_TRUE(std::equal(got.begin(), got.end(), model.begin() + at)) << at << "+" << n;
    }
    // The position moves by the bytes really moved and is not pulled back to the end. With 3000
    // bytes, a read of 100 at 2950 ends at 3000, while one at 3020 stays at 3020.
    ASSERT_EQ(kzm_fs_lseek64(fd, 0, 1), (int64_t)std::min<size_t>(at + n, std::max<size_t>(at, model.size())));
  }
  kzm_fs_close(fd);
  EXPECT_EQ(Get("/c/r"), model);
  EXPECT_EQ(Host("/store/r"), Stored(kBuiltIn, model));
}

TEST_F(VfsCryptfsTest, ARewriteChangesExactlyItsStoredBytes) {
  bytes plain = Pattern(1000);
  ASSERT_EQ(Put("/c/f", plain), 1000);
  bytes before = Host("/store/f");
  int32_t fd = kzm_fs_open("/c/f", 2, 0);  // write-only
  ASSERT_GT(fd, 0);
  const uint8_t three[3] = {1, 2, 3};
  // Bytes 510 and 511 lie in the cell with key index 15, byte 512 in the one with index 32, so
  // three bytes need two keys.
  ASSERT_EQ(kzm_fs_lseek64(fd, 510, 0), 510);  // across a cell and a block edge
  EXPECT_EQ(kzm_fs_write(fd, three, 3), 3);
  uint8_t buf[4];
  // The descriptor stays closed to reading although the write above touched only parts of cells;
  // with a stream cipher the old contents are not needed for that.
  EXPECT_EQ(kzm_fs_read(fd, buf, 4), err(KZM_SC_BADF));
  kzm_fs_close(fd);
  bytes after = Host("/store/f");
  ASSERT_EQ(after.size(), 1000u);
  std::vector<size_t> changed;
  for (size_t i = 0; i < after.size(); ++i)
    if (after[i] != before[i]) changed.push_back(i);
  std::vector<size_t> expected;
  // Under XOR a stored byte changes exactly when its plain byte does, so a position where the
  // pattern already holds the new value must be left out.
  for (size_t i = 510; i < 513; ++i)
    if (plain[i] != three[i - 510]) expected.push_back(i);
  EXPECT_EQ(changed, expected);
  std::copy(three, three + 3, plain.begin() + 510);
  EXPECT_EQ(Get("/c/f"), plain);
}

TEST_F(VfsCryptfsTest, VectorsAppendAndWritesBeyondTheEnd) {
  int32_t fd = kzm_fs_open("/c/v", 0x33, 0644);
  ASSERT_GT(fd, 0);
  uint8_t one = 0x5a;
  // Seeking past the end of the empty file leaves 600 bytes unwritten. They must read as zeros,
  // with the written byte at offset 600 making the size 601.
  ASSERT_EQ(kzm_fs_lseek64(fd, 600, 0), 600);
  EXPECT_EQ(kzm_fs_write(fd, &one, 1), 1);
  kzm_stat st;
  ASSERT_EQ(kzm_fs_fstat(fd, &st), 1);
  uint64_t size = st.st_size;
  EXPECT_EQ(size, 601u);
  bytes expected(601);
  expected[600] = one;
  bytes got(700);
  ASSERT_EQ(kzm_fs_lseek64(fd, 0, 0), 0);
  EXPECT_EQ(kzm_fs_read(fd, got.data(), 700), 601);
  got.resize(601);
  EXPECT_EQ(got, expected);
  EXPECT_EQ(kzm_fs_read(fd, got.data(), 10), 0);
  ASSERT_EQ(kzm_fs_lseek64(fd, 5000, 0), 5000);
  EXPECT_EQ(kzm_fs_read(fd, got.data(), 10), 0);

  bytes a = Pattern(50, 1), b = Pattern(530, 2);
  // An empty vector with a null pointer in the middle must be skipped without ending the transfer:
  // 50 + 0 + 530 = 580.
  kzm_iovec out[] = {{a.data(), 50}, {nullptr, 0}, {b.data(), 530}};
  ASSERT_EQ(kzm_fs_lseek64(fd, 590, 0), 590);
  EXPECT_EQ(kzm_fs_writev(fd, out, 3), 580);
  expected.resize(1170);
  std::copy(a.begin(), a.end(), expected.begin() + 590);
  std::copy(b.begin(), b.end(), expected.begin() + 640);
  bytes x(33), y(2000);
  kzm_iovec in[] = {{x.data(), 33}, {y.data(), 2000}};
  ASSERT_EQ(kzm_fs_lseek64(fd, 7, 0), 7);
  // 1170 bytes less the start at 7 leave 1163. The first vector takes 33, so the second starts at
  // file offset 40 and is filled only partly.
  EXPECT_EQ(kzm_fs_readv(fd, in, 2), 1163);
  EXPECT_TRUE(std::equal(x.begin(), x.end(), expected.begin() + 7));
  EXPECT_TRUE(std::equal(expected.begin() + 40, expected.end(), y.begin()));
  EXPECT_EQ(kzm_fs_readv(fd, in, 0), 0);
  kzm_fs_close(fd);
  EXPECT_EQ(Host("/store/v"), Stored(kBuiltIn, expected));

  fd = kzm_fs_open("/c/v", 0x43, 0);  // read, write, append
  ASSERT_GT(fd, 0);
  // In append mode the seeks do not steer the writes: both bytes land at the end, taking the file
  // from 1170 to 1172 and the position with it.
  ASSERT_EQ(kzm_fs_lseek64(fd, 3, 0), 3);
  EXPECT_EQ(kzm_fs_write(fd, &one, 1), 1);
  ASSERT_EQ(kzm_fs_lseek64(fd, 0, 0), 0);
  EXPECT_EQ(kzm_fs_write(fd, &one, 1), 1);
  EXPECT_EQ(kzm_fs_lseek64(fd, 0, 1), 1172);
  kzm_fs_close(fd);
  expected.push_back(one);
  expected.push_back(one);
  EXPECT_EQ(Get("/c/v"), expected);
}

TEST_F(VfsCryptfsTest, SeekAndUnsupportedCalls) {
  ASSERT_EQ(Put("/c/s", Pattern(100)), 100);
  int32_t fd = kzm_fs_open("/c/s", 1, 0);
  ASSERT_GT(fd, 0);
  struct Case {
    int64_t offset;
    int32_t whence;
    int64_t result;
  } const cases[] = {
      {-1, 0, err(KZM_SC_INVAL)}, {10, 0, 10},  {5, 1, 15},  {-20, 1, err(KZM_SC_INVAL)},
      {-1, 2, 99},                {50, 2, 150}, {0, 3, err(KZM_SC_INVAL)},
      {INT64_MAX, 1, err(KZM_SC_INVAL)},
  };
  // The rows share one descriptor, so their order matters. 10 and then +5 give 15; -20 from there
  // would be -5 and is refused without moving. 50 past the end of 100 gives 150, from where
  // INT64_MAX would overflow.
  for (const Case &c : cases)
    EXPECT_EQ(kzm_fs_lseek64(fd, c.offset, c.whence), c.result) << c.offset << "," << c.whence;
  EXPECT_EQ(kzm_fs_lseek64(fd, 0, 1), 150);
  uint8_t buf[4];
  EXPECT_EQ(kzm_fs_write(fd, buf, 4), err(KZM_SC_BADF));
  EXPECT_EQ(kzm_fs_fctrl(fd, 1, 0), err(KZM_SC_NOSYS));
  EXPECT_EQ(kzm_fs_fflush(fd), 0);
  kzm_fs_close(fd);
  EXPECT_EQ(kzm_fs_open("/c/missing", 1, 0), err(KZM_SC_NOENT));
  EXPECT_EQ(kzm_fs_open("/c/s", 0x92, 0), err(KZM_SC_EXIST));  // exclusive create
}

TEST_F(VfsCryptfsTest, NamesFoldersSizesAndTimesPassThrough) {
  ASSERT_EQ(kzm_fs_mkdir("/c/d", 0777), 0);
  EXPECT_TRUE(fs::is_directory(root_ + "/store/d"));
  ASSERT_EQ(Put("/c/d/a.bin", Pattern(777)), 777);
  ASSERT_EQ(kzm_fs_move("/c/d/a.bin", "/c/d/b.bin", 0), 0);
  EXPECT_TRUE(fs::exists(root_ + "/store/d/b.bin"));

  kzm_stat through, direct;
  ASSERT_EQ(kzm_fs_lstat("/c/d/b.bin", &through), 1);
  ASSERT_EQ(kzm_fs_lstat("/store/d/b.bin", &direct), 1);
  // Comparing the whole record shows that the lower file system's status comes through unaltered,
  // times included.
  EXPECT_EQ(std::memcmp(&through, &direct, sizeof through), 0);
  uint64_t size = through.st_size;
  EXPECT_EQ(size, 777u);
  ASSERT_EQ(kzm_fs_lstat("/c/d", &through), 1);
  EXPECT_EQ(through.st_type, KZM_ST_TYPE_DIR);

  int32_t dd = kzm_fs_opendir("/c/d");
  ASSERT_GT(dd, 0);
  std::vector<std::string> names;
  while (const char *name = kzm_fs_readdir(dd)) names.push_back(name);
  kzm_fs_closedir(dd);
  // The host gives folder entries in no fixed order, so they are sorted before the comparison.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".", "..", "b.bin"}));

  char outer[256];
  // The result is the path one layer down, inside the root mount, and not a host path. It is 1 for
  // an existing entry and 0 for a missing one.
  EXPECT_EQ(kzm_fs_convert_path(outer, "/c/d/b.bin"), 1);
  EXPECT_STREQ(outer, "/store/d/b.bin");
  EXPECT_EQ(kzm_fs_convert_path(outer, "/c/d/none"), 0);

  EXPECT_EQ(kzm_fs_rmdir("/c/d"), err(KZM_SC_NOTEMPTY));
  EXPECT_EQ(kzm_fs_unlink("/c/d/b.bin"), 0);
  EXPECT_EQ(kzm_fs_rmdir("/c/d"), 0);
  EXPECT_FALSE(fs::exists(root_ + "/store/d"));
}

TEST_F(VfsCryptfsTest, TreeOperationsWorkThroughTheMount) {
  bytes plain = Pattern(20000);
  ASSERT_EQ(Put("/plain.bin", plain), 20000);
  ASSERT_EQ(kzm_fs_makedir("/c/x/y", 0777), 0);
  EXPECT_EQ(kzm_fs_copy("/plain.bin", "/c/x/y/copy.bin"), 20000);
  EXPECT_EQ(kzm_fs_compare("/plain.bin", "/c/x/y/copy.bin"), 1);
  // Against the stored file the comparison must fail, which shows that the copy was enciphered on
  // its way in.
  EXPECT_EQ(kzm_fs_compare("/plain.bin", "/store/x/y/copy.bin"), 0);
  EXPECT_EQ(Host("/store/x/y/copy.bin"), Stored(kBuiltIn, plain));
  EXPECT_EQ(kzm_fs_remove("/c/x"), 0);
  EXPECT_FALSE(fs::exists(root_ + "/store/x"));
}

TEST_F(VfsCryptfsTest, AStoreAtTheRootOfTheFileSystem) {
  // With "/" as the store, "/c2/top" has to map to "/top", so joining root and name is tried where
  // the root is nothing but a slash.
  ASSERT_GT(kzm_fs_mount("/c2", "/", "cryptfs", nullptr), 0);
  ASSERT_EQ(Put("/c2/top", Pattern(40)), 40);
  EXPECT_EQ(Host("/top"), Stored(kBuiltIn, Pattern(40)));
  EXPECT_EQ(Get("/c2/top"), Pattern(40));
  EXPECT_EQ(kzm_fs_umount("/c2"), 0);
}

// 4 * 40 = 160 records, so each can be filled with a byte value of its own; beyond 256 the values
// would repeat. At 100 bytes, records also start in the middle of cells.
constexpr int kThreads = 4, kRecords = 40, kSize = 100;

TEST_F(VfsCryptfsTest, ThreadsSharingOneDescriptorNeverInterleaveAWrite) {
  int32_t fd = kzm_fs_open("/c/shared", 0x73, 0644);  // read, write, create, truncate, append
  ASSERT_GT(fd, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // fd and t are captured by value because t changes while the threads start. A thread attaches
    // itself before its first file call and gives its identity back at the end.
    threads.emplace_back([fd, t] {
      int32_t me = kzm_thread_attach();
      for (int i = 0; i < kRecords; ++i) {
        bytes record(kSize, (uint8_t)(t * kRecords + i));
        EXPECT_EQ(kzm_fs_write(fd, record.data(), kSize), kSize);
      }
      kzm_thread_destroy(me);
    });
  }
  for (std::thread &t : threads) t.join();
  kzm_fs_close(fd);
  bytes all = Get("/c/shared");
  ASSERT_EQ(all.size(), (size_t)kThreads * kRecords * kSize);
  std::vector<int> seen(kThreads * kRecords);
  for (size_t at = 0; at < all.size(); at += kSize) {
    // A stretch of 100 equal bytes means that no other write got in between. Counting the values
    // afterwards shows that no record was lost or written twice.
    ASSERT_TRUE(std::all_of(all.begin() + (long)at, all.begin() + (long)at + kSize,
                            [&](uint8_t b) { return b == all[at]; })) << at;
    seen[all[at]]++;
  }
  EXPECT_EQ(seen, std::vector<int>(kThreads * kRecords, 1));
}

}  // namespace
}  // namespace vfs_test
