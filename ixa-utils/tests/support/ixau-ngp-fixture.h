// Package tests: a fresh host folder mounted at "/ngp", packages written
// into it by the package writer and read back by the library.
#ifndef IXAU_NGP_FIXTURE_H
#define IXAU_NGP_FIXTURE_H

#include <stdlib.h>

#include <string>

#include "ixau-fixture.h"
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

  std::string root_;
};

#endif
