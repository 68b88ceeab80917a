// Host folder driver "fs", called directly on a temporary folder with work
// areas laid out as the file system lays them out.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "heap/global-heap.h"
#include "kzm-error.h"
#include "kzm-heap.h"
#include "kzm-sysdep.h"
#include "vfs/drivers/sysdep-fs.h"

namespace {

namespace fs = std::filesystem;

// Builds the error value the driver returns for a VFS code. It is constexpr so that the static
// case tables can use it.
constexpr int32_t vfs(uint32_t code) { return KZM_ERROR(KZM_EMOD_VFS, code); }

// Driver, mount and file work areas with the back pointers in front.
struct Areas {
  // The driver is handed an address inside each array and finds its parents in the slots just
  // before it: the driver area before the mount area, and the driver and mount areas before the
  // file area. These are raw addresses into the vectors, so the vectors must not be resized, nor
  // an Areas object copied, once they are set.
  explicit Areas(const kzm_filesys *d)
      : driver(d->filesys_worksize), mount(1 + words(d->mountpoint_worksize)),
        file(2 + words(d->filedesc_worksize)) {
    mount[0] = driver.data();
    file[0] = driver.data();
    file[1] = mw();
  }
  // Rounds the bytes up to whole 8-byte words and adds a spare one: 272 bytes give 34 + 1 = 35,
  // and 2 bytes give 1 + 1 = 2.
  static size_t words(int32_t bytes) { return ((size_t)bytes + 7) / 8 + 1; }
  void *mw() { return &mount[1]; }
  void *fw() { return &file[2]; }

  std::vector<char> driver;
  std::vector<void *> mount;
  std::vector<void *> file;
};

// A missing file also reads as an empty string, so tests that care about absence ask the file
// system instead.
std::string read_file(const fs::path &p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces any old content. The temporary stream closes at the end of the statement, so the text
// is in place when the driver looks.
void write_file(const fs::path &p, const std::string &text) {
  std::ofstream(p, std::ios::binary) << text;
}

// Gives each test a mounted driver on its own new folder. There is a single file work area, so a
// test must close one file or folder before it opens the next. TearDown undoes the setup in
// reverse, and the folder goes only after the driver has let go of it.
class SysdepFs : public ::testing::Test {
 protected:
  // Declared first so that the heap exists before the other members and outlives them.
  GlobalHeap heap_{0x20000};

  void SetUp() override {
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/sysdep-fs-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root = tmpl;
    ASSERT_EQ(ops->init(areas.driver.data()), 0);
    ASSERT_EQ(ops->mount(areas.mw(), "/", root.c_str(), nullptr), 0);
  }
  void TearDown() override {
    ops->umount(areas.mw());
    ops->finish(areas.driver.data());
    fs::remove_all(root);
  }

  // Names must be relative: joining an absolute one would discard the root and leave the temporary
  // folder.
  std::string at(const std::string &name) { return (root / name).string(); }
  int32_t open(const std::string &name, uint32_t flags, uint32_t mode = 0644) {
    return ops->open(areas.fw(), at(name).c_str(), flags, mode);
  }
  // The driver takes its arguments as a va_list, so this wraps the variable arguments into one and
  // ends it after the call.
  int32_t fctrl(uint32_t command, ...) {
    va_list ap;
    va_start(ap, command);
    int32_t r = ops->fctrl(areas.fw(), command, ap);
    va_end(ap);
    return r;
  }

  // These three depend on each other and are initialised in the order they are declared: ops and
  // areas both read the driver record.
  const kzm_filesys *driver = kzm_sysdep_get_fs_driver();
  const kzm_filesys_ops *ops = driver->ops;
  Areas areas{driver};
  fs::path root;
};

TEST_F(SysdepFs, RecordHasTheHostDriverValues) {
  EXPECT_STREQ(driver->name, "fs");
  EXPECT_EQ(driver->magic, 0xa94bee7cu);
  EXPECT_EQ(driver->filesys_worksize, 24);
  EXPECT_EQ(driver->mountpoint_worksize, 2);
  EXPECT_EQ(driver->filedesc_worksize, 272);
  // The sum of the flags used in the open tests: 0x03 for read and write, 0x10 create, 0x20
  // truncate, 0x40 append and 0x80 exclusive.
  EXPECT_EQ(driver->open_flags, 0x00f3);
  EXPECT_EQ(driver->deny_flags, 0);
  static_assert(sizeof(kzm_filesys_ops) == 27 * sizeof(void *));
  // Copies the table into an array so that each entry can be checked in a loop. This relies on
  // function pointers having the size of void *, which the assertion on the table's size supports.
  void *slots[27];
  std::memcpy(slots, ops, sizeof slots);
  for (int i = 0; i < 27; ++i) EXPECT_NE(slots[i], nullptr) << "slot " << i;
  EXPECT_EQ(sizeof(kzm_stat), 40u);
  EXPECT_EQ(offsetof(kzm_stat, st_size), 28u);
  EXPECT_EQ(sizeof(kzm_iovec), 16u);
}

TEST_F(SysdepFs, MountOptions) {
  // Without options posix is 0 and vf is 1, and an unknown key is skipped. A key without a value,
  // a value that is not a number, or a space in place of the comma fails. The last two columns are
  // not compared for failing rows.
  static const struct {
    const char *text;
    int32_t result;
    uint8_t posix, vf;
  } kCases[] = {
      {nullptr, 0, 0, 1},
      {"", 0, 0, 1},
      {"posix=1", 0, 1, 1},
      {"posix=1,vf=0", 0, 1, 0},
      {"x=1,posix=1", 0, 1, 1},
      {"posix", vfs(KZM_SC_INVAL), 0, 0},
      {"vf=abc", vfs(KZM_SC_INVAL), 0, 0},
      {"posix=1 vf=0", vfs(KZM_SC_INVAL), 0, 0},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.text ? c.text : "(null)");
    auto *mw = static_cast<uint8_t *>(areas.mw());
    // The area still holds the values of an earlier mount, so it is filled with a value no option
    // gives; a default that was not written would show.
    mw[0] = 0xee;
    mw[1] = 0xee;
    EXPECT_EQ(ops->mount(mw, "/", root.c_str(), c.text), c.result);
    if (c.result == 0) {
      EXPECT_EQ(mw[0], c.posix);
      EXPECT_EQ(mw[1], c.vf);
    }
  }
}

// Exactly one slash joins the parts, whether the root ends in one, the rest starts with one, or
// neither. A component that is just ".." is refused even where the path would stay inside, as in
// "/a/..", while "a..b" and "..." are ordinary names.
TEST_F(SysdepFs, PathConversionStaysInsideTheMountFolder) {
  static const struct {
    const char *fsroot, *rest;
    int32_t result;
    const char *out;
  } kCases[] = {
      {"/r", "/a/b", 0, "/r/a/b"},
      {"/r", "a", 0, "/r/a"},
      {"/r/", "a", 0, "/r/a"},
      {"/r", "", 0, "/r"},
      {"", "a", 0, "a"},
      {"/r", "/a..b/...", 0, "/r/a..b/..."},
      {"/r", "/../etc/passwd", vfs(KZM_SC_INVAL), ""},
      {"/r", "/a/..", vfs(KZM_SC_INVAL), ""},
      {"/r", "..", vfs(KZM_SC_INVAL), ""},
      {"/r", "/a/../../x", vfs(KZM_SC_INVAL), ""},
  };
  for (auto conv : {ops->conv_path_inner, ops->conv_path_outer}) {
    for (const auto &c : kCases) {
      SCOPED_TRACE(c.rest);
      // Starts with other text so that a failing conversion must be seen to leave an empty string.
      char out[256] = "junk";
      EXPECT_EQ(conv(areas.mw(), c.fsroot, c.rest, out, sizeof out), c.result);
      EXPECT_STREQ(out, c.out);
    }
  }
  // "/root/abc" needs ten bytes with its terminator. Six bytes hold the five characters of "/root"
  // and the terminator, and the call still reports that the name was too long.
  char small[6];
  EXPECT_EQ(ops->conv_path_inner(areas.mw(), "/root", "/abc", small, sizeof small),
            vfs(KZM_SC_NAMETOOLONG));
  EXPECT_STREQ(small, "/root") << "cut and terminated";
}

// A close syncs only a file that the open created or emptied.
TEST_F(SysdepFs, OpenFlags) {
  // In the flags 0x01 is read, 0x02 write, 0x10 create, 0x20 truncate and 0x80 exclusive. Create
  // and truncate count only together with write: 0x31 on a missing file fails and 0x21 leaves the
  // content alone.
  static const struct {
    const char *what;
    bool exists;
    uint32_t flags;
    int32_t result;
    const char *content_after;  // null: no file
    uint64_t syncs;             // at the close
  } kCases[] = {
      {"no access", true, 0x00, vfs(KZM_SC_INVAL), "old", 0},
      {"read missing", false, 0x01, vfs(KZM_SC_NOENT), nullptr, 0},
      {"read existing", true, 0x01, 0, "old", 0},
      {"read ignores create and truncate", false, 0x31, vfs(KZM_SC_NOENT), nullptr, 0},
      {"read keeps content despite truncate", true, 0x21, 0, "old", 0},
      {"write missing", false, 0x02, vfs(KZM_SC_NOENT), nullptr, 0},
      {"write existing keeps content", true, 0x02, 0, "old", 0},
      {"create missing", false, 0x12, 0, "", 1},
      {"create existing keeps content", true, 0x12, 0, "old", 0},
      {"create exclusive missing", false, 0x92, 0, "", 1},
      {"create exclusive existing", true, 0x92, vfs(KZM_SC_EXIST), "old", 0},
      {"create truncate missing", false, 0x32, 0, "", 1},
      {"create truncate existing", true, 0x32, 0, "", 1},
      {"truncate existing", true, 0x22, 0, "", 1},
      {"truncate missing", false, 0x22, vfs(KZM_SC_NOENT), nullptr, 0},
      {"read write existing", true, 0x03, 0, "old", 0},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.what);
    // Removes what the previous row left behind, so that each row starts from its own exists
    // value.
    fs::remove(at("f"));
    if (c.exists) write_file(at("f"), "old");
    int32_t r = open("f", c.flags);
    EXPECT_EQ(r, c.result);
    if (r == 0) {
      // The sync count is a running total, so only its difference across the close says anything.
      uint64_t before = sysdep_fs_host_syncs();
      EXPECT_EQ(ops->close(areas.fw()), 0);
      EXPECT_EQ(sysdep_fs_host_syncs() - before, c.syncs);
    }
    if (c.content_after)
      EXPECT_EQ(read_file(at("f")), c.content_after);
    else
      EXPECT_FALSE(fs::exists(at("f")));
  }
}

// An exclusive create refuses a link to nothing; a plain create still
// makes the file the link names.
TEST_F(SysdepFs, CreateThroughALinkToNothingMakesItsTarget) {
  fs::create_symlink(at("target"), at("link"));
  // 0x12 is write and create without the exclusive bit, so the link is followed and the data lands
  // in the file it names.
  ASSERT_EQ(open("link", 0x12), 0);
  EXPECT_EQ(ops->write(areas.fw(), "new", 3), 3);
  EXPECT_EQ(ops->close(areas.fw()), 0);
  EXPECT_EQ(read_file(at("target")), "new");
}

// Opening puts the position at 3, so "XY" makes "abcXY"; after the seek to 0, "Z" replaces the
// "a". Under the host's own append mode every write would go to the end and give "abcXYZ".
TEST_F(SysdepFs, AppendPositionsAtTheEndOnce) {
  write_file(at("log"), "abc");
  ASSERT_EQ(open("log", 0x52), 0);
  EXPECT_EQ(ops->write(areas.fw(), "XY", 2), 2);
  EXPECT_EQ(ops->lseek(areas.fw(), 0, 0), 0);
  EXPECT_EQ(ops->write(areas.fw(), "Z", 1), 1) << "later writes go where the pointer is";
  EXPECT_EQ(ops->close(areas.fw()), 0);
  EXPECT_EQ(read_file(at("log")), "ZbcXY");
}

TEST_F(SysdepFs, OpeningAFolderAsAFileIsRefused) {
  fs::create_directory(at("d"));
  // POSIX lets a folder be opened for reading, so a successful host open alone does not prove that
  // the path is a file.
  EXPECT_EQ(open("d", 0x01), vfs(KZM_SC_ISDIR));
}

TEST_F(SysdepFs, CreatedFileGetsTheModesWriteBits) {
  ASSERT_EQ(open("ro", 0x12, 0444), 0);
  EXPECT_EQ(ops->close(areas.fw()), 0);
  struct stat st;
  ASSERT_EQ(stat(at("ro").c_str(), &st), 0);
  // Only the missing write bits are checked, because the process umask may clear others as well.
  EXPECT_EQ(st.st_mode & 0222, 0u);
}

TEST_F(SysdepFs, ReadWriteSeekAndStatus) {
  ASSERT_EQ(open("data", 0x33), 0);
  void *fw = areas.fw();
  EXPECT_EQ(ops->write(fw, "hello world", 11), 11);
  EXPECT_EQ(ops->lseek(fw, 0, 0), 0);
  char buf[16] = {};
  EXPECT_EQ(ops->read(fw, buf, 5), 5);
  EXPECT_STREQ(buf, "hello");
  // The last argument picks the origin: 0 start, 1 current position, 2 end. After five bytes, one
  // more gives 6; two before the end of 11 gives 9, which leaves two bytes to read.
  EXPECT_EQ(ops->lseek(fw, 1, 1), 6);
  EXPECT_EQ(ops->lseek(fw, -2, 2), 9);
  EXPECT_EQ(ops->read(fw, buf, sizeof buf), 2);
  EXPECT_EQ(ops->read(fw, buf, sizeof buf), 0) << "end of file";
  EXPECT_EQ(ops->lseek(fw, 0, 3), vfs(KZM_SC_INVAL));
  EXPECT_EQ(ops->lseek(fw, -1, 0), vfs(KZM_SC_INVAL));
  EXPECT_EQ(ops->fflush(fw), 0);

  kzm_stat st{};
  // Status calls return 1 when they filled the record, so 0 does not mean success here as it does
  // for the other operations.
  ASSERT_EQ(ops->fstat(fw, &st), 1);
  EXPECT_EQ(uint64_t{st.st_size}, 11u) << "st_size is packed: read it by value";
  EXPECT_EQ(st.st_type, KZM_ST_TYPE_FILE);
  EXPECT_EQ(st.st_mode, 0644);
  EXPECT_EQ(st.st_nlink, 1);
  int64_t now_ms = (int64_t)time(nullptr) * 1000;
  const int64_t kDay = 86400000;
  // The times are milliseconds since 1970. A day of tolerance allows for clock differences but
  // still catches a value in the wrong unit.
  for (int64_t t : {st.st_ctime, st.st_mtime, st.st_atime}) {
    EXPECT_GT(t, now_ms - kDay);
    EXPECT_LT(t, now_ms + kDay);
  }
  // Truncating by handle is not supported; the content read back at the end shows that the call
  // changed nothing.
  EXPECT_EQ(ops->ftrunc(fw, 0), vfs(KZM_SC_NOSYS));
  EXPECT_EQ(ops->close(fw), 0);
  EXPECT_EQ(read_file(at("data")), "hello world");
}

TEST_F(SysdepFs, WritingAReadOnlyFileFails) {
  write_file(at("r"), "x");
  ASSERT_EQ(open("r", 0x01), 0);
  // The open succeeds and the refusal comes at the write, after which the file must still close
  // normally.
  EXPECT_EQ(ops->write(areas.fw(), "y", 1), vfs(KZM_SC_BADF));
  EXPECT_EQ(ops->close(areas.fw()), 0);
}

// The six bytes fill the first element and three of the second's five. That short element ends the
// read, so the third keeps its dashes. A count of zero or less reads nothing and returns 0.
TEST_F(SysdepFs, ReadvStopsAfterTheFirstShortElement) {
  write_file(at("v"), "abcdef");
  ASSERT_EQ(open("v", 0x01), 0);
  char a[3], b[5] = {}, c[4] = {'-', '-', '-', '-'};
  kzm_iovec iov[] = {{a, 3}, {b, 5}, {c, 4}};
  EXPECT_EQ(ops->readv(areas.fw(), iov, 3), 6);
  EXPECT_EQ(std::string(a, 3), "abc");
  EXPECT_EQ(std::string(b, 3), "def");
  EXPECT_EQ(std::string(c, 4), "----");
  EXPECT_EQ(ops->readv(areas.fw(), iov, 0), 0);
  EXPECT_EQ(ops->readv(areas.fw(), iov, -1), 0);
  EXPECT_EQ(ops->close(areas.fw()), 0);
}

TEST_F(SysdepFs, WritevWritesTheElementsInOrder) {
  ASSERT_EQ(open("w", 0x32), 0);
  char one[] = "one,", two[] = "two";
  // The second length has bit 32 set above the 3. Only the 3 may count, which makes the total 4 +
  // 3 = 7.
  kzm_iovec iov[] = {{one, 4}, {two, 3 | (1ull << 32)}};
  EXPECT_EQ(ops->writev(areas.fw(), iov, 2), 7) << "only the low 32 bits of a length count";
  EXPECT_EQ(ops->close(areas.fw()), 0);
  EXPECT_EQ(read_file(at("w")), "one,two");
}

TEST_F(SysdepFs, PathStatus) {
  fs::create_directory(at("d"));
  write_file(at("f"), "12345");
  kzm_stat st{};
  ASSERT_EQ(ops->lstat(areas.mw(), at("d").c_str(), &st), 1);
  EXPECT_EQ(st.st_type, KZM_ST_TYPE_DIR);
  ASSERT_EQ(ops->lstat(areas.mw(), at("f").c_str(), &st), 1);
  EXPECT_EQ(st.st_type, KZM_ST_TYPE_FILE);
  EXPECT_EQ(uint64_t{st.st_size}, 5u);
  // A missing path is reported as 0, not as an error code, so callers must test for 1 to know that
  // the record was filled.
  EXPECT_EQ(ops->lstat(areas.mw(), at("missing").c_str(), &st), 0);
  EXPECT_EQ(ops->ltrunc(areas.mw(), at("f").c_str(), 0), vfs(KZM_SC_NOSYS));
}

TEST_F(SysdepFs, PathOperations) {
  void *mw = areas.mw();
  write_file(at("a"), "A");
  write_file(at("b"), "B");
  EXPECT_EQ(ops->move(mw, at("a").c_str(), at("c").c_str(), 1), 0);
  EXPECT_EQ(read_file(at("c")), "A");
  EXPECT_FALSE(fs::exists(at("a")));
  // A plain POSIX rename would silently replace the target, so the driver has to refuse this
  // itself.
  EXPECT_EQ(ops->move(mw, at("c").c_str(), at("b").c_str(), 1), vfs(KZM_SC_EXIST))
      << "an existing target is never replaced";
  EXPECT_EQ(read_file(at("b")), "B");
  EXPECT_EQ(ops->move(mw, at("a").c_str(), at("z").c_str(), 0), vfs(KZM_SC_NOENT));

  EXPECT_EQ(ops->hardlink(mw, at("b").c_str(), at("b2").c_str()), 0);
  kzm_stat st{};
  ASSERT_EQ(ops->lstat(mw, at("b").c_str(), &st), 1);
  EXPECT_EQ(st.st_nlink, 2);

  EXPECT_EQ(ops->unlink(mw, at("b2").c_str()), 0);
  EXPECT_FALSE(fs::exists(at("b2")));
  EXPECT_EQ(ops->unlink(mw, at("b2").c_str()), vfs(KZM_SC_NOENT));

  // Mode 0644 has no execute bit, and without one a folder cannot be entered by an ordinary user.
  // Writing a file inside shows that the driver adds what a folder needs.
  EXPECT_EQ(ops->mkdir(mw, at("d").c_str(), 0644), 0);
  EXPECT_TRUE(fs::is_directory(at("d")));
  write_file(at("d/inside"), "x");
  EXPECT_TRUE(fs::exists(at("d/inside"))) << "a folder made with a file mode stays usable";
  EXPECT_EQ(ops->mkdir(mw, at("d").c_str(), 0644), vfs(KZM_SC_EXIST));
  // Only the last component is created, so a missing parent is an error.
  EXPECT_EQ(ops->mkdir(mw, at("x/y").c_str(), 0644), vfs(KZM_SC_NOENT));
  EXPECT_EQ(ops->rmdir(mw, at("d").c_str()), vfs(KZM_SC_NOTEMPTY));
  fs::remove(at("d/inside"));
  EXPECT_EQ(ops->rmdir(mw, at("d").c_str()), 0);
  EXPECT_FALSE(fs::exists(at("d")));
}

// Changes made while folder flushes are held take effect at once; the flush
// of each folder they touched comes at the outermost release, which reports
// its failure (here: the folder is gone by then).
TEST_F(SysdepFs, HeldFolderFlushesComeAtTheOutermostRelease) {
  struct Case {
    const char *name;
    int holds;
    bool remove_folder;
    int32_t inner_release;  // of every release but the last
    int32_t last_release;
  } cases[] = {
      {"one hold", 1, false, 0, 0},
      {"nested holds", 2, false, 0, 0},
      {"folder gone before the release", 1, true, 0, vfs(KZM_SC_NOENT)},
      {"folder gone before nested releases", 3, true, 0, vfs(KZM_SC_NOENT)},
  };
  void *mw = areas.mw();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    fs::create_directory(at("d"));
    for (int i = 0; i < c.holds; ++i) sysdep_fs_hold_folder_flushes();
    ASSERT_GT(open("d/new", KZM_O_WRONLY | KZM_O_CREAT), -1);
    ASSERT_EQ(ops->write(areas.fw(), "N", 1), 1);
    EXPECT_EQ(ops->close(areas.fw()), 0);
    // Written through the host and not the driver, so that the driver's own unlink has something
    // to remove.
    write_file(at("d/old"), "O");
    EXPECT_EQ(ops->unlink(mw, at("d/old").c_str()), 0);
    // The unlink before this is required, because a move does not replace an existing target.
    EXPECT_EQ(ops->move(mw, at("d/new").c_str(), at("d/old").c_str(), 0), 0);
    EXPECT_EQ(read_file(at("d/old")), "N");
    EXPECT_FALSE(fs::exists(at("d/new")));
    // With the folder gone its flush must fail, which makes the moment of the flush visible in the
    // return values.
    if (c.remove_folder) fs::remove_all(at("d"));
    // Runs for all holds but the last: with three holds, two releases return 0 and only the third
    // flushes and reports the missing folder.
    for (int i = 1; i < c.holds; ++i) EXPECT_EQ(sysdep_fs_release_folder_flushes(), c.inner_release);
    EXPECT_EQ(sysdep_fs_release_folder_flushes(), c.last_release);
    EXPECT_EQ(sysdep_fs_release_folder_flushes(), 0) << "a release without a hold does nothing";
    fs::remove_all(at("d"));
  }
}

TEST_F(SysdepFs, FolderListing) {
  fs::create_directory(at("d"));
  write_file(at("d/one"), "1");
  fs::create_directory(at("d/two"));
  void *fw = areas.fw();
  ASSERT_EQ(ops->opendir(fw, at("d").c_str()), 0);
  // The host lists entries in no fixed order, so a set is compared. The driver passes on "." and
  // ".." as well.
  std::set<std::string> names;
  while (const char *name = ops->readdir(fw)) names.insert(name);
  EXPECT_EQ(names, (std::set<std::string>{".", "..", "one", "two"}));
  EXPECT_EQ(ops->readdir(fw), nullptr) << "stays at the end";
  EXPECT_EQ(ops->closedir(fw), 0);

  EXPECT_EQ(ops->opendir(fw, at("d/one").c_str()), vfs(KZM_SC_NOTDIR));
  EXPECT_EQ(ops->opendir(fw, at("none").c_str()), vfs(KZM_SC_NOENT));
}

TEST_F(SysdepFs, ControlGivesTheHostDescriptor) {
  write_file(at("f"), "x");
  ASSERT_EQ(open("f", 0x01), 0);
  // The descriptor still belongs to the driver, so the test uses it but leaves the closing to the
  // driver's close.
  intptr_t handle = -1;
  EXPECT_EQ(fctrl(0, &handle), 0);
  struct stat by_handle, by_path;
  ASSERT_EQ(fstat((int)handle, &by_handle), 0);
  ASSERT_EQ(stat(at("f").c_str(), &by_path), 0);
  // Equal inode numbers show that the descriptor refers to the opened file and not merely to some
  // valid one.
  EXPECT_EQ(by_handle.st_ino, by_path.st_ino);
  EXPECT_EQ(fctrl(1, &handle), vfs(KZM_SC_PERM));
  EXPECT_EQ(ops->close(areas.fw()), 0);
}

// The handle and the driver share one position: the handle starts where the
// driver's reads left off, and the driver goes on from where the handle left.
TEST_F(SysdepFs, ControlHandleSharesThePosition) {
  write_file(at("f"), "abcdefgh");
  ASSERT_EQ(open("f", 0x01), 0);
  char got[4] = {};
  ASSERT_EQ(ops->read(areas.fw(), got, 2), 2);
  // The handle must start at 3 and read "de". If the driver had read ahead, the host position
  // could already be at the end, so it has to match the driver's position when the handle is given
  // out.
  ASSERT_EQ(ops->lseek(areas.fw(), 3, 0), 3);
  intptr_t handle = -1;
  ASSERT_EQ(fctrl(0, &handle), 0);
  ASSERT_EQ(::read((int)handle, got, 2), 2);
  EXPECT_EQ(std::string(got, 2), "de");
  ASSERT_EQ(::lseek((int)handle, 6, SEEK_SET), 6);
  // From 6 only "gh" is left, so four requested bytes give two, and the position ends at 8.
  EXPECT_EQ(ops->read(areas.fw(), got, 4), 2);
  EXPECT_EQ(std::string(got, 2), "gh");
  EXPECT_EQ(ops->lseek(areas.fw(), 0, 1), 8);
  EXPECT_EQ(ops->close(areas.fw()), 0);
}

// Mounts a second time over the same work area to turn the posix option on. The base setup must
// run first because it creates the root, and the inherited TearDown serves both.
class SysdepFsPosix : public SysdepFs {
 protected:
  void SetUp() override {
    SysdepFs::SetUp();
    ASSERT_EQ(ops->mount(areas.mw(), "/", root.c_str(), "posix=1"), 0);
    fs::create_directory(at("Sub"));
    write_file(at("Sub/Data.bin"), "d");
  }
};

// A name that exists only in another case gives the medium type error, whichever component differs
// and even when the open would create the file. A name with no counterpart in any case gives the
// usual not found error, or is created if only the last component is missing.
TEST_F(SysdepFsPosix, NamesDifferingOnlyInCaseAreRefused) {
  static const struct {
    const char *name;
    uint32_t flags;
    int32_t result;
  } kCases[] = {
      {"Sub/Data.bin", 0x01, 0},
      {"Sub/data.bin", 0x01, vfs(KZM_SC_MEDIUMTYPE)},
      {"Sub/DATA.BIN", 0x12, vfs(KZM_SC_MEDIUMTYPE)},
      {"sub/Data.bin", 0x01, vfs(KZM_SC_MEDIUMTYPE)},
      {"SUB/new.bin", 0x12, vfs(KZM_SC_MEDIUMTYPE)},
      {"Sub/new.bin", 0x12, 0},
      {"Other/new.bin", 0x12, vfs(KZM_SC_NOENT)},
      {"Sub/Deep/data.bin", 0x01, vfs(KZM_SC_MEDIUMTYPE)},
      {"Sub/DEEP/Data.bin", 0x01, vfs(KZM_SC_MEDIUMTYPE)},
      {"Sub/Deep/Other/x.bin", 0x12, vfs(KZM_SC_NOENT)},
  };
  fs::create_directory(at("Sub/Deep"));
  write_file(at("Sub/Deep/Data.bin"), "e");
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.name);
    int32_t r = open(c.name, c.flags);
    EXPECT_EQ(r, c.result);
    if (r == 0) {
      EXPECT_EQ(ops->close(areas.fw()), 0);
    }
  }
  // The refused opens, among them a create under another case, must not have touched the original
  // file.
  EXPECT_EQ(read_file(at("Sub/Data.bin")), "d");
}

// Without the option the name goes to the host as given, and a case-sensitive host simply does not
// find it: the error is not found, not medium type.
TEST_F(SysdepFs, WithoutPosixCaseIsTheHostsBusiness) {
  fs::create_directory(at("Sub"));
  write_file(at("Sub/Data.bin"), "d");
  EXPECT_EQ(open("Sub/data.bin", 0x01), vfs(KZM_SC_NOENT));
}

}  // namespace
