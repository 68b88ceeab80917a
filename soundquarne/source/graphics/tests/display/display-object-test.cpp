/*
 * Checks how a display object takes its placement from a placeholder clip in a movie layer.
 * Refresh looks the clip up by its path, copies position, scale, rotation and colour, and hides
 * it. The fixture gives the clip values that are easy to tell apart and binds the object to layer
 * and path, but leaves Refresh to the tests. When Refresh fails, the values copied last stay in
 * place.
 */
#include <gtest/gtest.h>

#include <string>

#include "tl2d-clip-raw.h"
#include "tl2d-display-object.h"
#include "tl2d-engine-fixture.h"
#include "tl2d-movie-clip.h"

namespace {

class DisplayObjectTest : public tl2d_test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    layer = MovieLayer();
    layer->SetVisible(true);
    TL2D::CMovieClip *single = TL2D::CreateMovieClip(layer, "single");
    ASSERT_NE(single, nullptr);
    placeholder = single->GetId();
    // Fractions on both sides of a half show the rounding to whole pixels: 12.6 becomes 13 and 7.4
    // becomes 7.
    TL2D::SetPivotPositionById(placeholder, 12.6f, 7.4f);
    single->SetScale(2.0f, 0.5f);
    single->SetRotation(0.25f);
    // Alpha comes first here, so this is alpha 0.75, red 0.5, green 0.25, blue 1. TL2D::Color
    // takes alpha last.
    single->SetColor(0.75f, 0.5f, 0.25f, 1.0f);
    object.SetLayer(layer);
    object.SetPlaceholderPath("single");
  }

  bool PlaceholderVisible() {
    uint8_t visible = 0;
    // The value is a single byte. It starts at 0, so a read that writes nothing counts as hidden.
    TL2D::GetClipValueById(placeholder, 0x1007, &visible);
    return visible != 0;
  }

  tl2d_test::TestLayer *layer = nullptr;
  ixa_mc_id placeholder = 0;
  CDisplayObjectBase object;
};

TEST_F(DisplayObjectTest, StartsAsAnUnplacedWhiteObject) {
  CDisplayObjectBase fresh;
  EXPECT_EQ(fresh.GetX(), 0);
  EXPECT_EQ(fresh.GetScaleX(), 1.0f);
  EXPECT_EQ(fresh.GetColor().blue, 1.0f);
  EXPECT_EQ(fresh.GetAlphaPercent(), 100);
  EXPECT_TRUE(fresh.IsVisible());
  EXPECT_TRUE(fresh.IsPlaced());
  // Without a layer nothing is placed, and placed keeps its value.
  EXPECT_FALSE(fresh.Refresh());
  EXPECT_TRUE(fresh.IsPlaced());
}

TEST_F(DisplayObjectTest, RefreshCopiesThePlaceholderAndHidesIt) {
  ASSERT_TRUE(PlaceholderVisible());
  ASSERT_TRUE(object.Refresh());
  EXPECT_TRUE(object.IsPlaced());
  EXPECT_EQ(object.GetX(), 13);
  EXPECT_EQ(object.GetY(), 7);
  EXPECT_EQ(object.GetScaleX(), 2.0f);
  EXPECT_EQ(object.GetScaleY(), 0.5f);
  EXPECT_FLOAT_EQ(object.GetRotation(), 0.25f);
  EXPECT_EQ(object.GetColor().red, 0.5f);
  EXPECT_EQ(object.GetColor().green, 0.25f);
  EXPECT_EQ(object.GetColor().blue, 1.0f);
  EXPECT_EQ(object.GetColor().alpha, 0.75f);
  EXPECT_EQ(object.GetAlphaPercent(), 75);
  EXPECT_FALSE(PlaceholderVisible());
  EXPECT_EQ(object.GetPlaceholder()->GetId(), placeholder);
}

TEST_F(DisplayObjectTest, AHiddenLayerOrAMissingPathLeavesThePlacement) {
  ASSERT_TRUE(object.Refresh());
  // Moved after the first Refresh, so a second copy would show as 40 and 50 instead of 13 and 7.
  TL2D::SetPivotPositionById(placeholder, 40.0f, 50.0f);
  layer->SetVisible(false);
  EXPECT_FALSE(object.Refresh());
  EXPECT_FALSE(object.IsPlaced());
  EXPECT_EQ(object.GetX(), 13);
  EXPECT_EQ(object.GetY(), 7);

  // Shown again so that only the path can make this Refresh fail.
  layer->SetVisible(true);
  object.SetPlaceholderPath("nowhere");
  EXPECT_FALSE(object.Refresh());
  EXPECT_FALSE(object.IsPlaced());
  EXPECT_EQ(object.GetX(), 13);
}

TEST_F(DisplayObjectTest, WithoutTakeColourOnlyAlphaFollows) {
  object.SetTakeColor(false);
  object.SetColor(TL2D::Color(0.1f, 0.2f, 0.3f, 1.0f));
  ASSERT_TRUE(object.Refresh());
  EXPECT_EQ(object.GetColor().red, 0.1f);
  EXPECT_EQ(object.GetColor().green, 0.2f);
  EXPECT_EQ(object.GetColor().blue, 0.3f);
  EXPECT_EQ(object.GetColor().alpha, 0.75f);
}

TEST_F(DisplayObjectTest, ALongPathIsCut) {
  // The temporary string is gone after this statement, so the object must keep its own copy: 63
  // characters, which with the terminator fill 64 bytes.
  object.SetPlaceholderPath(std::string(100, 'a').c_str());
  EXPECT_EQ(std::string(object.GetPlaceholderPath()), std::string(63, 'a'));
}

}  // namespace
