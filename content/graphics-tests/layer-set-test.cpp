// The dressed screens' layer sets, built from the generated packages as
// their scenes build them: every set creates, and every placeholder the
// scene puts a texture or a text on has a width.
#include <string>
#include <vector>

#include "app-debug-trace.h"
#include "graphics-fixture.h"
#include "layoutcheck.h"
#include "tl2d-layer-set.h"
#include "tl2d-movie-clip.h"
#include "tl2d-package-loader.h"

namespace graphics_test {

namespace {

using GraphicUtility::LayerDefinition;

struct Placeholder {
  int32_t layer;
  std::string path;
};

struct Screen {
  const char *name;
  std::vector<int32_t> packages;  // loaded before the set is built
  std::vector<LayerDefinition> layers;
  int32_t basePriority;
  std::vector<Placeholder> filled;
};

std::vector<Placeholder> TitleIcons() {
  return {{4, "icon01_usr"}, {4, "icon02_usr"}, {4, "icon03_usr"}, {4, "icon04_usr"}};
}

std::vector<LayerDefinition> TitleLayers(const char *root) {
  return {{26, root, 76, 1, false},
          {26, "title_insert_coin", 70, 1, false},
          {7, "_4bg", 77, 0, false},
          {26, "orv_u_mark", 60, 1, false},
          {28, "title_icon", 75, 1, false}};
}

// The unlock window fills up to four difficulty slots: icon, tens, ones.
std::vector<Placeholder> UnlockWindowPlaceholders() {
  std::vector<Placeholder> filled = {{0, "title_usr"}, {0, "tx_usr"}, {0, "jacket_usr"}};
  for (int slot = 1; slot <= 4; slot++) {
    std::string n = std::to_string(slot);
    filled.push_back({0, "diff_" + n + "_usr"});
    filled.push_back({0, "diff" + n + "_10_usr"});
    filled.push_back({0, "diff" + n + "_01_usr"});
  }
  return filled;
}

std::vector<Screen> Screens() {
  return {
      // The select backdrop (7) is not the title's own: it is loaded before.
      {"title", {26, 27, 28, 7}, TitleLayers("title"), 0, TitleIcons()},
      {"title of region C", {26, 27, 28, 7}, TitleLayers("title_mirt"), 0, TitleIcons()},
      {"demo play", {25}, {{25, "play_now", 36, 1, false}}, 0,
       {{0, "title_usr"}, {0, "artist_usr"}, {0, "jk_usr"}}},
      {"please-wait frame", {75}, {{75, "connect", 1, 0, false}}, 50, {{0, "text_usr"}}},
      {"universal window", {75}, {{75, "connect", 1, 0, false}}, 40, {{0, "text_usr"}}},
      {"message window", {212}, {{212, "window", 0, 1, true}}, 40, {{0, "text2_usr"}}},
      {"music unlock window", {45, 178}, {{45, "popup_2", 0, 1, true}}, 40, UnlockWindowPlaceholders()},
      // The game sets each side's icon on its own placeholder beside its
      // base clip, and each laser notice's frame on its clip.
      {"footer's knob guides", {8}, {{8, "_sel_volonly", 0, 1, false}}, 54,
       {{0, "base_l"}, {0, "tx_l"}, {0, "base_r"}, {0, "tx_r"}}},
      {"laser notices", {13}, {{13, "vol_left_notice", 16, 1, false}, {13, "vol_right_notice", 16, 1, false}}, 0,
       {{0, "shiji_left_waku_usr"}, {1, "shiji_right_waku_usr"}}},
  };
}

class GraphicsLayerSetTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    std::string error;
    ASSERT_TRUE(layoutcheck::StartPlayer(&error)) << error;
    started_ = true;
    ASSERT_EQ(LoadGraphicPackageTable(nullptr), 0);
    GraphicUtility::InitPackageLoader();
    loader_ = true;
  }
  void TearDown() override {
    if (loader_) GraphicUtility::TermPackageLoader();
    ClearGraphicPackageTable();
    if (started_) layoutcheck::StopPlayer();
    GraphicsTest::TearDown();
  }

  static std::string CrashTrace() {
    std::string text;
    for (const std::string &line : ReadCrashTrace()) text += line + "\n";
    return text;
  }

  // Zero width when the path does not resolve.
  static int32_t PlaceholderWidth(const GraphicUtility::CLayerSet &set, const Placeholder &p) {
    TL2D::CMovieClip *clip = set.CreateMovieClip(p.layer, p.path.c_str());
    if (clip == nullptr) return 0;
    TL2D::IntRect bounds = {0, 0, 0, 0};  // left, top, right, bottom
    clip->GetLocalBounds(&bounds);
    return bounds.width - bounds.x;
  }

 private:
  bool started_ = false;
  bool loader_ = false;
};

TEST_F(GraphicsLayerSetTest, EveryDressedScreenCreatesWithItsPlaceholders) {
  for (const Screen &screen : Screens()) {
    SCOPED_TRACE(screen.name);
    const int32_t *ids = screen.packages.data();
    int32_t idCount = (int32_t)screen.packages.size();
    ASSERT_TRUE(GraphicUtility::LoadPackages(ids, idCount));
    ClearDebugTraces();
    {
      GraphicUtility::CLayerSet set;
      bool created = set.Create(screen.layers.data(), (int32_t)screen.layers.size(), screen.basePriority);
      EXPECT_TRUE(created) << CrashTrace();
      for (int32_t i = 0; created && i < set.GetCount(); i++) EXPECT_NE(set.GetLayer(i), nullptr) << i;
      for (size_t i = 0; created && i < screen.filled.size(); i++) {
        const Placeholder &p = screen.filled[i];
        EXPECT_GT(PlaceholderWidth(set, p), 0) << "layer " << p.layer << " " << p.path;
      }
    }
    TL2D::ResetClipPool(TL2D::GetClipPool());
    EXPECT_TRUE(GraphicUtility::ReleasePackages(ids, idCount));
  }
}

}  // namespace

}  // namespace graphics_test
