// Package tests: a fresh host folder mounted at "/ngp", packages written
// into it by the package writer and read back by the library.
#ifndef IXAU_NGP_FIXTURE_H
#define IXAU_NGP_FIXTURE_H

#include <stdlib.h>

#include <string>

#include "ixau-fixture.h"
#include "ixau-ngp.h"
#include "kzm-thread.h"
#include "kzm-vfs.h"
#include "ngppack.h"

class IxauNgpTest : public IxauTest {
 protected:
  void SetUp() override {
    IxauTest::SetUp();
    char pattern[] = "/tmp/ixau-ngp-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    ASSERT_GT(kzm_fs_mount("/ngp", root_.c_str(), "fs", "posix=1"), 0);
  }
  void TearDown() override {
    ixau_package_control(IXAU_PACKAGE_RELEASE, IXAU_ALL_ID, nullptr);
    kzm_fs_umount("/ngp");
    IxauTest::TearDown();
    std::string command = "rm -rf '" + root_ + "'";
    EXPECT_EQ(system(command.c_str()), 0);
  }
  // Writes the package to its folder; answers the folder's path as the
  // library sees it.
  std::string write(const ngppack::Package &package) {
    std::string error;
    EXPECT_TRUE(ngppack::WritePackage(package, "", root_ + "/" + package.name, &error)) << error;
    return "/ngp/" + package.name;
  }
  std::string host_path(const std::string &name) const { return root_ + "/" + name; }
  // The package prepared on a platform thread, as the game's loader
  // thread prepares it.
  static ixau_ngp_prepared *prepare_elsewhere(const std::string &dir) {
    struct Job {
      const char *dir;
      ixau_ngp_prepared *prepared;
    } job{dir.c_str(), nullptr};
    auto run = [](void *arg) -> intptr_t {
      Job *j = static_cast<Job *>(arg);
      j->prepared = ixau_ngp_prepare(j->dir);
      return 0;
    };
    int32_t thread = kzm_thread_create(run, &job, 0x40000, 2);
    EXPECT_GT(thread, 0);
    if (thread > 0) {
      kzm_thread_join(thread, nullptr);
      kzm_thread_destroy(thread);
    }
    return job.prepared;
  }

  std::string root_;
};

#endif
