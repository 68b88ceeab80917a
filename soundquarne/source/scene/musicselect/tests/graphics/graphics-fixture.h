// The grid's graphics on the 2D engine's recording device: package 35 as
// the layout generator writes it from the content's music select manifest
// (written once a program, copied into each case's /data), the fixture's
// dozen musics in the game data store.
#ifndef MUSICSELECT_TESTS_GRAPHICS_FIXTURE_H
#define MUSICSELECT_TESTS_GRAPHICS_FIXTURE_H

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gamehelper-music-font.h"
#include "layoutgen.h"
#include "model/grid-fixture.h"
#include "tl2d-package-fixture.h"
#include "tl2d-package-loader.h"
#include "tl2d-package-table.h"
#include "tl2d-texture-loader.h"
#include "tl2d-texture-managers.h"
#include "ui-default-font-set.h"

namespace musicselect_test {

constexpr char kCaptionFont[] = "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf";
constexpr char kGridPackagePath[] = "ver05/ms_sel.ifs";
constexpr char kGridPackageTable[] =
    "<packages><language region=\"J\" suffix=\"jpn\"/>"
    "<row id=\"35\" path=\"ver05/ms_sel.ifs\" stage=\"5\" mode=\"1\"/></packages>";

// The generator's tree of the packages of the content's manifests, each
// package id at its path, written once per list; "" on failure.
struct ManifestPackage {
  const char *manifest;
  int32_t id;
  const char *path;
};
inline std::string PackageTree(const std::vector<ManifestPackage> &wanted) {
  static std::map<std::string, std::string> trees;
  std::string key;
  for (const ManifestPackage &w : wanted) key += std::string(w.manifest) + ":" + std::to_string(w.id) + ";";
  if (trees.count(key)) return trees[key];
  char pattern[] = "/tmp/musicselect-packages-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return "";
  layoutgen::Options options;
  options.data = pattern;
  options.font = kCaptionFont;
  options.stored_pages = true;
  std::string error;
  for (const ManifestPackage &w : wanted) {
    std::vector<layoutgen::Package> packages;
    if (!layoutgen::ReadManifest(std::string(MUSICSELECT_CONTENT_GRAPHICS) + "/" + w.manifest, &packages, &error))
      return ADD_FAILURE() << error, "";
    for (layoutgen::Package &p : packages) {
      if (p.id != w.id) continue;
      p.path = w.path;
      if (!layoutgen::WritePackage(p, options, &error)) return ADD_FAILURE() << error, "";
    }
  }
  trees[key] = pattern;
  if (trees.size() == 1)
    std::atexit([] {
      std::error_code ignored;
      for (const auto &tree : trees) std::filesystem::remove_all(tree.second, ignored);
    });
  return trees[key];
}

// The tree of package 35 alone.
inline std::string GridPackageTree() { return PackageTree({{"music-select.xml", 35, kGridPackagePath}}); }

// The grid fixture's data, set up and torn down by the graphics fixture.
class GridData : public GridTest {
 public:
  void TestBody() override {}
  using GridTest::SetUp;
  using GridTest::TearDown;
  using GridTest::AddMusic;
  using GridTest::ReadRivals;
  using GridTest::ReadDocument;
};

class GraphicsTest : public tl2d_test::PackageTest {
 protected:
  // The packages the case loads, and the package table that names them.
  virtual std::vector<ManifestPackage> Packages() const { return {{"music-select.xml", 35, kGridPackagePath}}; }
  virtual std::string PackageTable() const { return kGridPackageTable; }

  void SetUp() override {
    PackageTest::SetUp();
    std::vector<ManifestPackage> packages = Packages();
    std::string tree = PackageTree(packages);
    ASSERT_FALSE(tree.empty());
    std::error_code error;
    std::filesystem::copy(tree, root, std::filesystem::copy_options::recursive, error);
    ASSERT_FALSE(error) << error.message();
    std::string table = PackageTable();
    ASSERT_EQ(ParseGraphicPackageTable(table.c_str(), table.size()), 0);
    for (const ManifestPackage &p : packages) ASSERT_NE(Load(p.path, 5), nullptr) << p.path;
    GraphicUtility::InitPackageLoader();
    data_.SetUp();
  }
  void TearDown() override {
    data_.TearDown();
    // The process-wide jacket manager's placeholder names this engine's
    // white texture, which goes with the engine; a manager kept for the
    // next case would hand its stale id to every jacket not yet loaded.
    ThreadedTextureLoader::ReleaseTextureManagers();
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
