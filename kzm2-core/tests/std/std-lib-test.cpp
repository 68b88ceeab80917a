// Standard library boot, environment values, random numbers, whole-file and
// stream reading through the file system, mounting by name and the timing
// report line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "heap/global-heap.h"
#include "kzm-heap.h"
#include "kzm-std.h"
#include "kzm-sysdep.h"
#include "kzm-vfs.h"
#include "crypto/prng-std.h"
#include "thread/thread-fixture.h"
#include "std/std-boot.h"
#include "vfs/vfs-boot.h"

namespace {

// These codes have the top bit set and so are negative as int32_t, which keeps them apart from the
// byte counts the same calls return.
const int32_t kBadBufferSize = (int32_t)0x80092004;
const int32_t kBadNodeName = (int32_t)0x80092040;
const int32_t kPathNotFound = (int32_t)0x80092043;
const int32_t kBadArgument = (int32_t)0x80090016;
const int32_t kVoidNode = (int32_t)0x800920c1;

// Bytes 0 to 2: offsets (from byte 8) of revision, build and platform.
std::vector<uint8_t> version_record(const std::string &revision, const std::string &build,
                                    const std::string &platform) {
  // Each text carries its own terminator, and the offsets below step over them. For "r8311" and a
  // build text of 21 characters, build starts at 6 and platform at 5 + 21 + 2 = 28. An offset is a
  // single byte, so the texts before platform must stay short.
  std::string texts = revision + '\0' + build + '\0' + platform + '\0';
  std::vector<uint8_t> record(8 + texts.size());
  record[0] = 0;
  record[1] = (uint8_t)(revision.size() + 1);
  record[2] = (uint8_t)(revision.size() + build.size() + 2);
  std::memcpy(record.data() + 8, texts.data(), texts.size());
  return record;
}

std::string getenv_text(const char *path) {
  char buf[512];
  // The count includes the terminator, so an empty value gives 1 and comes back as "". Results of
  // 0 or less are shown in angle brackets, which lets one string comparison check either a value
  // or an error code.
  int32_t n = std_getenv(path, buf, sizeof buf);
  return n > 0 ? std::string(buf) : "<" + std::to_string(n) + ">";
}

// Thread family, global heap, file system with a host folder mounted at
// "/host", and the standard library booted.
class StdLibTest : public ThreadBootTest {
 protected:
  // The order matters: threads and heap come first, then the file system with its mount, and the
  // library last. TearDown goes the opposite way.
  void SetUp() override {
    ThreadBootTest::SetUp();
    Boot();
    kzm_fs_config config{};
    config.nr_filesys = 2;
    config.nr_mountpoint = 2;
    config.nr_mounttable = 1;
    config.nr_filedesc = 4;
    kzm_fs_boot(fs_memory_.data(), fs_memory_.size() * sizeof fs_memory_[0], &config);
    // mkdtemp writes the chosen name into the pattern, so this has to be a writable array and not
    // a pointer to a literal.
    char pattern[] = "/tmp/std-lib-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    ASSERT_GT(kzm_fs_addfs(kzm_sysdep_get_fs_driver()), 0);
    ASSERT_GT(kzm_fs_mount("/host", folder_.c_str(), "fs", ""), 0);
    // The record is destroyed when SetUp returns, so the tests read what std_boot stored from it.
    std::vector<uint8_t> version = version_record("r8311", "2018-01-24 15:17:59+9", "WIN7");
    std_boot(version.data());
  }

  void TearDown() override {
    std_shutdown();
    EXPECT_EQ(kzm_fs_umount("/host"), 0);  // fails while a file is left open
    EXPECT_EQ(kzm_fs_delfs("fs"), 0);
    kzm_fs_shutdown();
    std::filesystem::remove_all(folder_);
    ThreadBootTest::TearDown();
  }

  void WriteFile(const std::string &name, const std::string &bytes) {
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before a test reads it. Binary mode keeps every byte as given.
    std::ofstream(folder_ + "/" + name, std::ios::binary) << bytes;
  }

  std::string folder_;
  GlobalHeap heap_{0x20000, GlobalHeap::kConventional};
  // 64-bit elements give the file system aligned memory, 65536 bytes in all. As a member it
  // outlives the shutdown in TearDown.
  std::vector<uint64_t> fs_memory_ = std::vector<uint64_t>(8192);
};

TEST_F(StdLibTest, BootStoresTheLibraryVersionValues) {
  // The record passed at boot has no such text, so this value comes from the library itself.
  EXPECT_EQ(getenv_text("/env/kzm2/version"), "2.17.3");
  EXPECT_EQ(getenv_text("/env/kzm2/revision"), "r8311");
  EXPECT_EQ(getenv_text("/env/kzm2/build"), "2018-01-24 15:17:59+9");
  EXPECT_EQ(getenv_text("/env/kzm2/platform"), "WIN7");
}

TEST_F(StdLibTest, SetGetAndOverwrite) {
  // The first three steps write the same path with a short, a longer and an empty value, so a
  // value has to grow and shrink in place of the old one. The last step shows that values stored
  // at boot can be replaced too.
  struct {
    const char *path, *text;
  } const steps[] = {
      {"/env/profile/soft_id_code", "ABC123"},
      {"/env/profile/soft_id_code", "a much longer value than before"},
      {"/env/profile/soft_id_code", ""},
      {"/env/x:y_Z09/v", "colon, digits and underscore are name characters"},
      {"/env/kzm2/version", "9.9.9"},
  };
  for (const auto &s : steps) {
    SCOPED_TRACE(s.path);
    // The result counts the terminator: "ABC123" gives 7 and an empty text gives 1.
    EXPECT_EQ(std_setenv(s.path, s.text), (int32_t)std::strlen(s.text) + 1);
    EXPECT_EQ(getenv_text(s.path), s.text);
  }
  EXPECT_EQ(getenv_text("/env/kzm2/revision"), "r8311");  // neighbours untouched

  char buf[8];
  std::memset(buf, '#', sizeof buf);
  EXPECT_EQ(std_setenv("/env/a", "1234567"), 8);
  // Seven bytes cannot hold seven characters and the terminator. The call fails without writing,
  // so the '#' in the buffer survives.
  EXPECT_EQ(std_getenv("/env/a", buf, 7), kBadBufferSize);
  EXPECT_EQ(buf[0], '#');
  EXPECT_EQ(std_getenv("/env/a", buf, 8), 8);
  EXPECT_STREQ(buf, "1234567");
}

// Paths follow the property document's rules: names of 1 to 36 characters
// of digits, ":", letters and "_"; every value lives under the root "env".
TEST_F(StdLibTest, PathRulesAndBadArguments) {
  // A missing leading slash, a doubled one and a trailing one are all accepted, and the value is
  // found under the regular path.
  EXPECT_EQ(std_setenv("env//kzm2/extra/", "relaxed slashes"), 16);
  EXPECT_EQ(getenv_text("/env/kzm2/extra"), "relaxed slashes");

  // The third name has 37 characters, one more than allowed; the 36-character name further down is
  // accepted.
  struct {
    const char *path;
    int32_t get;
  } const bad[] = {{"/env/a-b", kBadNodeName},
                   {"/env/a.b", kBadNodeName},
                   {"/env/0123456789012345678901234567890123456", kBadNodeName},
                   {"/other/x", kPathNotFound}};  // the root is "env"
  for (const auto &c : bad) {
    SCOPED_TRACE(c.path);
    // Setting reports every failure as -1, while getting tells the reasons apart.
    EXPECT_EQ(std_setenv(c.path, "v"), -1);
    EXPECT_EQ(getenv_text(c.path), "<" + std::to_string(c.get) + ">");
  }
  EXPECT_EQ(std_setenv("/env/012345678901234567890123456789012345", "36 characters"), 14);
  EXPECT_EQ(getenv_text("/env/missing"), "<" + std::to_string(kPathNotFound) + ">");
  // This node exists as the parent of the version values but holds none itself, which is reported
  // differently from a missing path.
  EXPECT_EQ(getenv_text("/env/kzm2"), "<" + std::to_string(kVoidNode) + ">");
  char buf[8];
  EXPECT_EQ(std_setenv(nullptr, "v"), -1);
  EXPECT_EQ(std_setenv("/env/a", nullptr), -1);
  EXPECT_EQ(std_getenv(nullptr, buf, 8), kBadArgument);
  EXPECT_EQ(std_getenv("/env/kzm2/version", nullptr, 8), kBadArgument);
}

TEST_F(StdLibTest, FullStoreRefusesNewValuesAndKeepsOldOnes) {
  std::string value(100, 'v');
  int stored = 0;
  // Counts values of 100 characters plus terminator until the first refusal, so stored is also the
  // number of the path that was refused.
  while (std_setenv(("/env/fill/n" + std::to_string(stored)).c_str(), value.c_str()) == 101)
    ++stored;
  EXPECT_GT(stored, 10);
  // 33 values of 101 bytes would need 3333 bytes, more than the whole document, even before
  // counting names.
  EXPECT_LT(stored, 33);  // the document is one block of 3320 bytes
  for (int i = 0; i < stored; ++i)
    ASSERT_EQ(getenv_text(("/env/fill/n" + std::to_string(i)).c_str()), value) << i;
  // The refused value must not leave an empty node behind, or the result would be the one for a
  // node without a value.
  EXPECT_EQ(getenv_text(("/env/fill/n" + std::to_string(stored)).c_str()),
            "<" + std::to_string(kPathNotFound) + ">");

  // Same-size and shorter values still replace; a longer one that does not
  // fit leaves the old value.
  EXPECT_EQ(std_setenv("/env/fill/n0", std::string(100, 'w').c_str()), 101);
  EXPECT_EQ(std_setenv("/env/fill/n1", std::string(400, 'x').c_str()), -1);
  EXPECT_EQ(getenv_text("/env/fill/n1"), value);
  EXPECT_EQ(std_setenv("/env/fill/n1", "short"), 6);
  EXPECT_EQ(getenv_text("/env/fill/n0"), std::string(100, 'w'));
  EXPECT_EQ(getenv_text("/env/kzm2/platform"), "WIN7");
  // Larger than the whole document, so it would not fit into an empty one either.
  EXPECT_EQ(std_setenv("/env/huge", std::string(4000, 'h').c_str()), -1);
}

// Writes and reads back its own path 300 times. The result tells which step failed: 1 for the
// write, 2 for the read. Values start at id * 1000, so a value from another worker would be
// noticed; worker 0 also grows from one digit to three while the others write.
intptr_t env_worker(void *arg) {
  int id = (int)(intptr_t)arg;
  std::string path = "/env/worker/w" + std::to_string(id);
  for (int i = 0; i < 300; ++i) {
    std::string value = std::to_string(id * 1000 + i);
    if (std_setenv(path.c_str(), value.c_str()) != (int32_t)value.size() + 1) return 1;
    if (getenv_text(path.c_str()) != value) return 2;
  }
  return 0;
}

TEST_F(StdLibTest, ConcurrentWritersKeepTheirOwnValues) {
  std::vector<int32_t> tids;
  for (int i = 0; i < 4; ++i) tids.push_back(kzm_thread_create(env_worker, (void *)(intptr_t)i, 65536, 2));
  for (int32_t tid : tids) {
    ASSERT_GT(tid, 0);
    // Starts at a value the worker does not return, so a join that failed to deliver the result
    // would be noticed.
    intptr_t result = -1;
    EXPECT_EQ(kzm_thread_join(tid, &result), 0);
    EXPECT_EQ(result, 0);
  }
  // The last of the 300 rounds writes i * 1000 + 299, and it must still be there after all threads
  // have ended.
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(getenv_text(("/env/worker/w" + std::to_string(i)).c_str()), std::to_string(i * 1000 + 299));
}

TEST_F(StdLibTest, UnregisteredThreadsAreRefused) {
  int32_t set = 0, get = 0;
  // A thread started through std::thread was not created by kzm_thread_create, so the library does
  // not know it. Both calls must fail, and the stored version must stay as it was.
  std::thread([&] {
    set = std_setenv("/env/kzm2/version", "stranger");
    char buf[32];
    get = std_getenv("/env/kzm2/version", buf, sizeof buf);
  }).join();
  EXPECT_EQ(set, -1);
  EXPECT_LT(get, 0);
  EXPECT_EQ(getenv_text("/env/kzm2/version"), "2.17.3");
}

TEST_F(StdLibTest, RandIsTheStandardGeneratorSeededAtBoot) {
  // A second generator with the same seed runs in step with the library's, so any draw too many or
  // too few would show.
  prng_std reference;
  prng_std_seed(&reference, PRNG_STD_DEFAULT_SEED);
  for (int i = 0; i < 100; ++i) {
    int32_t v = std_rand();
    EXPECT_GE(v, 0);
    EXPECT_EQ((uint32_t)v, prng_std_next(&reference));
  }
  // Returns the seed set before, not the generator's current state: after 100 draws it is still
  // the default seed. The following call gives back 5 in the same way, and 0 is itself taken as an
  // ordinary seed.
  EXPECT_EQ(std_srand(5), PRNG_STD_DEFAULT_SEED);
  EXPECT_EQ(std_srand(0), 5u);
  prng_std_seed(&reference, 0);
  EXPECT_EQ((uint32_t)std_rand(), prng_std_next(&reference));
}

TEST_F(StdLibTest, MountByNameWithoutABootMountTable) {
  // The fixture mounted its folder directly and gave no table, so there is nothing to look names
  // up in, and even "all" is refused.
  EXPECT_EQ(std_mount_by_name("all"), (int32_t)0x80070006);
  EXPECT_EQ(std_umount_by_name("all"), (int32_t)0x80070006);
}

TEST_F(StdLibTest, FileReadReadsUpToSizeBytes) {
  std::string bytes;
  // Multiples of 13 cut to a byte run through all byte values, including NUL and newline, so a
  // reader that treated the file as text would fail.
  for (int i = 0; i < 3000; ++i) bytes += (char)(i * 13);
  WriteFile("data.bin", bytes);
  std::vector<char> buf(4096, 0);
  // The buffer is larger than the file, and the result is the number of bytes actually read.
  EXPECT_EQ(std_file_read("/host/data.bin", buf.data(), 4096), 3000);
  EXPECT_EQ(std::string(buf.data(), 3000), bytes);
  EXPECT_EQ(std_file_read("/host/data.bin", buf.data(), 10), 10);
  WriteFile("empty", "");
  // An empty file gives 0, which is a success; a missing file or a bad argument gives -1.
  EXPECT_EQ(std_file_read("/host/empty", buf.data(), 10), 0);
  EXPECT_EQ(std_file_read("/host/missing", buf.data(), 10), -1);
  EXPECT_EQ(std_file_read("/elsewhere/data.bin", buf.data(), 10), -1);
  EXPECT_EQ(std_file_read("/host/data.bin", buf.data(), 0), -1);
  EXPECT_EQ(std_file_read("/host/data.bin", nullptr, 10), -1);
  EXPECT_EQ(std_file_read(nullptr, buf.data(), 10), -1);
}

// Adapts kzm_fs_read to the stream's callback. Its result is passed on unchanged, so a negative
// code reaches the stream as a read error.
int32_t read_file(int32_t fd, void *buffer, int32_t size, std_istream *) {
  return kzm_fs_read(fd, buffer, (uint32_t)size);
}

TEST_F(StdLibTest, OpenfStreamsAFileAndCloseReleasesIt) {
  WriteFile("lines.txt", "first\nsecond\nthird");
  alignas(8) uint8_t memory[256];
  std_istream *s = std_istream_openf(memory, sizeof memory, read_file, "/host/%s.txt", "lines");
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(Logged("I:std_istream: open /host/lines.txt"));
  char line[64];
  std::vector<std::string> lines;
  while (std_istream_gets(s, line, sizeof line) > 0) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"first\n", "second\n", "third"}));
  // Saved before closing, because std_istream_close sets the field to 0. The second close of the
  // saved descriptor has to fail, which proves that the stream had released it.
  int32_t fd = s->fd;
  EXPECT_EQ(std_istream_close(s), s);
  EXPECT_EQ(s->fd, 0);
  EXPECT_EQ(kzm_fs_close(fd), (int32_t)0x80070009);  // already released
}

// Each way to fail must also give back any descriptor it took: the unmount in TearDown fails while
// a file is open.
TEST_F(StdLibTest, OpenfFailuresReturnNullAndLeaveNothingOpen) {
  alignas(8) uint8_t memory[256];
  EXPECT_EQ(std_istream_openf(memory, sizeof memory, read_file, "/host/%s", "missing"), nullptr);
  EXPECT_TRUE(Logged("W:std_istream: cannot open /host/missing"));
  WriteFile("small", "x");
  // The file exists, so the refusal is due to the buffer alone: 64 bytes cannot hold the header
  // and the least data area.
  EXPECT_EQ(std_istream_openf(memory, 64, read_file, "/host/small"), nullptr);
  EXPECT_TRUE(Logged("W:std_istream: open: illegal buffer size 64"));
  // A path cut to 255 characters is not opened.
  std::string long_name(300, 'n');
  EXPECT_EQ(std_istream_openf(memory, sizeof memory, read_file, "/host/%s", long_name.c_str()),
            nullptr);
  EXPECT_EQ(std_istream_openf(memory, sizeof memory, read_file, nullptr), nullptr);
}

// The first lap only marks the start, and each later one is printed with its distance from the lap
// before: 1120 - 1000 = 120, 4520 - 1120 = 3400 and 4535 - 4520 = 15. With a start alone there are
// no names or times. The largest 64-bit distance must be printed unsigned.
TEST_F(StdLibTest, FormatResultLogsNamesAndLapTimes) {
  // "t result " + name + "=1": 255 characters fit the 256-byte line.
  const std::string fits(244, 'n'), too_long(245, 'n');
  struct {
    std::vector<std::pair<const char *, uint64_t>> laps;
    const char *title;
    int32_t logged;
    std::string line;
  } const cases[] = {
      {{{"start", 1000}, {"make", 1120}, {"resp", 4520}, {"fin", 4535}}, "x", 1,
       "M:bench: x result make/resp/fin=120/3400/15\n"},
      {{{"start", 5}}, "only", 1, "M:bench: only result\n"},
      {{{"s", 0}, {"big", 0}, {"step", 18446744073709551615ull}}, "u", 1,
       "M:bench: u result big/step=0/18446744073709551615\n"},
      {{{"s", 0}, {fits.c_str(), 1}}, "t", 1, "M:bench: t result " + fits + "=1\n"},
      {{{"s", 0}, {too_long.c_str(), 1}}, "t", 0, ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.title);
    // The laps lie directly behind the list header, so one block is sized for both.
    std::vector<uint8_t> memory(sizeof(std_lap_list) + c.laps.size() * sizeof(std_lap));
    auto *list = reinterpret_cast<std_lap_list *>(memory.data());
    list->capacity = list->count = (uint32_t)c.laps.size();
    for (size_t i = 0; i < c.laps.size(); ++i) list->laps[i] = {c.laps[i].first, c.laps[i].second};
    // Lines of an earlier case must not satisfy the checks of this one.
    ClearLog();
    EXPECT_EQ(std_format_result(list, "bench", c.title), c.logged);
    if (c.logged) {
      EXPECT_TRUE(Logged(c.line));
    } else {
      // One character too many gives no line at all, not a shortened one, and the result is 0.
      EXPECT_FALSE(Logged("t result"));
    }
  }
}

}  // namespace
