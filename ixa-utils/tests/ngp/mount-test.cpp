// Packages read by name through mount information and through a package
// mount table, from image package files the writer builds.
#include "ixau-ngp-fixture.h"
#include "ngp/ixau-ngp.h"
#include "package/ixau-package.h"

namespace {

// Packages are read by bare name, with the library working out which image file to mount. Set-up
// writes a set of images and a mount table to the host's folder and makes the table's folder
// visible under /ixa/packages. The tests then go one of two ways: mount information gives a
// folder, suffix and version from which a path is formed, while the mount table lists images and
// the packages inside them. Both are state the library keeps between calls, so tear-down closes
// the table before it removes the mount and ends the fixture.
class NgpMountTest : public IxauNgpTest {
 protected:
  // "common" and "other" in images of their own, "a" and "b" together in
  // "sys.ifs"; the mount table names sys with subs a and b.
  void SetUp() override {
    IxauNgpTest::SetUp();
    ngppack::Set set;
    for (const char *name : {"common", "other"}) {
      ngppack::Package p;
      p.name = name;
      set.packages.push_back(p);
    }
    for (const char *name : {"a", "b"}) {
      ngppack::Package p;
      p.name = name;
      p.image = "sys.ifs";
      set.packages.push_back(p);
    }
    ngppack::MountTable table;
    table.folder = "packages";
    table.version = 3;
    table.mounts.push_back({"sys", "/ngp/out/sys.ifs", "", "imagefs", {"a", "b"}});
    set.mount_tables.push_back(table);
    std::string error;
    ASSERT_TRUE(ngppack::WriteSet(set, host_path("out"), true, &error)) << error;
    ASSERT_GT(kzm_fs_mount("/ixa/packages", host_path("out/packages").c_str(), "fs", "posix=1"), 0);
  }
  void TearDown() override {
    // The library refuses to end cleanly while a table is open, so this has to precede the base
    // tear-down.
    ixau_ngp_close_mounttable();
    kzm_fs_umount("/ixa/packages");
    IxauNgpTest::TearDown();
  }
};

TEST_F(NgpMountTest, DependsComeThroughMountInformation) {
  ngppack::Package p;
  p.name = "p";
  p.depends = {"common"};
  std::string dir = write(p);
  // Version 3 puts "_v3" into the path, and the set holds no such file, so the mount of "common"
  // fails.
  ixau_ngp_set_mount_info("/ngp/out", "", "ifs", 3);
  EXPECT_GT(ixau_ngp_read("p", dir.c_str(), 0), 0);  // the depend fails, the package loads
  EXPECT_TRUE(host.logged(2, "ngp_check_depend(/ngp/out/common_v3.ifs->/ixa/package/common) mount failed"));
  // Releases the package so that the next read goes through its depends again instead of finding
  // "p" loaded.
  ixau_package_control(IXAU_PACKAGE_RELEASE, IXAU_ALL_ID, nullptr);

  // With -1 the versioned name is no longer used, and the images written by the set-up are found.
  ixau_ngp_set_mount_info("/ngp/out", "", "ifs", -1);
  int32_t id = ixau_ngp_read("p", dir.c_str(), 0);
  ASSERT_GT(id, 0);
  int32_t common = ixau_package_get_id("common");
  ASSERT_GT(common, 0);
  EXPECT_EQ(ixau_package_check_depend(id, common), 0);
  EXPECT_GT(ixau_ngp_read_by_mount_info("other", 0), 0);
  // A name that would leave the folder is refused as an argument before any file is looked for; a
  // proper name without an image is a file error.
  EXPECT_EQ(ixau_ngp_read_by_mount_info("../other", 0), IXAU_E_ARG);
  EXPECT_EQ(ixau_ngp_read_by_mount_info("missing", 0), IXAU_E_FILE);
}

TEST_F(NgpMountTest, TheMountTableNamesItsPackages) {
  EXPECT_EQ(ixau_ngp_check_packages(), 0);
  // The table has to be loaded first: until then even a package it lists cannot be read.
  EXPECT_EQ(ixau_ngp_read_by_mounttable("a", 0), IXAU_E_FILE);
  EXPECT_TRUE(host.logged(2, "ixau_ngp_read_by_mounttable mounttable is not set."));
  ASSERT_EQ(ixau_ngp_get_packages_version(), 0);
  EXPECT_EQ(ixau_ngp_mounttable_count(), 2);
  // Entries count from 0 in the order of the subs, so "b" is 1 and the two entries end there.
  EXPECT_STREQ(ixau_ngp_mounttable_entry(1), "b");
  EXPECT_EQ(ixau_ngp_mounttable_find("b"), 1);
  EXPECT_EQ(ixau_ngp_mounttable_entry(5), nullptr);
  EXPECT_TRUE(host.logged(2, "ixau_ngp_mounttable_entry(5) index error."));
  EXPECT_GT(ixau_ngp_read_by_mounttable("b", 0), 0);
  EXPECT_GT(ixau_ngp_read_by_mounttable("a", IXAU_NGP_INFO_ONLY), 0);  // sys was unmounted after b
  EXPECT_EQ(ixau_package_is_info(ixau_package_get_id("a")), 1);
  // "c" is refused because the loaded table does not list it.
  EXPECT_EQ(ixau_ngp_read_by_mounttable("c", 0), IXAU_E_FILE);
  EXPECT_TRUE(host.logged(2, "ixau_ngp_read_by_mounttable package[c] is not entried."));
}

TEST_F(NgpMountTest, ASecondTableDropsTheMountInformation) {
  ixau_ngp_set_mount_info("/ngp/out", "", "ifs", -1);
  ASSERT_EQ(ixau_ngp_get_packages_version(), 0);
  ASSERT_EQ(ixau_ngp_get_packages_version(), 0);
  EXPECT_TRUE(host.logged(2, "ixau_ngp_get_packages_version mouttable is used."));
  EXPECT_FALSE(ixau_ngp_mount_info_is_set());
  EXPECT_EQ(ixau_ngp_copy_mounttable(nullptr, nullptr), IXAU_E_NOT_FOUND);
  property prop = ixau_ngp_read_xml("/ixa/packages/3/mounttable.xml", false);
  ASSERT_NE(prop, nullptr);
  EXPECT_EQ(ixau_ngp_copy_mounttable(nullptr, property_search(prop, nullptr, "/mounttable")), 0);
  // The document is freed at once, yet the count and the read below still work, so the table keeps
  // nothing that points into it.
  ixau_ngp_free_xml(prop);
  EXPECT_EQ(ixau_ngp_mounttable_count(), 2);
  EXPECT_GT(ixau_ngp_read_by_mounttable("a", 0), 0);
  // Ending with the table still open is reported as something remaining, and logged.
  EXPECT_EQ(term(), IXAU_E_REMAIN);
  EXPECT_TRUE(host.logged(2, "mounttable for ngp is not closed."));
}

}  // namespace
