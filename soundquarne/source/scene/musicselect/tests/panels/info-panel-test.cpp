// The information panel's frame over package 35: its slide to the hidden
// and shown heights, the ranking rows for the rivals, the mini jackets of
// a chart with and without a selectable fifth difficulty on the title's
// row, the generated tracks' question marks, and the names kept hidden
// until the screen reaches "selected_music".
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "musicselect-music-info.h"
#include "panels/panels-fixture.h"
#include "widgets/clip-labels.h"

namespace musicselect_test {
namespace {

using MusicSelectComponent::CMusicInfo;

TEST(InfoPanelRulesTest, SlideRowsAndMiniJackets) {
  std::vector<int32_t> down;
  for (int32_t y = kInfoShownY; y != kInfoHiddenY; down.push_back(y = SlideInfoPanel(y, kInfoHiddenY)))
    ASSERT_LT(down.size(), 40u);
  EXPECT_EQ(down.front(), 149);
  EXPECT_EQ(down.back(), -500);
  EXPECT_EQ(down[down.size() - 2], -491);
  EXPECT_EQ(SlideInfoPanel(-500, kInfoHiddenY), -500);
  EXPECT_EQ(SlideInfoPanel(170, kInfoShownY), 189);
  EXPECT_EQ(SlideInfoPanel(400, 900), 189);  // never outside the two heights
  const int32_t kRows[][2] = {{0, 0}, {1, 2}, {2, 3}, {3, 4}, {7, 4}};
  for (const auto &r : kRows) EXPECT_EQ(RankingRowsShown(r[0]), r[1]) << r[0];
  MiniJacketLayout five = GetMiniJacketLayout(true), four = GetMiniJacketLayout(false);
  EXPECT_EQ(five.count, 5);
  EXPECT_FLOAT_EQ(five.scale, 0.8f);
  EXPECT_EQ(five.step, 58);
  EXPECT_EQ(four.count, 4);
  EXPECT_FLOAT_EQ(four.scale, 1.0f);
  EXPECT_EQ(four.step, 72);
}

class InfoPanelTest : public PanelsTest {
 protected:
  // The select screen's layer (its entrance labels lead to
  // "selected_music") and the rival rows' layer.
  void Build(const char *screen = "ms_all") {
    const GraphicUtility::LayerDefinition defs[] = {{kMusicSelectPackage, screen, 61, 1, true},
                                                    {kMusicSelectPackage, "rival_ranking", 53, 1, true}};
    ASSERT_TRUE(layers_.Create(defs, 2, 0));
    CMusicInfo::Layers layers;
    layers.scene = layers_.GetLayer(0);
    layers.rival = layers_.GetLayer(1);
    ASSERT_TRUE(info_.Setup(layers));
  }
  // Where the panel's clip stands, to the nearest pixel.
  int32_t PanelY() {
    TL2D::CMovieClip *clip = FindChildClip(layers_.GetLayer(0), "ms_sel_usr");
    float x = 0, y = 0;
    if (clip) clip->GetPosition(&x, &y);
    return clip ? (int32_t)std::lround(y) : -9999;
  }
  void TearDown() override {
    info_.Release();
    layers_.Release();
    PanelsTest::TearDown();
  }

  GraphicUtility::CLayerSet layers_;
  CMusicInfo info_;
};

TEST_F(InfoPanelTest, ThePanelSlidesToEachHeightAndStopsThere) {
  Build();
  ASSERT_EQ(PanelY(), kInfoShownY);
  info_.SetHidden(true);
  int32_t frames = 0;
  for (; frames < 40 && PanelY() != kInfoHiddenY; ++frames) Frame(info_);
  EXPECT_EQ(frames, 18);
  for (int32_t f = 0; f < 5; ++f) Frame(info_);
  EXPECT_EQ(PanelY(), kInfoHiddenY);
  info_.SetHidden(false);
  for (frames = 0; frames < 40 && PanelY() != kInfoShownY; ++frames) Frame(info_);
  EXPECT_EQ(frames, 18);
  Frame(info_);
  EXPECT_EQ(PanelY(), kInfoShownY);
}

TEST_F(InfoPanelTest, WithoutItsClipThePanelDoesNotSlide) {
  CMusicInfo bare;
  ASSERT_TRUE(bare.Setup({}));
  bare.SetHidden(true);
  Frame(bare);
  Build("sort");  // a layer without "ms_sel_usr"
  info_.SetHidden(true);
  for (int32_t f = 0; f < 3; ++f) Frame(info_);
  EXPECT_EQ(PanelY(), -9999);
}

TEST_F(InfoPanelTest, RankingRowsFollowTheRivals) {
  const struct {
    int32_t rivals, rows;
  } kCases[] = {{0, 0}, {1, 2}, {3, 4}};
  for (const auto &c : kCases) {
    std::string xml = "<qn5_rival>";
    for (int32_t r = 0; r < c.rivals; ++r)
      xml += "<rival><no __type=\"s16\">" + std::to_string(r + 1) + "</no><seq __type=\"str\">S" +
             std::to_string(r) + "</seq><name __type=\"str\">R" + std::to_string(r) + "</name></rival>";
    GetRivalGameData()->Reset();
    if (c.rivals > 0) data_.ReadRivals(xml + "</qn5_rival>");
    ASSERT_EQ(GetRivalGameData()->GetRivalCount(), c.rivals);
    info_.Release();
    layers_.Release();
    Build();
    int32_t shown = 0;
    for (const char *row : {"1st_usr", "2nd_usr", "3rd_usr", "4th_usr"}) {
      TL2D::CMovieClip *clip = FindChildClip(layers_.GetLayer(1), row);
      ASSERT_NE(clip, nullptr) << row;
      shown += clip->IsVisible() ? 1 : 0;
    }
    EXPECT_EQ(shown, c.rows) << c.rivals << " rivals";
  }
}

// The mini jackets' row on the panel, where the manifest puts their anchor
// (the title's row).
constexpr int32_t kMiniJacketRow = 302;

TEST_F(InfoPanelTest, MiniJacketsFollowTheFifthDifficulty) {
  Build();
  // Music 10 has all five difficulties; music 12 none at the fifth.
  const struct {
    int32_t music;
    int32_t shown;
    float scale;
    int32_t step;
  } kCases[] = {{10, 5, 0.8f, 58}, {12, 4, 1.0f, 72}};
  for (const auto &c : kCases) {
    info_.SetMusic(MakeSelection(c.music, 0), true);
    for (int32_t f = 0; f < 70; ++f) Frame(info_);
    ASSERT_TRUE(info_.IsTitleShown());
    EXPECT_EQ(info_.GetContent().slots[4].selectable, c.shown == 5) << c.music;
    int32_t shown = 0;
    for (int32_t k = 0; k < kMiniJackets; ++k) {
      TL2D::CLayer *mini = info_.GetMiniJacketLayer(k);
      ASSERT_NE(mini, nullptr);
      if (!mini->IsVisible()) continue;
      ++shown;
      EXPECT_NEAR(mini->GetPivotX() - info_.GetMiniJacketLayer(0)->GetPivotX(), k * c.step, 1) << c.music << " " << k;
      EXPECT_NEAR(mini->GetPivotY(), kInfoShownY + kMiniJacketRow, 1) << c.music << " " << k;
    }
    EXPECT_EQ(shown, c.shown) << c.music;
  }
}

TEST_F(InfoPanelTest, GeneratedTracksShowQuestionMarksAndTheNamesWaitForSelectedMusic) {
  Build();
  info_.SetMusic(MakeSelection(11, 0), true);
  Frame(info_);
  EXPECT_FALSE(info_.IsTitleShown()) << "shown before the screen reached selected_music";
  EXPECT_STREQ(info_.GetLevelFormat(), "ms_diff_num_s%d");
  for (int32_t music : {1259, 1438}) {
    data_.AddMusic({music, "\xB1", "\xB1", {0, 1, 2, -1, -1}, 20200101, 3, 1});
    info_.SetMusic(MakeSelection(music, 0), true);
    EXPECT_STREQ(info_.GetLevelFormat(), "ms_diff_num_que_i_eab") << music;
    EXPECT_STREQ(info_.GetTempoText().GetText(), "[f:6][sz:22]???") << music;
  }
  for (int32_t f = 0; f < 70; ++f) Frame(info_);
  EXPECT_TRUE(info_.IsTitleShown());
  info_.SetMusic(MakeSelection(11, 0), true);
  EXPECT_STREQ(info_.GetLevelFormat(), "ms_diff_num_s%d");
}

// Whether the layer's clip stands within the label's frames.
bool IsWithinLabel(const TL2D::CLayer *layer, const char *label) {
  int32_t first = layer->GetLabelFrame(label), end = INT32_MAX;
  for (int32_t i = 0; i < layer->GetLabelCount(); ++i) {
    int32_t frame = layer->GetLabelFrameByIndex(i);
    if (frame > first && frame < end) end = frame;
  }
  int32_t now = layer->GetCurrentFrame();
  return first >= 0 && now >= first && now < end;
}

// The scene's panel with its level layer: from the slide-in, every step of
// the difficulty, up through each difficulty of a five-difficulty chart
// and back down, comes to rest on the loop of the plate it lands on, so
// the difficulty state never waits on a label the layer lacks; the fourth
// plate's cover and texts stand on the layer.
TEST_F(InfoPanelTest, EveryDifficultyStepComesToRestOnItsPlatesLoop) {
  static const char *const kLoops[kMusicInfoSlots] = {"level_basic_loop", "level_ad_loop", "level_ex_loop",
                                                      "level_4_loop", "level_5_loop"};
  const GraphicUtility::LayerDefinition screen = {kMusicSelectPackage, "ms_all", 61, 1, true};
  ASSERT_TRUE(layers_.Create(&screen, 1, 0));
  ASSERT_TRUE(info_.SetupOnScreen(layers_.GetLayer(0)));
  const TL2D::CLayer *level = info_.GetLevelLayer();
  ASSERT_NE(level, nullptr);
  for (const char *clip : {"cover4", "tx4_1", "tx4_2"}) EXPECT_GE(level->GetClipId(clip), 0) << clip;
  auto settle = [&](const std::string &what) {
    Frame(info_);
    for (int32_t f = 0; f < 120 && !info_.IsSteady(); ++f) Frame(info_);
    ASSERT_TRUE(info_.IsSteady()) << what << " still on " << info_.GetLevelLabel();
    const char *loop = kLoops[info_.GetContent().selectedSlot];
    EXPECT_TRUE(IsWithinLabel(level, loop)) << what << ": frame " << level->GetCurrentFrame() << ", not in " << loop;
  };
  info_.SetMusic(MakeSelection(10, 0), true);
  info_.PlayLevelIn();
  ASSERT_NO_FATAL_FAILURE(settle("slide-in"));
  std::vector<int32_t> visited{0};
  for (int32_t direction : {1, -1}) {
    while (info_.ChangeDifficulty(direction)) {
      visited.push_back(info_.GetSelectedMusic().difficulty);
      ASSERT_NO_FATAL_FAILURE(settle("to difficulty " + std::to_string(visited.back())));
      ASSERT_LT(visited.size(), 12u);
    }
  }
  // The cursor's order puts the maximum before the fourth.
  EXPECT_EQ(visited, (std::vector<int32_t>{0, 1, 2, 4, 3, 4, 2, 1, 0}));
}

}  // namespace
}  // namespace musicselect_test
