// The top monitor that comes in with the HUD, with the title in its box,
// and the jacket on the HUD's jacket clip.
#include <gtest/gtest.h>

#include <algorithm>

#include "gamehelper-jacket.h"
#include "hud/hud-fixture.h"
#include "tl2d-layer.h"
#include "tl2d-movie-clip.h"

namespace {

using hud2_TopMonitor = hud_test::HudTest;

TEST_F(hud2_TopMonitor, TheFrameByPlayersWithTheTitle) {
  EXPECT_STREQ(cPlayHud::TopFrameMovie(1), "top_frame_single");
  EXPECT_STREQ(cPlayHud::TopFrameMovie(2), "top_frame");
  EXPECT_STREQ(cPlayHud::TopFrameMovie(4), "top_frame");
  auto hud = Make();
  TL2D::CLayer *top = hud->RowLayer(1);
  ASSERT_NE(top, nullptr);
  EXPECT_TRUE(top->IsVisible());
  // The title takes the box; its placeholder is hidden.
  EXPECT_TRUE(hud->IsTitleShown());
  TL2D::CMovieClip box;
  ASSERT_TRUE(box.Init(top->GetLayerId(), "title_usr"));
  EXPECT_FALSE(box.IsVisible());
}

TEST_F(hud2_TopMonitor, TheJacketSitsByItsSize) {
  auto hud = Make();
  JacketHandle jacket = GetIndividualJacketLoader().Acquire(0, GetGameSceneWork()->difficulty, 1);
  ASSERT_TRUE(jacket && jacket->GetTextureId() != 0);
  // The HUD layer's clip is the jacket, its origin at half its drawn size.
  ASSERT_NE(hud->HudLayer(), nullptr);
  TL2D::CMovieClip clip;
  ASSERT_TRUE(clip.Init(hud->HudLayer()->GetLayerId(), "hud_jac_usr"));
  EXPECT_EQ(clip.GetOriginX(), jacket->GetInfo().displayWidth / 2);
  EXPECT_EQ(clip.GetOriginY(), jacket->GetInfo().displayHeight / 2);
}

// The play's jacket leaves the loader's table with the HUD: plays of many
// charts must not keep every jacket they showed.
TEST_F(hud2_TopMonitor, TheReleasedHudTakesItsJacketOutOfTheLoader) {
  // The loader keeps the fixture's music, which has no id, as 0.
  const int32_t music = std::max(GetGameSceneWork()->musicId, 0), difficulty = GetGameSceneWork()->difficulty;
  auto hud = Make();
  ASSERT_TRUE(GetIndividualJacketLoader().IsLoaded(music, difficulty, 1));
  hud->Release();
  EXPECT_FALSE(GetIndividualJacketLoader().IsLoaded(music, difficulty, 1));
}

}  // namespace
