// Scoped mounts and memory-file mounters: a memory file read at its path
// and gone afterwards, its own path without one, the failure texts, and
// mounters made on several threads at once.
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "app-numbers.h"
#include "kzm-vfs.h"
#include "kzmx-mount.h"
#include "kzmx-thread.h"
#include "support/platform-fixture.h"

namespace {

using KzmX::KzmMemFileMounter;
using KzmX::KzmMountPoint;
using KzmX::KzmThread;

using MountTest = app_test::PlatformTest;
using MounterThreads = app_test::PlatformTest;

std::string ReadWhole(const std::string &path) {
  int32_t fd = kzm_fs_open_r(path.c_str());
  if (fd <= 0) return "<cannot open>";
  std::string text;
  char buffer[64];
  for (int32_t n; (n = kzm_fs_read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, (size_t)n);
  kzm_fs_close(fd);
  return text;
}

TEST_F(MountTest, MemFileReadsAtItsPathAndGoesAway) {
  struct Case {
    const char *given;
  } cases[] = {{"/mem/data.bin"}, {nullptr}, {""}};
  for (const Case &c : cases) {
    std::string bytes = "memory file bytes";
    auto mounter = KzmMemFileMounter::Create(bytes.data(), bytes.size(), c.given);
    std::string path = mounter->GetPath();
    if (c.given && *c.given)
      EXPECT_EQ(path, c.given);
    else
      EXPECT_EQ(path.rfind(KzmMemFileMounter::kMountBase, 0), 0u) << path;
    EXPECT_TRUE(mounter->IsMounted());
    bytes.assign(bytes.size(), 'x');  // the mounter keeps its own copy
    EXPECT_EQ(ReadWhole(path), "memory file bytes") << path;
    mounter.reset();
    EXPECT_FALSE(FileExists(path.c_str())) << path;
  }
}

TEST_F(MountTest, MemFileMountPointsCountUp) {
  const char byte = 1;
  auto first = KzmMemFileMounter::Create(&byte, 1, nullptr);
  auto second = KzmMemFileMounter::Create(&byte, 1, nullptr);
  auto serial = [](const std::string &path) {
    std::string number = path.substr(std::strlen(KzmMemFileMounter::kMountBase));
    return std::stoull(number) >> 32;
  };
  EXPECT_EQ(serial(second->GetPath()), serial(first->GetPath()) + 1);
}

TEST_F(MountTest, FailureTexts) {
  struct Case {
    const char *point, *root, *type, *logged;
  } cases[] = {
      {"/bad-type", "", "no-such-fs", "failed to mount /bad-type"},
      {"/t", "", "fs", "failed to mount /t"},  // taken already
      {"/bad-link", "/x*", "link", "failed to mount /bad-link"},
  };
  for (const Case &c : cases) {
    KzmMountPoint mount(c.point, c.root, c.type, nullptr);
    EXPECT_FALSE(mount.IsMounted()) << c.point;
    EXPECT_TRUE(WaitLogged(c.logged)) << c.logged;
  }

  // A mount taken away behind the object's back cannot be unmounted again.
  auto mount = std::make_unique<KzmMountPoint>("/gone", root_.c_str(), "fs", nullptr);
  ASSERT_TRUE(mount->IsMounted());
  ASSERT_EQ(kzm_fs_umount("/gone"), 0);
  EXPECT_LT(mount->Unmount(), 0);
  EXPECT_TRUE(WaitLogged("failed to unmount /gone"));
  EXPECT_TRUE(mount->IsMounted());
}

TEST_F(MountTest, RemountReleasesTheEarlierMount) {
  WriteHostFile("a/one.txt", "1");
  WriteHostFile("b/two.txt", "2");
  KzmMountPoint mount("/m", (root_ + "/a").c_str(), "fs", nullptr);
  EXPECT_TRUE(FileExists("/m/one.txt"));
  mount.Mount("/m", (root_ + "/b").c_str(), "fs", nullptr);
  EXPECT_FALSE(FileExists("/m/one.txt"));
  EXPECT_TRUE(FileExists("/m/two.txt"));
  EXPECT_EQ(mount.Unmount(), 0);
  EXPECT_FALSE(FileExists("/m/two.txt"));
}

TEST_F(MounterThreads, MountersOnFourThreadsGetDistinctPaths) {
  const int kThreads = 4, kEach = 16;
  std::mutex lock;
  std::set<std::string> paths;
  std::vector<KzmThread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < kEach; ++i) {
        const char byte = (char)i;
        auto mounter = KzmMemFileMounter::Create(&byte, 1, nullptr);
        bool readable = FileExists(mounter->GetPath().c_str());
        std::lock_guard<std::mutex> guard(lock);
        EXPECT_TRUE(readable);
        paths.insert(mounter->GetPath());
      }
    });
    ASSERT_GT(threads.back().Start(), 0);
  }
  for (auto &thread : threads) thread.Join();
  EXPECT_EQ(paths.size(), (size_t)(kThreads * kEach));
}

}  // namespace
