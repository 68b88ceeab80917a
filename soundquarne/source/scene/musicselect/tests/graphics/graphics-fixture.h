// The grid's graphics on the 2D engine's recording device: package 35 as
// the layout generator writes it from the content's music select manifest
// (written once a program, copied into each case's /data), the fixture's
// dozen musics in the game data store.
#ifndef MUSICSELECT_TESTS_GRAPHICS_FIXTURE_H
#define MUSICSELECT_TESTS_GRAPHICS_FIXTURE_H

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "gamehelper-music-font.h"
#include "layoutgen.h"
#include "model/grid-fixture.h"
#include "tl2d-package-fixture.h"
#include "tl2d-package-loader.h"
#include "tl2d-package-table.h"
#include "tl2d-texture-loader.h"
#include "ui-default-font-set.h"

namespace musicselect_test {

constexpr char kCaptionFont[] = "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf";
constexpr char kGridPackagePath[] = "ver05/ms_sel.ifs";
constexpr char kGridPackageTable[] =
    "<packages><language region=\"J\" suffix=\"jpn\"/>"
    "<row id=\"35\" path=\"ver05/ms_sel.ifs\" stage=\"5\" mode=\"1\"/></packages>";

// The generator's tree of package 35, written on first use; "" on failure.
inline std::string GridPackageTree() {
  static std::string tree;
  if (!tree.empty()) return tree;
  char pattern[] = "/tmp/musicselect-packages-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return "";
  std::vector<layoutgen::Package> packages;
  std::string error;
  if (!layoutgen::ReadManifest(std::string(MUSICSELECT_CONTENT_GRAPHICS) + "/music-select.xml", &packages, &error))
    return ADD_FAILURE() << error, "";
  layoutgen::Options options;
  options.data = pattern;
  options.font = kCaptionFont;
  for (layoutgen::Package &p : packages) {
    p.path = kGridPackagePath;
    if (!layoutgen::WritePackage(p, options, &error)) return ADD_FAILURE() << error, "";
  }
  tree = pattern;
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(tree, ignored);
  });
  return tree;
}

// The grid fixture's data, set up and torn down by the graphics fixture.
class GridData : public GridTest {
 public:
  void TestBody() override {}
  using GridTest::SetUp;
  using GridTest::TearDown;
  using GridTest::AddMusic;
  using GridTest::ReadDocument;
};

class GraphicsTest : public tl2d_test::PackageTest {
 protected:
  void SetUp() override {
    PackageTest::SetUp();
    std::string tree = GridPackageTree();
    ASSERT_FALSE(tree.empty());
    std::error_code error;
    std::filesystem::copy(tree, root, std::filesystem::copy_options::recursive, error);
    ASSERT_FALSE(error) << error.message();
    ASSERT_EQ(ParseGraphicPackageTable(kGridPackageTable, sizeof kGridPackageTable - 1), 0);
    ASSERT_NE(Load(kGridPackagePath, 5), nullptr);
    GraphicUtility::InitPackageLoader();
    data_.SetUp();
  }
  void TearDown() override {
    data_.TearDown();
    GraphicUtility::TermPackageLoader();
    ThreadedTextureLoader::ReleaseTextureLoaderPool();
    ReleaseDefaultFontSet();
    ReleaseMusicFontSet();
    ClearGraphicPackageTable();
    PackageTest::TearDown();
  }
  static void Frame() { TL2D::Period(1.0f / 60.0f); }

  GridData data_;
};

}  // namespace musicselect_test

#endif
