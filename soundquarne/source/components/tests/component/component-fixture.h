// The 2D engine on the recording device with the package loader running,
// a package the layout generator writes once a process and each test
// copies into its own /data, and the cabinet's buttons from the I/O
// board's script back end.
//
// The package "component/test.ifs" holds the movie "scene" (labels "in"
// 0-9, "active" 10-19 and "out" 20-29, stopping at its last frame 29) with
// the placeholders "name_usr" at (100, 200) and "tx_box", and the movie
// "part" (labels "in" 0-4, "loop" 5-9) placed as its clip "part"; the
// images "swatch" and "spare".
#ifndef APP_TESTS_COMPONENT_FIXTURE_H
#define APP_TESTS_COMPONENT_FIXTURE_H

#include <stdlib.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app-2d-component.h"
#include "device-script-board.h"
#include "device-table.h"
#include "layoutgen.h"
#include "tl2d-engine.h"
#include "tl2d-layer-pool.h"
#include "tl2d-package-fixture.h"
#include "tl2d-package-loader.h"
#include "ui-default-font-set.h"

namespace app_component_test {

constexpr char kTestPackage[] = "component/test.ifs";
// The colour of the tests' texts (red, green, blue, alpha).
constexpr float kWhiteText[4] = {1, 1, 1, 1};
constexpr char kCaptionFont[] = "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf";

inline layoutgen::Package TestPackage() {
  layoutgen::Package package;
  package.path = kTestPackage;
  package.images.resize(2);
  package.images[0].name = "swatch", package.images[0].width = 64, package.images[0].height = 32;
  package.images[1].name = "spare", package.images[1].width = 32, package.images[1].height = 32;
  layoutgen::Movie part;
  part.name = "part";
  part.width = part.height = 64;
  part.labels = {{"in", 5, layoutgen::End::Run}, {"loop", 5, layoutgen::End::Loop}};
  part.pictures.resize(1);
  part.pictures[0].image = "swatch";
  layoutgen::Movie scene;
  scene.name = "scene";
  scene.width = 1080;
  scene.height = 1920;
  scene.labels = {{"in", 10, layoutgen::End::Run}, {"active", 10, layoutgen::End::Run},
                  {"out", 10, layoutgen::End::Stop}};
  scene.pictures.resize(1);
  scene.pictures[0].image = "swatch";
  scene.placeholders = {{"name_usr", 100, 200, 200, 40}, {"tx_box", 0, 0, 10, 10}};
  scene.children = {{"part", "part", 300, 300}};
  package.movies = {part, scene};
  return package;
}

// Writes the layout generator's packages into the fixture's /data, their
// pages stored: matching them took a third of the scene tests' time, and
// the scenes read stored pages through the same reader.
inline void WriteLayoutPackages(const std::string &root, const std::vector<layoutgen::Package> &packages) {
  layoutgen::Options options;
  options.data = root;
  options.font = kCaptionFont;
  options.stored_pages = true;
  for (const layoutgen::Package &package : packages) {
    std::string error;
    ASSERT_TRUE(layoutgen::WritePackage(package, options, &error)) << error;
  }
}

// Drawing the pages is much of a case's cost, and the cases of a process
// write the same packages: each list is written once, under a
// name of its own, into a DATA tree of the process's temporary folder, and
// every case copies that tree into its own fresh /data. The folder goes at
// exit.
class PackageCache {
 public:
  ~PackageCache() {
    std::error_code ignored;
    if (!base_.empty()) std::filesystem::remove_all(base_, ignored);
  }
  static PackageCache &Get() {
    static PackageCache cache;
    return cache;
  }
  // The DATA tree of `name` (a plain file name); "" when the process's
  // folder cannot be made.
  std::string Tree(const std::string &name) {
    if (base_.empty()) {
      char pattern[] = "/tmp/app-component-packages-XXXXXX";
      if (mkdtemp(pattern) == nullptr) return "";
      base_ = pattern;
    }
    return base_ + "/" + name;
  }
  bool IsWritten(const std::string &name) const { return written_.count(name) != 0; }
  void MarkWritten(const std::string &name) { written_.insert(name); }

 private:
  std::string base_;
  std::set<std::string> written_;
};

// Writes into root the packages that `make` lists, from the process's tree
// of `name`, which the first use of the name writes.
template <typename Make>
void WriteCachedPackages(const std::string &root, const std::string &name, Make make) {
  PackageCache &cache = PackageCache::Get();
  std::string tree = cache.Tree(name);
  ASSERT_FALSE(tree.empty()) << "no folder for the package cache";
  if (!cache.IsWritten(name)) {
    std::vector<layoutgen::Package> packages;
    ASSERT_NO_FATAL_FAILURE(make(&packages));
    ASSERT_NO_FATAL_FAILURE(WriteLayoutPackages(tree, packages));
    cache.MarkWritten(name);
  }
  std::error_code error;
  std::filesystem::copy(tree, root,
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
                        error);
  ASSERT_FALSE(error) << tree << ": " << error.message();
}

class ComponentTest : public tl2d_test::PackageTest {
 protected:
  void SetUp() override {
    PackageTest::SetUp();
    WriteCachedPackages(root, "test", [](std::vector<layoutgen::Package> *out) { *out = {TestPackage()}; });
    GraphicUtility::InitPackageLoader();
  }
  void TearDown() override {
    GraphicUtility::TermPackageLoader();
    EndBoard();
    // The texts' default set holds chips of this test's device.
    ReleaseDefaultFontSet();
    PackageTest::TearDown();
  }

  // The engine's frame and the board's frame; then the caller's step.
  void Frame() {
    TL2D::Period(1.0f / 60.0f);
    if (board_) UpdateIODevices();
  }

  // Board lines "<frame> button <n> down|up"; frame 0 is the first Frame.
  void ScriptButtons(const std::string &lines) {
    ASSERT_NO_FATAL_FAILURE(device_test::StartScriptBoard(lines, "component-buttons"));
    board_ = true;
  }

  // Writes the packages of a manifest of the content's graphics folder.
  void WriteContentPackages(const char *manifest) {
    WriteCachedPackages(root, manifest, [manifest](std::vector<layoutgen::Package> *out) {
      std::string error;
      ASSERT_TRUE(layoutgen::ReadManifest(std::string(APP_CONTENT_GRAPHICS) + "/" + manifest, out, &error))
          << error;
    });
  }

  static int32_t FreeLayers() { return TL2D::CountFreeLayers(TL2D::GetLayerPool()); }

 private:
  void EndBoard() {
    if (!board_) return;
    device_test::EndScriptBoard();
    board_ = false;
  }

  bool board_ = false;
};

// A component whose Setup runs the test's plan for each step and records
// the frame of each call.
class ProbeComponent : public C2DComponent {
 public:
  using Plan = void (*)(ProbeComponent *self, int32_t step);
  explicit ProbeComponent(Plan plan) : plan_(plan) {}
  void Setup() override {
    setups.push_back(frame);
    int32_t step = GetStep();
    SetStep(step + 1);
    if (plan_ != nullptr) plan_(this, step);
  }
  // The frame of the test loop, kept by the test.
  int32_t frame = -1;
  std::vector<int32_t> setups;

 private:
  Plan plan_;
};

}  // namespace app_component_test

#endif
