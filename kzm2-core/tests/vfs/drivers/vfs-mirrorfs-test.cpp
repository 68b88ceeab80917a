// The mirrored file system: mount and mirrors, stored copies and lists,
// files, directories and renames.
#include <algorithm>
#include <set>

#include "kzm-time.h"
#include "vfs/drivers/sysdep-fs.h"
#include "vfs/drivers/vfs-mirrorfs.h"
#include "vfs/drivers/vfs-mirrorfs-fixture.h"

namespace vfs_test {
namespace {

// The expected result when a mirror or a buffer size in the mount options is refused; "#log=1"
// ends with IO instead.
const int32_t kParamRefused = (int32_t)0x800a2402;

// A stored copy built independently of the driver.
bytes MakeCopy(const std::string &path, const bytes &data, uint32_t magic = 0x491ca4a6u) {
  // The 128 header bytes start as zero. Filled in are the magic at 0, a byte at 4 that is 1 under
  // magic 0x491ca4a6 and 0 otherwise, the data length at 8, the path at 48 and the MD5 at 112.
  bytes copy(128);
  for (int i = 0; i < 4; ++i) copy[i] = (uint8_t)(magic >> (24 - 8 * i));
  copy[4] = magic == 0x491ca4a6u ? 1 : 0;
  // Big-endian: a length of 5000 is 0x1388, so byte 14 becomes 0x13 and byte 15 becomes 0x88.
  for (int i = 0; i < 8; ++i) copy[8 + i] = (uint8_t)((uint64_t)data.size() >> (56 - 8 * i));
  std::string text = path;
  text.resize(64, '\0');
  std::memcpy(copy.data() + 48, text.data(), 64);
  copy.insert(copy.end(), data.begin(), data.end());
  uint8_t md5[16];
  // Has to run while bytes 112 to 127 are still zero, because the digest is taken over a zeroed
  // digest field; it is stored there afterwards.
  mdigest_calc(MDIGEST_MD5, copy.data(), (uint32_t)copy.size(), md5, 16);
  std::memcpy(copy.data() + 112, md5, 16);
  return copy;
}

// The data of a directory's copy: one zero-filled record of 64 bytes per entry, holding the
// entry's full path from the mount's root. A directory entry ends in a slash.
bytes Records(const std::vector<std::string> &paths) {
  bytes out;
  for (const std::string &p : paths) {
    std::string text = p;
    text.resize(64, '\0');
    out.insert(out.end(), text.begin(), text.end());
  }
  return out;
}

std::vector<std::string> RecordsOf(const bytes &copy) {
  std::vector<std::string> out;
  // Starts behind the header and takes whole records; a tail shorter than 64 bytes is left out.
  // strnlen stops at 64, so a record without a zero byte is not read past its end.
  for (size_t at = 128; at + 64 <= copy.size(); at += 64)
    out.emplace_back(reinterpret_cast<const char *>(copy.data() + at),
                     strnlen(reinterpret_cast<const char *>(copy.data() + at), 64));
  return out;
}

class VfsMirrorfsTest : public MirrorfsTest {
 protected:
  // Replaces a directory's list on the host, behind the driver's back. dir needs its trailing
  // slash, since "/d/" and "/d" hash to different host names.
  void StoreList(int mirrors, const std::string &dir, const std::vector<std::string> &paths,
                 uint32_t magic) {
    for (int i = 0; i < mirrors; ++i) WriteHost(CopyPath(i, dir), MakeCopy(dir, Records(paths), magic));
  }
  bool Exists(const std::string &host) { return fs::exists(host); }
  // The copy that writing data to "/m/f" leaves on a mirror.
  bytes CopyAfterWriting(const bytes &data, int mirror) {
    // Put closes the file, and the close commits to the mirrors, so the host copy read next is
    // finished.
    EXPECT_EQ(Put("/m/f", data), (int32_t)data.size());
    return HostFile(CopyPath(mirror, "/f"));
  }
};

// ---- mount ----

TEST_F(VfsMirrorfsTest, FirstMountPreparesEveryMirror) {
  ASSERT_GT(MountMirrors(2), 0);
  for (int m = 0; m < 2; ++m) {
    size_t subdirs = 0;
    for (const auto &e : fs::directory_iterator(root_ + "/store/" + std::to_string(m)))
      subdirs += e.is_directory();
    // One subfolder for each value of the first two hex digits of a digest, 16 * 16 = 256.
    EXPECT_EQ(subdirs, 256u);
    bytes root = HostFile(CopyPath(m, "/"));
    // The root's list exists from the first mount on; without entries it is the bare header.
    EXPECT_EQ(root.size(), 128u);
    EXPECT_TRUE(ValidCopy(root, "/")) << m;
  }
  EXPECT_EQ(List("/m"), std::vector<std::string>{});
}

TEST_F(VfsMirrorfsTest, RefusedMountsLeaveNothingBehind) {
  // In the cases that begin with mirror 0 a later element is what fails, so work already done for
  // the good mirrors has to be undone. With "0,1,2,3,4" it is the fifth mirror that is refused.
  struct Case {
    std::string options;
    int32_t result;
    std::string logged;
  } const cases[] = {
      {"#log=1", err(KZM_SC_IO), ""},
      {"0,1,2,3,4", kParamRefused, "mount: cannot add mirror 4"},
      {"#bufsize=0,0", kParamRefused, "mount: invalid buffer size 0"},
      {"0,bad", kParamRefused, "mount: cannot add mirror bad"},
      {"0," + std::string(70, 'r'), kParamRefused, "mount: cannot add mirror " + std::string(70, 'r')},
      {"0," + std::string(250, 'r'), kParamRefused,
       "mount: invalid fsroot/mirror-path /store/" + std::string(250, 'r')},
  };
  WriteHost(root_ + "/store/bad", {});  // a file where a mirror folder should be
  for (const Case &c : cases) {
    SCOPED_TRACE(c.options);
    // Clears the log so that a message of an earlier case cannot satisfy this one.
    log_.clear();
    EXPECT_EQ(MountAt("/m", c.options), c.result);
    if (!c.logged.empty()) {
      EXPECT_TRUE(Logged(c.logged));
    }
    for (int m = 0; m < 4; ++m)
      EXPECT_TRUE(fs::is_empty(root_ + "/store/" + std::to_string(m))) << m;
  }
}

TEST_F(VfsMirrorfsTest, PlainFileInPlaceOfASubdirectoryFailsTheMirror) {
  // Folder 00 is there before the mount and has to outlast its clean-up, while the plain file at
  // 7f makes the mirror unusable.
  fs::create_directories(root_ + "/store/0/00");
  WriteHost(root_ + "/store/0/7f", {1});
  EXPECT_EQ(MountMirrors(1), kParamRefused);
  EXPECT_TRUE(Logged("mount: cannot add mirror 0"));
  // Only the folders this mount made are removed.
  std::set<std::string> left;
  for (const auto &e : fs::directory_iterator(root_ + "/store/0"))
    left.insert(e.path().filename().string());
  EXPECT_EQ(left, (std::set<std::string>{"00", "7f"}));
}

TEST_F(VfsMirrorfsTest, SecondMountReadsWhatTheFirstWrote) {
  ASSERT_GT(MountMirrors(2), 0);
  ASSERT_EQ(kzm_fs_mkdir("/m/d", 0755), 0);
  ASSERT_EQ(Put("/m/d/f", Pattern(5000)), 5000);
  // Unmounting in between means the reads below work from what is in the store, not from state of
  // the first mount.
  Remount(2);
  EXPECT_EQ(Get("/m/d/f"), Pattern(5000));
  EXPECT_EQ(List("/m"), std::vector<std::string>{"d"});
}

TEST_F(VfsMirrorfsTest, UnsupportedOperations) {
  const kzm_filesys_ops *ops = kzm_fs_mirrorfs_driver()->ops;
  // The three handlers are called directly with a null argument, so they must answer NOSYS without
  // using it. fctrl below goes through an open file instead.
  EXPECT_EQ(ops->ftrunc(nullptr, 0), err(KZM_SC_NOSYS));
  EXPECT_EQ(ops->ltrunc(nullptr, "/f", 0), err(KZM_SC_NOSYS));
  EXPECT_EQ(ops->hardlink(nullptr, "/f", "/g"), err(KZM_SC_NOSYS));
  ASSERT_GT(MountMirrors(1), 0);
  ASSERT_EQ(Put("/m/f", {1}), 1);
  int32_t fd = kzm_fs_open("/m/f", 1, 0);
  EXPECT_EQ(kzm_fs_fctrl(fd, 1, 0), err(KZM_SC_NOSYS));
  kzm_fs_close(fd);
}

TEST_F(VfsMirrorfsTest, OuterPathIsTheCopyOnTheFirstMirrorHoldingIt) {
  ASSERT_GT(MountMirrors(2), 0);
  ASSERT_EQ(Put("/m/f", {1}), 1);
  ASSERT_EQ(kzm_fs_mkdir("/m/d", 0755), 0);
  char out[256];
  ASSERT_EQ(kzm_fs_convert_path(out, "/m/f"), 1);
  // The converted path is one inside the mount at "/", so root_ in front of it gives the host
  // path.
  EXPECT_EQ(root_ + out, CopyPath(0, "/f"));
  // With the first mirror's copy gone, the answer moves on to the second mirror.
  fs::remove(CopyPath(0, "/f"));
  ASSERT_EQ(kzm_fs_convert_path(out, "/m/f"), 1);
  EXPECT_EQ(root_ + out, CopyPath(1, "/f"));
  // A directory is found through its list, which is stored under the path with a trailing slash,
  // although the caller gives none.
  ASSERT_EQ(kzm_fs_convert_path(out, "/m/d"), 1);
  EXPECT_EQ(root_ + out, CopyPath(0, "/d/"));
  // A missing path gives 0 here, not a negative error.
  EXPECT_EQ(kzm_fs_convert_path(out, "/m/none"), 0);
}

// ---- paths and copies ----

TEST_F(VfsMirrorfsTest, PathLimits) {
  // 63 characters are the longest path: with the ending zero they fill the 64-byte text area.
  std::string p63 = "/" + std::string(62, 'a');
  mirrorfs_pristine_path p;
  EXPECT_EQ(mirrorfs_pristine_path_parse(&p, p63.c_str()), 63);
  // A path of 63 characters has no room for the slash that a directory needs, so toggling fails
  // with NOENT: no such directory can exist.
  EXPECT_EQ(mirrorfs_pristine_path_toggle(&p), err(KZM_SC_NOENT));
  EXPECT_EQ(mirrorfs_pristine_path_parse(&p, (p63 + "b").c_str()), err(KZM_SC_NAMETOOLONG));
  EXPECT_EQ(mirrorfs_pristine_path_parse(&p, "a/b"), err(KZM_SC_INVAL));
  ASSERT_EQ(mirrorfs_pristine_path_parse(&p, "/a/bc"), 5);
  EXPECT_EQ(p.components, 2);
  EXPECT_EQ(DigestHex("/a/bc"), DigestHex(std::string(p.text)));
  // Toggling turns the file form of a path into the directory form: "/a/bc" of length 5 becomes
  // "/a/bc/" of length 6.
  EXPECT_EQ(mirrorfs_pristine_path_toggle(&p), 6);
  EXPECT_STREQ(p.text, "/a/bc/");
  // The parent comes back in directory form: "/a/bc/" gives "/a/" with length 3, then "/" with
  // length 1. The root has no parent; it gives 0 and the text stays "/".
  EXPECT_EQ(mirrorfs_pristine_path_parent(&p), 3);
  EXPECT_STREQ(p.text, "/a/");
  EXPECT_EQ(mirrorfs_pristine_path_parent(&p), 1);
  EXPECT_EQ(mirrorfs_pristine_path_parent(&p), 0);
  EXPECT_STREQ(p.text, "/");
}

TEST_F(VfsMirrorfsTest, AlternateNameTakesALetterForTheFirstDigit) {
  std::string path;
  // Tries "/x0", "/x1" and so on until a digest starts with f3; one name in about 256 does. The
  // letter digit f is the case of interest, as it has to count as 15 and give V.
  for (int i = 0; path.empty(); ++i) {
    std::string candidate = "/x" + std::to_string(i);
    if (DigestHex(candidate).rfind("f3", 0) == 0) path = candidate;
  }
  mirrorfs_device device{};
  std::strcpy(device.root, "/r");
  mirrorfs_pristine_path p;
  ASSERT_GT(mirrorfs_pristine_path_parse(&p, path.c_str()), 0);
  char name[256];
  ASSERT_GT(mirrorfs_pristine_path_host_name(&device, &p, 1, name, sizeof name), 0);
  // The alternate changes the first digit of the file name but not the folder, so "f3/f3..." turns
  // into "f3/V3...".
  EXPECT_EQ(std::string(name), "/r/f3/V3" + DigestHex(path).substr(2));
  ASSERT_GT(mirrorfs_pristine_path_host_name(&device, &p, 0, name, sizeof name), 0);
  EXPECT_EQ(std::string(name), "/r/f3/" + DigestHex(path));
}

TEST_F(VfsMirrorfsTest, CopiesWithAWrongFieldAreInvalidEvenWithTheRightDigest) {
  ASSERT_GT(MountMirrors(1), 0);
  ASSERT_EQ(Put("/m/f", Pattern(100)), 100);
  struct Case {
    const char *name;
    bytes copy;
  } cases[] = {{"length", MakeCopy("/f", Pattern(100))},
               {"path", MakeCopy("/g", Pattern(100))},
               {"good", MakeCopy("/f", Pattern(100))}};
  // The length 100 is 0x64, and flipping the lowest bit makes it 101. The digest is made anew
  // below, so that the length field alone is wrong.
  cases[0].copy[15] ^= 1;
  {
    bytes &c = cases[0].copy;  // re-seal the digest over the wrong length
    std::memset(c.data() + 112, 0, 16);
    uint8_t md5[16];
    mdigest_calc(MDIGEST_MD5, c.data(), (uint32_t)c.size(), md5, 16);
    std::memcpy(c.data() + 112, md5, 16);
  }
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    WriteHost(CopyPath(0, "/f"), c.copy);
    int32_t e = 0;
    bytes got = Get("/m/f", &e);
    // The good copy shows that MakeCopy builds what the driver accepts, so the two refusals come
    // from the altered fields and not from a faulty builder.
    if (std::string(c.name) == "good") {
      EXPECT_EQ(got, Pattern(100));
    } else {
      EXPECT_EQ(e, err(KZM_SC_IO));
    }
  }
}

TEST_F(VfsMirrorfsTest, OldMagicListIsValidAndRewrittenDeduplicatedAtItsFirstUpdate) {
  ASSERT_GT(MountMirrors(2), 0);
  ASSERT_EQ(kzm_fs_mkdir("/m/d", 0755), 0);
  // The list carries the old magic with byte 4 at 0, and "/d/a" twice.
  StoreList(2, "/d/", {"/d/a", "/d/b", "/d/c", "/d/x", "/d/a"}, 0x491ca4a7u);
  log_.clear();
  EXPECT_EQ(List("/m/d"), (std::vector<std::string>{"a", "b", "c", "x"}));  // repaired first
  ASSERT_EQ(Put("/m/d/e", {1}), 1);
  for (int m = 0; m < 2; ++m) {
    bytes copy = HostFile(CopyPath(m, "/d/"));
    ASSERT_TRUE(ValidCopy(copy, "/d/"));
    EXPECT_EQ(copy[3], 0xa6);
    EXPECT_EQ(copy[4], 1);
    // The second "/d/a" is gone, the order of the others is kept, and the new entry follows at the
    // end.
    EXPECT_EQ(RecordsOf(copy), (std::vector<std::string>{"/d/a", "/d/b", "/d/c", "/d/x", "/d/e"}));
  }
  log_ctl(nullptr, LOG_CTL_FLUSH);
  // The repeat is in both mirrors' lists but is reported once, so the repair works on one list and
  // the result is spread.
  EXPECT_EQ(log_.count("W:mirrorfs: duplicated entry /d/a detected. remove it."), 1u);
}

TEST_F(VfsMirrorfsTest, FullDuplicateSetCopiesTheRestUntested) {
  ASSERT_GT(MountMirrors(1), 0);
  ASSERT_EQ(kzm_fs_mkdir("/m/d", 0755), 0);
  std::vector<std::string> names;
  // The set of names seen is full after n0 to n63. From there on entries are copied without a
  // test, so the repeats of n1 and n2 stay, although both names are in the set.
  for (int i = 0; i < 70; ++i) names.push_back("/d/n" + std::to_string(i));
  names.push_back("/d/n1");  // past the 64 names the set holds
  names.push_back("/d/n2");
  StoreList(1, "/d/", names, 0x491ca4a7u);
  int32_t fd = kzm_fs_opendir("/m/d");  // an update is what repairs
  ASSERT_GT(fd, 0);
  kzm_fs_closedir(fd);
  bytes copy = HostFile(CopyPath(0, "/d/"));
  // Byte 4 was stored as 0, so the 1 proves that the list was rewritten; the equal records alone
  // would not.
  EXPECT_EQ(copy[4], 1);
  EXPECT_EQ(RecordsOf(copy), names);
}

TEST_F(VfsMirrorfsTest, CorruptNormalCopyGivesWayToAValidAlternate) {
  ASSERT_GT(MountMirrors(1), 0);
  ASSERT_EQ(Put("/m/f", Pattern(300)), 300);
  // The alternate gets other data than the normal copy, so the read below shows which of the two
  // was used.
  WriteHost(CopyPath(0, "/f", true), MakeCopy("/f", Pattern(300, 7)));
  bytes bad = HostFile(CopyPath(0, "/f"));
  // Byte 200 lies in the data, 72 bytes behind the header, so the header fields stay right and the
  // digest is what fails.
  bad[200] ^= 0xFF;
  WriteHost(CopyPath(0, "/f"), bad);
  EXPECT_EQ(Get("/m/f"), Pattern(300, 7));
  // The valid alternate has taken the normal name and left nothing behind under its own.
  EXPECT_FALSE(Exists(CopyPath(0, "/f", true)));
  EXPECT_TRUE(ValidCopy(HostFile(CopyPath(0, "/f")), "/f"));
}

TEST_F(VfsMirrorfsTest, MissingFirstCopyIsServedByTheSecondAndRestored) {
  ASSERT_GT(MountMirrors(2), 0);
  ASSERT_EQ(Put("/m/f", Pattern(300)), 300);
  fs::remove(CopyPath(0, "/f"));
  // This read is served by mirror 1, and by its end mirror 0 has its copy back. The copy is then
  // removed again to try the same with a writer.
  EXPECT_EQ(Get("/m/f"), Pattern(300));
  EXPECT_EQ(HostFile(CopyPath(0, "/f")), HostFile(CopyPath(1, "/f")));
  fs::remove(CopyPath(0, "/f"));
  int32_t fd = kzm_fs_open("/m/f", 3, 0);
  ASSERT_GT(fd, 0);
  EXPECT_TRUE(Exists(CopyPath(1, "/f", true)));  // the backup on the mirror written
  // Opening for writing does not bring the missing copy back; the commit at the close does.
  EXPECT_FALSE(Exists(CopyPath(0, "/f")));
  ASSERT_EQ(kzm_fs_write(fd, "xy", 2), 2);
  // A close that commits changes gives 1 here; a reader's close, or one right after a flush, gives
  // 0.
  ASSERT_EQ(kzm_fs_close(fd), 1);
  bytes expected = Pattern(300);
  expected[0] = 'x';
  expected[1] = 'y';
  EXPECT_EQ(Get("/m/f"), expected);
  EXPECT_EQ(HostFile(CopyPath(0, "/f")), HostFile(CopyPath(1, "/f")));
}

// Copies behind the first two are not synced at a commit and may come
// back stale after a power loss: once the first copy is gone, a rewrite of
// the second keeps a backup though the third holds the entry.
TEST_F(VfsMirrorfsTest, RewriteBehindAMissingFirstCopyKeepsABackup) {
  ASSERT_GT(MountMirrors(3), 0);
  ASSERT_EQ(Put("/m/f", Pattern(300)), 300);
  bytes stale = HostFile(CopyPath(2, "/f"));
  ASSERT_EQ(Put("/m/f", Pattern(300, 2)), 300);
  // The third mirror now holds a copy that is valid in itself but older, which its digest cannot
  // tell.
  WriteHost(CopyPath(2, "/f"), stale);
  fs::remove(CopyPath(0, "/f"));
  int32_t fd = kzm_fs_open("/m/f", KZM_O_RDWR, 0);
  ASSERT_GT(fd, 0);
  EXPECT_TRUE(Exists(CopyPath(1, "/f", true)));
  // The open itself makes the backup, before a byte is written. Without it a cut during the
  // rewrite would leave the stale third copy as the one valid copy.
  EXPECT_EQ(HostFile(CopyPath(1, "/f", true)), HostFile(CopyPath(1, "/f")));
  EXPECT_GE(kzm_fs_close(fd), 0);
  EXPECT_EQ(Get("/m/f"), Pattern(300, 2));
}

TEST_F(VfsMirrorfsTest, CorruptCopyIsReadFromTheOtherMirrorAndRepairedOnClose) {
  ASSERT_GT(MountMirrors(2), 0);
  ASSERT_EQ(Put("/m/f", Pattern(9000)), 9000);
  bytes bad = HostFile(CopyPath(0, "/f"));
  // One flipped bit in the middle of the data; the header still looks right, so it takes the
  // digest to find it.
  bad[5000] ^= 0x40;
  WriteHost(CopyPath(0, "/f"), bad);
  EXPECT_EQ(Get("/m/f"), Pattern(9000));
  // Get opens and closes the file, and that close replaced the damaged copy with the good one from
  // mirror 1.
  EXPECT_TRUE(ValidCopy(HostFile(CopyPath(0, "/f")), "/f"));
  EXPECT_EQ(HostFile(CopyPath(0, "/f")), HostFile(CopyPath(1, "/f")));
}

// A commit syncs data and header together: a power loss may leave the new
// header over data that only partly reached the disk. Such a copy is never
// read; the other mirror's older copy is.
TEST_F(VfsMirrorfsTest, TornFirstCopyIsNeverRead) {
  struct Case {
    const char *name;
    size_t new_bytes;  // how much of the new data reached the disk
  } cases[] = {
      {"no new data", 0},
      {"first half", 3000},
      {"all but the last byte", 5999},
  };
  ASSERT_GT(MountMirrors(2), 0);
  const bytes old_data = Pattern(6000, 1);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // torn starts as the complete new copy with its header and digest. The next write puts the old
    // data on both mirrors, so mirror 1 is left with the older valid copy.
    bytes torn = CopyAfterWriting(Pattern(6000, 2), 0);
    CopyAfterWriting(old_data, 0);
    // Old bytes replace the tail from new_bytes on: with 3000, data bytes 0 to 2999 are new and
    // 3000 to 5999 old, under a digest made for all new data.
    std::copy(old_data.begin() + (long)c.new_bytes, old_data.end(), torn.begin() + 128 + (long)c.new_bytes);
    WriteHost(CopyPath(0, "/f"), torn);
    EXPECT_EQ(Get("/m/f"), Pattern(6000, 1));
    // The read has also replaced the torn copy with the older one, so both mirrors agree before
    // the next case.
    EXPECT_EQ(HostFile(CopyPath(0, "/f")), HostFile(CopyPath(1, "/f")));
  }
}

// What a power loss can leave of a copy to the second mirror: its folder is
// flushed once, after the rename, so the new copy may be cut short, the old
// one deleted, or both. No reader may see a cut copy, and the next writer's
// close brings the mirror back.
TEST_F(VfsMirrorfsTest, CopyCutShortOnTheSecondMirrorIsNeverRead) {
  struct Case {
    const char *name;
    bool alternate_cut;  // the new copy lost its tail
    bool normal_gone;    // the old copy was already deleted
  } cases[] = {
      {"cut new copy beside the old", true, false},
      {"cut new copy, old deleted", true, true},
      {"complete new copy, old deleted", false, true},
  };
  ASSERT_GT(MountMirrors(2), 0);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    bytes old_copy = CopyAfterWriting(Pattern(6000, 1), 1);
    bytes new_copy = CopyAfterWriting(Pattern(6000, 2), 1);
    // The full copy has 6000 + 128 = 6128 bytes; cut to 4096 it keeps its header but no longer
    // matches the length stated there.
    if (c.alternate_cut) new_copy.resize(4096);
    WriteHost(CopyPath(1, "/f", true), new_copy);
    if (c.normal_gone)
      fs::remove(CopyPath(1, "/f"));
    else
      WriteHost(CopyPath(1, "/f"), old_copy);
    fs::remove(CopyPath(0, "/f"));
    // Only the second mirror is left: a cut copy must not be served.
    int32_t e = 0;
    // If the new copy is cut and the old one is gone, an error is accepted. If the open succeeds
    // in a cut case, the content has to be the old one; a complete new copy has to be used even
    // under its alternate name.
    bytes got = Get("/m/f", &e);
    if (c.alternate_cut)
      EXPECT_TRUE(e < 0 ? c.normal_gone : got == Pattern(6000, 1)) << e;
    else
      EXPECT_EQ(got, Pattern(6000, 2));
    // The next writer has to recover from the state each case leaves: both mirrors end up with the
    // same normal copy and no alternate remains.
    ASSERT_EQ(Put("/m/f", Pattern(6000, 3)), 6000);
    EXPECT_EQ(Get("/m/f"), Pattern(6000, 3));
    EXPECT_TRUE(ValidCopy(HostFile(CopyPath(1, "/f")), "/f"));
    EXPECT_EQ(HostFile(CopyPath(0, "/f")), HostFile(CopyPath(1, "/f")));
    EXPECT_FALSE(Exists(CopyPath(1, "/f", true)));
  }
}

TEST_F(VfsMirrorfsTest, EmptiedDeviceKeepsEverythingReadable) {
  ASSERT_GT(MountMirrors(2), 0);
  ASSERT_EQ(kzm_fs_mkdir("/m/d", 0755), 0);
  ASSERT_EQ(Put("/m/d/f", Pattern(700)), 700);
  // Removes the stored copies but keeps the subfolders, as a device that lost its files would
  // look. The root's list goes too, so the mount itself has to rely on mirror 1.
  for (const auto &sub : fs::directory_iterator(root_ + "/store/0"))
    for (const auto &copy : fs::directory_iterator(sub.path())) fs::remove(copy.path());
  Remount(2);
  EXPECT_EQ(List("/m"), std::vector<std::string>{"d"});
  EXPECT_EQ(List("/m/d"), std::vector<std::string>{"f"});
  EXPECT_EQ(Get("/m/d/f"), Pattern(700));
  // Reading the file put its copy back on the emptied mirror.
  EXPECT_TRUE(ValidCopy(HostFile(CopyPath(0, "/d/f")), "/d/f"));
  kzm_stat st;
  EXPECT_EQ(kzm_fs_lstat("/m/d", &st), 1);
}

TEST_F(VfsMirrorfsTest, ListChunksGrowAndShrinkInPlace) {
  ASSERT_GT(MountMirrors(1), 0);
  ASSERT_EQ(kzm_fs_mkdir("/m/d", 0755), 0);
  std::vector<std::string> names;
  for (int i = 0; i < 8; ++i) names.push_back("/d/f" + std::to_string(i));
  for (const std::string &n : names) ASSERT_EQ(Put(("/m" + n).c_str(), {1}), 1);
  ASSERT_EQ(Put("/m/d/g", {1}), 1);
  names.push_back("/d/g");
  // Nine entries come back in the order in which they were made, so growing the list adds at its
  // end.
  EXPECT_EQ(RecordsOf(HostFile(CopyPath(0, "/d/"))), names);
  ASSERT_EQ(kzm_fs_mkdir("/m/e", 0755), 0);
  for (const char *n : {"/m/e/1", "/m/e/2", "/m/e/3", "/m/e/4", "/m/e/5"}) ASSERT_EQ(Put(n, {1}), 1);
  ASSERT_EQ(kzm_fs_unlink("/m/e/2"), 0);
  // Removing an entry does not shift the rest: the last record fills the gap, so 1, 2, 3, 4, 5
  // without 2 becomes 1, 5, 3, 4. Code that relies on creation order breaks after an unlink.
  EXPECT_EQ(RecordsOf(HostFile(CopyPath(0, "/e/"))),
            (std::vector<std::string>{"/e/1", "/e/5", "/e/3", "/e/4"}));
  EXPECT_FALSE(Exists(CopyPath(0, "/e/", true)));
}

TEST_F(VfsMirrorfsTest, CommitLeavesEqualCopiesAndOnlyTheBackup) {
  ASSERT_GT(MountMirrors(2), 0);
  ASSERT_EQ(Put("/m/f", Pattern(5000)), 5000);
  // Put creates the file and so changes the root's list as well; both must be equal on the
  // mirrors, with no alternate left over.
  for (const char *p : {"/f", "/"}) {
    EXPECT_EQ(HostFile(CopyPath(0, p)), HostFile(CopyPath(1, p))) << p;
    EXPECT_TRUE(ValidCopy(HostFile(CopyPath(0, p)), p));
    EXPECT_FALSE(Exists(CopyPath(0, p, true)) || Exists(CopyPath(1, p, true))) << p;
  }
}

// A commit syncs the source and the next copy in mount order: those two
// stand in for the copies behind them, which the host writes out in its
// own time; all of them end up equal.
TEST_F(VfsMirrorfsTest, CommitSyncsTwoCopiesWhateverTheMirrors) {
  for (int mirrors : {2, 3, 4}) {
    SCOPED_TRACE(mirrors);
    ASSERT_GT(MountMirrors(mirrors), 0);
    ASSERT_EQ(Put("/m/f", Pattern(5000)), 5000);
    int32_t fd = kzm_fs_open("/m/f", KZM_O_RDWR, 0);
    ASSERT_GT(fd, 0);
    bytes data = Pattern(5000, mirrors);
    // Counted from after the open, because the open may sync on its own account when it prepares
    // the rewrite. What is measured is the write and the commit at the close.
    uint64_t before = sysdep_fs_host_syncs();
    ASSERT_EQ(kzm_fs_write(fd, data.data(), 5000), 5000);
    ASSERT_GE(kzm_fs_close(fd), 0);
    // The number stays 2 for two, three and four mirrors; it does not grow with the copies.
    EXPECT_EQ(sysdep_fs_host_syncs() - before, 2u);
    EXPECT_TRUE(ValidCopy(HostFile(CopyPath(0, "/f")), "/f"));
    for (int i = 1; i < mirrors; ++i) EXPECT_EQ(HostFile(CopyPath(i, "/f")), HostFile(CopyPath(0, "/f"))) << i;
    EXPECT_EQ(Get("/m/f"), data);
    ASSERT_EQ(kzm_fs_umount("/m"), 0);
  }
}

// When the second copy cannot be written, the third takes its place among
// the two that are synced.
TEST_F(VfsMirrorfsTest, CopyBehindAFailedOneIsSynced) {
  ASSERT_GT(MountMirrors(3), 0);
  ASSERT_EQ(Put("/m/f", Pattern(5000)), 5000);
  fs::remove(CopyPath(1, "/f"));
  // A directory at the copy's host name keeps the driver from writing a file there, while the
  // mirror as a whole stays mounted.
  fs::create_directory(CopyPath(1, "/f"));
  int32_t fd = kzm_fs_open("/m/f", KZM_O_RDWR, 0);
  ASSERT_GT(fd, 0);
  bytes data = Pattern(5000, 7);
  ASSERT_EQ(kzm_fs_write(fd, data.data(), 5000), 5000);
  uint64_t before = sysdep_fs_host_syncs();
  EXPECT_GE(kzm_fs_close(fd), 0);
  // Still two syncs: the source and the third copy, since the second one failed.
  EXPECT_EQ(sysdep_fs_host_syncs() - before, 2u);
  EXPECT_EQ(HostFile(CopyPath(2, "/f")), HostFile(CopyPath(0, "/f")));
}

// ---- files ----

TEST_F(VfsMirrorfsTest, OpenCases) {
  ASSERT_GT(MountMirrors(2), 0);
  ASSERT_EQ(Put("/m/f", {1, 2}), 2);
  ASSERT_EQ(kzm_fs_mkdir("/m/d", 0755), 0);
  struct Case {
    const char *path;
    uint32_t flags;
    int32_t result;  // 0: opens
  } const cases[] = {
      {"/m/new", 0x1, err(KZM_SC_NOENT)},  {"/m/new", 0x3, err(KZM_SC_NOENT)},
      {"/m/f", 0xB2, err(KZM_SC_EXIST)},   {"/m/f", 0x92, err(KZM_SC_EXIST)},
      {"/m", 0x1, err(KZM_SC_ISDIR)},      {"/m/d", 0x1, err(KZM_SC_ISDIR)},
      {"/m/d", 0x32, err(KZM_SC_ISDIR)},   {"/m/none/f", 0x32, err(KZM_SC_NOENT)},
      {"/m/f", 0x1, 0},                    {"/m/f", 0x12, 0},
  };
  // The cases run in order on one mount. The 0x32 and 0x12 opens that meet "/m/f" differ in
  // effect: 0x32 empties a file, 0x12 does not, which the last check relies on.
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.flags));
    int32_t fd = kzm_fs_open(c.path, c.flags, 0644);
    if (c.result == 0) {
      EXPECT_GT(fd, 0);
      kzm_fs_close(fd);
    } else {
      EXPECT_EQ(fd, c.result);
    }
  }
  // The refused opens have added no entry, not even the ones that asked for creation.
  EXPECT_EQ(RecordsOf(HostFile(CopyPath(0, "/"))), (std::vector<std::string>{"/f", "/d/"}));
  // Opening the existing file with 0x12 and closing it again has left its content alone.
  EXPECT_EQ(Get("/m/f"), (bytes{1, 2}));
}

TEST_F(VfsMirrorfsTest, NewFileIsListedBeforeItsFirstCommit) {
  ASSERT_GT(MountMirrors(2), 0);
  int32_t fd = kzm_fs_open("/m/f", 0x12, 0644);
  ASSERT_GT(fd, 0);
  ASSERT_EQ(kzm_fs_write(fd, "abc", 3), 3);
  // The second mount uses the same mirrors and so sees the store as it is on the host: the entry
  // is already in the list, but no copy has been committed.
  ASSERT_GT(MountAt("/n", "0,1"), 0);
  int32_t e = 0;
  Get("/n/f", &e);
  // A listed file without a copy gives IO and not NOENT, so that damage is told apart from a file
  // that does not exist.
  EXPECT_EQ(e, err(KZM_SC_IO));
  EXPECT_TRUE(Logged("open: entry /f exists, but file does not exist"));
  EXPECT_EQ(kzm_fs_close(fd), 1);
  // Once the writer has closed, the other mount finds the copy without being mounted again.
  EXPECT_EQ(Get("/n/f"), (bytes{'a', 'b', 'c'}));
}

TEST_F(VfsMirrorfsTest, ListedFileWithoutCopyIsRepairedByCreate) {
  ASSERT_GT(MountMirrors(2), 0);
  ASSERT_EQ(Put("/m/f", {1}), 1);
  // Removing both copies leaves the entry in the root's list, the state a cut between listing and
  // first commit would leave.
  for (int m = 0; m < 2; ++m) fs::remove(CopyPath(m, "/f"));
  int32_t e = 0;
  Get("/m/f", &e);
  EXPECT_EQ(e, err(KZM_SC_IO));
  // With the creating flag the missing copy is made anew under the existing entry; without it the
  // open above fails.
  EXPECT_EQ(Put("/m/f", {2}, 0x12), 1);
  EXPECT_EQ(Get("/m/f"), bytes{2});
}

TEST_F(VfsMirrorfsTest, UnlistedCopyIsReportedAndNotUnlinked) {
  ASSERT_GT(MountMirrors(2), 0);
  // The reverse of the case before: a valid copy on one mirror that no list names.
  WriteHost(CopyPath(1, "/f"), MakeCopy("/f", {5}));
  EXPECT_EQ(kzm_fs_open("/m/f", 0x12, 0644), err(KZM_SC_IO));
  EXPECT_TRUE(Logged("open: entry /f does not exist, but file exists"));
  // Unlink goes by the list, so a copy without an entry counts as not found.
  EXPECT_EQ(kzm_fs_unlink("/m/f"), err(KZM_SC_NOENT));
  // The refused create has not added an entry for the stray copy.
  EXPECT_EQ(RecordsOf(HostFile(CopyPath(0, "/"))), std::vector<std::string>{});
}

TEST_F(VfsMirrorfsTest, ReadWriteSeekAndStatus) {
  ASSERT_GT(MountMirrors(2), 0);
  ASSERT_EQ(Put("/m/f", Pattern(10)), 10);
  for (int m = 0; m < 2; ++m) {
    bytes copy = HostFile(CopyPath(m, "/f"));
    ASSERT_TRUE(ValidCopy(copy, "/f"));
    EXPECT_EQ(bytes(copy.begin() + 128, copy.end()), Pattern(10));
  }
  int32_t fd = kzm_fs_open("/m/f", 1, 0);
  ASSERT_GT(fd, 0);
  kzm_stat st;
  ASSERT_EQ(kzm_fs_fstat(fd, &st), 1);
  EXPECT_EQ((uint64_t)st.st_size, 10u);
  EXPECT_EQ(st.st_type, KZM_ST_TYPE_FILE);
  EXPECT_EQ(st.st_nlink, 1);
  EXPECT_EQ(st.st_mode, 0644);
  // A target before the start is refused. From the end at 10, a step of -4 then leads to 6.
  EXPECT_EQ(kzm_fs_lseek64(fd, -1, 0), err(KZM_SC_INVAL));
  EXPECT_EQ(kzm_fs_lseek64(fd, 0, 2), 10);
  EXPECT_EQ(kzm_fs_lseek64(fd, -4, 1), 6);
  EXPECT_EQ(kzm_fs_lseek64(fd, 0, 3), err(KZM_SC_INVAL));
  // Flag 1 alone opens for reading and flag 2 alone for writing; the other direction gives BADF.
  EXPECT_EQ(kzm_fs_write(fd, "x", 1), err(KZM_SC_BADF));
  kzm_fs_close(fd);
  fd = kzm_fs_open("/m/f", 2, 0);
  ASSERT_GT(fd, 0);
  uint8_t b;
  EXPECT_EQ(kzm_fs_read(fd, &b, 1), err(KZM_SC_BADF));
  kzm_fs_close(fd);
  // No seek is made, yet the two bytes land behind the existing ten.
  fd = kzm_fs_open("/m/f", 0x42, 0);  // append
  ASSERT_EQ(kzm_fs_write(fd, "xy", 2), 2);
  kzm_fs_close(fd);
  bytes expected = Pattern(10);
  expected.push_back('x');
  expected.push_back('y');
  EXPECT_EQ(Get("/m/f"), expected);
}

TEST_F(VfsMirrorfsTest, FlushCommitsAndSpreads) {
  for (int mirrors : {1, 2}) {
    SCOPED_TRACE(mirrors);
    ASSERT_GT(MountMirrors(mirrors), 0);
    int32_t fd = kzm_fs_open("/m/f", 0x32, 0644);
    ASSERT_GT(fd, 0);
    ASSERT_EQ(kzm_fs_write(fd, "hello", 5), 5);
    // The file is still open here, so the copies checked below come from the flush and not from a
    // close.
    EXPECT_EQ(kzm_fs_fflush(fd), 0);
    for (int m = 0; m < mirrors; ++m) {
      bytes copy = HostFile(CopyPath(m, "/f"));
      EXPECT_TRUE(ValidCopy(copy, "/f"));
      // 128 header bytes and the 5 bytes of "hello".
      EXPECT_EQ(copy.size(), 133u);
    }
    // The flush has committed everything, so the close has no change left and gives 0 instead of
    // 1.
    EXPECT_EQ(kzm_fs_close(fd), 0);
    ASSERT_EQ(kzm_fs_umount("/m"), 0);
  }
}

TEST_F(VfsMirrorfsTest, LstatOfFilesAndDirectories) {
  ASSERT_GT(MountMirrors(2), 0);
  int64_t before = (int64_t)kzm_time_clock_get(0);
  ASSERT_EQ(kzm_fs_mkdir("/m/d", 0755), 0);
  ASSERT_EQ(kzm_fs_mkdir("/m/d/e", 0755), 0);
  int64_t after = (int64_t)kzm_time_clock_get(0);
  kzm_stat st;
  ASSERT_EQ(kzm_fs_lstat("/m/d", &st), 1);
  EXPECT_EQ(st.st_type, KZM_ST_TYPE_DIR);
  EXPECT_EQ(st.st_mode, 0755);
  // The size of a directory is the data length of its list: one entry, "/d/e/", makes one record
  // of 64 bytes.
  EXPECT_EQ((uint64_t)st.st_size, 64u);
  // Making "/m/d/e" changed the list of "/m/d", so the window has to span both mkdir calls.
  int64_t times[] = {st.st_ctime, st.st_mtime, st.st_atime};
  for (int64_t t : times) {
    EXPECT_GE(t, before);
    EXPECT_LE(t, after);
  }
  ASSERT_EQ(kzm_fs_lstat("/m", &st), 1);
  EXPECT_EQ(st.st_type, KZM_ST_TYPE_DIR);
  // lstat gives 1 for an entry found and 0 for a missing one, which is not an error.
  EXPECT_EQ(kzm_fs_lstat("/m/none", &st), 0);
  ASSERT_EQ(Put("/m/d/f", Pattern(33)), 33);
  ASSERT_EQ(kzm_fs_lstat("/m/d/f", &st), 1);
  EXPECT_EQ((uint64_t)st.st_size, 33u);
  EXPECT_EQ(st.st_type, KZM_ST_TYPE_FILE);
}

TEST_F(VfsMirrorfsTest, UnlinkRemovesEveryCopy) {
  ASSERT_GT(MountMirrors(2), 0);
  ASSERT_EQ(Put("/m/f", {1}), 1);
  // A leftover alternate, not even a valid copy, has to go as well; if it stayed, its name would
  // still be taken in the store after the unlink.
  WriteHost(CopyPath(1, "/f", true), {9});
  ASSERT_EQ(kzm_fs_unlink("/m/f"), 0);
  for (int m = 0; m < 2; ++m) {
    EXPECT_FALSE(Exists(CopyPath(m, "/f")));
    EXPECT_FALSE(Exists(CopyPath(m, "/f", true)));
  }
  EXPECT_EQ(kzm_fs_unlink("/m/f"), err(KZM_SC_NOENT));
  ASSERT_EQ(kzm_fs_mkdir("/m/d", 0755), 0);
  EXPECT_EQ(kzm_fs_unlink("/m/d"), err(KZM_SC_ISDIR));
  EXPECT_EQ(kzm_fs_unlink("/m"), err(KZM_SC_ISDIR));
}

TEST_F(VfsMirrorfsTest, ReadOnlyOpenRestoresADeletedCopy) {
  ASSERT_GT(MountMirrors(2), 0);
  ASSERT_EQ(Put("/m/f", Pattern(50)), 50);
  // The first mirror can serve the read without help, so this shows that the missing second copy
  // is noticed all the same.
  fs::remove(CopyPath(1, "/f"));
  EXPECT_EQ(Get("/m/f"), Pattern(50));
  EXPECT_EQ(HostFile(CopyPath(1, "/f")), HostFile(CopyPath(0, "/f")));
}

// A reader's close spreads the copy it read: never a copy that another
// descriptor is rewriting.
TEST_F(VfsMirrorfsTest, ReaderCloseDoesNotSpreadAnUnfinishedRewrite) {
  ASSERT_GT(MountMirrors(2), 0);
  ASSERT_EQ(Put("/m/f", Pattern(100)), 100);
  int32_t reader = kzm_fs_open("/m/f", 1, 0);
  int32_t writer = kzm_fs_open("/m/f", 3, 0);
  ASSERT_GT(reader, 0);
  ASSERT_GT(writer, 0);
  // The writer works on the copy of mirror 0, which is unfinished until it closes. Mirror 1 holds
  // the one valid copy meanwhile.
  ASSERT_EQ(kzm_fs_write(writer, "zz", 2), 2);
  EXPECT_EQ(Get("/m/f"), Pattern(100));  // the committed content, from mirror 1
  EXPECT_EQ(kzm_fs_close(reader), 0);
  // Had the reader spread the copy of mirror 0, the last valid copy would have been overwritten.
  EXPECT_TRUE(ValidCopy(HostFile(CopyPath(1, "/f")), "/f"));
  ASSERT_EQ(kzm_fs_close(writer), 1);
  bytes expected = Pattern(100);
  expected[0] = expected[1] = 'z';
  EXPECT_EQ(Get("/m/f"), expected);
  EXPECT_EQ(HostFile(CopyPath(0, "/f")), HostFile(CopyPath(1, "/f")));
}

// Operations of several threads on one mount run one at a time: the
// shared list and every file stay whole.
struct ThreadWork {
  // A worker notes its results in its own record, and the main thread checks them after the join,
  // so workers share no counters.
  MirrorfsTest *test;
  int index;
  // A round can add two: one if Put does not write everything, one if the content read back
  // differs.
  int failures;
  int32_t first_error;
};

constexpr int kThreads = 4, kRounds = 10;

// The bytes alone could repeat, as index 0 in round 7 equals index 1 in round 0, but the length
// differs by index: thread 1 writes 3100 bytes, thread 0 writes 3000. A mix-up between files
// therefore shows.
bytes ThreadData(int index, int round) {
  bytes data(3000 + 100 * (size_t)index);
  for (size_t i = 0; i < data.size(); ++i) data[i] = (uint8_t)(i * 31 + index * 7 + round);
  return data;
}

class VfsMirrorfsThreadTest : public VfsMirrorfsTest {
 public:
  // Whether the global heap serves a new thread: a heap that an earlier
  // suite of the same process booted may not.
  static intptr_t ProbeHeap(void *) {
    void *block = kzm_heap_alloc(nullptr, 64, 0);
    kzm_heap_free(block);
    return block != nullptr;
  }
  static intptr_t Work(void *arg) {
    auto *w = static_cast<ThreadWork *>(arg);
    // The cast to this class is needed because Put and Get are protected: a member of a derived
    // class may call them only through its own type.
    auto *self = static_cast<VfsMirrorfsThreadTest *>(w->test);
    std::string path = "/m/d/t" + std::to_string(w->index);
    for (int round = 0; round < kRounds; ++round) {
      bytes data = ThreadData(w->index, round);
      int32_t put = self->Put(path.c_str(), data);
      if (put < 0 && w->first_error == 0) w->first_error = put;
      w->failures += put != (int32_t)data.size();
      w->failures += self->Get(path.c_str()) != data;
    }
    return 0;
  }
};

TEST_F(VfsMirrorfsThreadTest, ThreadsShareAMount) {
  ASSERT_GT(MountMirrors(2), 0);
  ASSERT_EQ(kzm_fs_mkdir("/m/d", 0755), 0);
  int32_t probe = kzm_thread_create(ProbeHeap, nullptr, 0x10000, KZM_THREAD_PRIORITY_NORMAL);
  ASSERT_GT(probe, 0);
  intptr_t heap_ok = 0;
  kzm_thread_join(probe, &heap_ok);
  kzm_thread_destroy(probe);
  // Skipping here keeps a heap left over from another suite from looking like a failure of the
  // file system.
  if (!heap_ok) GTEST_SKIP() << "the global heap of this process serves no new thread";
  ThreadWork work[kThreads];
  int32_t tids[kThreads];
  for (int t = 0; t < kThreads; ++t) {
    work[t] = ThreadWork{this, t, 0, 0};
    tids[t] = kzm_thread_create(Work, &work[t], 0x100000, KZM_THREAD_PRIORITY_NORMAL);
    ASSERT_GT(tids[t], 0);
  }
  // Joins come before any check, since the threads write into work, which lives on this stack.
  for (int t = 0; t < kThreads; ++t) {
    kzm_thread_join(tids[t], nullptr);
    kzm_thread_destroy(tids[t]);
  }
  std::vector<std::string> names = List("/m/d");
  // The order of entries depends on which thread created its file first, so the names are sorted
  // before comparing.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"t0", "t1", "t2", "t3"}));
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(work[t].failures, 0) << t << " first error " << std::hex << work[t].first_error;
    std::string path = "/d/t" + std::to_string(t);
    // Each thread owns one file, so what remains is its own last round, whatever the other threads
    // did.
    EXPECT_EQ(Get(("/m" + path).c_str()), ThreadData(t, kRounds - 1));
    EXPECT_EQ(HostFile(CopyPath(0, path)), HostFile(CopyPath(1, path)));
  }
}

// ---- directories ----

TEST_F(VfsMirrorfsTest, MkdirAndRmdirCases) {
  ASSERT_GT(MountMirrors(2), 0);
  ASSERT_EQ(kzm_fs_mkdir("/m/d", 0755), 0);
  ASSERT_EQ(Put("/m/f", {1}), 1);
  // The slash at the end of "/d/" is what marks an entry as a directory in the list.
  EXPECT_EQ(RecordsOf(HostFile(CopyPath(1, "/"))), (std::vector<std::string>{"/d/", "/f"}));
  for (int m = 0; m < 2; ++m) {
    bytes list = HostFile(CopyPath(m, "/d/"));
    EXPECT_TRUE(ValidCopy(list, "/d/"));
    // A new directory gets its own list at once, an empty one of header size.
    EXPECT_EQ(list.size(), 128u);
  }
  struct Case {
    const char *what;
    int32_t result;
  } const mkdirs[] = {{"/m/d", err(KZM_SC_EXIST)},
                      {"/m/f", err(KZM_SC_NOTDIR)},
                      {"/m", err(KZM_SC_EXIST)},
                      {"/m/none/e", err(KZM_SC_NOENT)}};
  // An existing file in the way gives NOTDIR, while an existing directory, the root included,
  // gives EXIST.
  for (const Case &c : mkdirs) EXPECT_EQ(kzm_fs_mkdir(c.what, 0755), c.result) << c.what;
  ASSERT_EQ(Put("/m/d/g", {1}), 1);
  EXPECT_EQ(kzm_fs_rmdir("/m/d"), err(KZM_SC_NOTEMPTY));
  // The refused rmdir must leave the directory and its entry as they were.
  EXPECT_EQ(List("/m/d"), std::vector<std::string>{"g"});
  EXPECT_EQ(kzm_fs_rmdir("/m/f"), err(KZM_SC_NOTDIR));
  EXPECT_EQ(kzm_fs_rmdir("/m/none"), err(KZM_SC_NOENT));
  EXPECT_LT(kzm_fs_rmdir("/m"), 0);
  ASSERT_EQ(kzm_fs_unlink("/m/d/g"), 0);
  ASSERT_EQ(kzm_fs_rmdir("/m/d"), 0);
  EXPECT_EQ(RecordsOf(HostFile(CopyPath(0, "/"))), std::vector<std::string>{"/f"});
  // Besides the entry in the parent, the directory's own list is removed from both mirrors.
  for (int m = 0; m < 2; ++m) EXPECT_FALSE(Exists(CopyPath(m, "/d/")));
}

TEST_F(VfsMirrorfsTest, LeftoverListsAreReported) {
  ASSERT_GT(MountMirrors(1), 0);
  WriteHost(CopyPath(0, "/d/"), MakeCopy("/d/", {}));
  // A stray list without an entry is reported and not taken over, as its records could bring old
  // names back. The refused mkdir leaves no entry.
  EXPECT_EQ(kzm_fs_mkdir("/m/d", 0755), err(KZM_SC_IO));
  EXPECT_TRUE(Logged("mkdir: entry /d/ does not exist, but file exists."));
  EXPECT_EQ(List("/m"), std::vector<std::string>{});
  fs::remove(CopyPath(0, "/d/"));
  ASSERT_EQ(kzm_fs_mkdir("/m/e", 0755), 0);
  // Now the reverse: the entry stays in the root's list while the directory's own list is gone.
  fs::remove(CopyPath(0, "/e/"));
  EXPECT_EQ(List("/m/e"), std::vector<std::string>{"<" + std::to_string(err(KZM_SC_IO)) + ">"});
  EXPECT_TRUE(Logged("opendir: entry /e/ exists, but file does not exist."));
  // rmdir reports IO and yet takes the entry out, which the empty listing below shows; a damaged
  // directory can be got rid of this way.
  EXPECT_EQ(kzm_fs_rmdir("/m/e"), err(KZM_SC_IO));
  EXPECT_TRUE(Logged("rmdir: entry /e/ existed, but file does not exist."));
  EXPECT_EQ(List("/m"), std::vector<std::string>{});
}

TEST_F(VfsMirrorfsTest, OpendirCases) {
  ASSERT_GT(MountMirrors(2), 0);
  ASSERT_EQ(kzm_fs_mkdir("/m/d", 0755), 0);
  ASSERT_EQ(Put("/m/d/f", {1}), 1);
  ASSERT_EQ(kzm_fs_mkdir("/m/d/s", 0755), 0);
  // Names come back without the parent's path and without the slash that marks "s" as a directory
  // in the list.
  EXPECT_EQ(List("/m/d"), (std::vector<std::string>{"f", "s"}));
  EXPECT_EQ(kzm_fs_opendir("/m/d/f"), err(KZM_SC_NOTDIR));
  EXPECT_EQ(kzm_fs_opendir("/m/none"), err(KZM_SC_NOENT));
}

TEST_F(VfsMirrorfsTest, LongDirectoriesAreReadThroughASnapshot) {
  // The option asks for 10 entries in memory, but the limit is raised to 64, so the 65th file is
  // the first to need a snapshot.
  ASSERT_GT(MountMirrors(1, "#nr_entry=10"), 0);
  ASSERT_EQ(kzm_fs_mkdir("/m/d", 0755), 0);
  std::vector<std::string> names;
  for (int i = 0; i < 65; ++i) {
    names.push_back("f" + std::to_string(i));
    ASSERT_EQ(Put(("/m/d/" + names.back()).c_str(), {1}), 1);
    if (i == 63) {  // 64 records: read from memory (nr_entry raised to 64)
      int32_t dd = kzm_fs_opendir("/m/d");
      for (const auto &e : fs::directory_iterator(root_ + "/store/0"))
        EXPECT_NE(e.path().filename().string().rfind("_DIR_", 0), 0u);
      kzm_fs_closedir(dd);
    }
  }
  // With 65 records the opendir writes a "_DIR_" file on the first mirror and reads from it, so
  // later changes to the list do not disturb the reader.
  int32_t dd = kzm_fs_opendir("/m/d");
  ASSERT_GT(dd, 0);
  int snapshots = 0;
  for (const auto &e : fs::directory_iterator(root_ + "/store/0"))
    snapshots += e.path().filename().string().rfind("_DIR_", 0) == 0;
  EXPECT_EQ(snapshots, 1);
  ASSERT_EQ(Put("/m/d/late", {1}), 1);  // not seen: a snapshot of opendir's time
  std::vector<std::string> got;
  while (const char *n = kzm_fs_readdir(dd)) got.push_back(n);
  kzm_fs_closedir(dd);
  EXPECT_EQ(got, names);
  // closedir has deleted the snapshot; if it stayed, each reading of a long directory would leave
  // a file behind.
  for (const auto &e : fs::directory_iterator(root_ + "/store/0"))
    EXPECT_NE(e.path().filename().string().rfind("_DIR_", 0), 0u);
}

// ---- moves ----

TEST_F(VfsMirrorfsTest, RenameKeepsDataAndTimes) {
  ASSERT_GT(MountMirrors(2), 0);
  ASSERT_EQ(kzm_fs_mkdir("/m/d", 0755), 0);
  ASSERT_EQ(Put("/m/d/x", {1}), 1);
  ASSERT_EQ(Put("/m/d/a", Pattern(6000)), 6000);
  kzm_stat before;
  ASSERT_EQ(kzm_fs_lstat("/m/d/a", &before), 1);
  int64_t t0 = (int64_t)kzm_time_clock_get(0);
  ASSERT_EQ(kzm_fs_move("/m/d/a", "/m/d/b", 0), 0);
  int64_t t1 = (int64_t)kzm_time_clock_get(0);
  EXPECT_EQ(RecordsOf(HostFile(CopyPath(0, "/d/"))), (std::vector<std::string>{"/d/x", "/d/b"}));
  EXPECT_EQ(Get("/m/d/b"), Pattern(6000));
  kzm_stat after;
  ASSERT_EQ(kzm_fs_lstat("/m/d/b", &after), 1);
  // The rename keeps the modification time and sets the change time, which has to fall between t0
  // and t1.
  EXPECT_EQ(after.st_mtime, before.st_mtime);
  EXPECT_GE(after.st_ctime, t0);
  EXPECT_LE(after.st_ctime, t1);
  for (int m = 0; m < 2; ++m) {
    EXPECT_FALSE(Exists(CopyPath(m, "/d/a")));
    EXPECT_FALSE(Exists(CopyPath(m, "/d/a", true)));
    // The path is part of the header and the digest, so a rename has to write a new header;
    // renaming the host file alone would leave an invalid copy.
    EXPECT_TRUE(ValidCopy(HostFile(CopyPath(m, "/d/b")), "/d/b"));
  }
}

TEST_F(VfsMirrorfsTest, RefusedRenames) {
  ASSERT_GT(MountMirrors(2), 0);
  ASSERT_EQ(kzm_fs_mkdir("/m/d", 0755), 0);
  ASSERT_EQ(kzm_fs_mkdir("/m/e", 0755), 0);
  ASSERT_EQ(kzm_fs_mkdir("/m/d/s", 0755), 0);
  ASSERT_EQ(Put("/m/d/a", {1}), 1);
  ASSERT_EQ(Put("/m/d/b", {2}), 1);
  // The first group of refusals concerns the paths: another directory as target, or source and
  // target the same, gives INVAL even with the replace flag. Directories can be neither source nor
  // target.
  struct Case {
    const char *from, *to;
    uint32_t flag;
    int32_t result;
  } const cases[] = {
      {"/m/d/a", "/m/e/a", 0, err(KZM_SC_INVAL)}, {"/m/d/a", "/m/d/a", 1, err(KZM_SC_INVAL)},
      {"/m/d/s", "/m/d/t", 0, err(KZM_SC_ISDIR)}, {"/m/d/a", "/m/d/s", 1, err(KZM_SC_ISDIR)},
      {"/m/d/a", "/m/d/b", 0, err(KZM_SC_EXIST)}, {"/m/d/n", "/m/d/o", 0, err(KZM_SC_NOENT)},
      {"/m/d", "/m/e", 0, err(KZM_SC_ISDIR)},
  };
  for (const Case &c : cases)
    EXPECT_EQ(kzm_fs_move(c.from, c.to, c.flag), c.result) << c.from << " " << c.to;
  // After all refusals both files still hold their own bytes.
  EXPECT_EQ(Get("/m/d/a"), bytes{1});
  EXPECT_EQ(Get("/m/d/b"), bytes{2});
}

TEST_F(VfsMirrorfsTest, ReplacingRenameAcrossChunks) {
  ASSERT_GT(MountMirrors(2), 0);
  ASSERT_EQ(kzm_fs_mkdir("/m/d", 0755), 0);
  // Twelve entries put f1 and f10 far enough apart in the list that one change has to reach both
  // places.
  for (int i = 0; i < 12; ++i) ASSERT_EQ(Put(("/m/d/f" + std::to_string(i)).c_str(), {(uint8_t)i}), 1);
  EXPECT_EQ(kzm_fs_move("/m/d/f1", "/m/d/f10", 0), err(KZM_SC_EXIST));
  ASSERT_EQ(kzm_fs_move("/m/d/f1", "/m/d/f10", 1), 0);
  std::vector<std::string> names = List("/m/d");
  // The replaced target and the moved source shrink to one entry, 12 - 1 = 11, and f10 must not be
  // listed twice.
  EXPECT_EQ(names.size(), 11u);
  EXPECT_EQ(std::count(names.begin(), names.end(), "f10"), 1);
  EXPECT_EQ(std::count(names.begin(), names.end(), "f1"), 0);
  EXPECT_EQ(Get("/m/d/f10"), bytes{1});
}

TEST_F(VfsMirrorfsTest, RenameBetweenTwoMountsIsRefused) {
  ASSERT_GT(MountMirrors(1), 0);
  // Same store folder but another mirror, so the two mounts share no copies.
  ASSERT_GT(kzm_fs_mount("/n", "/store", "mirrorfs", "2"), 0);
  ASSERT_EQ(Put("/m/a", {1}), 1);
  EXPECT_EQ(kzm_fs_move("/m/a", "/n/a", 0), err(KZM_SC_XDEV));
  EXPECT_EQ(Get("/m/a"), bytes{1});
  EXPECT_EQ(List("/n"), std::vector<std::string>{});
  // The refused move must not have harmed the first mount: a rename inside it still works.
  ASSERT_EQ(kzm_fs_move("/m/a", "/m/b", 0), 0);
  EXPECT_EQ(Get("/m/b"), bytes{1});
}

// A list that cannot be stored on its own mirror stays unrepaired: the
// opening gives up instead of repairing for ever.
TEST_F(VfsMirrorfsTest, UnstorableRepairEndsTheOpening) {
  ASSERT_GT(MountMirrors(2), 0);
  ASSERT_EQ(kzm_fs_mkdir("/m/d", 0755), 0);
  // The old magic with byte 4 at 0 makes the list due for repair at its next use, and "/d/a" is
  // listed without a copy.
  StoreList(2, "/d/", {"/d/a"}, 0x491ca4a7u);
  std::string hex = DigestHex("/d/");
  // Matches the normal name on mirror 0 but not the alternate, whose first character differs. The
  // repaired list can be written but not moved to its place.
  g_fault.fail_moves_into = "/store/0/" + hex.substr(0, 2) + "/" + hex;
  EXPECT_EQ(kzm_fs_open("/m/d/a", 1, 0), err(KZM_SC_IO));
  g_fault.fail_moves_into.clear();
  EXPECT_EQ(kzm_fs_open("/m/d/a", 1, 0), err(KZM_SC_IO));  // listed, never written
  // With the fault gone the repair went through, although this open failed as well: its IO now
  // comes from the missing copy of "/d/a".
  EXPECT_EQ(HostFile(CopyPath(0, "/d/"))[4], 1);
}

}  // namespace
}  // namespace vfs_test
