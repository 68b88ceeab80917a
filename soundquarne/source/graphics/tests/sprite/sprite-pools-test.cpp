/*
 * Two pools are exercised here: sprites drawn for one frame, which the engine's Period call hands
 * out anew, and persistent sprites, which keep their place until they are released or the pools
 * are reset. Both have the same size and refuse further sprites with a null pointer and a log
 * line. They differ on unknown bitmap names: drawing returns an empty sprite, creating returns
 * null.
 */
#include <gtest/gtest.h>

#include "ixa-layer.h"
#include "tl2d-engine-fixture.h"
#include "tl2d-sprite.h"

namespace {

class SpritePoolsTest : public tl2d_test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    pools = TL2D::GetSpritePools();
    info.texture_id = 1030;
    info.texture_width = 64;
    info.texture_height = 32;
    info.u_right = info.v_bottom = 1;
    info.name = "tile";
  }
  ixa_layer_info Info(const TL2D::CSprite *sprite) {
    ixa_layer_info out = {};
    ixa_layer_get_info(sprite->GetLayerId(), &out);
    return out;
  }

  TL2D::SpritePools *pools = nullptr;
  TL2D::BitmapInfo info = {};
};

TEST_F(SpritePoolsTest, AFrameHolds4096DrawnSprites) {
  tl2d_test::LogCapture log;
  for (int i = 0; i < TL2D::kSpritePoolSize; i++) {
    // An unknown name still uses up a place in the frame's pool, so the limit can be reached
    // without loading a bitmap.
    TL2D::CSprite *sprite = TL2D::DrawSprite(pools, "unknown", i, 0, 1.0f, 10, 0);
    ASSERT_NE(sprite, nullptr) << i;
    ASSERT_FALSE(sprite->IsValid());  // an empty sprite: no bitmap of that name
  }
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(TL2D::DrawSprite(pools, "unknown", 0, 0, 1.0f, 10, 0), nullptr);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0], "I:TL2D: DrawSprite() スプライト最大数を超えています 4096");
  // Period sets the frame's count back to 0, which is why the next draw succeeds again.
  TL2D::Period(1.0f / 60.0f);
  EXPECT_EQ(pools->perFrameCount, 0);
  EXPECT_NE(TL2D::DrawSprite(pools, "unknown", 0, 0, 1.0f, 10, 0), nullptr);
}

TEST_F(SpritePoolsTest, TheNextFrameReusesTheSpritesLayer) {
  TL2D::CSprite *first = TL2D::DrawSpriteFromBitmapInfo(pools, &info, 10, 20, 0.5f, 100);
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(first->IsValid());
  int32_t id = first->GetLayerId();
  EXPECT_TRUE(first->IsVisible());
  EXPECT_EQ(first->GetPriority(), 110);
  first->SetOrigin(3, 4);
  first->SetLayerBit11(true);
  first->SetSubPriority(5);

  TL2D::Period(1.0f / 60.0f);
  // Not drawn again: hidden, origin, bit 0x800 and draw group cleared.
  ixa_layer_info hidden = Info(first);
  // The mask tests two bits at once: 0x1, set while the sprite is shown, and 0x800, which is bit
  // 11.
  EXPECT_EQ(hidden.flags & 0x801u, 0u);
  EXPECT_EQ(hidden.group, 0);
  int32_t x = -1, y = -1;
  first->GetOrigin(&x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);

  TL2D::CSprite *again = TL2D::DrawSpriteFromBitmapInfo(pools, &info, 1, 2, 1.0f, 0);
  EXPECT_EQ(again, first);
  EXPECT_EQ(again->GetLayerId(), id);
  EXPECT_EQ(again->GetPriority(), 210);
  // The layer outlives the frame and is reused under the same id; this call is what gives it up,
  // and it reports the one sprite unloaded.
  EXPECT_EQ(TL2D::UnloadDrawSprites(pools), 1);
  EXPECT_FALSE(again->IsValid());
}

TEST_F(SpritePoolsTest, PersistentPoolHolds4096Sprites) {
  tl2d_test::LogCapture log;
  for (int i = 0; i < TL2D::kSpritePoolSize; i++)
    ASSERT_NE(TL2D::CreateSpriteFromBitmapInfo(pools, &info, 20), nullptr) << i;
  EXPECT_EQ(TL2D::CreateSpriteFromBitmapInfo(pools, &info, 20), nullptr);
  EXPECT_EQ(TL2D::CreateSprite(pools, "tile", 20), nullptr);
  // Both ways of creating a sprite report the full pool in the same words, hence two lines.
  EXPECT_EQ(log.Count("I:TL2D: CreateSprite() スプライト最大数を超えています 4096"), 2);
  // Freeing entry 7 of a full pool makes it the only free place, so the search must return exactly
  // that index.
  pools->persistent[7].Release();
  EXPECT_EQ(TL2D::FindFreeSprite(pools->persistent), 7);
  EXPECT_EQ(TL2D::CreateSprite(pools, "unknown", 20), nullptr);
  EXPECT_EQ(log.Count("I:TL2D: CreateSprite() 指定したスプライトは存在しません unknown"), 1);
  TL2D::ResetSpritePools(pools);
  EXPECT_EQ(TL2D::FindFreeSprite(pools->persistent), 0);
}

TEST_F(SpritePoolsTest, BitmapQuestionsOfUnknownBitmaps) {
  int32_t width = 7, height = 9;
  // A failed size query leaves the caller's values as they were. The failed info query below
  // instead clears the structure, taking texture_id from 1030 to 0.
  EXPECT_FALSE(TL2D::GetBitmapSize("unknown", nullptr, &width, &height));
  EXPECT_EQ(width, 7);
  EXPECT_EQ(height, 9);
  TL2D::BitmapInfo out = info;
  EXPECT_FALSE(TL2D::GetBitmapInfo("unknown", &out));
  EXPECT_EQ(out.texture_id, 0u);
  EXPECT_EQ(out.name, nullptr);
}

}  // namespace
