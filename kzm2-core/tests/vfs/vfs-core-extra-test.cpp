// Limits and bookkeeping of the file-system core: the path alphabet and
// length limits at their edges, the owning mount point, link chains,
// mount references after every kind of path operation, and the driver
// calls the block buffer makes.
#include <cstring>
#include <string>
#include <vector>

#include "kzm-desc.h"
#include "vfs/vfs-fixture.h"

namespace vfs_test {
namespace {

using VfsCoreExtraTest = VfsTest;

std::string Repeat(int count, const std::string &part) {
  std::string out;
  for (int i = 0; i < count; ++i) out += part;
  return out;
}

// Reference count of the mount point at key, or -1 when there is none.
int32_t RefCount(const char *key) {
  struct Query {
    const char *key;
    int32_t refcount;
  } query{key, -1};
  vfs_mountpoint_visit(
      [](const vfs_mountpoint *m, void *user) -> int32_t {
        auto *q = static_cast<Query *>(user);
        if (std::strcmp(m->key.text, q->key) == 0) q->refcount = m->refcount;
        return 0;
      },
      &query);
  return query.refcount;
}

TEST_F(VfsCoreExtraTest, EveryByteOutsideThePathAlphabetIsRefused) {
  auto allowed = [](int b) {
    return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') ||
           std::strchr(" $+-:@_~", b) != nullptr;
  };
  for (int b = 1; b < 256; ++b) {
    if (b == '/' || b == '.') continue;
    const std::string c(1, (char)b);
    char out[32];
    // At the start of a component, inside one, and after one or two dots.
    for (const std::string &path : {"/" + c + "z", "/a" + c + "z", "/." + c, "/.." + c}) {
      SCOPED_TRACE("byte " + std::to_string(b) + " in " + path);
      int32_t r = kzm_fs_normalize_path(path.c_str(), out, sizeof out, 0);
      if (allowed(b)) {
        EXPECT_EQ(r, (int32_t)path.size());
      } else {
        EXPECT_EQ(r, err(KZM_SC_INVAL));
      }
    }
  }
}

TEST_F(VfsCoreExtraTest, NormalisationAtTheLengthAndDepthLimits) {
  const int32_t kTooLong = err(KZM_SC_NAMETOOLONG);
  const std::string a60 = Repeat(60, "/a"), a63 = Repeat(63, "/a"), a64 = Repeat(64, "/a");
  const std::string x250 = "/" + std::string(250, 'x');
  struct Case {
    std::string cwd, in;
    int32_t result;
    std::string out;
  } const cases[] = {
      // Depth 64 is the limit; "." and ".." open no component.
      {"/", a64 + "/.", 128, a64},
      {"/", a64 + "/./", 128, a64},
      {"/", a64 + "/../b", 128, a63 + "/b"},
      {"/", a63 + "/.x", 129, a63 + "/.x"},
      {"/", a64 + "/.x", kTooLong, ""},
      {"/", a64 + "/..y", kTooLong, ""},
      {"/", a64 + "/...", kTooLong, ""},
      {a60, "a/b/c/d", 128, a60 + "/a/b/c/d"},
      {a60, "a/b/c/d/e", kTooLong, ""},
      {a60, "a/b/c/d/e/..", kTooLong, ""},
      {a60, "../a/b/c/d/e", 128, Repeat(59, "/a") + "/a/b/c/d/e"},
      // 255 characters are the limit, also for the dotted starts.
      {"/", x250 + "x/z", 254, x250 + "x/z"},
      {"/", x250 + "xx/z", 255, x250 + "xx/z"},
      {"/", x250 + "xxx/z", kTooLong, ""},
      {"/", x250 + "x/.y", 255, x250 + "x/.y"},
      {"/", x250 + "xx/.y", kTooLong, ""},
      {"/", x250 + "/..y", 255, x250 + "/..y"},
      {"/", x250 + "x/..y", kTooLong, ""},
      {"/", x250 + "xxxxx/..", kTooLong, ""},  // too long before ".." drops it
      {x250, "abc", 255, x250 + "/abc"},
      {x250, "abcd", kTooLong, ""},
      {x250, "../abcd", 5, "/abcd"},
      // Runs of separators and dots.
      {"/", "//", 1, "/"},
      {"/", "/..", 1, "/"},
      {"/", "/../..", 1, "/"},
      {"/", "/./.", 1, "/"},
      {"/", "/a/./b/../../..", 1, "/"},
      {"/", "a/", 2, "/a"},
      {"/a/b", "./../.", 2, "/a"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE("cwd " + c.cwd.substr(0, 20) + " + " + c.in.substr(0, 40) + " (" +
                 std::to_string(c.in.size()) + ")");
    ASSERT_GT(kzm_fs_chdir(c.cwd.c_str()), 0);
    char out[300] = "unchanged";
    EXPECT_EQ(kzm_fs_normalize_path(c.in.c_str(), out, sizeof out, 0), c.result);
    EXPECT_EQ(out, c.result > 0 ? c.out : std::string("unchanged"));
  }
}

TEST_F(VfsCoreExtraTest, OwningMountIsTheLongestWholeComponentPrefix) {
  ASSERT_GT(Mount("/", "root"), 0);
  // "Aa" and "BB" hash alike: the texts must still be told apart.
  ASSERT_EQ(vfs_hash_text("Aa"), vfs_hash_text("BB"));
  const std::string deepest = Repeat(63, "/d");  // 126 characters
  for (const char *mp : {"/Aa", "/BB", "/a", "/a/b", "/a/b/c/d"})
    ASSERT_GT(kzm_fs_mount(mp, mp, "tdrv", nullptr), 0) << mp;
  ASSERT_GT(kzm_fs_mount(deepest.c_str(), "deep", "tdrv", nullptr), 0);
  struct Case {
    std::string path, driver_path;
  } const cases[] = {
      {"/Aa/x", "/Aa:/x"},
      {"/BB/x", "/BB:/x"},
      {"/AB/x", "root:/AB/x"},
      {"/a/b/c", "/a/b:/c"},
      {"/a/b/c/d", "/a/b/c/d:/"},
      {"/a/b/c/de", "/a/b:/c/de"},
      {"/a/bc", "/a:/bc"},
      {"/a/b/c/d/e/f", "/a/b/c/d:/e/f"},
      {deepest + "/z", "deep:/z"},
      {deepest, "deep:/"},
      {Repeat(62, "/d") + "/z", "root:" + Repeat(62, "/d") + "/z"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.path.substr(0, 60));
    kzm_stat st;
    state_.last_path.clear();
    kzm_fs_lstat(c.path.c_str(), &st);
    EXPECT_EQ(state_.last_path, c.driver_path);
  }
  // Once unmounted, the next shorter prefix owns the path again.
  ASSERT_EQ(kzm_fs_umount("/a/b"), 0);
  kzm_stat st;
  kzm_fs_lstat("/a/b/c", &st);
  EXPECT_EQ(state_.last_path, "/a:/b/c");
}

TEST_F(VfsCoreExtraTest, LinkChainsUpToTheLimitResolve) {
  ASSERT_GT(Mount("/b", "bee"), 0);
  // link_limit is 4: k1 needs four rewrites, k0 five.
  ASSERT_GT(kzm_fs_mount("/k4", "/b", "link", nullptr), 0);
  ASSERT_GT(kzm_fs_mount("/k3", "/k4", "link", nullptr), 0);
  ASSERT_GT(kzm_fs_mount("/k2", "/k3", "link", nullptr), 0);
  ASSERT_GT(kzm_fs_mount("/k1", "/k2", "link", nullptr), 0);
  ASSERT_GT(kzm_fs_mount("/k0", "/k1", "link", nullptr), 0);
  PutFile("bee:/f", {1, 2, 3});
  int32_t fd = kzm_fs_open("/k1/f", 1, 0);
  ASSERT_GT(fd, 0);
  EXPECT_EQ(kzm_fs_open("/k0/f", 1, 0), err(KZM_SC_LOOP));
  kzm_stat st;
  EXPECT_EQ(kzm_fs_lstat("/k0/f", &st), 0);

  // Links hold no references: the link goes, the file keeps the target busy.
  EXPECT_EQ(RefCount("/b"), 1);
  EXPECT_EQ(RefCount("/k1"), 0);
  EXPECT_EQ(kzm_fs_umount("/k1"), 0);
  EXPECT_EQ(kzm_fs_umount("/b"), err(KZM_SC_BUSY));
  uint8_t out[3];
  EXPECT_EQ(kzm_fs_read(fd, out, 3), 3);
  EXPECT_EQ(kzm_fs_close(fd), 7);
  EXPECT_EQ(RefCount("/b"), 0);
  EXPECT_EQ(kzm_fs_open("/k0/f", 1, 0), err(KZM_SC_NODEV));  // /k1 is gone
  EXPECT_EQ(kzm_fs_umount("/b"), 0);
}

// A rewritten path must carry the right hash for every depth, or mount
// points deeper inside the target are missed.
TEST_F(VfsCoreExtraTest, LinkRewritesReachMountsInsideTheTarget) {
  ASSERT_GT(Mount("/", "root"), 0);
  ASSERT_GT(kzm_fs_mount("/b/c/d/e", "deep", "tdrv", nullptr), 0);
  ASSERT_GT(kzm_fs_mount("/t", "", "tdrv", nullptr), 0);  // short conversions
  ASSERT_GT(kzm_fs_mount("/a", "/b/c", "link", nullptr), 0);
  ASSERT_GT(kzm_fs_mount("/x/y", "/", "link", nullptr), 0);
  ASSERT_GT(kzm_fs_mount("/L", "/t", "link", nullptr), 0);
  const std::string t200 = "/" + std::string(199, 't');
  ASSERT_GT(kzm_fs_mount("/long", ("/t" + t200).c_str(), "link", nullptr), 0);
  const int32_t kTooLong = err(KZM_SC_NAMETOOLONG);
  struct Case {
    std::string path;
    int32_t result;  // of lstat: 1 reached the driver
    std::string driver_path;
  } const cases[] = {
      {"/a/d/e/f", 1, "deep:/f"},
      {"/a/d/e", 1, "deep:/"},
      {"/a/d/ef", 1, "root:/b/c/d/ef"},
      {"/x/y/b/c/d/e/g", 1, "deep:/g"},
      {"/x/y", 1, "root:/"},
      // New length 255 fits, 256 does not.
      {"/long/" + std::string(52, 'p'), 1, ":" + t200 + "/" + std::string(52, 'p')},
      {"/long/" + std::string(53, 'p'), kTooLong, ""},
      // New depth 63 fits, 64 does not.
      {"/L" + Repeat(62, "/q"), 1, ":" + Repeat(62, "/q")},
      {"/L" + Repeat(63, "/q"), kTooLong, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.path.substr(0, 60) + " (" + std::to_string(c.path.size()) + ")");
    state_.last_path.clear();
    if (c.result == 1) {
      kzm_stat st;
      kzm_fs_lstat(c.path.c_str(), &st);
      EXPECT_EQ(state_.last_path, c.driver_path);
    } else {
      EXPECT_EQ(kzm_fs_open(c.path.c_str(), 1, 0), c.result);
      EXPECT_EQ(state_.last_path, "");
    }
  }
}

TEST_F(VfsCoreExtraTest, PathOperationsGiveTheirReferencesBack) {
  ASSERT_GT(Mount("/m", "r"), 0);
  const std::string long_root(250, 'r');
  ASSERT_GT(kzm_fs_mount("/long", long_root.c_str(), "tdrv", nullptr), 0);
  ASSERT_GT(Mount("/ro", "ro", "tro", 0x8001, 0x00F2), 0);
  PutFile("r:/f", {1, 2, 3});
  PutFile("ro:/f", {1, 2, 3});
  kzm_stat st;
  char host[256];
  struct Step {
    const char *what;
    int32_t (*run)(kzm_stat *, char *);
    int32_t result;
  } const steps[] = {
      {"lstat", [](kzm_stat *s, char *) { return kzm_fs_lstat("/m/f", s); }, 1},
      {"lstat missing", [](kzm_stat *s, char *) { return kzm_fs_lstat("/m/nothing", s); }, 0},
      {"open missing", [](kzm_stat *, char *) { return kzm_fs_open("/m/nothing", 1, 0); },
       err(KZM_SC_NOENT)},
      {"open denied", [](kzm_stat *, char *) { return kzm_fs_open("/ro/f", 0x32, 0644); },
       err(KZM_SC_PERM)},
      {"unlink", [](kzm_stat *, char *) { return kzm_fs_unlink("/m/nothing"); }, err(KZM_SC_NOENT)},
      {"mkdir", [](kzm_stat *, char *) { return kzm_fs_mkdir("/m/d", 0777); }, 0},
      {"rmdir", [](kzm_stat *, char *) { return kzm_fs_rmdir("/m/d"); }, 0},
      {"move", [](kzm_stat *, char *) { return kzm_fs_move("/m/f", "/m/g", 0); }, 0},
      {"move across mounts", [](kzm_stat *, char *) { return kzm_fs_move("/m/f", "/long/g", 0); },
       err(KZM_SC_XDEV)},
      {"move across drivers", [](kzm_stat *, char *) { return kzm_fs_move("/m/f", "/ro/g", 0); },
       err(KZM_SC_XDEV)},
      {"move to no mount", [](kzm_stat *, char *) { return kzm_fs_move("/m/f", "/none/g", 0); },
       err(KZM_SC_NODEV)},
      {"convert", [](kzm_stat *, char *h) { return kzm_fs_convert_path(h, "/m/f"); }, 1},
      {"conversion too long",
       [](kzm_stat *, char *) { return kzm_fs_open("/long/0123456789", 1, 0); },
       err(KZM_SC_NAMETOOLONG)},
      {"opendir with a conversion too long",
       [](kzm_stat *, char *) { return kzm_fs_opendir("/long/0123456789"); },
       err(KZM_SC_NAMETOOLONG)},
      {"open and close",
       [](kzm_stat *, char *) {
         int32_t fd = kzm_fs_open("/ro/f", 1, 0);
         return fd > 0 ? kzm_fs_close(fd) : fd;
       },
       7},
      {"opendir and closedir",
       [](kzm_stat *, char *) {
         int32_t dd = kzm_fs_opendir("/m");
         return dd > 0 ? kzm_fs_closedir(dd) : dd;
       },
       5},
  };
  for (const Step &s : steps) {
    SCOPED_TRACE(s.what);
    EXPECT_EQ(s.run(&st, host), s.result);
    EXPECT_EQ(RefCount("/m"), 0);
    EXPECT_EQ(RefCount("/long"), 0);
    EXPECT_EQ(RefCount("/ro"), 0);
  }
  for (const char *mp : {"/m", "/long", "/ro"}) EXPECT_EQ(kzm_fs_umount(mp), 0) << mp;
  EXPECT_EQ(state_.umounts, 3);
}

// What a driver sees of its own mount point while it is being mounted and
// unmounted: nothing; the path still belongs to the mount below.
std::string g_seen_in_mount, g_seen_in_umount;

std::string LstatReaches(const char *path) {
  kzm_stat st;
  g_state->last_path.clear();
  kzm_fs_lstat(path, &st);
  return g_state->last_path;
}

int32_t probing_mount(void *, const char *, const char *, const char *) {
  g_seen_in_mount = LstatReaches("/m/x");
  return 0;
}

void probing_umount(void *) { g_seen_in_umount = LstatReaches("/m/x"); }

TEST_F(VfsCoreExtraTest, MountPointInTransitIsInvisible) {
  ASSERT_GT(Mount("/", "root"), 0);
  kzm_filesys_ops ops = kTestOps;
  ops.mount = probing_mount;
  ops.umount = probing_umount;
  kzm_filesys record = driver("tprobe");
  record.ops = &ops;
  ASSERT_GT(kzm_fs_addfs(&record), 0);
  ASSERT_GT(kzm_fs_mount("/m", "em", "tprobe", nullptr), 0);
  EXPECT_EQ(g_seen_in_mount, "root:/m/x");
  EXPECT_EQ(LstatReaches("/m/x"), "em:/x");
  EXPECT_EQ(RefCount("/m"), 0);
  ASSERT_EQ(kzm_fs_umount("/m"), 0);
  EXPECT_EQ(g_seen_in_umount, "root:/m/x");
  EXPECT_EQ(kzm_fs_delfs("tprobe"), 0);
}

// A driver that records every call the block buffer makes of it.
struct Recorder {
  std::vector<uint8_t> data;
  std::vector<std::string> calls;
  int64_t seek_skew = 0;   // added to every positioned seek's answer
  int32_t read_error = 0;  // answered by read when set
  int32_t seek_error = 0;  // answered by positioned seeks when set
};

Recorder *g_recorder;

struct RecFile {
  int64_t at;
};

int32_t rec_open(void *fw, const char *, uint32_t, uint32_t) {
  static_cast<RecFile *>(fw)->at = 0;
  g_recorder->calls.push_back("open");
  return 0;
}

int64_t rec_lseek(void *fw, int64_t offset, int32_t whence) {
  Recorder &r = *g_recorder;
  r.calls.push_back("seek " + std::to_string(offset) + (whence == 2 ? " end" : ""));
  if (whence == 2) return static_cast<RecFile *>(fw)->at = (int64_t)r.data.size() + offset;
  if (r.seek_error) return r.seek_error;
  static_cast<RecFile *>(fw)->at = offset;
  return offset + r.seek_skew;
}

int32_t rec_read(void *fw, void *buf, uint32_t size) {
  Recorder &r = *g_recorder;
  r.calls.push_back("read " + std::to_string(size));
  if (r.read_error) return r.read_error;
  int64_t &at = static_cast<RecFile *>(fw)->at;
  size_t n = at >= (int64_t)r.data.size() ? 0 : std::min<size_t>(size, r.data.size() - (size_t)at);
  std::memcpy(buf, r.data.data() + at, n);
  at += (int64_t)n;
  return (int32_t)n;
}

int32_t rec_close(void *) { return 0; }

class VfsBlockBufferCallsTest : public VfsTest {
 protected:
  void SetUp() override {
    VfsTest::SetUp();
    g_recorder = &recorder_;
    kzm_filesys_ops ops = kTestOps;
    ops.open = rec_open;
    ops.lseek = rec_lseek;
    ops.read = rec_read;
    ops.close = rec_close;
    kzm_filesys record = {"trec", KZM_FILESYS_MAGIC,        &ops,   0,
                          0,      (int32_t)sizeof(RecFile), 0x8001, 0x00F2};
    ASSERT_GT(kzm_fs_addfs(&record), 0);
    ASSERT_GT(kzm_fs_mount("/img", "img", "trec", nullptr), 0);
    recorder_.data = Pattern(3 * 8192 + 100);
  }

  // Opens the file fresh and forgets the calls of the open.
  int32_t OpenFresh() {
    int32_t fd = kzm_fs_open("/img/f", 1, 0);
    recorder_.calls.clear();
    return fd;
  }

  // Reads size bytes at offset and checks them against the file.
  void ReadAt(int32_t fd, int64_t offset, uint32_t size) {
    ASSERT_EQ(kzm_fs_lseek64(fd, offset, 0), offset);
    std::vector<uint8_t> out(size);
    size_t expect = std::min<size_t>(size, recorder_.data.size() - (size_t)offset);
    ASSERT_EQ(kzm_fs_read(fd, out.data(), size), (int32_t)expect);
    EXPECT_TRUE(
        std::equal(out.begin(), out.begin() + (long)expect, recorder_.data.begin() + offset));
  }

  Recorder recorder_;
};

using Calls = std::vector<std::string>;

TEST_F(VfsBlockBufferCallsTest, ReadsCostAtMostTwoBlockLoadsAndOneDirectRead) {
  int32_t fd = kzm_fs_open("/img/f", 1, 0);
  ASSERT_GT(fd, 0);
  EXPECT_EQ(recorder_.calls, (Calls{"open", "seek 0 end"}));  // the size, learned once
  kzm_fs_close(fd);

  // The example of a read of 16384 bytes at 4096: block 0, then block 8192
  // straight into the caller's buffer, then block 16384.
  fd = OpenFresh();
  ReadAt(fd, 4096, 16384);
  EXPECT_EQ(recorder_.calls,
            (Calls{"seek 0", "read 8192", "seek 8192", "read 8192", "seek 16384", "read 8192"}));
  kzm_fs_close(fd);

  // The whole file in one read: two loads and one direct read of two blocks.
  fd = OpenFresh();
  ReadAt(fd, 0, 40000);
  EXPECT_EQ(recorder_.calls,
            (Calls{"seek 0", "read 8192", "seek 8192", "read 16384", "seek 24576", "read 8192"}));
  kzm_fs_close(fd);

  // Small sequential reads inside one block cost nothing after the first.
  fd = OpenFresh();
  std::vector<uint8_t> out(100);
  for (int i = 0; i < 81; ++i) ASSERT_EQ(kzm_fs_read(fd, out.data(), 100), 100);
  EXPECT_EQ(recorder_.calls, (Calls{"seek 0", "read 8192"}));
  recorder_.calls.clear();
  ReadAt(fd, 8180, 20);  // crosses into block 8192: one more load
  EXPECT_EQ(recorder_.calls, (Calls{"seek 8192", "read 8192"}));
  recorder_.calls.clear();
  ReadAt(fd, 8000, 100);  // block 0 again
  EXPECT_EQ(recorder_.calls, (Calls{"seek 0", "read 8192"}));
  recorder_.calls.clear();
  EXPECT_EQ(kzm_fs_lseek64(fd, 0, 2), (int64_t)recorder_.data.size());
  EXPECT_EQ(kzm_fs_read(fd, out.data(), 100), 0);
  EXPECT_TRUE(recorder_.calls.empty());
  kzm_fs_close(fd);
}

TEST_F(VfsBlockBufferCallsTest, DriverFaultsLeaveThePositionAlone) {
  int32_t fd = OpenFresh();
  ASSERT_GT(fd, 0);
  std::vector<uint8_t> out(17000);
  struct Fault {
    const char *what;
    int64_t skew;
    int32_t seek_error, read_error, result;
  } const faults[] = {
      {"seek lands elsewhere", 1, 0, 0, err(KZM_SC_IO)},
      {"seek fails", 0, err(KZM_SC_NXIO), 0, err(KZM_SC_NXIO)},
      {"read fails", 0, 0, err(KZM_SC_NOMEM), err(KZM_SC_NOMEM)},
  };
  auto set_fault = [&](const Fault *f) {
    recorder_.seek_skew = f ? f->skew : 0;
    recorder_.seek_error = f ? f->seek_error : 0;
    recorder_.read_error = f ? f->read_error : 0;
  };
  // With block 0 held: 8000+500 fails loading block 8192, 100+17000 in the
  // direct read of block 8192.
  struct Read {
    int64_t at;
    uint32_t size;
  } const reads[] = {{8000, 500}, {100, 17000}};
  for (const Fault &f : faults) {
    for (const Read &r : reads) {
      for (bool vector : {false, true}) {
        SCOPED_TRACE(std::string(f.what) + " at " + std::to_string(r.at) +
                     (vector ? " readv" : ""));
        set_fault(nullptr);
        ReadAt(fd, 0, 10);
        set_fault(&f);
        ASSERT_EQ(kzm_fs_lseek64(fd, r.at, 0), r.at);
        kzm_iovec iov = {out.data(), r.size};
        EXPECT_EQ(vector ? kzm_fs_readv(fd, &iov, 1) : kzm_fs_read(fd, out.data(), r.size),
                  f.result);
        EXPECT_EQ(kzm_fs_lseek64(fd, 0, 1), r.at);
        set_fault(nullptr);
        ReadAt(fd, r.at, r.size);  // nothing stale was kept
      }
    }
  }
  kzm_fs_close(fd);
}

}  // namespace
}  // namespace vfs_test
