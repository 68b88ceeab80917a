// The nvram2 file system mounted at "/dev/nvram" over device folders of a
// host-folder mount at "/", in a temp folder, with the real mirrored,
// encrypted and old nvram file systems below it. The encrypted layer is
// registered through a wrapper that can break the writes of files named
// "bad..." half way, as a failing device would.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kzm-error.h"
#include "kzm-property.h"
#include "kzm-sysdep.h"
#include "kzm-thread.h"
#include "vfs/vfs-fixture.h"
#include "vfs/vfs-boot.h"

namespace vfs_test {
namespace {

namespace fs = std::filesystem;
using bytes = std::vector<uint8_t>;

const int32_t kIoError = KZM_ERROR(KZM_EMOD_VFS, KZM_SC_IO);
// Any change to this key must also change the leading digits that the carry-over test searches for
// in the log. Its hex digits are in both cases, so the old store is opened with a key of mixed
// case.
const char kOldKey[] = "00112233445566778899aabbccddeeff00112233445566778899AABBCCDDEEFF";
const char kNewKey[] = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

// Setting active arms only later opens. A file already open keeps writing normally, and one file
// at a time can be marked, since a second matching open replaces the first.
struct BreakState {
  bool active = false;
  void *file = nullptr;
};
BreakState g_break;
// The real operations, saved by breakable_cryptfs. They must be filled in before any b_ function
// runs, because each of them forwards here.
kzm_filesys_ops g_crypt_ops;

// The real open runs first, so only a file that did open is marked. The name test starts at the
// last slash: "/x/bad.xml" matches, while "/bad/x.xml" does not. Opens for reading alone are left
// out by the write flag.
int32_t b_open(void *fw, const char *path, uint32_t flags, uint32_t mode) {
  int32_t r = g_crypt_ops.open(fw, path, flags, mode);
  const char *name = std::strrchr(path, '/');
  if (r >= 0 && g_break.active && (flags & KZM_O_WRONLY) && name && !std::strncmp(name, "/bad", 4))
    g_break.file = fw;
  return r;
}
// With no file marked, g_break.file is null and each write goes straight through. On the marked
// file a 7-byte write such as "old bad" stores 7 / 2 = 3 bytes and then reports an I/O error, so a
// partial file is left for the caller to deal with.
int32_t b_write(void *fw, const void *buf, uint32_t size) {
  if (fw != g_break.file) return g_crypt_ops.write(fw, buf, size);
  g_crypt_ops.write(fw, buf, size / 2);
  return kIoError;
}
// The mark is dropped before the real close, since a stale pointer could match a later file opened
// at the same address.
int32_t b_close(void *fw) {
  if (fw == g_break.file) g_break.file = nullptr;
  return g_crypt_ops.close(fw);
}

// Both records are static so that the returned pointer stays valid after the call. Operations that
// are not replaced keep the real driver's functions.
const kzm_filesys *breakable_cryptfs() {
  static kzm_filesys record;
  static kzm_filesys_ops ops;
  // The copy is renewed on each call from the untouched real driver. The saved table is therefore
  // the real one even on a second call; if it held the wrappers, b_open would call itself without
  // end.
  record = *kzm_fs_cryptfs_driver();
  g_crypt_ops = *record.ops;
  ops = g_crypt_ops;
  ops.open = b_open;
  ops.write = b_write;
  ops.close = b_close;
  record.ops = &ops;
  return &record;
}

// Each test starts with the drivers registered and only "/" mounted. It mounts "/dev/nvram"
// itself, so it can choose the options and check a refusal.
class VfsNvram2Test : public VfsThreadedTest {
 protected:
  void SetUp() override {
    VfsThreadedTest::SetUp();
    // Five drivers, six stacked mounts, and every open file of the top
    // layer holds descriptors on each layer below.
    kzm_fs_shutdown();
    kzm_fs_config fs_config{};
    fs_config.nr_filesys = 8;
    fs_config.nr_mountpoint = 16;
    fs_config.nr_mounttable = 2;
    fs_config.nr_filedesc = 64;
    fs_config.link_limit = 4;
    kzm_fs_boot(big_fs_memory_.data(), big_fs_memory_.size() * sizeof big_fs_memory_[0], &fs_config);
    std::string base = fs::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    // mkdtemp replaces the X's in place, so it needs a writable string, and root_ may be taken
    // only afterwards.
    std::string pattern = base + "/vfs-nvram2-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    g_break = BreakState{};
    for (const char *d : {"/a", "/b", "/c", "/d", "/e", "/old"}) fs::create_directories(root_ + d);
    ASSERT_GT(kzm_fs_addfs(kzm_sysdep_get_fs_driver()), 0);
    ASSERT_GT(kzm_fs_addfs(kzm_fs_mirrorfs_driver()), 0);
    ASSERT_GT(kzm_fs_addfs(breakable_cryptfs()), 0);
    ASSERT_GT(kzm_fs_addfs(kzm_fs_old_nvramfs_driver()), 0);
    ASSERT_GT(kzm_fs_addfs(kzm_fs_nvram2fs_driver()), 0);
    // From here a path such as "/a" inside the file system is root_ + "/a" on the host, which lets
    // tests look at the stored bytes from outside.
    ASSERT_GT(kzm_fs_mount("/", root_.c_str(), "fs", nullptr), 0);
  }
  // The first unmount goes unchecked because some tests end with "/dev/nvram" already unmounted.
  // Drivers are removed after the mounts that use them, in the reverse order of their
  // registration, and the host folder goes last.
  void TearDown() override {
    g_break = BreakState{};
    kzm_fs_umount("/dev/nvram");
    EXPECT_EQ(kzm_fs_umount("/"), 0);
    for (const char *name : {"nvram2", "nvram", "cryptfs", "mirrorfs", "fs"})
      EXPECT_EQ(kzm_fs_delfs(name), 0) << name;
    VfsThreadedTest::TearDown();
    fs::remove_all(root_);
  }

  // Returns the raw mount result, above 0 on success, so that tests can also check error codes.
  int32_t MountNv(const std::string &options = "", const char *fsroot = "/a") {
    return kzm_fs_mount("/dev/nvram", fsroot, "nvram2", options.empty() ? nullptr : options.c_str());
  }
  // A failed ASSERT here leaves only this helper, so the calling test goes on and fails at its
  // next check.
  void Remount(const std::string &options = "") {
    ASSERT_EQ(kzm_fs_umount("/dev/nvram"), 0);
    ASSERT_GT(MountNv(options), 0);
  }

  // Returns the first error among open, write and close, otherwise the bytes written: "coin=12345"
  // gives 10. The file is closed even when the write failed, and a close error counts because data
  // may only reach the store then.
  int32_t Put(const char *path, const std::string &text) {
    int32_t fd = kzm_fs_open(path, 0x32, 0644);
    if (fd < 0) return fd;
    int32_t n = kzm_fs_write(fd, text.data(), (uint32_t)text.size());
    int32_t c = kzm_fs_close(fd);
    return n < 0 ? n : c < 0 ? c : n;
  }
  // An open error comes back as text such as "<-5>", so a comparison fails with the code in view.
  // A read error gives an empty string, the same as an empty file, and content beyond 65536 bytes
  // is cut off.
  std::string Get(const char *path) {
    int32_t fd = kzm_fs_open(path, 1, 0);
    if (fd < 0) return "<" + std::to_string(fd) + ">";
    std::string out(1 << 16, '\0');
    int32_t n = kzm_fs_read(fd, out.data(), (uint32_t)out.size());
    out.resize(n > 0 ? (size_t)n : 0);
    kzm_fs_close(fd);
    return out;
  }
  // Names are sorted so that tests don't depend on folder order. An error becomes a single entry
  // holding its code in angle brackets.
  std::vector<std::string> List(const char *path) {
    std::vector<std::string> names;
    int32_t dd = kzm_fs_opendir(path);
    if (dd < 0) return {"<" + std::to_string(dd) + ">"};
    while (const char *name = kzm_fs_readdir(dd)) names.push_back(name);
    kzm_fs_closedir(dd);
    std::sort(names.begin(), names.end());
    return names;
  }
  // Only a result of 1 means present; an error counts as absent.
  bool Exists(const char *path) {
    kzm_stat st{};
    return kzm_fs_lstat(path, &st) == 1;
  }

  // Host files below dir whose bytes hold text.
  std::vector<std::string> HostFilesHolding(const std::string &dir, const std::string &text) {
    std::vector<std::string> found;
    for (const auto &e : fs::recursive_directory_iterator(root_ + dir)) {
      if (!e.is_regular_file()) continue;
      std::ifstream in(e.path(), std::ios::binary);
      // The empty braces make the end-of-stream iterator, so the whole file is read, zero bytes
      // included.
      std::string data((std::istreambuf_iterator<char>(in)), {});
      if (data.find(text) != std::string::npos) found.push_back(e.path().string());
    }
    return found;
  }
  size_t HostFileCount(const std::string &dir) {
    size_t n = 0;
    // The iterator throws on a missing folder, so a count of 0 also shows that the folder exists.
    for (const auto &e : fs::recursive_directory_iterator(root_ + dir)) n += e.is_regular_file();
    return n;
  }

  // An old store (two mirrors, its own key) in the host folder /old, which
  // its backing mount names by host path.
  void MakeOldStore(const std::vector<std::pair<std::string, std::string>> &files) {
    // The mirror count and key must match those in OldOptions, or the later carry-over could not
    // read this store.
    std::string options = std::string("nr_mirror=2,crypt_key=") + kOldKey;
    ASSERT_GT(kzm_fs_mount("/oldnv", OldPath().c_str(), "nvram", options.c_str()), 0);
    for (const auto &[name, text] : files)
      ASSERT_EQ(Put(("/oldnv/" + name).c_str(), text), (int32_t)text.size()) << name;
    // The store is released here before a nvram2 mount opens the same host folder.
    ASSERT_EQ(kzm_fs_umount("/oldnv"), 0);
  }
  std::string OldPath() { return root_ + "/old"; }
  // The quotes keep the inner comma from splitting the value. Without them crypt_key would be
  // taken as the key of the new store, not of the old one.
  std::string OldOptions() {
    return "old_nvram_path=" + OldPath() + ",old_nvram_option=\"nr_mirror=2,crypt_key=" + kOldKey +
           "\"";
  }

  // Passes the line through unchanged. As an argument it runs before the count it feeds, so
  // pending log lines are in by then, and later counts in the same step need no flush of their
  // own.
  std::string Flushed(const std::string &line) {
    log_ctl(nullptr, LOG_CTL_FLUSH);
    return line;
  }
  bool AnyLogHolds(const std::string &text) {
    log_ctl(nullptr, LOG_CTL_FLUSH);
    for (const std::string &l : log_.lines())
      if (l.find(text) != std::string::npos) return true;
    return false;
  }

  // 2^18 elements of 8 bytes give the file system 2 MiB, and the element type keeps the memory
  // aligned to 8 bytes.
  std::vector<uint64_t> big_fs_memory_ = std::vector<uint64_t>(1u << 18);
  std::string root_;
};

TEST_F(VfsNvram2Test, DefaultMountMakesFourMirrorsOnTheFsrootAndStacksBothLayers) {
  ASSERT_GT(MountNv(), 0);
  for (const char *d : {"0", "1", "2", "3"})
    EXPECT_TRUE(fs::is_directory(root_ + "/a/_NVRAM_/" + d)) << d;
  EXPECT_FALSE(fs::exists(root_ + "/a/_NVRAM_/4"));
  // The mirrored layer is rooted at "/" although the mount names "/a", and the encrypted layer
  // sits on top of it.
  EXPECT_STREQ(vfs_mountpoint_fsroot_of("/dev/nvram/_MIRROR_"), "/");
  EXPECT_STREQ(vfs_mountpoint_fsroot_of("/dev/nvram/_CRYPT_"), "/dev/nvram/_MIRROR_");

  ASSERT_EQ(Put("/dev/nvram/a.xml", "coin=12345"), 10);
  EXPECT_EQ(Get("/dev/nvram/a.xml"), "coin=12345");
  EXPECT_EQ(Get("/dev/nvram/_CRYPT_/a.xml"), "coin=12345");
  // One enciphered copy per mirror, none of them in the clear.
  for (const char *d : {"/a/_NVRAM_/0", "/a/_NVRAM_/1", "/a/_NVRAM_/2", "/a/_NVRAM_/3"})
    EXPECT_GE(HostFileCount(d), 1u) << d;
  EXPECT_TRUE(HostFilesHolding("/a", "coin=12345").empty());

  // Unmounting the top must take both lower layers with it.
  ASSERT_EQ(kzm_fs_umount("/dev/nvram"), 0);
  EXPECT_EQ(vfs_mountpoint_fsroot_of("/dev/nvram/_CRYPT_"), nullptr);
  EXPECT_EQ(vfs_mountpoint_fsroot_of("/dev/nvram/_MIRROR_"), nullptr);
}

TEST_F(VfsNvram2Test, SettingsDocumentSurvivesARemountOverTwoDevices) {
  ASSERT_GT(MountNv("mirror_device=/b"), 0);
  std::vector<uint64_t> out(2048), in(2048);
  // 16384 is the size in bytes of each 2048-element buffer, so the two numbers must change
  // together.
  property p = property_create(0x17, out.data(), 16384);
  ASSERT_NE(p, nullptr);
  property_node_create(p, nullptr, PROP_TYPE_S32, "settings/coin/count", 321);
  property_node_create(p, nullptr, PROP_TYPE_STR, "settings/name", "front cabinet");
  ASSERT_GT(property_file_write(p, "/dev/nvram/settings.xml"), 0);
  property_destroy(p);

  Remount("mirror_device=/b");
  // Reading into a second buffer after the remount means the values can only come from the store.
  property q = property_file_read("/dev/nvram/settings.xml", 0x17, in.data(), 16384);
  ASSERT_NE(q, nullptr);
  int32_t count = 0;
  EXPECT_GE(property_node_refer(q, nullptr, "settings/coin/count", PROP_TYPE_S32, &count,
                                sizeof count),
            0);
  EXPECT_EQ(count, 321);
  char name[32] = {};
  EXPECT_GE(property_node_refer(q, nullptr, "settings/name", PROP_TYPE_STR, name, sizeof name),
            0);
  EXPECT_STREQ(name, "front cabinet");
  property_destroy(q);
  // Mirrors 0 and 2 on the fsroot, 1 and 3 on the second device.
  for (const char *d : {"/a/_NVRAM_/0", "/a/_NVRAM_/2", "/b/_NVRAM_/1", "/b/_NVRAM_/3"})
    EXPECT_GE(HostFileCount(d), 1u) << d;
  // The devices are the fsroot followed by the listed ones, and mirror i lies on device i % 2:
  // mirror 3 goes to device 1, which is "/b".
  for (const char *d : {"/a/_NVRAM_/1", "/a/_NVRAM_/3", "/b/_NVRAM_/0", "/b/_NVRAM_/2"})
    EXPECT_EQ(HostFileCount(d), 0u) << d;
}

TEST_F(VfsNvram2Test, MountOptionsAreCheckedAndExtraDevicesIgnored) {
  const int32_t inval = err(KZM_SC_INVAL);
  // The cases test both edges of the mirror count, 1 to 4, and both ways to name several devices:
  // a quoted list and a repeated option.
  struct Case {
    const char *options;
    bool ok;
  } cases[] = {
      {"nr_mirror=0", false},
      {"nr_mirror=5", false},
      {"mirror_nr_entry=-1", false},
      {"colour=blue", false},
      {"nr_mirror=1", true},
      {"mirror_nr_entry=200", true},
      {"mirror_device=\"/b,/c,/d,/e\"", true},
      {"mirror_device=/b,mirror_device=/c,nr_mirror=3", true},
  };
  for (const Case &c : cases) {
    int32_t r = MountNv(c.options);
    if (c.ok) {
      EXPECT_GT(r, 0) << c.options;
      EXPECT_EQ(kzm_fs_umount("/dev/nvram"), 0) << c.options;
    } else {
      EXPECT_EQ(r, inval) << c.options;
      // A refused mount must not leave a lower layer behind, or it would be in the way of the next
      // case.
      EXPECT_EQ(vfs_mountpoint_fsroot_of("/dev/nvram/_MIRROR_"), nullptr) << c.options;
    }
  }
  // The fifth device was ignored: nothing made on it.
  EXPECT_FALSE(fs::exists(root_ + "/e/_NVRAM_"));
  // With "/a" as device 0, the quoted list makes "/d" device 3, the last one that four mirrors can
  // use.
  EXPECT_TRUE(fs::is_directory(root_ + "/d/_NVRAM_/3"));
  // A missing device fails the mount with the folder's error.
  EXPECT_LT(MountNv("", "/missing"), 0);
  EXPECT_EQ(vfs_mountpoint_fsroot_of("/dev/nvram/_CRYPT_"), nullptr);
}

TEST_F(VfsNvram2Test, ForwardsFileAndTreeOperations) {
  ASSERT_GT(MountNv(), 0);
  ASSERT_EQ(kzm_fs_mkdir("/dev/nvram/rec", 0755), 0);
  ASSERT_EQ(Put("/dev/nvram/rec/hi.bin", "0123456789"), 10);
  int32_t fd = kzm_fs_open("/dev/nvram/rec/hi.bin", 3, 0);
  ASSERT_GT(fd, 0);
  EXPECT_EQ(kzm_fs_lseek(fd, 4, 0), 4);
  char buf[4] = {};
  EXPECT_EQ(kzm_fs_read(fd, buf, 3), 3);
  EXPECT_EQ(std::string(buf, 3), "456");
  // The read moved the position from 4 to 7, so "ab" replaces the digits 7 and 8 and leaves the 9.
  // The size therefore stays 10.
  EXPECT_EQ(kzm_fs_write(fd, "ab", 2), 2);
  kzm_stat st{};
  EXPECT_EQ(kzm_fs_fstat(fd, &st), 1);
  uint64_t size = st.st_size;
  EXPECT_EQ(size, 10u);
  EXPECT_EQ(kzm_fs_fflush(fd), 0);
  EXPECT_EQ(kzm_fs_close(fd), 0);
  EXPECT_EQ(Get("/dev/nvram/rec/hi.bin"), "0123456ab9");

  EXPECT_EQ(kzm_fs_move("/dev/nvram/rec/hi.bin", "/dev/nvram/rec/ho.bin", 0), 0);
  EXPECT_EQ(List("/dev/nvram/rec"), std::vector<std::string>{"ho.bin"});
  // The inner mount points _CRYPT_ and _MIRROR_ do not show up in the listing.
  EXPECT_EQ(List("/dev/nvram"), std::vector<std::string>{"rec"});
  EXPECT_EQ(kzm_fs_unlink("/dev/nvram/rec/ho.bin"), 0);
  EXPECT_FALSE(Exists("/dev/nvram/rec/ho.bin"));
  EXPECT_EQ(kzm_fs_rmdir("/dev/nvram/rec"), 0);
  EXPECT_FALSE(Exists("/dev/nvram/rec"));
  EXPECT_LT(kzm_fs_open("/dev/nvram/none", 1, 0), 0);
}

TEST_F(VfsNvram2Test, OuterPathIsTheMirroredLayersPathOfTheStoredFile) {
  ASSERT_GT(MountNv(), 0);
  ASSERT_EQ(Put("/dev/nvram/a.xml", "x"), 1);
  char outer[256] = {}, store[256] = {}, expect[256] = {};
  // The outer path is compared with one built in two steps: from the encrypted layer to the
  // mirrored one, then from there to its own target. A result of 1 means the file was found, 0
  // that it is missing.
  ASSERT_EQ(kzm_fs_convert_path(outer, "/dev/nvram/a.xml"), 1);
  ASSERT_EQ(kzm_fs_convert_path(store, "/dev/nvram/_CRYPT_/a.xml"), 1);
  EXPECT_STREQ(store, "/dev/nvram/_MIRROR_/a.xml");
  ASSERT_EQ(kzm_fs_convert_path(expect, store), 1);
  EXPECT_STREQ(outer, expect);
  EXPECT_EQ(kzm_fs_convert_path(outer, "/dev/nvram/none.xml"), 0);
}

TEST_F(VfsNvram2Test, CryptKeyIsASettingHandedToTheEncryptedLayerAndNeverLogged) {
  ASSERT_GT(MountNv(std::string("crypt_key=") + kNewKey), 0);
  ASSERT_EQ(Put("/dev/nvram/k.xml", "credits=7"), 9);
  EXPECT_EQ(Get("/dev/nvram/k.xml"), "credits=7");
  // Under the built-in key the same store reads as something else.
  Remount();
  // Only inequality is checked, since the result under a wrong key is not fixed. The next mount
  // shows that reading with the wrong key did no harm to the store.
  EXPECT_NE(Get("/dev/nvram/k.xml"), "credits=7");
  Remount(std::string("crypt_key=") + kNewKey);
  EXPECT_EQ(Get("/dev/nvram/k.xml"), "credits=7");
  ASSERT_EQ(kzm_fs_umount("/dev/nvram"), 0);
  // A key the encrypted layer refuses fails the mount and leaves no layer.
  EXPECT_EQ(MountNv("crypt_key=12"), err(KZM_SC_INVAL));
  EXPECT_EQ(vfs_mountpoint_fsroot_of("/dev/nvram/_MIRROR_"), nullptr);
  // The search uses only the first 16 digits, so a shortened key in the log is caught too,
  // including one logged by the refused mount.
  EXPECT_FALSE(AnyLogHolds("0123456789abcdef"));
}

TEST_F(VfsNvram2Test, OldStoreIsCarriedOverOnceAndMarked) {
  MakeOldStore({{"coin.bin", "coins=99"}, {"cfg.xml", "<cfg/>"}});
  ASSERT_GT(MountNv(OldOptions()), 0);
  EXPECT_EQ(Get("/dev/nvram/coin.bin"), "coins=99");
  EXPECT_EQ(Get("/dev/nvram/cfg.xml"), "<cfg/>");
  // The mark is an ordinary visible file, and it sorts first because an underscore comes before
  // lowercase letters.
  EXPECT_EQ(List("/dev/nvram"),
            (std::vector<std::string>{"_TRANSPORTED_", "cfg.xml", "coin.bin"}));
  EXPECT_EQ(log_.count(Flushed("I:nvram2: detect old NVRAM " + OldPath() + ", copy to /dev/nvram")), 1u);
  EXPECT_EQ(log_.count("I:nvram2: [ OK ] coin.bin"), 1u);
  EXPECT_FALSE(Exists("/dev/nvram/_OLD_"));
  EXPECT_EQ(vfs_mountpoint_fsroot_of("/dev/nvram/_OLD_"), nullptr);

  // Once marked, a file the system deleted is not brought back.
  ASSERT_EQ(kzm_fs_unlink("/dev/nvram/cfg.xml"), 0);
  Remount(OldOptions());
  EXPECT_EQ(log_.count(Flushed("I:nvram2: old NVRAM " + OldPath() + " has already copied to /dev/nvram")), 1u);
  EXPECT_FALSE(Exists("/dev/nvram/cfg.xml"));
  // The count is still 1 after two mounts, so the second one did not start another copy.
  EXPECT_EQ(log_.count("I:nvram2: detect old NVRAM " + OldPath() + ", copy to /dev/nvram"), 1u);
  EXPECT_FALSE(AnyLogHolds("00112233445566778899"));
}

TEST_F(VfsNvram2Test, FailedCarryOverLeavesNoMarkAndTheRetryKeepsNewerFiles) {
  MakeOldStore({{"a.xml", "old a"}, {"bad.xml", "old bad"}, {"c.xml", "old c"}});
  // Armed only once the old store is complete, so bad.xml is whole there and breaks only while
  // being copied.
  g_break.active = true;
  // The mount succeeds even though one file cannot be carried over; the missing mark is what asks
  // for a retry.
  ASSERT_GT(MountNv(OldOptions()), 0);
  EXPECT_EQ(log_.count(Flushed("I:nvram2: [FAIL] bad.xml")), 1u);
  EXPECT_FALSE(Exists("/dev/nvram/_TRANSPORTED_"));
  // The half-written copy is gone, not taken for the system's own file.
  EXPECT_FALSE(Exists("/dev/nvram/bad.xml"));
  // One failed file does not undo the others. The unlink of c.xml below also relies on that file
  // having been copied.
  EXPECT_EQ(Get("/dev/nvram/a.xml"), "old a");
  g_break.active = false;

  // The system writes newer data before the next mount.
  ASSERT_EQ(Put("/dev/nvram/a.xml", "new a"), 5);
  ASSERT_EQ(kzm_fs_unlink("/dev/nvram/c.xml"), 0);
  ASSERT_EQ(Put("/dev/nvram/c.xml", "new c"), 5);
  Remount(OldOptions());
  EXPECT_EQ(Get("/dev/nvram/a.xml"), "new a");
  EXPECT_EQ(Get("/dev/nvram/c.xml"), "new c");
  // The retry copies just the names that are absent. Had the 3-byte remainder stayed, bad.xml
  // would have been skipped and the mark set over damaged data.
  EXPECT_EQ(Get("/dev/nvram/bad.xml"), "old bad");
  EXPECT_TRUE(Exists("/dev/nvram/_TRANSPORTED_"));
  EXPECT_EQ(log_.count(Flushed("I:nvram2: [ OK ] bad.xml")), 1u);

  // The retry set the mark, so a third mount leaves the old store alone.
  Remount(OldOptions());
  EXPECT_EQ(log_.count(Flushed("I:nvram2: old NVRAM " + OldPath() + " has already copied to /dev/nvram")), 1u);
}

TEST_F(VfsNvram2Test, UnreadableOldStoreIsRetriedAndNeverFailsTheMount) {
  std::string missing = root_ + "/nowhere";
  ASSERT_GT(MountNv("old_nvram_path=" + missing), 0);
  EXPECT_EQ(log_.count(Flushed("W:nvram2: cannot detect old NVRAM " + missing)), 1u);
  EXPECT_FALSE(Exists("/dev/nvram/_TRANSPORTED_"));
  ASSERT_EQ(Put("/dev/nvram/a.xml", "kept"), 4);
  // Once the old store shows up, its files come over beside the kept ones.
  ASSERT_EQ(kzm_fs_umount("/dev/nvram"), 0);
  MakeOldStore({{"a.xml", "older"}, {"b.xml", "from old"}});
  // This mount names a different old path than the first. The store is looked at because no mark
  // was set, and the existing a.xml wins over the older one.
  ASSERT_GT(MountNv(OldOptions()), 0);
  EXPECT_EQ(Get("/dev/nvram/a.xml"), "kept");
  EXPECT_EQ(Get("/dev/nvram/b.xml"), "from old");
  EXPECT_TRUE(Exists("/dev/nvram/_TRANSPORTED_"));
}

}  // namespace
}  // namespace vfs_test
