// The data folder a GL picture test draws from: a temporary folder with
// the packages a maker writes (kept in the package cache under a name),
// the game's fonts, mounted as /data, the font system, the content's
// package table, the package loader and the demo data files. Open in
// SetUp (ASSERT it), Close in TearDown whatever Open reached.
#ifndef ENTRY_TESTS_PICTURE_DATA_FOLDER_H
#define ENTRY_TESTS_PICTURE_DATA_FOLDER_H

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "component/component-fixture.h"
#include "font/font-data-fixture.h"
#include "gamedata-demo.h"
#include "kzm-vfs.h"
#include "support/entry-fixture.h"
#include "tl2d-package-loader.h"
#include "ui-font-system.h"

namespace entry_test {

class PictureDataFolder {
 public:
  template <class Make>
  void Open(const std::string &cacheName, Make make) {
    char pattern[] = "/tmp/picture-data-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    app_component_test::WriteCachedPackages(root_, cacheName, make);
    ui_test::CopyFontFiles(root_);
    std::string error;
    ASSERT_EQ(gamedata_demo_write_data_others(root_ + "/others", &error), 0) << error;
    ASSERT_GT(kzm_fs_mount("/data", root_.c_str(), "fs", "posix=1"), 0);
    mounted_ = true;
    InitFontSystem();
    const std::string xml = layoutgen::TableXml(ContentTable());
    ASSERT_EQ(ParseGraphicPackageTable(xml.data(), xml.size()), 0);
    GraphicUtility::InitPackageLoader();
    loader_ = true;
  }
  // `before` frees what the test's objects keep while the loader still
  // runs, `after` what outlives it (texture pools, font sets).
  template <class Before, class After>
  void Close(Before before, After after) {
    if (loader_) {
      before();
      GraphicUtility::TermPackageLoader();
      after();
      ClearGraphicPackageTable();
    }
    if (mounted_) {
      TermFontSystem();
      kzm_fs_umount("/data");
    }
    std::error_code ignored;
    if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
    loader_ = mounted_ = false;
  }
  bool IsLoaderRunning() const { return loader_; }

 private:
  std::string root_;
  bool mounted_ = false, loader_ = false;
};

}  // namespace entry_test

#endif
