// Tree operations over two host-folder mounts: making, removing, emptying,
// copying and comparing, and the walk that removal is built on.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kzm-error.h"
#include "kzm-sysdep.h"
#include "vfs/vfs-filetree-traverser.h"
#include "vfs/vfs-fixture.h"

namespace vfs_test {
namespace {

namespace fs = std::filesystem;

// "/" is one host folder; "/mnt" is a second one mounted over the folder
// "mnt" of the first.
class VfsTreeTest : public VfsTest {
 protected:
  void SetUp() override {
    VfsTest::SetUp();
    root_ = MakeTemp();
    other_ = MakeTemp();
    fs::create_directory(root_ + "/mnt");
    ASSERT_GT(kzm_fs_addfs(kzm_sysdep_get_fs_driver()), 0);
    ASSERT_GT(kzm_fs_mount("/", root_.c_str(), "fs", nullptr), 0);
    ASSERT_GT(kzm_fs_mount("/mnt", other_.c_str(), "fs", nullptr), 0);
  }
  void TearDown() override {
    // Both unmount only when every walk gave its references back.
    EXPECT_EQ(kzm_fs_umount("/mnt"), 0);
    EXPECT_EQ(kzm_fs_umount("/"), 0);
    EXPECT_EQ(kzm_fs_delfs("fs"), 0);
    VfsTest::TearDown();
    fs::remove_all(root_);
    fs::remove_all(other_);
  }

  static std::string MakeTemp() {
    char pattern[] = "/tmp/vfs-tree-XXXXXX";
    return mkdtemp(pattern) ? pattern : "";
  }

  // Host files under the first folder; a trailing "/" makes a folder.
  void Make(const std::vector<std::string> &paths, const std::string &base = "") {
    for (const std::string &p : paths) {
      std::string host = (base.empty() ? root_ : base) + p;
      if (p.back() == '/') {
        fs::create_directories(host);
      } else {
        fs::create_directories(fs::path(host).parent_path());
        std::ofstream(host) << "data of " << p;
      }
    }
  }

  void Write(const std::string &host, const std::vector<uint8_t> &data) {
    std::ofstream out(host, std::ios::binary);
    out.write(reinterpret_cast<const char *>(data.data()), (std::streamsize)data.size());
  }

  bool Exists(const std::string &p) { return fs::exists(root_ + p); }

  std::string root_, other_;
};

TEST_F(VfsTreeTest, MakedirMakesEveryMissingLevelAndAnswersTheLast) {
  Make({"/a/", "/file"});
  EXPECT_EQ(kzm_fs_makedir("/a/b/c", 0777), 0);
  EXPECT_TRUE(fs::is_directory(root_ + "/a/b/c"));
  EXPECT_EQ(kzm_fs_makedir("/a/b/c", 0777), err(KZM_SC_EXIST));
  EXPECT_EQ(kzm_fs_makedir("/a/b", 0777), err(KZM_SC_EXIST));

  ASSERT_EQ(kzm_fs_chdir("/a"), 2);
  EXPECT_EQ(kzm_fs_makedir("rel/x/", 0777), 0);
  EXPECT_TRUE(fs::is_directory(root_ + "/a/rel/x"));
  kzm_fs_chdir("/");

  EXPECT_EQ(kzm_fs_makedir("/file/x/y", 0777), err(KZM_SC_NOTDIR));
  EXPECT_EQ(kzm_fs_makedir("/bad\x01name", 0777), err(KZM_SC_INVAL));

  // The levels below a mount point are made on that mount.
  EXPECT_EQ(kzm_fs_makedir("/mnt/p/q", 0777), 0);
  EXPECT_TRUE(fs::is_directory(other_ + "/p/q"));
  EXPECT_FALSE(Exists("/mnt/p"));
  EXPECT_EQ(kzm_fs_makedir("/mnt", 0777), err(KZM_SC_EXIST));

  EXPECT_EQ(kzm_fs_makedir(nullptr, 0777), err(KZM_SC_INVAL));
  EXPECT_TRUE(Logged("W:vfs: makedir: path==NULL"));
}

TEST_F(VfsTreeTest, RemoveTakesAFileOrAWholeTree) {
  Make({"/single", "/d/f1", "/d/f2", "/d/sub/f3", "/d/sub/empty/"});
  EXPECT_EQ(kzm_fs_remove("/single"), 0);
  EXPECT_FALSE(Exists("/single"));
  EXPECT_EQ(kzm_fs_remove("/d"), 0);
  EXPECT_FALSE(Exists("/d"));
  EXPECT_TRUE(Exists("/mnt"));

  EXPECT_EQ(kzm_fs_remove("/missing"), err(KZM_SC_NOENT));
  EXPECT_EQ(kzm_fs_remove(nullptr), err(KZM_SC_INVAL));
  EXPECT_TRUE(Logged("W:vfs: remove: name==NULL"));

  Make({"/other-tree/x"}, other_);
  EXPECT_EQ(kzm_fs_remove("/mnt/other-tree"), 0);
  EXPECT_FALSE(fs::exists(other_ + "/other-tree"));
}

TEST_F(VfsTreeTest, RemoveStopsAtAnotherMountAndKeepsIt) {
  Make({"/outer/mnt-inside/", "/outer/sub/f"});
  Make({"/kept"}, other_);
  ASSERT_GT(kzm_fs_mount("/outer/mnt-inside", other_.c_str(), "fs", nullptr), 0);
  EXPECT_EQ(kzm_fs_remove("/outer"), err(KZM_SC_XDEV));
  EXPECT_TRUE(fs::exists(other_ + "/kept"));
  EXPECT_TRUE(Exists("/outer"));
  EXPECT_EQ(kzm_fs_umount("/outer/mnt-inside"), 0);
  EXPECT_EQ(kzm_fs_remove("/outer"), 0);
  EXPECT_TRUE(fs::exists(other_ + "/kept"));
}

TEST_F(VfsTreeTest, RemoveDoesNotFollowALinkBackIntoItsOwnMount) {
  Make({"/target/precious", "/w/l/", "/w/f"});
  ASSERT_GT(kzm_fs_mount("/w/l", "/target", "link", nullptr), 0);
  EXPECT_EQ(kzm_fs_remove("/w"), err(KZM_SC_XDEV));
  EXPECT_TRUE(Exists("/target/precious"));
  EXPECT_EQ(kzm_fs_umount("/w/l"), 0);
  // A start path through a link removes the tree it names.
  ASSERT_GT(kzm_fs_mount("/via", "/target", "link", nullptr), 0);
  EXPECT_EQ(kzm_fs_remove("/via"), 0);
  EXPECT_FALSE(Exists("/target"));
  EXPECT_EQ(kzm_fs_umount("/via"), 0);
}

TEST_F(VfsTreeTest, RemoveOfATreeDeeperThanTheWalkStopsWithNameTooLong) {
  std::string deep = "/t";
  for (int i = 0; i < 64; ++i) deep += "/d";  // 65 levels
  Make({deep + "/"});
  EXPECT_EQ(kzm_fs_remove("/t"), err(KZM_SC_NAMETOOLONG));
  EXPECT_TRUE(Exists(deep));
  // One level less is walked and removed whole.
  fs::remove(root_ + deep);
  EXPECT_EQ(kzm_fs_remove("/t"), 0);
  EXPECT_FALSE(Exists("/t"));
}

TEST_F(VfsTreeTest, RemoveTreeEmptiesADirectoryKeepingNamedEntries) {
  struct Case {
    const char *keep;
    uint32_t files_only;
    std::vector<std::string> left;
  } const cases[] = {
      {"keepdir", 0, {"keepdir", "keepdir/f"}},
      {"keep.txt", 0, {"keep.txt"}},
      {nullptr, 0, {}},
      {nullptr, 1, {"keepdir", "keepdir/f", "sub", "sub/g"}},
      {nullptr, 0x100, {}},  // only the low byte counts
  };
  for (const Case &c : cases) {
    Make({"/e/a.txt", "/e/keep.txt", "/e/keepdir/f", "/e/sub/g"});
    const char *keep[] = {c.keep};
    kzm_fs_remove_tree("/e/", c.keep ? keep : nullptr, c.keep ? 1 : 0, c.files_only);
    std::vector<std::string> left;
    for (auto &e : fs::recursive_directory_iterator(root_ + "/e"))
      left.push_back(fs::relative(e.path(), root_ + "/e").string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, c.left) << (c.keep ? c.keep : "-") << " " << c.files_only;
    EXPECT_TRUE(Exists("/e"));
    fs::remove_all(root_ + "/e");
  }
  kzm_fs_remove_tree("/missing", nullptr, 0, 0);
}

TEST_F(VfsTreeTest, RemoveTreeRefusesPathsWithoutRoomForNames) {
  // Long texts for short paths: the host folder's own name leaves no room
  // for really long ones.
  auto padded = [](const std::string &path, size_t length) {
    std::string text = path;
    while (text.size() + 2 <= length) text += "/.";
    return text + std::string(length - text.size(), '/');
  };
  std::string dir = padded("/e", 240);
  ASSERT_EQ(dir.size(), 240u);
  Make({"/e/f"});
  // More calls than descriptors: each one closes its directory.
  for (int i = 0; i < 8; ++i) kzm_fs_remove_tree(dir.c_str(), nullptr, 0, 0);
  EXPECT_TRUE(Exists("/e/f"));
  EXPECT_EQ(log_.count("W:std: too long path=" + dir), 8u);

  // A name that does not fit the room left is skipped, the others go.
  std::string shorter = padded("/g", 200);
  std::string long_name(60, 'n');
  Make({"/g/" + long_name, "/g/short"});
  kzm_fs_remove_tree(shorter.c_str(), nullptr, 0, 0);
  EXPECT_TRUE(Exists("/g/" + long_name));
  EXPECT_FALSE(Exists("/g/short"));
  EXPECT_TRUE(Logged("W:std: too long file path(" + shorter + "/," + long_name + ")"));
}

TEST_F(VfsTreeTest, CopyMovesTheWholeFileAcrossMounts) {
  std::vector<uint8_t> data = Pattern(20000);
  Write(root_ + "/src.bin", data);
  EXPECT_EQ(kzm_fs_copy("/src.bin", "/mnt/dst.bin"), 20000);
  EXPECT_EQ(kzm_fs_compare("/src.bin", "/mnt/dst.bin"), 1);
  kzm_stat src, dst;
  ASSERT_EQ(kzm_fs_lstat("/src.bin", &src), 1);
  ASSERT_EQ(kzm_fs_lstat("/mnt/dst.bin", &dst), 1);
  EXPECT_EQ(dst.st_mode, src.st_mode);
  uint64_t size = dst.st_size;
  EXPECT_EQ(size, 20000u);

  // An existing destination is replaced, not merged.
  Write(root_ + "/small.bin", Pattern(10, 7));
  EXPECT_EQ(kzm_fs_copy("/small.bin", "/mnt/dst.bin"), 10);
  EXPECT_EQ(fs::file_size(other_ + "/dst.bin"), 10u);
  Write(root_ + "/empty.bin", {});
  EXPECT_EQ(kzm_fs_copy("/empty.bin", "/copy-of-empty"), 0);
  EXPECT_TRUE(Exists("/copy-of-empty"));
}

TEST_F(VfsTreeTest, CopyFailuresNameTheFileAndCloseWhatWasOpen) {
  Write(root_ + "/src.bin", Pattern(100));
  for (int i = 0; i < 8; ++i) {  // more rounds than descriptors
    EXPECT_EQ(kzm_fs_copy("/missing", "/dst"), err(KZM_SC_NOENT));
    EXPECT_EQ(kzm_fs_copy("/src.bin", "/no-dir/dst"), err(KZM_SC_NOENT));
    EXPECT_EQ(kzm_fs_compare("/src.bin", "/missing"), err(KZM_SC_NOENT));
  }
  EXPECT_TRUE(Logged("W:vfs: copy: open error '/missing'"));
  EXPECT_TRUE(Logged("W:vfs: copy: open error '/no-dir/dst'"));
  EXPECT_EQ(kzm_fs_copy("/src.bin", "/mnt"), err(KZM_SC_ISDIR));  // a folder in the way
  EXPECT_EQ(kzm_fs_copy("/src.bin", "/src.bin/x"), err(KZM_SC_NOTDIR));  // a file in the way
  EXPECT_FALSE(Exists("/dst"));
  EXPECT_EQ(kzm_fs_copy(nullptr, "/dst"), err(KZM_SC_INVAL));
  EXPECT_EQ(kzm_fs_compare("/src.bin", nullptr), err(KZM_SC_INVAL));
  EXPECT_EQ(log_.count("W:vfs: copy: sname=(NULL), dname=/dst"), 1u);
}

TEST_F(VfsTreeTest, CompareReadsChunkByChunk) {
  std::vector<uint8_t> base = Pattern(20000);
  std::vector<uint8_t> last = base;
  last.back() ^= 1;
  std::vector<uint8_t> chunk(base.begin(), base.begin() + 16384);
  std::vector<uint8_t> short_one(base.begin(), base.begin() + 19999);
  struct Case {
    std::vector<uint8_t> first, second;
    int32_t result;
  } const cases[] = {
      {base, base, 1},
      {base, last, 0},
      {{}, {}, 1},
      {short_one, base, 0},  // the lengths differ inside a chunk
      {chunk, base, err(KZM_SC_IO)},  // the first ends at a chunk boundary
      {base, chunk, err(KZM_SC_IO)},
  };
  for (const Case &c : cases) {
    Write(root_ + "/one", c.first);
    Write(other_ + "/two", c.second);
    EXPECT_EQ(kzm_fs_compare("/one", "/mnt/two"), c.result)
        << c.first.size() << " vs " << c.second.size();
  }
}

// Records every call of a walk as "<kind> <path> <driver path>".
struct Recorder {
  std::vector<std::string> calls;
  std::string skip, fail_at;
};

int32_t record(const vfs_traverse_entry *e, const char *kind) {
  auto *r = static_cast<Recorder *>(e->user);
  r->calls.push_back(std::string(kind) + " " + e->path->text + " " + e->inner);
  if (r->fail_at == e->path->text) return err(KZM_SC_PERM);
  return 1;
}

int32_t on_before(const vfs_traverse_entry *e) {
  int32_t r = record(e, "before");
  return static_cast<Recorder *>(e->user)->skip == e->path->text ? 0 : r;
}
int32_t on_file(const vfs_traverse_entry *e) {
  EXPECT_EQ(e->st->st_type, KZM_ST_TYPE_FILE);
  EXPECT_EQ(e->mountpoint, e->start);
  return record(e, "file");
}
int32_t on_after(const vfs_traverse_entry *e) { return record(e, "after"); }

const vfs_traverser kRecorder = {on_before, on_file, on_after};

size_t IndexOf(const std::vector<std::string> &calls, const std::string &prefix) {
  for (size_t i = 0; i < calls.size(); ++i)
    if (calls[i].rfind(prefix + " ", 0) == 0) return i;
  return SIZE_MAX;
}

TEST_F(VfsTreeTest, WalkCallsBeforeEntriesAndAfterInTreeOrder) {
  Make({"/w/a", "/w/s/b", "/w/s/t/c", "/w/skip/d"});
  Recorder rec;
  rec.skip = "/w/skip";
  ASSERT_EQ(vfs_filetree_traverse("/w", &kRecorder, &rec), 0);
  const std::vector<std::string> &c = rec.calls;
  EXPECT_EQ(c.size(), 10u) << ::testing::PrintToString(c);
  EXPECT_EQ(c.front(), "before /w " + root_ + "/w");
  EXPECT_EQ(c.back(), "after /w " + root_ + "/w");
  EXPECT_NE(IndexOf(c, "file /w/a"), SIZE_MAX);
  EXPECT_LT(IndexOf(c, "before /w/s"), IndexOf(c, "file /w/s/b"));
  EXPECT_LT(IndexOf(c, "file /w/s/b"), IndexOf(c, "after /w/s"));
  EXPECT_LT(IndexOf(c, "before /w/s/t"), IndexOf(c, "file /w/s/t/c"));
  EXPECT_LT(IndexOf(c, "file /w/s/t/c"), IndexOf(c, "after /w/s/t"));
  EXPECT_LT(IndexOf(c, "after /w/s/t"), IndexOf(c, "after /w/s"));
  EXPECT_NE(IndexOf(c, "before /w/skip"), SIZE_MAX);
  EXPECT_EQ(IndexOf(c, "file /w/skip/d"), SIZE_MAX);
  EXPECT_EQ(IndexOf(c, "after /w/skip"), SIZE_MAX);

  Recorder one;
  ASSERT_EQ(vfs_filetree_traverse("/w/a", &kRecorder, &one), 0);
  EXPECT_EQ(one.calls, std::vector<std::string>{"file /w/a " + root_ + "/w/a"});
}

TEST_F(VfsTreeTest, WalkStopsAtTheFirstErrorAndGivesEverythingBack) {
  Make({"/w/s/t/c", "/w/s/b"});
  for (const char *at : {"/w/s/t/c", "/w/s/t", "/w"}) {
    Recorder rec;
    rec.fail_at = at;
    EXPECT_EQ(vfs_filetree_traverse("/w", &kRecorder, &rec), err(KZM_SC_PERM)) << at;
    const std::string &last = rec.calls.back();
    size_t from = last.find(' ') + 1;
    EXPECT_EQ(last.substr(from, last.find(' ', from) - from), at);
  }
  Recorder rec;
  EXPECT_EQ(vfs_filetree_traverse("/nothing", &kRecorder, &rec), err(KZM_SC_NOENT));
  EXPECT_TRUE(rec.calls.empty());
}

}  // namespace
}  // namespace vfs_test
