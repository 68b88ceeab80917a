// The radar map drawn by the 2D engine on the graphics layer's GL executor
// (headless, over Mesa) at the portrait screen's size, once in the
// selection: the radar's big circle, the markers of the first page shown
// again through the render intercept, the ring list and the selected
// panel, and the information panel with its tile, name and place texts lie
// where the content's manifest places them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "component/component-fixture.h"
#include "d3d9lite/host_device.h"
#include "font/font-data-fixture.h"
#include "gamedata-demo.h"
#include "gamedata-manager.h"
#include "gamedata-player.h"
#include "gamehelper-charts.h"
#include "gamehelper-story.h"
#include "gl/tl2d-gl-fixture.h"
#include "kzm-vfs.h"
#include "picture-check.h"
#include "scene-radar-map.h"
#include "story/story-answers.h"
#include "support/entry-fixture.h"
#include "support/screen-picture.h"
#include "tl2d-package-loader.h"
#include "tl2d-render.h"
#include "tl2d-texture-loader.h"
#include "ui-default-font-set.h"
#include "ui-font-system.h"

namespace {

using picture_check::Check;
using picture_check::Measure;

constexpr uint32_t kBlack = 0xFF000000u;

void MapPackages(std::vector<layoutgen::Package> *out) { entry_test::ManifestPackages({"map-select.xml"}, out); }

class RadarMapPictureTest : public tl2d_test::GlEngineTest, public gamedata_test::StoryAnswers {
 protected:
  RadarMapPictureTest() : GlEngineTest(1080, 1920) {}
  void SetUp() override {
    GlEngineTest::SetUp();
    char pattern[] = "/tmp/radar-map-picture-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    app_component_test::WriteCachedPackages(root_, "radar-map-gl", MapPackages);
    std::filesystem::create_directories(root_ + "/graphics/font");
    for (const ui_test::ListedFontFile &file : ui_test::ListedFontFiles())
      std::filesystem::copy_file(file.source, root_ + "/graphics/font/" + file.name,
                                 std::filesystem::copy_options::overwrite_existing);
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
    ASSERT_TRUE(picture_check::ReadLayout(std::string(APP_CONTENT_GRAPHICS) + "/map-select.xml", &layout_, &error))
        << error;
  }
  void TearDown() override {
    map_.reset();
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
  void Frames(int frames) {
    for (int i = 0; i < frames; ++i) {
      map_->Update();
      map_->Draw();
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
  std::unique_ptr<CRadarMap> map_;
};

// Stories 1..23 cleared: page 0 holds episodes 1 to 4, the current is 2.
TEST_F(RadarMapPictureTest, TheRadarTheFirstPagesMarkersTheRingAndTheInformationPanel) {
  std::string infos;
  for (int32_t id = 1; id <= 23; ++id) infos += Info(id, 0, 0, 1, 0);
  LoadAnswer(Answer("<item>" + Item(5, 2, 3) + Item(5, 4, 99) + "</item><story>" + infos + "</story>"));
  GetPlayerInfoGameData()->GetPlayerInfoRecord()->entered = 1;
  SetCurrentStory(2);
  map_ = std::make_unique<CRadarMap>();
  ASSERT_TRUE(map_->Setup(GetWHoleDataMan()));
  map_->SetMode(-1);
  Frames(30);
  map_->SetMode(kRadarMapSelect);
  Frames(30);
  ASSERT_EQ(map_->CurrentPage(), 0);
  ASSERT_EQ(map_->CurrentEpisode(), 2);
  const picture_check::Picture picture = entry_test::ReadScreen(device);
  // The radar sheet and the information panel with the selected episode.
  Expect(picture, {{"radar_map_info/ep_data/info_back_pic", Measure::Coverage, kBlack, 8, 0.9, 1}});
  const uint32_t panel = ImageMean("radar_map_info/ep_data/info_back_pic");
  // The texts at the font set's own size: a few hundred pixels each.
  for (const char *text : {"radar_map_info/ep_data/ep_name", "radar_map_info/ep_data/ep_place"})
    Expect(picture, {{text, Measure::Coverage, panel, 40, 0.002, 1}});
  // The episode's tile, drawn at its size from the place's corner.
  Expect(picture, {{"radar_map_info/ep_data/ep_tx", Measure::Coverage, panel, 24, 0.2, 1}});
  // The markers of page 0 through the intercept: each episode's marker
  // centred on its place, 198 lower on the screen.
  const CRadarMapNavigator &nav = map_->Navigator();
  const CRadarMapPageList &page = nav.CurrentPageObject();
  ASSERT_GT(page.Count(), 0);
  for (int32_t i = 0; i < page.Count(); ++i) {
    const WormholeRecord *r = page.Record(i);
    const int x = r->x + 360, y = r->y + 386 + 198;
    EXPECT_GT(picture_check::Coverage(picture, {x - 20, y - 40, 40, 30}, kBlack, 8), 0.5) << "marker " << r->id;
  }
  // The selected panel at its place and the ring's panels around it.
  Expect(picture, {{"list_select/list_select_pic", Measure::Coverage, kBlack, 8, 0.9, 1}}, 250, 206);
}

}  // namespace
