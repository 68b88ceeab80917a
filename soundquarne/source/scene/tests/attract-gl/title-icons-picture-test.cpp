// The title's event icons drawn by the 2D engine on the graphics layer's
// GL executor (headless, over Mesa) at the portrait screen's size: the
// icon layer of the content's title manifest, the icons of the events
// switched on in the placeholders from the right, the placeholders left
// over empty.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "attract/title-event-icons.h"
#include "component/component-fixture.h"
#include "gl/tl2d-gl-fixture.h"
#include "kzm-vfs.h"
#include "picture-check.h"
#include "support/entry-fixture.h"
#include "support/screen-picture.h"
#include "tl2d-layer-set.h"
#include "tl2d-package-loader.h"
#include "tl2d-package-table.h"

namespace {

using picture_check::Check;
using picture_check::Measure;

constexpr int32_t kIconPackage = 28;

void TitlePackages(std::vector<layoutgen::Package> *out) { entry_test::ManifestPackages({"title.xml"}, out); }

class TitleIconsPictureTest : public tl2d_test::GlEngineTest {
 protected:
  TitleIconsPictureTest() : GlEngineTest(entry_test::kScreenWidth, entry_test::kScreenHeight) {}
  void SetUp() override {
    GlEngineTest::SetUp();
    char pattern[] = "/tmp/title-icons-picture-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    app_component_test::WriteCachedPackages(root_, "title-gl", TitlePackages);
    ASSERT_GT(kzm_fs_mount("/data", root_.c_str(), "fs", "posix=1"), 0);
    mounted_ = true;
    const std::string xml = layoutgen::TableXml(entry_test::ContentTable());
    ASSERT_EQ(ParseGraphicPackageTable(xml.data(), xml.size()), 0);
    GraphicUtility::InitPackageLoader();
    loader_ = true;
    const int32_t packages[] = {kIconPackage};
    ASSERT_TRUE(GraphicUtility::LoadPackages(packages, 1));
    std::string error;
    ASSERT_TRUE(picture_check::ReadLayout(std::string(APP_CONTENT_GRAPHICS) + "/title.xml", &layout_, &error)) << error;
  }
  void TearDown() override {
    icons_.Release();
    layers_.Release();
    if (loader_) {
      GraphicUtility::TermPackageLoader();
      ClearGraphicPackageTable();
    }
    if (mounted_) kzm_fs_umount("/data");
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
    GlEngineTest::TearDown();
  }
  // The icon layer as the title creates it, its icons for the conditions,
  // a few frames drawn; the last read back.
  picture_check::Picture Show(const TitleEventConditions &conditions) {
    EXPECT_TRUE(layers_.Allocate(1));
    TL2D::CLayer *layer = layers_.CreateLayerAt(0, kIconPackage, "title_icon", 75, 1, true);
    EXPECT_NE(layer, nullptr);
    if (layer) layer->Play(true);
    icons_.Create(layer, conditions);
    for (int frame = 0; frame < 3; ++frame) {
      icons_.Draw();
      entry_test::RenderScreenFrame(device);
    }
    return entry_test::ReadScreen(device);
  }
  uint32_t DrawnMean(const char *image) const {
    uint32_t mean = 0;
    std::string error;
    EXPECT_TRUE(picture_check::NamedImageMean(layout_, image, picture_check::Options().font, &mean, &error)) << error;
    return mean;
  }

  std::string root_;
  bool mounted_ = false, loader_ = false;
  picture_check::Layout layout_;
  GraphicUtility::CLayerSet layers_;
  TitleEventIcons icons_;
};

TEST_F(TitleIconsPictureTest, TwoEventsFillTheTwoRightPlaceholdersAndTheOthersStayEmpty) {
  TitleEventConditions conditions;
  conditions.factoryEvent = true;
  conditions.festivalOpen = true;
  const picture_check::Picture picture = Show(conditions);
  Check factory{"title_icon/icon04_usr", Measure::Mean, DrawnMean("goodscampaign_03")};
  Check festival{"title_icon/icon03_usr", Measure::Mean, DrawnMean("2019qrnfes_1")};
  Check empty2{"title_icon/icon02_usr", Measure::Coverage, entry_test::kScreenBlack};
  empty2.max_share = 0.02;
  Check empty1 = empty2;
  empty1.region = "title_icon/icon01_usr";
  entry_test::ExpectRegions(picture, layout_, {factory, festival, empty2, empty1}, 0, 0);
}

}  // namespace
