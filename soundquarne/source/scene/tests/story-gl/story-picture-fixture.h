// What the story screens' pictures share: the 2D engine on the graphics
// layer's GL executor (headless, over Mesa) at the portrait screen's size,
// the radar map's, the drama and the story rewards' packages from the
// content's manifests with the game's fonts, the game data with the demo
// story files, and the regions of those manifests.
#ifndef SCENE_TESTS_STORY_PICTURE_FIXTURE_H
#define SCENE_TESTS_STORY_PICTURE_FIXTURE_H

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "component/component-fixture.h"
#include "font/font-data-fixture.h"
#include "gamedata-demo.h"
#include "gamedata-manager.h"
#include "gamehelper-charts.h"
#include "gl/tl2d-gl-fixture.h"
#include "kzm-vfs.h"
#include "picture-check.h"
#include "story/story-answers.h"
#include "support/entry-fixture.h"
#include "support/screen-picture.h"
#include "tl2d-package-loader.h"
#include "tl2d-render.h"
#include "tl2d-texture-loader.h"
#include "ui-default-font-set.h"
#include "ui-font-system.h"

namespace story_picture_test {

using tl2d_test::LastFrame;
using picture_check::Check;
using picture_check::Measure;

constexpr uint32_t kBlack = 0xFF000000u;

// The manifests' packages: those of the table at their table paths, the
// path-loaded ones at their own.
inline void StoryPackages(std::vector<layoutgen::Package> *out) {
  const layoutgen::Table table = entry_test::ContentTable();
  for (const char *manifest : {"map-select.xml", "drama.xml", "story-rewards.xml"}) {
    std::vector<layoutgen::Package> packages;
    std::string error;
    ASSERT_TRUE(layoutgen::ReadManifest(std::string(APP_CONTENT_GRAPHICS) + "/" + manifest, &packages, &error))
        << error;
    for (layoutgen::Package &package : packages) {
      if (package.id >= 0) package.path = layoutgen::ResolvePath(table, table.rows.at(package.id), "J");
      out->push_back(package);
    }
  }
}

class StoryPictureTest : public tl2d_test::GlEngineTest, public gamedata_test::StoryAnswers {
 protected:
  StoryPictureTest() : GlEngineTest(1080, 1920) { drawing = d3d9lite::FrameDrawing::Asked; }
  void SetUp() override {
    GlEngineTest::SetUp();
    char pattern[] = "/tmp/story-picture-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    app_component_test::WriteCachedPackages(root_, "story-gl", StoryPackages);
    ui_test::CopyFontFiles(root_);
    std::string error;
    ASSERT_EQ(gamedata_demo_write_data_others(root_ + "/others", &error), 0) << error;
    ASSERT_GT(kzm_fs_mount("/data", root_.c_str(), "fs", "posix=1"), 0);
    mounted_ = true;
    InitFontSystem();
    const std::string xml = layoutgen::TableXml(entry_test::ContentTable());
    ASSERT_EQ(ParseGraphicPackageTable(xml.data(), xml.size()), 0);
    GraphicUtility::InitPackageLoader();
    loader_ = true;
    const int32_t map_packages[] = {119, 120};
    ASSERT_TRUE(GraphicUtility::LoadPackages(map_packages, 2));
    InstallGameHelperRules();
    CreateAllGameData();
    for (const char *manifest : {"map-select.xml", "drama.xml", "story-rewards.xml"}) {
      picture_check::Layout one;
      ASSERT_TRUE(picture_check::ReadLayout(std::string(APP_CONTENT_GRAPHICS) + "/" + manifest, &one, &error)) << error;
      layout_.packages.insert(layout_.packages.end(), one.packages.begin(), one.packages.end());
    }
  }
  void TearDown() override {
    if (loader_) {
      DestroyAllGameData();
      SetGameRuleHooks(nullptr);
      GraphicUtility::TermPackageLoader();
      ThreadedTextureLoader::ReleaseTextureLoaderPool();
      ReleaseDefaultFontSet();
      ClearGraphicPackageTable();
    }
    if (mounted_) {
      TermFontSystem();
      kzm_fs_umount("/data");
    }
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
    GlEngineTest::TearDown();
  }
  // Frames of the engine with the part's update and draw first.
  template <class Part>
  void Frames(Part *part, int frames, LastFrame last = LastFrame::Unread) {
    for (int i = 0; i < frames; ++i) {
      tl2d_test::AskForRead(device, i, frames, last);
      part->Update();
      part->Draw();
      entry_test::RenderScreenFrame(device);
    }
  }
  void Expect(const picture_check::Picture &picture, const std::vector<Check> &checks, int x = 0, int y = 0) {
    entry_test::ExpectRegions(picture, layout_, checks, x, y);
  }
  uint32_t ImageMean(const std::string &region) {
    uint32_t argb = 0;
    std::string error;
    EXPECT_TRUE(picture_check::ImageMean(layout_, region, picture_check::Options().font, &argb, &error)) << error;
    return argb;
  }

  std::string root_;
  bool mounted_ = false, loader_ = false;
  picture_check::Layout layout_;
};

}  // namespace story_picture_test

#endif
