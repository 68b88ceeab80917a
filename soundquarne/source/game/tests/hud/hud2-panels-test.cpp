// The matching panels' controllers on package 31's swatches, whose digit,
// track, difficulty and message pictures each have a width of their own:
// a clip's width tells which picture it shows.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "device-input.h"
#include "hud/hud-fixture.h"
#include "play-layer-controllers.h"
#include "play-note-data.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer-set.h"
#include "tl2d-layer.h"
#include "tl2d-movie-clip.h"
#include "ui-kazari-font.h"

namespace {

// Puts one matching-panel controller at a time on a layer of package 31 and reads back what it
// drew. SetUp hands music_ to the shared scene work, so a test picks its chart by writing that
// record before it attaches a controller. Attach builds a new layer set around the controller; the
// test then drives it through the controller's own Update or the set's UpdateObjects, and the
// static helpers look the clips up afresh by path. The last test builds a whole cPlayHud instead
// and follows its controllers through the intro.
class hud2_Panels : public hud_test::HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    std::memset(&music_, 0, sizeof music_);
    music_.music_id = 1;
    // The record holds BPM in hundredths: 8500 is drawn as the digits 0, 8, 5.
    music_.bpm_min = music_.bpm_max = 8500;
    music_.level[2] = 14;
    GetGameSceneWork()->musicRecord = &music_;
    GetGameSceneWork()->musicId = 1;
    GetGameSceneWork()->difficulty = 2;
  }
  void TearDown() override {
    // The layers go before the base fixture is taken down; left to the member's destructor, they
    // would outlive HudTest::TearDown.
    set_.reset();
    GetGameSceneWork()->hiSpeed = 0.0;
    HudTest::TearDown();
  }
  // A fresh set of one layer of `movie` with the controller attached.
  // Each attachment stands for a frame of its own: the frame's clip
  // handles start again.
  TL2D::CLayer *Attach(const char *movie, GraphicUtility::CLayerControler *controller) {
    // The old set is dropped before the clip pool restarts, so a controller or layer pointer from
    // an earlier Attach is finished with once this runs. Callers pass a controller made with new
    // and never delete it themselves.
    set_.reset();
    TL2D::ResetClipPool(TL2D::GetClipPool());
    set_ = std::make_unique<GraphicUtility::CLayerSet>();
    // These checks can't be ASSERT, because gtest's fatal assertions need a function that returns
    // void.
    EXPECT_TRUE(set_->Allocate(1));
    TL2D::CLayer *layer = set_->CreateLayerAt(0, 31, movie, 40, 1, true);
    EXPECT_NE(layer, nullptr) << movie;
    set_->SetObject(0, controller);
    return layer;
  }
  // The digit a clip shows (-1: another picture or no clip).
  static int32_t Digit(TL2D::CLayer *layer, const char *path) {
    TL2D::CMovieClip clip;
    // A digit picture is 20 wide plus its digit, so 28 reads as 8. An untouched placeholder gives
    // 16 - 20 = -4 and comes out as -1.
    int32_t digit = clip.Init(layer->GetLayerId(), path) ? clip.GetWidth() - 20 : -1;
    return digit >= 0 && digit <= 9 ? digit : -1;
  }
  static std::vector<int32_t> Digits(TL2D::CLayer *layer, std::initializer_list<const char *> paths) {
    std::vector<int32_t> shown;
    for (const char *path : paths) shown.push_back(Digit(layer, path));
    return shown;
  }
  // A path that finds no clip gives false, the same as a hidden clip.
  static bool Shown(TL2D::CLayer *layer, const char *path) {
    TL2D::CMovieClip clip;
    return clip.Init(layer->GetLayerId(), path) && clip.IsVisible();
  }
  static int32_t Width(TL2D::CLayer *layer, const char *path) {
    TL2D::CMovieClip clip;
    return clip.Init(layer->GetLayerId(), path) ? clip.GetWidth() : -1;
  }

  // The scene work keeps a pointer to this record, so a test can change it in place without
  // registering it again.
  MusicInfoData music_;
  std::unique_ptr<GraphicUtility::CLayerSet> set_;
};

// The clips the panels write; a digit placeholder left alone is 16 wide.
constexpr int32_t kUntouched = 16;

TEST_F(hud2_Panels, TheHiSpeedPanelShowsTheBpmRangeOrHidesItsMaximum) {
  const struct {
    int32_t min, max;
    bool maximumShown;
  } cases[] = {{8500, 8500, false}, {8500, 20000, true}};
  for (const auto &c : cases) {
    music_.bpm_min = c.min;
    music_.bpm_max = c.max;
    // Nothing updates the panel before the checks, so attaching alone must draw the range from the
    // music record. It does so without a HUD.
    TL2D::CLayer *layer = Attach("hi_speed", new cLcHiSpeed(nullptr));
    EXPECT_EQ(Digits(layer, {"bpm000_usr", "bpm00_usr", "bpm0_usr"}), (std::vector<int32_t>{0, 8, 5}));
    for (const char *clip : {"bpm_b000_usr", "bpm_b00_usr", "bpm_b0_usr", "bpm_hyphen_usr", "kakeru 2"})
      EXPECT_EQ(Shown(layer, clip), c.maximumShown) << clip << " " << c.max;
    if (c.maximumShown) {
      EXPECT_EQ(Digits(layer, {"bpm_b000_usr", "bpm_b00_usr", "bpm_b0_usr"}), (std::vector<int32_t>{2, 0, 0}));
    }
  }
}

TEST_F(hud2_Panels, HiSpeedBpmAndSpeedDigits) {
  // The panel caps the speed at 9999; the loading panel shows its last
  // four digits.
  const struct {
    // The speed shown is hi times bpm without its fraction: 0.5 * 85 = 42.5 reads 0042. In the
    // last row 9.5 * 1200 = 11400, which one panel caps to 9999 and the other cuts to 1400.
    double hi, bpm;
    std::vector<int32_t> tenths, bpmDigits, panelSpeed, loadingSpeed;
  } cases[] = {
      {8.0, 200, {8, 0}, {2, 0, 0}, {1, 6, 0, 0}, {1, 6, 0, 0}},
      {0.5, 85, {0, 5}, {0, 8, 5}, {0, 0, 4, 2}, {0, 0, 4, 2}},
      {9.5, 300, {9, 5}, {3, 0, 0}, {2, 8, 5, 0}, {2, 8, 5, 0}},
      {9.5, 1200, {9, 5}, {2, 0, 0}, {9, 9, 9, 9}, {1, 4, 0, 0}},
  };
  for (const auto &c : cases) {
    GetGameSceneWork()->hiSpeed = c.hi;
    auto *panel = new cLcHiSpeed(nullptr);
    TL2D::CLayer *layer = Attach("hi_speed", panel);
    // SetBpm takes plain beats per minute, not the record's hundredths.
    panel->SetBpm(c.bpm);
    panel->Update();
    EXPECT_EQ(Digits(layer, {"hp0_usr", "hp00_usr"}), c.tenths) << c.hi;
    EXPECT_EQ(Digits(layer, {"his_1_usr", "his_2_usr"}), c.tenths) << c.hi;
    if (c.bpm < 1000) {
      EXPECT_EQ(Digits(layer, {"his_3_usr", "his_4_usr", "his_5_usr"}), c.bpmDigits) << c.bpm;
    }
    EXPECT_EQ(Digits(layer, {"his_6_usr", "his_7_usr", "his_8_usr", "his_9_usr"}), c.panelSpeed) << c.bpm;

    // The loading panel is given no BPM directly. It gets it from the scene's note data, here a
    // chart with a single tempo, and 1200 comes out as its last three digits, 200.
    cNoteData chart;
    chart.AddTempoChange(1, 1, 0, c.bpm, 4, false);
    chart.AddBeatChange(1, 1, 0, 4, 4);
    chart.AddEndSegment(20, 1);
    chart.RebuildSegmentTimes();
    GetGameSceneWork()->noteData = &chart;
    GetGameSceneWork()->playTick = 0;
    TL2D::CLayer *loading = Attach("hi_speed", new cLcMatching);
    set_->UpdateObjects();
    EXPECT_EQ(Digits(loading, {"his_3_usr", "his_4_usr", "his_5_usr"}), c.bpmDigits) << c.bpm;
    EXPECT_EQ(Digits(loading, {"his_1_usr", "his_2_usr"}), c.tenths) << c.hi;
    EXPECT_EQ(Digits(loading, {"his_6_usr", "his_7_usr", "his_8_usr", "his_9_usr"}), c.loadingSpeed) << c.bpm;
    // The chart is local to this pass, so the panel that reads it and the scene's pointer to it
    // must both go before it does.
    set_.reset();
    GetGameSceneWork()->noteData = nullptr;
  }
}

TEST_F(hud2_Panels, TheLoadingPanelDrawsNothingWhileHidden) {
  GetGameSceneWork()->hiSpeed = 8.0;
  TL2D::CLayer *layer = Attach("hi_speed", new cLcMatching);
  // Hidden before the first update, so a width other than 16 could only come from drawing while
  // hidden.
  layer->SetVisible(false);
  set_->UpdateObjects();
  for (const char *clip : {"his_1_usr", "his_5_usr", "his_9_usr"}) EXPECT_EQ(Width(layer, clip), kUntouched) << clip;
}

TEST_F(hud2_Panels, TheFixedSpeedNumberStandsBelowTheSpeedDigitsUnlessItIsZero) {
  auto hud = Make();
  auto *panel = new cLcHiSpeed(hud.get());
  TL2D::CLayer *layer = Attach("hi_speed", panel);
  TL2D::CMovieClip anchor;
  ASSERT_TRUE(anchor.Init(layer->GetLayerId(), "his_7_usr"));
  // The number's expected place is measured from this digit clip, 16 right and 20 down, not from
  // fixed screen coordinates.
  int32_t x = 0, y = 0;
  anchor.GetPosition(&x, &y);
  hud->SetSpeedTarget(0);
  panel->Update();
  EXPECT_FALSE(panel->Number().IsShown());
  hud->SetSpeedTarget(650);
  panel->Update();
  EXPECT_TRUE(panel->Number().IsShown());
  EXPECT_EQ(panel->Number().Value(), 650);
  EXPECT_EQ(panel->Number().X(), x + 16);
  EXPECT_EQ(panel->Number().Y(), y + 20);
  // The HUD's adjust offsets follow into the panel's number.
  hud->ShowDrawAdjust(-4);
  hud->ShowJudgeAdjust(7);
  panel->Update();
  EXPECT_EQ(panel->Number().Offset(0), -4);
  EXPECT_EQ(panel->Number().Offset(1), 7);
  // The loop is left once, past its end label.
  EXPECT_EQ(panel->LoopCountdown(), 0);
  // The countdown reads 0 until the loop is left and -1 afterwards; a second LeaveLoop must not
  // start it again.
  panel->LeaveLoop();
  panel->Update();
  EXPECT_EQ(panel->LoopCountdown(), -1);
  EXPECT_EQ(layer->GetCurrentFrame(), layer->GetLabelFrame("mat_loop_end") + 1);
  panel->LeaveLoop();
  EXPECT_EQ(panel->LoopCountdown(), -1);
}

TEST_F(hud2_Panels, TheUpperPanelShowsTheChartAndOneOfFourMessages) {
  music_.bpm_max = 17000;
  auto *upper = new cLcMatchingUe;
  TL2D::CLayer *layer = Attach("maching_ue", upper);
  EXPECT_EQ(Digits(layer, {"bpm_b000_usr", "bpm_b00_usr", "bpm_b0_usr"}), (std::vector<int32_t>{1, 7, 0}));
  EXPECT_TRUE(Shown(layer, "hyphen_usr"));
  // The difficulty pictures start at 91 for kind 0, so the width names the kind.
  EXPECT_EQ(Width(layer, "level_usr"), 90 + music_.GetDifficultyKind(2) + 1);
  int32_t level = music_.GetLevelNumber(2);
  EXPECT_EQ(Digits(layer, {"leve0_usr", "leve00_usr"}), (std::vector<int32_t>{level / 10, level % 10}));
  ASSERT_NE(upper->Text(0), nullptr);
  EXPECT_NE(std::string(upper->Text(3)->GetText()).find("[esc:]"), std::string::npos);
  const struct {
    // Message n is 301 + n wide. An index outside 0 to 3 is stored as 2, as 7 and -1 show. The row
    // with -1 has to stay last, because the check after the loop relies on 2 being the current
    // message.
    int32_t index, width, stored;
  } messages[] = {{0, 301, 0}, {7, 303, 2}, {3, 304, 3}, {-1, 303, 2}};
  for (const auto &m : messages) {
    upper->SetMessage(m.index);
    EXPECT_EQ(Width(layer, "navi_mes_usr"), m.width) << m.index;
    EXPECT_EQ(upper->GetMessage(), m.stored) << m.index;
  }
  // The current message again changes nothing, not even a clip set apart.
  GraphicUtility::SetMovieClipTexture(layer, "navi_mes_usr", "3_mach_txt01");
  // The clip was just set to the 301 wide picture by hand. Had SetMessage written again, the width
  // would be back at 303.
  upper->SetMessage(2);
  EXPECT_EQ(Width(layer, "navi_mes_usr"), 301);
  // A constant BPM hides the maximum and both hyphens.
  music_.bpm_max = music_.bpm_min;
  layer = Attach("maching_ue", new cLcMatchingUe);
  for (const char *clip : {"bpm_b000_usr", "bpm_b0_usr", "bpm_hyphen_usr", "hyphen_usr"})
    EXPECT_FALSE(Shown(layer, clip)) << clip;
}

TEST_F(hud2_Panels, TrackTexturesByStageState) {
  // States 0 to 3 name textures one higher, and a state on either side of that range gives null.
  const struct {
    int32_t state;
    const char *texture;
  } cases[] = {{0, "m_01"}, {1, "m_02"}, {2, "m_03"}, {3, "m_04"}, {4, nullptr}, {-1, nullptr}};
  for (const auto &c : cases) {
    const char *texture = cLcMatchingUe::TrackTexture(c.state);
    EXPECT_STREQ(texture ? texture : "none", c.texture ? c.texture : "none") << c.state;
  }
}

TEST_F(hud2_Panels, TheHudsControllersStandUntilThePlayRunsAndGoOnce) {
  cGameSceneWork *work = GetGameSceneWork();
  auto hud = std::make_unique<cPlayHud>(work);
  const float colours[4][4] = {};
  ASSERT_TRUE(hud->Init(0, 14, "", 16, colours, 0, 0));
  EXPECT_NE(hud->Headphone(), nullptr);
  ASSERT_NE(hud->HiSpeedPanel(), nullptr);
  EXPECT_NE(hud->UpperPanel(), nullptr);
  hud->SetBpm(150);
  // The bound keeps an intro that never ends from hanging the test; the ASSERT below then reports
  // it.
  for (int32_t i = 0; i < 200 && !hud->IsIntroDone(); ++i) Frame(*hud, -10);
  ASSERT_TRUE(hud->IsIntroDone());
  EXPECT_EQ(hud->Headphone(), nullptr);
  EXPECT_EQ(hud->HiSpeedPanel(), nullptr);
  EXPECT_EQ(hud->UpperPanel(), nullptr);
  EXPECT_EQ(hud->RowLayer(7), nullptr);
  // No check follows this frame: it and the release only have to get through with the controllers
  // already gone.
  Frame(*hud, 0);
  hud->Release();
}

}  // namespace
