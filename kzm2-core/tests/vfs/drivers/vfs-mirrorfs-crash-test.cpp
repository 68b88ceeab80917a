// Crash safety of the mirrored file system: each change is cut off at
// every step in turn (all host changes from the N-th on fail, as after a
// power loss), then the store is mounted again and every file must read
// either its old or its new content, never a mix.
#include <functional>
#include <map>
#include <optional>

#include "vfs/drivers/vfs-mirrorfs-fixture.h"

namespace vfs_test {
namespace {

using content = std::optional<bytes>;  // nullopt: the file does not open

// Check reads just the paths in allowed, so a path named in kept_somewhere has to be a key of
// allowed too; otherwise it counts as absent.
struct Scenario {
  const char *name;
  std::function<void(MirrorfsTest *)> action;
  // Per path, the contents a reader may find afterwards.
  std::map<std::string, std::vector<content>> allowed;
  // Paths of which at least one must still hold this content.
  std::vector<std::string> kept_somewhere;
};

// OldA and NewA differ in length, 5000 against 6000, and agree in just one byte of 128 (at i = 42
// both give 39), so a file mixed from both matches neither.
bytes OldA() {
  bytes b(5000);
  for (size_t i = 0; i < b.size(); ++i) b[i] = (uint8_t)(i * 7 + 1);
  return b;
}
bytes OldB() { return bytes(100, 0xBB); }
bytes NewA() {
  bytes b(6000);
  for (size_t i = 0; i < b.size(); ++i) b[i] = (uint8_t)(i * 13 + 5);
  return b;
}

class VfsMirrorfsCrashTest : public MirrorfsTest, public ::testing::WithParamInterface<int> {
 protected:
  int Mirrors() const { return GetParam(); }

  // A failed open counts as absent, but with an error other than NOENT or IO the test fails as
  // well. A failed read yields empty content, which no scenario allows.
  content Read(const std::string &path) {
    int32_t e = 0;
    bytes got = Get(path.c_str(), &e);
    if (e < 0) {
      EXPECT_TRUE(e == err(KZM_SC_NOENT) || e == err(KZM_SC_IO)) << path << " " << e;
      return std::nullopt;
    }
    return got;
  }

  void PrepareTemplate() {
    ASSERT_GT(MountMirrors(Mirrors()), 0);
    ASSERT_EQ(kzm_fs_mkdir("/m/d", 0755), 0);
    ASSERT_EQ(Put("/m/d/a", OldA()), 5000);
    ASSERT_EQ(Put("/m/d/b", OldB()), 100);
    ASSERT_EQ(kzm_fs_umount("/m"), 0);
    fs::copy(root_ + "/store", root_ + "/template", fs::copy_options::recursive);
  }

  // Needs /m unmounted and faults off: the store is replaced beneath the driver, and the new mount
  // goes through the fault driver.
  void RestoreTemplate() {
    fs::remove_all(root_ + "/store");
    fs::copy(root_ + "/template", root_ + "/store", fs::copy_options::recursive);
    ASSERT_GT(MountMirrors(Mirrors()), 0);
  }

  void Check(const Scenario &s, int step) {
    SCOPED_TRACE(std::string(s.name) + " cut at step " + std::to_string(step));
    std::map<std::string, content> found;
    for (const auto &[path, choices] : s.allowed) {
      found[path] = Read(path);
      bool ok = std::find(choices.begin(), choices.end(), found[path]) != choices.end();
      EXPECT_TRUE(ok) << path << (found[path] ? " size " + std::to_string(found[path]->size())
                                              : std::string(" absent"));
    }
    if (!s.kept_somewhere.empty()) {
      bool kept = false;
      for (const std::string &p : s.kept_somewhere) kept |= found[p] == content(OldA());
      EXPECT_TRUE(kept) << "the old content of /m/d/a is lost";
    }
    EXPECT_EQ(List("/m/d").size() > 0 && List("/m/d")[0][0] == '<', false);
    // The store takes changes again.
    ASSERT_EQ(Put("/m/d/b", Pattern(64, step)), 64);
    EXPECT_EQ(Get("/m/d/b"), Pattern(64, step));
  }

  // A first run without a cut counts the host changes of the action, then one run per cut follows.
  // With 12 steps n goes from 1 to 13, and in run 13 no change fails, so the finished result is
  // checked as well.
  void RunEveryCut(const Scenario &s) {
    PrepareTemplate();
    RestoreTemplate();
    g_fault = FaultState{};
    s.action(this);
    int steps = g_fault.steps;
    // Without a counted step the loop would cut nothing and the test would prove nothing.
    ASSERT_GT(steps, 0);
    ASSERT_EQ(kzm_fs_umount("/m"), 0);
    for (int n = 1; n <= steps + 1; ++n) {
      RestoreTemplate();
      g_fault = FaultState{};
      g_fault.fail_from = n;
      s.action(this);
      // Faults end here because the unmount and mount in Remount reach the same host driver.
      g_fault = FaultState{};
      Remount(Mirrors());
      Check(s, n);
      ASSERT_EQ(kzm_fs_umount("/m"), 0);
      // An ASSERT in a helper returns from that helper alone, so the loop has to stop itself.
      if (HasFatalFailure()) return;
    }
  }
};

void RewriteInPlace(MirrorfsTest *t) {
  int32_t fd = kzm_fs_open("/m/d/a", 3, 0);
  if (fd < 0) return;
  bytes data = NewA();
  kzm_fs_write(fd, data.data(), 3000);
  // The second write runs past the old end at 5000; a cut between the two writes leaves half of
  // the new data, and the old content must still be read.
  kzm_fs_write(fd, data.data() + 3000, 3000);
  kzm_fs_close(fd);
  (void)t;
}

void RewriteWithFlush(MirrorfsTest *) {
  int32_t fd = kzm_fs_open("/m/d/a", 3, 0);
  if (fd < 0) return;
  bytes data = NewA();
  kzm_fs_write(fd, data.data(), 6000);
  kzm_fs_fflush(fd);
  kzm_fs_close(fd);
}

TEST_P(VfsMirrorfsCrashTest, RewriteInPlace) {
  RunEveryCut({"rewrite in place", RewriteInPlace,
               {{"/m/d/a", {OldA(), NewA()}}, {"/m/d/b", {OldB()}}}, {}});
}

TEST_P(VfsMirrorfsCrashTest, RewriteWithFlush) {
  RunEveryCut({"rewrite with flush", RewriteWithFlush,
               {{"/m/d/a", {OldA(), NewA()}}, {"/m/d/b", {OldB()}}}, {}});
}

// An empty file is not among the allowed results, even if the cut falls between the truncating
// open and the write.
TEST_P(VfsMirrorfsCrashTest, RewriteTruncating) {
  RunEveryCut({"rewrite truncating",
               [](MirrorfsTest *) {
                 int32_t fd = kzm_fs_open("/m/d/a", 0x32, 0644);
                 if (fd < 0) return;
                 bytes data = NewA();
                 kzm_fs_write(fd, data.data(), 6000);
                 kzm_fs_close(fd);
               },
               {{"/m/d/a", {OldA(), NewA()}}, {"/m/d/b", {OldB()}}},
               {}});
}

// Absent covers two states: no entry at all, and an entry listed without a copy, which opens with
// IO.
TEST_P(VfsMirrorfsCrashTest, CreateNewFile) {
  RunEveryCut({"create",
               [](MirrorfsTest *) {
                 int32_t fd = kzm_fs_open("/m/d/c", 0x32, 0644);
                 if (fd < 0) return;
                 bytes data = NewA();
                 kzm_fs_write(fd, data.data(), 6000);
                 kzm_fs_close(fd);
               },
               {{"/m/d/a", {OldA()}}, {"/m/d/b", {OldB()}}, {"/m/d/c", {std::nullopt, NewA()}}},
               {}});
}

TEST_P(VfsMirrorfsCrashTest, Unlink) {
  RunEveryCut({"unlink", [](MirrorfsTest *) { kzm_fs_unlink("/m/d/a"); },
               {{"/m/d/a", {std::nullopt, OldA()}}, {"/m/d/b", {OldB()}}}, {}});
}

// Each path alone may be absent, but not both at once: kept_somewhere demands the old content
// under one of the names.
TEST_P(VfsMirrorfsCrashTest, Rename) {
  RunEveryCut({"rename", [](MirrorfsTest *) { kzm_fs_move("/m/d/a", "/m/d/e", 0); },
               {{"/m/d/a", {std::nullopt, OldA()}},
                {"/m/d/e", {std::nullopt, OldA()}},
                {"/m/d/b", {OldB()}}},
               {"/m/d/a", "/m/d/e"}});
}

// The target may not be absent at any cut: it reads as its old content or as the moved file.
TEST_P(VfsMirrorfsCrashTest, RenameReplacing) {
  RunEveryCut({"rename replacing", [](MirrorfsTest *) { kzm_fs_move("/m/d/a", "/m/d/b", 1); },
               {{"/m/d/a", {std::nullopt, OldA()}}, {"/m/d/b", {OldB(), OldA()}}},
               {"/m/d/a", "/m/d/b"}});
}

TEST_P(VfsMirrorfsCrashTest, Mkdir) {
  RunEveryCut({"mkdir",
               [](MirrorfsTest *) {
                 kzm_fs_mkdir("/m/d/s", 0755);
                 kzm_fs_mkdir("/m/d/s/t", 0755);
               },
               {{"/m/d/a", {OldA()}}, {"/m/d/b", {OldB()}}},
               {}});
}

// With one mirror there is no second copy to fall back on, so the old content must survive on the
// mirror being written.
INSTANTIATE_TEST_SUITE_P(Mirrors, VfsMirrorfsCrashTest, ::testing::Values(1, 2));

}  // namespace
}  // namespace vfs_test
