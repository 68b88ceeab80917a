// The title's event icons, the store information's page and the demo
// game's play-now panel drawn by the 2D engine on the graphics layer's GL
// executor (headless, over Mesa) at the portrait screen's size over the
// content's manifests: the icons of the events switched on in the
// placeholders from the right, the placeholders left over empty; a page's
// text and the picture its markup names at the page's "info" placeholder;
// the panel where its package puts it once it has come in, with the
// track's jacket and its title and artist.
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "attract/information-texts.h"
#include "attract/play-now-panel.h"
#include "attract/title-event-icons.h"
#include "component/component-fixture.h"
#include "font/font-data-fixture.h"
#include "gamehelper-music-font.h"
#include "gl/tl2d-gl-fixture.h"
#include "kzm-vfs.h"
#include "picture-check.h"
#include "support/entry-fixture.h"
#include "support/screen-picture.h"
#include "tl2d-layer-set.h"
#include "tl2d-package-loader.h"
#include "tl2d-package-table.h"
#include "tl2d-texture-loader.h"
#include "ui-default-font-set.h"
#include "ui-font-system.h"
#include "ui-fontset.h"

namespace {

using picture_check::Check;
using picture_check::Measure;

constexpr int32_t kIconPackage = 28;
// Every helper reads the last of its frames.
constexpr tl2d_test::LastFrame kRead = tl2d_test::LastFrame::Read;
constexpr int32_t kBoardPackage = 117;
const std::initializer_list<const char *> kAttractManifests = {"title.xml", "attract.xml", "demo.xml"};

void AttractPackages(std::vector<layoutgen::Package> *out) {
  entry_test::ManifestPackages(kAttractManifests, out);
}

class AttractPictureTest : public tl2d_test::GlEngineTest {
 protected:
  // fonts: the game's fonts and the font system, for cases that draw texts.
  explicit AttractPictureTest(bool fonts = false)
      : GlEngineTest(entry_test::kScreenWidth, entry_test::kScreenHeight), fonts_(fonts) {
    drawing = d3d9lite::FrameDrawing::Asked;
  }
  void SetUp() override {
    GlEngineTest::SetUp();
    char pattern[] = "/tmp/attract-picture-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    app_component_test::WriteCachedPackages(root_, "attract-gl", AttractPackages);
    if (fonts_) ui_test::CopyFontFiles(root_);
    ASSERT_GT(kzm_fs_mount("/data", root_.c_str(), "fs", "posix=1"), 0);
    mounted_ = true;
    if (fonts_) InitFontSystem();
    const std::string xml = layoutgen::TableXml(entry_test::ContentTable());
    ASSERT_EQ(ParseGraphicPackageTable(xml.data(), xml.size()), 0);
    GraphicUtility::InitPackageLoader();
    loader_ = true;
    const int32_t packages[] = {kIconPackage, kBoardPackage, kPlayNowPackage};
    ASSERT_TRUE(GraphicUtility::LoadPackages(packages, 3));
    std::string error;
    for (const char *manifest : kAttractManifests) {
      picture_check::Layout one;
      ASSERT_TRUE(picture_check::ReadLayout(std::string(APP_CONTENT_GRAPHICS) + "/" + manifest, &one, &error))
          << error;
      layout_.packages.insert(layout_.packages.end(), one.packages.begin(), one.packages.end());
    }
  }
  void TearDown() override {
    icons_.Release();
    texts_.Release();
    panel_.Release();
    GetIndividualJacketLoader().ReleaseAll();
    ReleaseMusicFontSet();
    layers_.Release();
    if (loader_) {
      GraphicUtility::TermPackageLoader();
      // No loader thread outlives the case (the leak check at exit would
      // race it).
      ThreadedTextureLoader::ReleaseTextureLoaderPool();
      ReleaseDefaultFontSet();
      ClearGraphicPackageTable();
    }
    if (mounted_) {
      if (fonts_) TermFontSystem();
      kzm_fs_umount("/data");
    }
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
      tl2d_test::AskForRead(device, frame, 3, kRead);
      icons_.Draw();
      entry_test::RenderScreenFrame(device);
    }
    return entry_test::ReadScreen(device);
  }
  // One page slot as the information scene draws it, a few frames; the
  // last read back.
  picture_check::Picture ShowPage(const InformationPage &page, bool texts) {
    if (!layers_.GetLayer(0)) {
      EXPECT_TRUE(layers_.Allocate(1));
      if (TL2D::CLayer *layer = layers_.CreateLayerAt(0, kBoardPackage, "info_content", 32, 1, true)) layer->Play(true);
      texts_.Create({page});
    }
    // The scene's frame: the engine's period, the draws of the frame (the
    // pictures are sprites of this frame only), then the render.
    for (int frame = 0; frame < 3; ++frame) {
      tl2d_test::AskForRead(device, frame, 3, kRead);
      TL2D::Period(1.0f / 60.0f);
      if (texts) {
        texts_.Show(0, 0, layers_.GetLayer(0));
        texts_.Draw(0);
      }
      entry_test::DrawScreen(device);
    }
    return entry_test::ReadScreen(device);
  }
  // The play-now layer as the demo game creates it, shown and played for
  // frames; the last read back.
  picture_check::Picture ShowPlayNow(int frames) {
    EXPECT_TRUE(layers_.Allocate(1));
    TL2D::CLayer *layer = layers_.CreateLayerAt(0, kPlayNowPackage, "play_now", 36, 1, true);
    EXPECT_NE(layer, nullptr);
    if (layer) layer->Play(true);
    for (int frame = 0; frame < frames; ++frame) {
      tl2d_test::AskForRead(device, frame, frames, kRead);
      entry_test::RenderScreenFrame(device);
    }
    return entry_test::ReadScreen(device);
  }
  // The demo game's panel for a track, stepped and drawn as its scene does
  // for frames; the last read back.
  picture_check::Picture ShowPanel(const char *title, const char *artist, int frames) {
    EXPECT_TRUE(panel_.Create(101, title, artist));
    // The glyphs the music font's preload takes from the database, which
    // this case has not.
    for (const char *text : {title, artist}) {
      RECT box;
      ParseFontSetText(GetMusicFontSet(), (std::string(kPlayNowTextStyle) + text).c_str(), &box, nullptr);
    }
    for (int frame = 0; frame < frames; ++frame) {
      tl2d_test::AskForRead(device, frame, frames, kRead);
      TL2D::Period(1.0f / 60.0f);
      panel_.Step();
      panel_.Draw();
      entry_test::DrawScreen(device);
    }
    return entry_test::ReadScreen(device);
  }
  // The jacket the loader falls back to, of one colour and the normal
  // jacket's size.
  void WriteJacket(uint8_t r, uint8_t g, uint8_t b) {
    constexpr uint32_t kSide = 300;
    std::vector<uint8_t> rgba;
    for (uint32_t i = 0; i < kSide * kSide; ++i) rgba.insert(rgba.end(), {r, g, b, 0xFF});
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = image.height = kSide;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    ASSERT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr));
    std::string bytes(size, '\0');
    ASSERT_TRUE(png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), 0, nullptr));
    std::filesystem::create_directories(root_ + "/graphics");
    std::ofstream(root_ + "/graphics/jk_dummy.png", std::ios::binary) << bytes.substr(0, size);
  }
  uint32_t DrawnMean(const char *image) const {
    uint32_t mean = 0;
    std::string error;
    EXPECT_TRUE(picture_check::NamedImageMean(layout_, image, picture_check::Options().font, &mean, &error)) << error;
    return mean;
  }

  std::string root_;
  const bool fonts_;
  bool mounted_ = false, loader_ = false;
  picture_check::Layout layout_;
  GraphicUtility::CLayerSet layers_;
  TitleEventIcons icons_;
  InformationTexts texts_;
  PlayNowPanel panel_;
};

using TitleIconsPictureTest = AttractPictureTest;
class InformationPagePictureTest : public AttractPictureTest {
 protected:
  InformationPagePictureTest() : AttractPictureTest(true) {}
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

// The page's picture tag places the icon 400, 300 from the placeholder's
// corner (120, 460), inside its border; the text marks its first line and
// the date the right end of its own placeholder, against the page drawn
// without them.
TEST_F(InformationPagePictureTest, TheTextAndThePictureItsMarkupNamesLieAtTheInfoPlaceholder) {
  InformationPage page{600, 0, 0, "[img:ver05/event_icon.ifs:goodscampaign_03 400,300][sz:40]SHOP NEWS", "", "2026/12/31"};
  const picture_check::Picture bare = ShowPage(page, false);
  const picture_check::Picture shown = ShowPage(page, true);
  const picture_check::Rect icon{520 + 8, 760 + 8, 144, 144};
  const picture_check::Rect firstLine{120, 460, 300, 40};
  // The date stands at the right end of its placeholder (120 to 960).
  const picture_check::Rect date{840, 1320, 120, 48};
  ASSERT_EQ(texts_.Pictures(0).items.size(), 1u);
  EXPECT_STREQ(texts_.Pictures(0).items[0].imageName, "goodscampaign_03");
  const uint32_t expected = DrawnMean("goodscampaign_03");
  const uint32_t found = picture_check::MeanColour(shown, icon);
  for (int shift = 0; shift < 24; shift += 8)
    EXPECT_NEAR((int)((found >> shift) & 0xFF), (int)((expected >> shift) & 0xFF), 24) << std::hex << found;
  EXPECT_GT(picture_check::Coverage(shown, firstLine, picture_check::MeanColour(bare, firstLine), 40), 0.05);
  EXPECT_GT(picture_check::Coverage(shown, date, picture_check::MeanColour(bare, date), 40), 0.02);
}

using PlayNowPictureTest = AttractPictureTest;
class PlayNowTextsPictureTest : public AttractPictureTest {
 protected:
  PlayNowTextsPictureTest() : AttractPictureTest(true) {}
};

// The panel fades in over the label "in" (20 frames): after it the panel
// stands whole where the package puts it, and the screen above it stays
// dark.
TEST_F(PlayNowPictureTest, ThePanelStandsWhereItsPackagePutsItOnceItHasComeIn) {
  const picture_check::Picture picture = ShowPlayNow(30);
  Check panel{"play_now/play_now_panel", Measure::Mean, std::nullopt};
  entry_test::ExpectRegions(picture, layout_, {panel}, 0, 0);
  EXPECT_LT(picture_check::Coverage(picture, {0, 0, 1080, 1300}, entry_test::kScreenBlack, 12), 0.01);
}

// Once the panel shows, its jacket clip takes the track's jacket (here the
// loader's fallback, orange) and the title and artist stand at their
// placeholders, which stay bare without texts.
TEST_F(PlayNowTextsPictureTest, TheJacketTitleAndArtistFillTheirPlaceholdersOnThePanel) {
  WriteJacket(0xE0, 0x60, 0x20);
  const picture_check::Picture bare = ShowPanel("", "", 30);
  panel_.Release();
  GetIndividualJacketLoader().ReleaseAll();
  const picture_check::Picture shown = ShowPanel("DEMO TRACK TITLE", "DEMO ARTIST", 30);
  Check jacket{"play_now/jk_usr", Measure::Mean, 0xFFE06020u, 24};
  entry_test::ExpectRegions(shown, layout_, {jacket}, 0, 0);
  for (const picture_check::Rect &text : {picture_check::Rect{480, 1420, 100, 16}, picture_check::Rect{480, 1470, 70, 16}}) {
    const uint32_t background = picture_check::MeanColour(bare, text);
    EXPECT_LT(picture_check::Coverage(bare, text, background, 40), 0.01) << text.x << "," << text.y;
    EXPECT_GT(picture_check::Coverage(shown, text, background, 40), 0.05) << text.x << "," << text.y;
  }
}

}  // namespace
