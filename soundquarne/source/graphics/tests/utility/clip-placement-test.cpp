// Layers placed on the "holder" movie's placeholder, the probes without
// their packages, and the colour conversion.
#include <gtest/gtest.h>

#include "ixa-layer.h"
#include "tl2d-clip-placement.h"
#include "tl2d-clip-raw.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-utility-fixture.h"

namespace {

using namespace GraphicUtility;
using tl2d_test::UtilityTest;

// Checks how one layer takes its position and scale from a clip inside another, then rectangle,
// point and image arithmetic and HSL conversion. The fixture makes two layers from the labels
// package: holder, whose movie carries slot_usr, and placed, which the tests move. Placement
// results are read back from the player through Info. The colour test stands apart and uses no
// engine.
class PlacementTest : public UtilityTest {
 protected:
  void SetUp() override {
    UtilityTest::SetUp();
    ASSERT_TRUE(CreateLayerFromPackage(&holder, labelled, "holder", 10, 1, true));
    ASSERT_TRUE(CreateLayerFromPackage(&placed, labelled, "end_last", 5, 1, true));
  }
  // Asks the player by layer id, so the checks see the placement in effect; matrix[4] and
  // matrix[5] hold x and y.
  ixa_layer_info Info(const TL2D::CLayerBase *layer) {
    ixa_layer_info info = {};
    ixa_layer_get_info(layer->GetLayerId(), &info);
    return info;
  }

  // The tests do not destroy these two; the inherited teardown stops the engine while they still
  // exist.
  TL2D::CLayer *holder = nullptr;
  TL2D::CLayer *placed = nullptr;
};

TEST_F(PlacementTest, CopyRoundsThePlaceholderAndAddsTheOffsets) {
  TL2D::CMovieClip *slot = TL2D::CreateMovieClip(holder, "slot_usr");
  ASSERT_NE(slot, nullptr);
  // Both functions must agree: 10.4 rounds to 10 and 20.6 to 21, and the offsets then give 15 and
  // 16. Truncation would give 15 for y.
  for (bool positionFirst : {false, true}) {
    if (positionFirst)
      PlaceLayerOnClip(placed, slot, false, 5, -5);
    else
      CopyClipTransform(placed, slot, false, 5, -5);
    ixa_layer_info info = Info(placed);
    float scale[2] = {};
    TL2D::GetClipValueById(placed->GetRootClip()->GetId(), 0x1003, scale);
    EXPECT_FLOAT_EQ(scale[0], 2.0f) << positionFirst;
    EXPECT_FLOAT_EQ(scale[1], 0.5f) << positionFirst;
    EXPECT_FLOAT_EQ(info.matrix[4], 15.0f) << positionFirst;
    EXPECT_FLOAT_EQ(info.matrix[5], 16.0f) << positionFirst;
  }
  EXPECT_TRUE(slot->IsVisible());
  // The third argument hides the source clip; with false, as in the loop, it stays visible.
  CopyClipTransform(placed, slot, true, 0, 0);
  EXPECT_FALSE(TL2D::CreateMovieClip(holder, "slot_usr")->IsVisible());
}

TEST_F(PlacementTest, MissingPlaceholdersHideOrKeepTheLayer) {
  placed->SetPosition(7, 8);
  // A null clip hides the layer but leaves its position at 7.
  PlaceLayerOnClipOrHide(placed, nullptr);
  EXPECT_FALSE(placed->IsVisible());
  EXPECT_FLOAT_EQ(Info(placed).matrix[4], 7.0f);
  PlaceLayerOnClipOrHide(placed, TL2D::CreateMovieClip(holder, "slot_usr"));
  EXPECT_TRUE(placed->IsVisible());
  EXPECT_FLOAT_EQ(Info(placed).matrix[4], 10.0f);

  // Unlike a null clip, an unknown path leaves the layer visible and in place; the known one gives
  // 10 + 3 = 13.
  AttachLayerToClip(placed, holder, "nowhere", false, 3);
  EXPECT_TRUE(placed->IsVisible());
  EXPECT_FLOAT_EQ(Info(placed).matrix[4], 10.0f);
  AttachLayerToClip(placed, holder, "slot_usr", false, 3);
  EXPECT_FLOAT_EQ(Info(placed).matrix[4], 13.0f);

  PlaceSpriteOnClip(placed, nullptr, false, 0, 0);
  EXPECT_FALSE(placed->IsVisible());
  // This call shows the layer again and does not round: 10.4 + 0.25 = 10.65.
  PlaceSpriteOnClipPath(placed, holder, "slot_usr", false, 0.25f, 0);
  EXPECT_TRUE(placed->IsVisible());
  EXPECT_FLOAT_EQ(Info(placed).matrix[4], 10.65f);
}

TEST_F(PlacementTest, RectanglesAndPoints) {
  IntCorners rect = {1, 2, 3, 4};
  OffsetRect(&rect, 10, -1);
  EXPECT_EQ(rect.x0, 11);
  EXPECT_EQ(rect.x1, 13);
  EXPECT_EQ(rect.y0, 1);
  EXPECT_EQ(rect.y1, 3);
  TL2D::Point points[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  OffsetPoints(points, 0.5f, 2);
  EXPECT_FLOAT_EQ(points[3].x, 1.5f);
  EXPECT_FLOAT_EQ(points[3].y, 3.0f);
  ixau_image_info image = {};
  image.texture_width = 256;
  image.texture_height = 128;
  image.u_left = 0.25f;
  image.u_right = 0.75f;
  image.v_top = 0.5f;
  image.v_bottom = 1.0f;
  float width = 0, height = 0;
  // The size is the UV span times the texture size: 0.5 x 256 = 128 and 0.5 x 128 = 64.
  GetImagePixelSize(&width, &height, &image);
  EXPECT_FLOAT_EQ(width, 128.0f);
  EXPECT_FLOAT_EQ(height, 64.0f);
  // Without the HUD primitive nothing happens.
  SetHudQuadRect(0, &rect);
  SetHudQuadFromClip(0, nullptr, 0, 0);
}

TEST_F(PlacementTest, ProbesAnswerNoneWithoutTheirPackages) {
  float out[4] = {1, 2, 3, 4};
  EXPECT_FALSE(GetResultMonitorRect(out));
  EXPECT_FLOAT_EQ(out[0], 1.0f);
  // Frame 0 is also a real label position, so this answer alone does not tell a missing label from
  // one at the start.
  EXPECT_EQ(GetLabelFrameOfTutorialMovie("movie", "label"), 0);
  int32_t x = 9;
  EXPECT_EQ(FindHudPositionFrame(&x, nullptr), -1);
  EXPECT_EQ(x, 9);
}

TEST(HslToRgbTest, GreysAndPrimaries) {
  // Lightness runs from -100 to 100 with 0 as the middle, so grey is 127.5 rounded to 128. Hue
  // wraps: -120 equals 240 and 480 equals 120.
  const struct {
    float hue, saturation, lightness;
    uint8_t red, green, blue;
  } cases[] = {
      {0, 0, 0, 128, 128, 128},    {0, 0, -100, 0, 0, 0},     {0, 0, 100, 255, 255, 255},
      {0, 100, 0, 255, 0, 0},      {120, 100, 0, 0, 255, 0},  {240, 100, 0, 0, 0, 255},
      {-120, 100, 0, 0, 0, 255},   {480, 100, 0, 0, 255, 0},  {60, 100, 0, 255, 255, 0},
  };
  for (const auto &c : cases) {
    // No case expects 1, so an output left unwritten fails.
    uint8_t r = 1, g = 1, b = 1;
    HslToRgb(&r, &g, &b, c.hue, c.saturation, c.lightness);
    EXPECT_EQ(r, c.red) << c.hue << " " << c.saturation << " " << c.lightness;
    EXPECT_EQ(g, c.green) << c.hue << " " << c.saturation << " " << c.lightness;
    EXPECT_EQ(b, c.blue) << c.hue << " " << c.saturation << " " << c.lightness;
  }
}

}  // namespace
