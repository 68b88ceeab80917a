// The HUD's background events over rows made of the HUD package's own
// movies (row 6 "hispeed", row 9 "skill_up", row 10 "game_wait"): actions,
// visibility with the cover box, the part's speed and the monitor layouts;
// the demo musics' frames with their transform; and the fitted label on
// the pop-up's placeholders.
#include <gtest/gtest.h>

#include <cstring>

#include "hud/hud-fixture.h"
#include "play-field.h"
#include "play-fitted-label.h"
#include "tl2d-layer.h"
#include "tl2d-movie-clip.h"

namespace {

using hud2_Background = hud_test::HudTest;
using hud2_FittedLabel = hud_test::HudTest;

constexpr const char *kRows = "hispeed,skill_up,game_wait";

TEST_F(hud2_Background, ActionsByKind) {
  const struct {
    int32_t kind, row;
    const char *label;
  } cases[] = {{0, 6, nullptr},   {1, 6, nullptr},   {2, 6, nullptr},  {3, 6, "in"},
               {4, 6, "out"},     {10, 6, "in6"},    {11, 9, "in"},    {14, 9, "out1"},
               {16, 9, "in3"},    {17, 10, "in"},    {19, 10, "in2"},  {20, 10, "out2"},
               {21, 6, "red"},    {26, 6, "blue_out"}, {27, -1, nullptr}, {-1, -1, nullptr}};
  for (const auto &c : cases) {
    EXPECT_EQ(cPlayHud::BackgroundActionRow(c.kind), c.row) << c.kind;
    const char *label = cPlayHud::BackgroundActionLabel(c.kind);
    EXPECT_STREQ(label ? label : "", c.label ? c.label : "") << c.kind;
  }
  EXPECT_STREQ(cPlayHud::MonitorLayoutLabel(0), "non");
  EXPECT_STREQ(cPlayHud::MonitorLayoutLabel(21), "l_double_l_big");
  EXPECT_STREQ(cPlayHud::MonitorLayoutLabel(32), "r_small_r_double");
  EXPECT_EQ(cPlayHud::MonitorLayoutLabel(33), nullptr);
  EXPECT_EQ(cPlayHud::MonitorLayoutLabel(-1), nullptr);
}

TEST_F(hud2_Background, PositionByBackgroundKind) {
  const struct {
    int32_t kind;
    double x, y;
    int32_t px, py;
  } cases[] = {{75, 10, -40, 370, 400}, {76, 0, 0, 360, 440}, {3, 10, -40, 555, 600},
               {0, 0.9, 0.9, 541, 661}};
  for (const auto &c : cases) {
    int32_t px = 0, py = 0;
    cPlayHud::BackgroundPosition(c.kind, c.x, c.y, &px, &py);
    EXPECT_EQ(px, c.px) << c.kind;
    EXPECT_EQ(py, c.py) << c.kind;
  }
}

TEST_F(hud2_Background, VisibilityCoverAndSpeed) {
  auto hud = Make(0, kRows);
  TL2D::CLayer *part0 = hud->RowLayer(6), *part1 = hud->RowLayer(9), *part2 = hud->RowLayer(10);
  ASSERT_TRUE(part0 && part1 && part2);
  hud->SetBackgroundVisible(false);
  hud->SetCoverVisible(true);
  for (TL2D::CLayer *layer : {part0, part1, part2}) {
    EXPECT_FALSE(layer->IsVisible());
    EXPECT_FLOAT_EQ(layer->GetPlaySpeed(), 0.0f);
  }
  EXPECT_TRUE(hud->IsCoverShown());
  hud->SetBackgroundVisible(true);
  hud->SetCoverVisible(false);
  for (TL2D::CLayer *layer : {part0, part1, part2}) {
    EXPECT_TRUE(layer->IsVisible());
    EXPECT_FLOAT_EQ(layer->GetPlaySpeed(), 1.0f);
  }
  EXPECT_FALSE(hud->IsCoverShown());
  hud->SetBackgroundSpeed(0.5f);
  EXPECT_FLOAT_EQ(part0->GetPlaySpeed(), 0.5f);
}

TEST_F(hud2_Background, ActionsOnTheRows) {
  auto hud = Make(0, kRows);
  TL2D::CLayer *part0 = hud->RowLayer(6), *part2 = hud->RowLayer(10);
  ASSERT_TRUE(part0 && part2);
  part0->Play(true);
  // Kind 27 is no action; kind 0 stops and hides.
  hud->PlayBackgroundAction(27, true);
  EXPECT_TRUE(part0->IsVisible());
  hud->PlayBackgroundAction(0, true);
  EXPECT_FALSE(part0->IsVisible());
  EXPECT_FLOAT_EQ(part0->GetPlaySpeed(), 0.0f);
  hud->PlayBackgroundAction(2, true);
  EXPECT_TRUE(part0->IsVisible());
  EXPECT_FLOAT_EQ(part0->GetPlaySpeed(), 1.0f);
  // Kind 17 sends row 10 to "in".
  hud->PlayBackgroundAction(17, true);
  EXPECT_EQ(part2->GetCurrentFrame(), part2->GetLabelFrame("in"));
  // A layout kind outside 0..32 is refused; a missing part row takes none.
  EXPECT_FALSE(hud->SetMonitorLabel(0, 33));
  EXPECT_FALSE(hud->SetMonitorLabel(0, -1));
  EXPECT_TRUE(hud->SetMonitorLabel(0, 5));
}

// Rows 3 and 6 of a real frame: made at 1.5 times their size, they take
// the transform's scale each frame, turned around (360, 440) standing at
// 1.5 times the shift from (360, 440); event 3 with 0 hides both.
void ExpectTheFrameFollowsTheTransformAndHides(cPlayHud &hud) {
  TL2D::CLayer *rows[] = {hud.RowLayer(3), hud.RowLayer(6)};
  for (TL2D::CLayer *row : rows) EXPECT_FLOAT_EQ(row->GetRootClip()->GetScaleX(), 1.5f);
  for (float scale : {1.0f, 0.8f}) {
    hud.SetBackgroundTransform(10, -40, 0, scale);
    for (TL2D::CLayer *row : rows) {
      EXPECT_FLOAT_EQ(row->GetRootClip()->GetScaleX(), scale);
      float originX = 0, originY = 0;
      row->GetOrigin(&originX, &originY);
      EXPECT_FLOAT_EQ(originX, 360);
      EXPECT_FLOAT_EQ(originY, 440);
      // The origin is drawn there, by the matrix the row is drawn with.
      TL2D::Matrix2D m = TL2D::Matrix2D::Identity();
      row->GetRootClip()->GetMatrix(&m);
      EXPECT_FLOAT_EQ(m.a * originX + m.c * originY + m.tx, 555);
      EXPECT_FLOAT_EQ(m.b * originX + m.d * originY + m.ty, 600);
    }
  }
  hud.SetBackgroundVisible(false);
  hud.SetCoverVisible(true);
  for (TL2D::CLayer *row : rows) EXPECT_FALSE(row->IsVisible());
  EXPECT_TRUE(hud.IsCoverShown());
}

TEST_F(hud2_Background, TheDemoMusicsBackgroundsStandWithTheirFramePackages) {
  // The demo musics' rows: the frame, and the layer a row names.
  const struct {
    int32_t row, package;
    bool layer;
  } cases[] = {{12, 84, true}, {20, 92, false}, {36, 111, false}, {56, 184, false}};
  const BackgroundRow *table = LoadPlayBackgroundTables();
  ASSERT_NE(table, nullptr);
  cGameSceneWork *work = GetGameSceneWork();
  for (const auto &c : cases) {
    const BackgroundRow &row = table[c.row];
    ASSERT_EQ(row.package, c.package) << c.row;
    // Loaded as the play's stage loading does before the HUD is made.
    GraphicPackagePath path = GetGraphicPackagePath(row.package);
    ASSERT_NE(TL2D::GetPackageSlotTable()->LoadByName(nullptr, path.text, 0, false), nullptr) << path.text;
    auto hud = std::make_unique<cPlayHud>(work);
    ASSERT_TRUE(hud->Init(c.row, row.package, row.layerText, 16, row.colours, row.variant, row.style)) << c.row;
    TL2D::CLayer *frame = hud->RowLayer(3);
    ASSERT_NE(frame, nullptr) << c.row;
    EXPECT_TRUE(frame->IsVisible()) << c.row;
    EXPECT_EQ(frame->GetCurrentFrame(), frame->GetLabelFrame("normal")) << c.row;
    EXPECT_EQ(hud->RowLayer(6) != nullptr, c.layer) << c.row;
    if (c.layer) ExpectTheFrameFollowsTheTransformAndHides(*hud);
    hud->Release();
  }
}

TEST_F(hud2_Background, EventValues) {
  cPlayHud hud(nullptr);
  const float start[4] = {0, 1, 0, 0};
  for (int32_t n = 0; n < 4; ++n) EXPECT_FLOAT_EQ(hud.GetEventValue(n), start[n]);
  hud.SetEventValue(3, 2.5f);
  hud.SetEventValue(4, 9.0f);
  EXPECT_FLOAT_EQ(hud.GetEventValue(3), 2.5f);
  EXPECT_FLOAT_EQ(hud.GetEventValue(4), 0.0f);
}

TEST_F(hud2_FittedLabel, ScaleAndOffsetOfOneAxis) {
  const struct {
    float text, box, scale, offset;
  } cases[] = {{50, 100, 1.0f, 25}, {200, 100, 0.5f, 0}, {100, 100, 1.0f, 0}, {0, 100, 1.0f, 50},
               {0, 0, 1.0f, 0}};
  for (const auto &c : cases) {
    float scale = 0, offset = -1;
    FittedLabel::FitAxis(c.text, c.box, &scale, &offset);
    EXPECT_FLOAT_EQ(scale, c.scale) << c.text << " in " << c.box;
    EXPECT_FLOAT_EQ(offset, c.offset) << c.text << " in " << c.box;
  }
}

TEST_F(hud2_FittedLabel, FitsThePlaceholderOnlyWhileItShows) {
  auto hud = Make();
  TL2D::CLayer *popUp = hud->RowLayer(2);
  ASSERT_NE(popUp, nullptr);
  FittedLabel label;
  label.Set(100, nullptr, popUp, "his_5_usr");
  EXPECT_STREQ(label.Text(), "");
  popUp->SetVisible(false);
  label.Fit();
  EXPECT_FALSE(label.IsReady());
  popUp->SetVisible(true);
  label.Bind(popUp, "nothing_usr");
  label.Fit();
  EXPECT_FALSE(label.IsReady());
  // The empty text sits in the middle of the 24 x 32 box at (460, 520),
  // whose clip is hidden from then on.
  label.Bind(popUp, "his_5_usr");
  label.Fit();
  ASSERT_TRUE(label.IsReady());
  EXPECT_FLOAT_EQ(label.ScaleX(), 1.0f);
  EXPECT_FLOAT_EQ(label.DrawX(), 472.0f);
  EXPECT_FLOAT_EQ(label.DrawY(), 536.0f);
  EXPECT_FLOAT_EQ(label.Colour()[3], 1.0f);
  TL2D::CMovieClip clip;
  ASSERT_TRUE(clip.Init(popUp->GetLayerId(), "his_5_usr"));
  EXPECT_FALSE(clip.IsVisible());
  label.Draw();
}

// A placeholder turned about its middle is drawn half its size up and to
// the left: the label fits the box there, (448, 504) to (472, 536).
TEST_F(hud2_FittedLabel, FitsAPivotedPlaceholderWhereItIsDrawn) {
  auto hud = Make();
  TL2D::CLayer *popUp = hud->RowLayer(2);
  ASSERT_NE(popUp, nullptr);
  popUp->SetVisible(true);
  TL2D::CMovieClip clip;
  ASSERT_TRUE(clip.Init(popUp->GetLayerId(), "his_5_usr"));
  clip.SetPosition(12.0f, 16.0f);
  FittedLabel label;
  label.Set(100, nullptr, popUp, "his_5_usr");
  label.Fit();
  ASSERT_TRUE(label.IsReady());
  EXPECT_FLOAT_EQ(label.ScaleX(), 1.0f);
  EXPECT_FLOAT_EQ(label.DrawX(), 460.0f);
  EXPECT_FLOAT_EQ(label.DrawY(), 520.0f);
}

}  // namespace
