// File descriptors: open-flag masks, descriptor checks, the block buffer,
// formatted output and the standard streams.
#include <algorithm>
#include <atomic>
#include <string>
#include <thread>

#include "kzm-desc.h"
#include "vfs/vfs-fixture.h"
#include "vfs/vfs-boot.h"

namespace vfs_test {
namespace {

// Drives the public kzm_fs_* calls against the in-memory driver and checks both what the caller
// gets back and what reached the driver. A typical test mounts a driver, puts a file straight into
// the driver's map, opens it, and compares the counters, last_open_flags or write_log before and
// after a call. Mounts whose open flags include 0x8000 take the block-buffered path when opened
// for reading, so those tests count driver reads per 8192-byte block. The other tests use plain
// mounts or the standard streams. Descriptors have to be closed before a test expects umount to
// return 0.
class VfsFileTest : public VfsTest {
 protected:
  // An image-like driver: read only, always buffered.
  void MountBuffered(uint16_t open_flags = 0x8001, uint16_t deny_flags = 0x00F2) {
    // A failed ASSERT leaves only this helper, not the calling test, so callers still check the
    // descriptor they open afterwards.
    ASSERT_GT(Mount("/img", "img", "tbuf", open_flags, deny_flags), 0);
  }

  // Fills the driver's map directly, so seeding the file adds nothing to the read, write or seek
  // counters.
  int32_t OpenBuffered(const std::vector<uint8_t> &data, uint32_t flags = 1) {
    PutFile("img:/f", data);
    return kzm_fs_open("/img/f", flags, 0644);
  }

  // An error and the end of the file both come back as an empty vector; tests that must tell them
  // apart call kzm_fs_read themselves.
  std::vector<uint8_t> Read(int32_t fd, uint32_t size) {
    std::vector<uint8_t> out(size);
    int32_t n = kzm_fs_read(fd, out.data(), size);
    out.resize(n > 0 ? (size_t)n : 0);
    return out;
  }
};

// Open flags are first checked against the mount's deny mask, then narrowed to its open mask. On
// /ram, 0x33 & 0x03 gives 0x03, which opens the existing ram:/a. On /img, 0x32 & 0xF2 is nonzero,
// so the open ends with KZM_SC_PERM, while 0x01 passes and reaches the driver as 0x8001.
TEST_F(VfsFileTest, OpenFlagsAreMaskedOrRefusedByTheDriver) {
  ASSERT_GT(Mount("/fs", "fs", "tfs", 0x00F3), 0);
  ASSERT_GT(Mount("/ram", "ram", "tram", 0x0003), 0);
  ASSERT_GT(Mount("/img", "img", "timg", 0x8001, 0x00F2), 0);
  PutFile("img:/f", std::vector<uint8_t>(10));
  PutFile("ram:/a", {});
  struct Case {
    const char *path;
    uint32_t flags;
    int32_t result;  // 1: opened
    uint32_t driver_flags;
  } const cases[] = {
      {"/fs/a", 0x33, 1, 0x33},   {"/fs/a", 0xF3, 1, 0xF3},    {"/ram/a", 0x33, 1, 0x03},
      {"/ram/b", 0x12, 0, 0},     {"/img/f", 0x01, 1, 0x8001}, {"/img/f", 0x32, err(KZM_SC_PERM), 0},
      {"/img/f", 0x03, err(KZM_SC_PERM), 0}, {"/img/f", 0x40, err(KZM_SC_PERM), 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.flags));
    // A marker that no case expects from the driver; if it is still there after the open, t_open
    // did not run.
    state_.last_open_flags = 0xFFFF;
    int32_t fd = kzm_fs_open(c.path, c.flags, 0644);
    if (c.result == 1) {
      ASSERT_GT(fd, 0);
      EXPECT_EQ(KZM_DESC_TYPE(fd), (uint32_t)KZM_DTYPE_FS);
      EXPECT_EQ(state_.last_open_flags, c.driver_flags);
      kzm_fs_close(fd);
    } else if (c.result == 0) {
      EXPECT_LT(fd, 0);  // the driver's own refusal (no such file)
      // 0x12 & 0x03 leaves 0x02, so the create bit is gone and t_open reports the missing file.
      EXPECT_EQ(state_.last_open_flags, 0x02u);
    } else {
      EXPECT_EQ(fd, c.result);
      EXPECT_EQ(state_.last_open_flags, 0xFFFFu);  // the driver was not asked
    }
  }
  EXPECT_EQ(kzm_fs_umount("/img"), 0);  // refused opens kept no reference
}

// Covers both a zero descriptor and a live one of the wrong type: a directory passed to file calls
// and a file passed to directory calls. The log line names the call, the descriptor in hex and the
// type it expected.
TEST_F(VfsFileTest, BadDescriptorsAreRefusedWithoutCallingTheDriver) {
  ASSERT_GT(Mount("/m", "r"), 0);
  PutFile("r:/f", {1, 2, 3});
  int32_t dd = kzm_fs_opendir("/m");
  int32_t fd = kzm_fs_open("/m/f", 1, 0);
  ASSERT_GT(dd, 0);
  ASSERT_GT(fd, 0);
  uint8_t buf[4];
  kzm_stat st;
  // Drops lines logged by the mount and the opens, so the matches below can only come from the
  // calls under test.
  log_.clear();
  EXPECT_EQ(kzm_fs_read(0, buf, 1), err(KZM_SC_BADF));
  EXPECT_EQ(kzm_fs_read(dd, buf, 1), err(KZM_SC_BADF));
  EXPECT_EQ(kzm_fs_write(dd, buf, 1), err(KZM_SC_BADF));
  // fstat reports failure as 0 and success as 1, unlike the calls around it, which return an error
  // code.
  EXPECT_EQ(kzm_fs_fstat(dd, &st), 0);
  EXPECT_EQ(kzm_fs_readdir(fd), nullptr);
  EXPECT_EQ(kzm_fs_closedir(fd), err(KZM_SC_BADF));
  char line[80];
  std::snprintf(line, sizeof line, "W:vfs: read: desc %08x != KZM_DTYPE_FS", (uint32_t)dd);
  EXPECT_TRUE(Logged("W:vfs: read: desc 00000000 != KZM_DTYPE_FS"));
  EXPECT_TRUE(Logged(line));
  std::snprintf(line, sizeof line, "W:vfs: readdir: desc %08x != KZM_DTYPE_DIR", (uint32_t)fd);
  EXPECT_TRUE(Logged(line));

  // 12345 is no descriptor from this test, yet the answer is INVAL and not BADF: whence is checked
  // before the descriptor.
  EXPECT_EQ(kzm_fs_lseek(12345, 0, 3), err(KZM_SC_INVAL));
  EXPECT_TRUE(Logged("W:vfs: lseek: bad whence 3"));
  EXPECT_EQ(kzm_fs_lseek64(fd, 0, -1), err(KZM_SC_INVAL));
  EXPECT_EQ(kzm_fs_read(fd, nullptr, 1), err(KZM_SC_INVAL));
  EXPECT_EQ(kzm_fs_readv(fd, nullptr, 1), err(KZM_SC_INVAL));
  kzm_iovec iov{buf, 1};
  EXPECT_EQ(kzm_fs_writev(fd, &iov, -1), err(KZM_SC_INVAL));
  EXPECT_EQ(kzm_fs_fstat(fd, nullptr), 0);
  EXPECT_TRUE(Logged("W:vfs: fstat: st==NULL"));
  EXPECT_EQ(kzm_fs_fstat(fd, &st), 1);
  uint64_t size = st.st_size;  // packed record: read by value
  EXPECT_EQ(size, 3u);
  // t_fctrl adds its one variadic argument to the command, so 40 + 2 = 42 proves that the argument
  // list arrives intact.
  EXPECT_EQ(kzm_fs_fctrl(fd, 40, 2), 42);

  // The first close hands back the driver's own 7. The second is refused before the driver, so the
  // counter rises by one only.
  int closes = state_.closes;
  EXPECT_EQ(kzm_fs_close(fd), 7);
  EXPECT_EQ(kzm_fs_close(fd), err(KZM_SC_BADF));
  EXPECT_EQ(kzm_fs_read(fd, buf, 1), err(KZM_SC_BADF));
  EXPECT_EQ(state_.closes, closes + 1);
  EXPECT_EQ(kzm_fs_closedir(dd), 5);
  EXPECT_EQ(kzm_fs_closedir(dd), err(KZM_SC_BADF));
}

TEST_F(VfsFileTest, ReaddirCopiesNamesAndStopsAtOverlongOnes) {
  ASSERT_GT(Mount("/m", "r"), 0);
  // The 256-character name ends the listing with a null pointer, so "after" is not returned.
  state_.dirs = {"one", "two", std::string(256, 'n'), "after"};
  int32_t dd = kzm_fs_opendir("/m/sub");
  ASSERT_GT(dd, 0);
  EXPECT_EQ(state_.last_path, "r:/sub");
  const char *first = kzm_fs_readdir(dd);
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(first, "one");
  // This call overwrites the text behind first, which is why "one" is compared before it.
  const char *second = kzm_fs_readdir(dd);
  EXPECT_EQ(second, first);  // one buffer per descriptor
  EXPECT_STREQ(second, "two");
  EXPECT_EQ(kzm_fs_readdir(dd), nullptr);
  kzm_fs_closedir(dd);
}

// Files and directories draw on the same pool. The fixture configures six descriptors, and the
// loop takes three of each kind, so the seventh open gets NOMEM.
TEST_F(VfsFileTest, DescriptorPoolRunsOutAndRecovers) {
  ASSERT_GT(Mount("/m", "r"), 0);
  PutFile("r:/f", {1});
  std::vector<int32_t> fds;
  for (int i = 0; i < 6; ++i) fds.push_back(i % 2 ? kzm_fs_opendir("/m") : kzm_fs_open("/m/f", 1, 0));
  for (int32_t fd : fds) ASSERT_GT(fd, 0);
  EXPECT_EQ(kzm_fs_open("/m/f", 1, 0), err(KZM_SC_NOMEM));
  EXPECT_TRUE(Logged("W:vfs: allocate_filedesc() failed. increase /config/fs/nr_filedesc in kzm-config.xml"));
  kzm_fs_close(fds[0]);
  int32_t fd = kzm_fs_open("/m/f", 1, 0);
  EXPECT_GT(fd, 0);
  kzm_fs_close(fd);
  // Starts at 1 because fds[0] was already closed to free a slot. Odd entries are directories and
  // need closedir.
  for (size_t i = 1; i < fds.size(); ++i) {
    if (i % 2)
      kzm_fs_closedir(fds[i]);
    else
      kzm_fs_close(fds[i]);
  }
  EXPECT_EQ(kzm_fs_umount("/m"), 0);
}

// The cases depend on their order, since the block cached by one is still there for the next.
// After 0+100 loads block 0, 100+200 costs no driver read. 8100+200 takes 92 bytes from that block
// and loads block 8192 for the other 108.
TEST_F(VfsFileTest, BufferedReadsCrossBlockEdges) {
  MountBuffered();
  std::vector<uint8_t> data = Pattern(3 * 8192 + 100);
  int32_t fd = OpenBuffered(data);
  ASSERT_GT(fd, 0);
  struct Case {
    int64_t at;
    uint32_t size;
    int reads;  // driver reads, block loads included
  } const cases[] = {
      {0, 100, 1},          {100, 200, 0},          {8000, 192, 0},  {8100, 200, 1},
      {4096, 16384, 3},     {16484, 50, 0},      {8192, 8192, 1}, {24576, 500, 1},
      {24676, 10, 0},       {0, 40000, 3},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.at) + "+" + std::to_string(c.size));
    ASSERT_EQ(kzm_fs_lseek64(fd, c.at, 0), c.at);
    int reads = state_.reads;
    std::vector<uint8_t> got = Read(fd, c.size);
    // Reads are cut at the end of the file: 24576+500 yields 100 bytes, as the data is 24676 bytes
    // long.
    size_t expect = std::min<size_t>(c.size, data.size() - (size_t)c.at);
    ASSERT_EQ(got.size(), expect);
    EXPECT_TRUE(std::equal(got.begin(), got.end(), data.begin() + c.at));
    EXPECT_EQ(state_.reads - reads, c.reads);
    EXPECT_EQ(kzm_fs_lseek64(fd, 0, 1), c.at + (int64_t)expect);
  }
  int seeks = state_.seeks;
  EXPECT_EQ(kzm_fs_lseek64(fd, 0, 2), (int64_t)data.size());
  // A refused seek must leave the position alone; the next line still finds it at the end of the
  // file.
  EXPECT_EQ(kzm_fs_lseek(fd, -1, 0), err(KZM_SC_INVAL));
  EXPECT_EQ(kzm_fs_lseek64(fd, 0, 1), (int64_t)data.size());
  EXPECT_EQ(state_.seeks, seeks);  // the buffered file seeks on its own
  EXPECT_EQ(Read(fd, 10).size(), 0u);

  // Three buffers filled from one position: 3 bytes from 8190, 8200 from 8193 and 5 from 16393,
  // 8208 in total. The driver's own vector call returns NOSYS, so the result has to come through
  // plain reads.
  kzm_fs_lseek(fd, 8190, 0);
  std::vector<uint8_t> a(3), b(8200), c(5);
  kzm_iovec iov[] = {{a.data(), 3}, {b.data(), 8200}, {c.data(), 5}};
  EXPECT_EQ(kzm_fs_readv(fd, iov, 3), 8208);
  EXPECT_TRUE(std::equal(a.begin(), a.end(), data.begin() + 8190));
  EXPECT_TRUE(std::equal(b.begin(), b.end(), data.begin() + 8193));
  EXPECT_TRUE(std::equal(c.begin(), c.end(), data.begin() + 16393));
  EXPECT_EQ(kzm_fs_readv(fd, iov, 0), 0);
  EXPECT_EQ(kzm_fs_close(fd), 7);
}

TEST_F(VfsFileTest, SmallBufferedFileEndsWhereTheDriverSaidAtOpen) {
  MountBuffered();
  std::vector<uint8_t> data = Pattern(100);
  int32_t fd = OpenBuffered(data);
  ASSERT_GT(fd, 0);
  EXPECT_EQ(Read(fd, 200), data);
  EXPECT_EQ(Read(fd, 200).size(), 0u);
  kzm_fs_close(fd);
}

// Every read of the shared descriptor must be one contiguous, untouched run
// of the file, and together the runs cover the file exactly once.
TEST_F(VfsFileTest, TwoThreadsReadingOneDescriptorGetWholeRuns) {
  MountBuffered();
  std::vector<uint8_t> data = Pattern(96 * 1024, 7);
  for (int round = 0; round < 20; ++round) {
    int32_t fd = OpenBuffered(data);
    ASSERT_GT(fd, 0);
    // One list per thread, so the readers can append without a lock.
    std::vector<std::vector<uint8_t>> runs[2];
    auto reader = [&](int who) {
      uint32_t x = 99u + (uint32_t)who + (uint32_t)round * 7u;
      for (;;) {
        x = x * 1103515245u + 12345u;
        // Sizes run from 16 to 12015, so some reads fit within a block and others are larger than
        // one.
        std::vector<uint8_t> got(16 + (x >> 16) % 12000);
        int32_t n = kzm_fs_read(fd, got.data(), (uint32_t)got.size());
        if (n <= 0) return;
        got.resize((size_t)n);
        runs[who].push_back(std::move(got));
      }
    };
    std::thread first(reader, 0), second(reader, 1);
    first.join();
    second.join();
    std::vector<std::pair<size_t, size_t>> spans;
    for (auto &list : runs)
      for (auto &run : list) {
        // The offset of a run is not returned by the read, so it is recovered by looking for its
        // bytes in the pattern.
        auto at = std::search(data.begin(), data.end(), run.begin(), run.end());
        ASSERT_NE(at, data.end()) << "a read returned bytes that are not a run of the file";
        spans.emplace_back((size_t)(at - data.begin()), run.size());
      }
    std::sort(spans.begin(), spans.end());
    size_t next = 0;
    for (auto &s : spans) {
      // A start above next means that bytes were skipped, one below it that bytes were delivered
      // twice.
      EXPECT_EQ(s.first, next);
      next = s.first + s.second;
    }
    EXPECT_EQ(next, data.size());
    kzm_fs_close(fd);
  }
}

TEST_F(VfsFileTest, BufferedWrites) {
  // 0x80F3 keeps buffering on but lets write flags through, and the empty deny mask refuses none.
  MountBuffered(0x80F3, 0);
  int32_t fd = OpenBuffered(Pattern(8200), 3);
  ASSERT_GT(fd, 0);
  // The reference stays valid while the driver resizes the vector, because map elements do not
  // move.
  std::vector<uint8_t> &file = state_.files["img:/f"];

  // A zero-length write touches nothing, wherever the position is.
  for (int64_t at : {0, 8192, 9000}) {
    kzm_fs_lseek64(fd, at, 0);
    int seeks = state_.seeks, reads = state_.reads, writes = state_.writes;
    uint8_t byte = 0;
    EXPECT_EQ(kzm_fs_write(fd, &byte, 0), 0) << at;
    EXPECT_EQ(state_.seeks + state_.reads + state_.writes, seeks + reads + writes) << at;
  }
  EXPECT_EQ(file.size(), 8200u);

  // 2 bytes straight, 8 through block 8192.
  std::vector<uint8_t> ten(10, 0xAB);
  kzm_fs_lseek(fd, 8190, 0);
  // Emptied so that entries 0 and 1 belong to the next write.
  state_.write_log.clear();
  EXPECT_EQ(kzm_fs_write(fd, ten.data(), 10), 10);
  ASSERT_EQ(state_.write_log.size(), 2u);
  using write = std::pair<int64_t, uint32_t>;
  EXPECT_EQ(state_.write_log[0], write(8190, 2));
  EXPECT_EQ(state_.write_log[1], write(8192, 8));
  // Checked before any close: the driver already holds the bytes when write returns.
  EXPECT_TRUE(std::all_of(file.begin() + 8190, file.begin() + 8200, [](uint8_t b) { return b == 0xAB; }));

  // A direct write over the cached block must not leave the cache stale.
  kzm_fs_lseek(fd, 0, 0);
  Read(fd, 10);  // caches block 0
  std::vector<uint8_t> big(9000, 0x5A);
  kzm_fs_lseek(fd, 100, 0);
  EXPECT_EQ(kzm_fs_write(fd, big.data(), (uint32_t)big.size()), 9000);
  // Bytes 98 and 99 precede the write and byte 100 is its first, so got[2] shows whether the old
  // cached block was served.
  kzm_fs_lseek(fd, 98, 0);
  std::vector<uint8_t> got = Read(fd, 4);
  EXPECT_EQ(got[2], 0x5A);
  // The write began at 100 and was 9000 long, so the file grew from 8200 to 9100.
  EXPECT_EQ(kzm_fs_lseek64(fd, 0, 2), 9100);

  // Past the end: the gap reads back as zeros.
  kzm_fs_lseek(fd, 9200, 0);
  EXPECT_EQ(kzm_fs_write(fd, ten.data(), 10), 10);
  EXPECT_EQ(kzm_fs_lseek64(fd, 0, 2), 9210);
  kzm_fs_lseek(fd, 9100, 0);
  got = Read(fd, 110);
  ASSERT_EQ(got.size(), 110u);
  EXPECT_TRUE(std::all_of(got.begin(), got.begin() + 100, [](uint8_t b) { return b == 0; }));
  kzm_fs_close(fd);

  // With append, writes go to the end one after the other.
  fd = kzm_fs_open("/img/f", 0x43, 0644);
  ASSERT_GT(fd, 0);
  // The append bit is withheld from the driver; the file system itself places each write at the
  // end, taking the size from 9210 to 9230.
  EXPECT_EQ(state_.last_open_flags & KZM_O_APPEND, 0u);
  EXPECT_EQ(kzm_fs_write(fd, ten.data(), 10), 10);
  EXPECT_EQ(kzm_fs_write(fd, ten.data(), 10), 10);
  EXPECT_EQ(kzm_fs_lseek64(fd, 0, 2), 9230);
  EXPECT_EQ(file.size(), 9230u);
  kzm_fs_close(fd);

  // Write-only opens are never buffered.
  fd = kzm_fs_open("/img/f", 0x02, 0644);
  ASSERT_GT(fd, 0);
  EXPECT_EQ(state_.last_open_flags, 0x02u);
  kzm_fs_close(fd);
}

// Output is cut at 255 characters per call, and the return value is the count written. The two
// calls give 255 + 3 = 258 bytes, and a stored terminator would show up as a zero byte.
TEST_F(VfsFileTest, FormattedOutputWritesNoTerminator) {
  ASSERT_GT(Mount("/m", "r"), 0);
  int32_t fd = kzm_fs_open("/m/out", 0x32, 0644);
  ASSERT_GT(fd, 0);
  std::string text(300, 'x');
  EXPECT_EQ(kzm_fs_fprintf(fd, "%s", text.c_str()), 255);
  EXPECT_EQ(kzm_fs_fprintf(fd, "%s%d", "ab", 7), 3);
  kzm_fs_close(fd);
  const std::vector<uint8_t> &file = state_.files["r:/out"];
  ASSERT_EQ(file.size(), 258u);
  EXPECT_EQ(std::count(file.begin(), file.end(), 0), 0);
  EXPECT_EQ(std::string(file.begin() + 255, file.end()), "ab7");
}

// The streams answer on their fixed ids only between boot and shutdown: NOSYS for a seek while
// they are up, BADF for a read afterwards.
TEST_F(VfsFileTest, StandardStreamsSitOnTheReservedIds) {
  kzm_fs_stdio_boot();
  EXPECT_EQ(kzm_fs_lseek((int32_t)KZM_DESC_STDIN, 0, 0), err(KZM_SC_NOSYS));
  EXPECT_EQ(kzm_fs_write((int32_t)KZM_DESC_STDERR, "", 0), 0);
  kzm_fs_stdio_shutdown();
  uint8_t byte;
  EXPECT_EQ(kzm_fs_read((int32_t)KZM_DESC_STDIN, &byte, 1), err(KZM_SC_BADF));
}

}  // namespace
}  // namespace vfs_test
