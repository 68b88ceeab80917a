/*
 * Exercises movie layers, movie clip handles, textures and sprites against the fixture's loaded
 * packages, main and other. Layers and sprites come from shared pools, so the tests read effects
 * back through free counts, entry addresses and captured log lines as well as through the objects
 * themselves. A layer pointer refers to a pool entry and is still read after a release, which is
 * how IsValid() can be checked then. Period() steps a frame and RenderAll() draws; the step also
 * empties the clip pool, so a clip handle must be created again after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "ixa-layer.h"
#include "render/directx.h"
#include "tl2d-clip-raw.h"
#include "tl2d-content-fixture.h"
#include "tl2d-engine.h"
#include "tl2d-sprite.h"

namespace {

using tl2d_test::ContentTest;

TEST_F(ContentTest, CreateLayerTakesAFreeEntryForAMovieOfThePackage) {
  TL2D::LayerPool *pool = TL2D::GetLayerPool();
  tl2d_test::LogCapture log;
  TL2D::CLayer *layer = TL2D::CreateLayer(pool, main, "test", 150, 1);
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer, &pool->layers[0]);
  EXPECT_EQ(layer->GetPackageNumber(), main->GetPackageNumber());
  // The priority given as 150 reads back as 60, so GetPriority() does not return the creation
  // argument.
  EXPECT_EQ(layer->GetPriority(), 60);
  EXPECT_EQ(TL2D::FindPackageByLayer(pool, layer->GetLayerId()), main);
  EXPECT_EQ(TL2D::FindPackageByLayer(pool, 0), nullptr);
  EXPECT_EQ(TL2D::CountLayersOfPackage(pool, main), 1);
  EXPECT_EQ(TL2D::CountLayersOfPackage(pool, other), 0);
  const int32_t number = main->GetPackageNumber();
  EXPECT_STREQ(TL2D::GetLayerNameOfPackage(pool, &number, 0), "test");
  EXPECT_EQ(TL2D::GetLayerNameOfPackage(pool, &number, 1), nullptr);
  int32_t width = 0, height = 0;
  layer->GetSize(&width, &height);
  EXPECT_EQ(width, 300);
  EXPECT_EQ(height, 100);
  layer->SetAlign(3, 3);
  // Alignment 3, 3 puts the origin at the middle of the movie: 300 / 2 = 150 and 100 / 2 = 50.
  EXPECT_EQ(layer->GetRootClip()->GetOriginX(), 150);
  EXPECT_EQ(layer->GetRootClip()->GetOriginY(), 50);

  EXPECT_EQ(TL2D::CreateLayer(pool, main, "nothing", 150, 1), nullptr);
  EXPECT_EQ(log.Count("W:TL2D: CreateLayer() 指定したレイヤーは存在しません nothing"), 1);
  // Still just one entry taken: the create that failed on the unknown movie must not keep one.
  EXPECT_EQ(TL2D::CountFreeLayers(pool), TL2D::kLayerPoolSize - 1);

  // Destroying the package's layers frees the entries for the next ones.
  main->DestroyPackageLayers();
  EXPECT_FALSE(layer->IsValid());
  EXPECT_EQ(layer->GetPackageNumber(), TL2D::kNoPackage);
  EXPECT_EQ(TL2D::FindFreeLayer(pool), 0);
}

TEST_F(ContentTest, MovieLayerModesAndPlaySpeed) {
  TL2D::CLayer *layer = TL2D::CreateLayer(TL2D::GetLayerPool(), main, "test", 0, 1);
  ASSERT_NE(layer, nullptr);
  auto flags = [&] {
    ixa_layer_info info = {};
    ixa_layer_get_info(layer->GetLayerId(), &info);
    return info.flags;
  };
  EXPECT_EQ(flags() & 0x200u, 0x200u);
  EXPECT_EQ(layer->GetMode(), 1);
  layer->SetManualDraw();
  // The mask covers both mode bits at once: 0x200, set on creation, must be gone and 0x10 must be
  // set in its place.
  EXPECT_EQ(flags() & 0x210u, 0x10u);
  EXPECT_EQ(layer->GetMode(), 0);
  // The argument is the visibility the layer is left with, so false hides it as well as stopping
  // it.
  layer->Stop(false);
  EXPECT_FALSE(layer->IsPlaying());
  EXPECT_FALSE(layer->IsVisible());
  layer->Play(true);
  EXPECT_TRUE(layer->IsPlaying());
  EXPECT_EQ(layer->GetPlaySpeed(), 1.0f);
  TL2D::Period(1.0f / 60.0f);
  EXPECT_EQ(layer->GetCurrentFrame(), 1);
  layer->SetFrameToEnd();
  // Frames count from 0, so the end is the last index, 59, and not the length of the movie.
  EXPECT_EQ(layer->GetCurrentFrame(), 59);
  layer->Unload();
  EXPECT_FALSE(layer->IsValid());
  EXPECT_EQ(layer->GetMode(), 1);
}

TEST_F(ContentTest, ThePoolHolds1024Layers) {
  TL2D::LayerPool *pool = TL2D::GetLayerPool();
  tl2d_test::LogCapture log;
  for (int i = 0; i < TL2D::kLayerPoolSize; i++) ASSERT_NE(TL2D::CreateLayer(pool, main, "test", 0, 1), nullptr) << i;
  EXPECT_EQ(TL2D::FindFreeLayer(pool), -1);
  EXPECT_EQ(TL2D::CreateLayer(pool, main, "test", 0, 1), nullptr);
  // One line in total also proves that the 1024 successful creates before it logged nothing.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0], "W:TL2D: CreateLayer() レイヤー最大数を超えています 1024");
  // With the pool full, entry 9 becomes the only free one, so the next create has to return
  // exactly that address.
  pool->layers[9].Release();
  EXPECT_EQ(TL2D::CreateLayer(pool, main, "test", 0, 1), &pool->layers[9]);
}

TEST_F(ContentTest, SetTextureRemembersWhereItFoundTheFirstName) {
  TL2D::CLayer *layer = TL2D::CreateLayer(TL2D::GetLayerPool(), main, "test", 100, 1);
  ASSERT_NE(layer, nullptr);
  TL2D::CMovieClip *box = TL2D::CreateMovieClip(layer, "box");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetOwningPackage(), main);
  tl2d_test::LogCapture log;
  EXPECT_TRUE(box->SetTexture("red"));
  EXPECT_EQ(box->GetTexturePackage(), main);
  EXPECT_TRUE(box->SetTexture("blue"));
  // "green" lies in another package, but the handle keeps searching main.
  EXPECT_FALSE(box->SetTexture("green"));
  // A single failed SetTexture() writes three of these warnings. The count is cumulative over the
  // test, which matters for the later check that expects 4.
  EXPECT_EQ(log.Count("W:CMovieClip: set texture error. err="), 3);
  EXPECT_EQ(log.Count("texture not found"), 0);
  // A fresh handle finds it in the first loaded package that holds it.
  TL2D::CMovieClip *fresh = TL2D::CreateMovieClip(layer, "box");
  EXPECT_TRUE(fresh->SetTexture("green"));
  EXPECT_EQ(fresh->GetTexturePackage(), other);

  // Aligned over the current texture's size.
  TL2D::CMovieClip *single = TL2D::CreateMovieClip(layer, "single");
  ASSERT_TRUE(single->SetTextureFromPackage(main, "red"));
  // The texture "red" is 64 x 32, so its middle is at 32, 16.
  single->SetAlign(3, 3);
  EXPECT_EQ(single->GetOriginX(), 32);
  EXPECT_EQ(single->GetOriginY(), 16);
  EXPECT_FALSE(single->SetTextureFromPackage(other, "red"));
  // Up from 3 to 4: a failure with the package named adds one warning, where the search by name
  // alone added three.
  EXPECT_EQ(log.Count("W:CMovieClip: set texture error. err="), 4);
  EXPECT_EQ(log.Count(", texture=red, file=other.ifs"), 1);
}

namespace {

// The layer's 64 x 32 box at (100, 50), twice its size.
TL2D::CMovieClip *PlacedBox(TL2D::CLayer *layer) {
  TL2D::CMovieClip *box = TL2D::CreateMovieClip(layer, "box");
  if (box == nullptr) return nullptr;
  box->SetTranslation(100, 50);
  box->SetScale(2.0f);
  return box;
}

}  // namespace

TEST_F(ContentTest, BoundsAreTheContentsCornersInLayerSpace) {
  TL2D::CLayer *layer = TL2D::CreateLayer(TL2D::GetLayerPool(), main, "test", 100, 1);
  ASSERT_NE(layer, nullptr);
  TL2D::CMovieClip *box = PlacedBox(layer);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetContentWidth(), 64);
  EXPECT_EQ(box->GetContentHeight(), 32);
  TL2D::Point corners[4];
  ASSERT_TRUE(box->GetBounds(corners));
  // Order is top left, top right, bottom left, bottom right. The scale of 2 applies to the size:
  // 100 + 64 * 2 = 228 and 50 + 32 * 2 = 114.
  const float expected[4][2] = {{100, 50}, {228, 50}, {100, 114}, {228, 114}};
  for (int i = 0; i < 4; i++) {
    EXPECT_FLOAT_EQ(corners[i].x, expected[i][0]) << i;
    EXPECT_FLOAT_EQ(corners[i].y, expected[i][1]) << i;
  }
  EXPECT_TRUE(box->AttachMovie("test"));
  EXPECT_STREQ(box->GetTextureName(), "");
}

// What the device draws of the boxes' 64 x 32 shape is the rectangle
// their bounds give: each box at (100, 50), twice its size, pivoted about
// its middle or not, turned or not.
TEST_F(ContentTest, APivotedClipsBoundsAreWhereItIsDrawn) {
  // The pivot lands on (100, 50) and the scale doubles its distance to the corner. Pivot (32, 16)
  // gives 100 - 64 = 36 and 50 - 32 = 18. A quarter turn takes that offset (-64, -32) to (32,
  // -64), which gives 132 and -14.
  const struct {
    float pivot[2], rotation;
    TL2D::Point topLeft;  // of the box as drawn
  } cases[] = {
      {{0, 0}, 0, {100, 50}},
      {{32, 16}, 0, {36, 18}},
      {{32, 16}, 1.5707964f, {132, -14}},
  };
  for (const auto &c : cases) {
    TL2D::CLayer *layer = TL2D::CreateLayer(TL2D::GetLayerPool(), main, "test", 100, 1);
    ASSERT_NE(layer, nullptr);
    TL2D::CMovieClip *box = PlacedBox(layer);
    ASSERT_NE(box, nullptr);
    box->SetRotation(c.rotation);
    if (c.pivot[0] != 0) box->SetPosition(c.pivot[0], c.pivot[1]);
    TL2D::Period(1.0f / 60.0f);
    TL2D::RenderAll();
    // The last draw is a box's two triangles, at pixel centres.
    std::vector<TL2D::Point> drawn;
    for (int i = 0; i < 6; i++) {
      const TL2D::DeviceVertex &v = TL2D::GetDirectX()->vertices[i];
      // Adding half a pixel brings the device vertices back to the coordinates GetBounds() uses.
      drawn.push_back({v.x + 0.5f, v.y + 0.5f});
    }
    TL2D::Point corners[4];
    box = TL2D::CreateMovieClip(layer, "box");  // the frame's step emptied the pool
    ASSERT_TRUE(box != nullptr && box->GetBounds(corners));
    // Checked against fixed numbers first, since bounds and drawing could otherwise agree on the
    // same wrong place. The new handle was never placed, so it also shows that the transform
    // outlives the handle that set it.
    EXPECT_NEAR(corners[0].x, c.topLeft.x, 1e-3) << c.pivot[0] << " " << c.rotation;
    EXPECT_NEAR(corners[0].y, c.topLeft.y, 1e-3) << c.pivot[0] << " " << c.rotation;
    for (const TL2D::Point &corner : corners) {
      // Six vertices cover four corners with two repeated, so each corner is looked for among all
      // of them and no vertex order is assumed.
      bool covered = std::any_of(drawn.begin(), drawn.end(), [&](const TL2D::Point &p) {
        return std::fabs(p.x - corner.x) < 1e-3f && std::fabs(p.y - corner.y) < 1e-3f;
      });
      EXPECT_TRUE(covered) << corner.x << ", " << corner.y << " pivot " << c.pivot[0] << " turned " << c.rotation;
    }
    // Without this the layers of earlier cases would still be drawn, and the vertices read back
    // might not be this case's.
    main->DestroyPackageLayers();
  }
}

TEST_F(ContentTest, SpritesOfPackageBitmaps) {
  TL2D::SpritePools *pools = TL2D::GetSpritePools();
  int32_t width = 0, height = 0;
  ASSERT_TRUE(TL2D::GetBitmapSize("red", nullptr, &width, &height));
  EXPECT_EQ(width, 64);
  EXPECT_EQ(height, 32);
  TL2D::BitmapInfo info = {};
  ASSERT_TRUE(TL2D::GetBitmapInfo("green", other, &info));
  EXPECT_EQ(info.texture_width, 8u);

  TL2D::CSprite *persistent = TL2D::CreateSpriteFromPackage(pools, main, "blue");
  ASSERT_NE(persistent, nullptr);
  EXPECT_EQ(persistent->GetPriority(), 200);
  persistent->GetSize(&width, &height);
  EXPECT_EQ(width, 32);
  EXPECT_EQ(height, 16);

  TL2D::CSprite *drawn = TL2D::DrawSprite(pools, "red", 5, 6, 1.0f, 30, TL2D::kBlendModeAdd);
  ASSERT_NE(drawn, nullptr);
  ASSERT_TRUE(drawn->IsValid());
  int32_t id = drawn->GetLayerId();
  EXPECT_EQ(drawn->GetRootClip()->GetBlendMode(), TL2D::kBlendModeAdd);
  TL2D::Period(1.0f / 60.0f);
  // A sprite from DrawSprite() shows for one frame only; the step hides it and makes its entry
  // available again.
  EXPECT_FALSE(drawn->IsVisible());
  TL2D::CSprite *next = TL2D::DrawSprite(pools, "green", 0, 0, 1.0f, 30, 0);
  // The second draw reuses the hidden sprite, layer id included, and only its picture changes: the
  // width goes from that of "red" to the 8 of "green".
  EXPECT_EQ(next, drawn);
  EXPECT_EQ(next->GetLayerId(), id);
  EXPECT_TRUE(next->IsVisible());
  next->GetSize(&width, &height);
  EXPECT_EQ(width, 8);
  TL2D::RenderAll();
}

TEST_F(ContentTest, ReleaseAllAndResetAllEmptyThePools) {
  TL2D::SpritePools *pools = TL2D::GetSpritePools();
  // Both functions must pass the same checks. The second round also shows that the pools can be
  // filled again after ReleaseAll().
  for (void (*step)() : {&TL2D::ReleaseAll, &TL2D::ResetAll}) {
    TL2D::CLayer *layer = TL2D::CreateLayer(TL2D::GetLayerPool(), main, "test", 100, 1);
    ASSERT_NE(layer, nullptr);
    TL2D::CSprite *persistent = TL2D::CreateSprite(pools, "blue", 20);
    TL2D::CSprite *drawn = TL2D::DrawSprite(pools, "red", 0, 0, 1.0f, 20, 0);
    ASSERT_NE(TL2D::CreateMovieClip(layer, "box"), nullptr);
    ASSERT_TRUE(persistent != nullptr && drawn != nullptr && drawn->IsValid());
    step();
    EXPECT_FALSE(layer->IsValid());
    EXPECT_FALSE(persistent->IsValid());
    EXPECT_FALSE(drawn->IsValid());
    EXPECT_EQ(TL2D::GetClipPoolCount(TL2D::GetClipPool()), 0);
    EXPECT_EQ(TL2D::CountFreeLayers(TL2D::GetLayerPool()), TL2D::kLayerPoolSize);
  }
  EXPECT_EQ(pools->perFrameCount, 0);
}

}  // namespace
