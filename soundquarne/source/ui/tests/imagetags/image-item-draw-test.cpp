// Image items drawn as per-frame sprites of the bitmaps of loaded packages:
// what each item field gives the sprite, the moves of a list and of a clip,
// and the package names that give none.
#include <gtest/gtest.h>

#include <cstdio>

#include "ixa-layer.h"
#include "kzm-test-core.h"
#include "tl2d-content-fixture.h"
#include "tl2d-engine-fixture.h"
#include "tl2d-clip-raw.h"
#include "tl2d-movie-clip.h"
#include "tl2d-sprite.h"
#include "ui-image-tags.h"

namespace {

class ImageItemDrawTest : public tl2d_test::ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    TL2D::ResetDrawSprites(TL2D::GetSpritePools());
  }
  int32_t Drawn() const { return TL2D::GetSpritePools()->perFrameCount; }
  const TL2D::CMovieClip *Clip(int32_t index) const {
    return TL2D::GetSpritePools()->perFrame[index].GetRootClip();
  }
  static InlineImageItem Item(const char *text) {
    InlineImageList list;
    ParseMarkupParams(&list, text);
    EXPECT_EQ(list.items.size(), 1u) << text;
    return list.items.empty() ? InlineImageItem{} : list.items[0];
  }

 private:
  kzm_test::booted_core core_{128u << 20};  // made before the fixture's set-up
};

TEST_F(ImageItemDrawTest, ItemFieldsGoToTheSprite) {
  InlineImageItem item = Item("[img:red 210,-10 0.5x0.25 c:80FF0000 p:44 ap:5,6]");
  DrawImageItem(item);
  ASSERT_EQ(Drawn(), 1);
  const TL2D::CMovieClip *clip = Clip(0);
  EXPECT_EQ(clip->GetOriginX(), 5);
  EXPECT_EQ(clip->GetOriginY(), 6);
  EXPECT_FLOAT_EQ(clip->GetScaleX(), 0.5f);
  EXPECT_FLOAT_EQ(clip->GetScaleY(), 0.25f);
  float alpha = 0, red = 0, green = 0, blue = 0;
  clip->GetColor(&alpha, &red, &green, &blue);
  EXPECT_FLOAT_EQ(alpha, 128.0f / 255.0f);
  EXPECT_FLOAT_EQ(red, 1);
  EXPECT_FLOAT_EQ(green, 0);
  int32_t layerPriority = TL2D::GetSpritePools()->perFrame[0].GetPriority();

  EXPECT_EQ(TL2D::DrawSprite(TL2D::GetSpritePools(), "red", 0, 0, 1, 44, 0)->GetPriority(), layerPriority);

  // A pixel size scales the bitmap (64 x 32) to it.
  DrawImageItem(Item("[img:red 0,0 32x64]"));
  ASSERT_EQ(Drawn(), 3);
  EXPECT_FLOAT_EQ(Clip(2)->GetScaleX(), 0.5f);
  EXPECT_FLOAT_EQ(Clip(2)->GetScaleY(), 2.0f);
  // A rotation in degrees turns the sprite about its placed point.
  DrawImageItem(Item("[img:red 20,30 r:90]"));
  ASSERT_EQ(Drawn(), 4);
  EXPECT_NEAR(Clip(3)->GetRotation(), 3.1415927f / 2, 1e-5f);
  EXPECT_EQ(Clip(3)->GetPositionX(), 20);
  EXPECT_EQ(Clip(3)->GetPositionY(), 30);
  // The package form draws from the package named.
  DrawImageItem(Item("[img:other.ifs:green 7,8]"));
  ASSERT_EQ(Drawn(), 5);
  EXPECT_EQ(Clip(4)->GetPositionX(), 7);
}

TEST_F(ImageItemDrawTest, ListsAndClipsMoveTheirItems) {
  InlineImageList list;
  ParseMarkupParams(&list, "[img:red 1,2][img:blue 30,40]");
  list.DrawAt(100, 200);
  ASSERT_EQ(Drawn(), 2);
  EXPECT_EQ(Clip(0)->GetPositionX(), 101);
  EXPECT_EQ(Clip(1)->GetPositionY(), 240);

  // Relative to a clip: its position added, its alpha and scale taken over.
  ixaw::Strings strings;
  std::vector<uint8_t> data = ixaw::write(tl2d_test::TestMovie(strings), strings).data;
  int32_t stream = ixa_stream_create(data.data(), static_cast<uint32_t>(data.size()), 0);
  ASSERT_GE(stream, 0);
  tl2d_test::TestLayer layer;
  layer.Bind(ixa_layer_create(stream, "test", 0, nullptr));
  layer.SetVisible(true);
  TL2D::CMovieClip *single = TL2D::CreateMovieClip(&layer, "single");
  ASSERT_NE(single, nullptr);
  TL2D::SetPivotPositionById(single->GetId(), 300.4f, 400.6f);
  single->SetColor(0.5f, 1, 1, 1);
  single->SetScale(2, 3);
  DrawImageTagsAtLayerClip("[img:red 3,4 c:80FFFFFF]", &layer, "single", 1, 2);
  ASSERT_EQ(Drawn(), 3);
  const TL2D::CMovieClip *clip = Clip(2);
  EXPECT_EQ(clip->GetPositionX(), 3 + 1 + 300);
  EXPECT_EQ(clip->GetPositionY(), 4 + 2 + 401);
  EXPECT_FLOAT_EQ(clip->GetScaleX(), 2);
  EXPECT_FLOAT_EQ(clip->GetScaleY(), 3);
  float alpha = 0;
  clip->GetColor(&alpha, nullptr, nullptr, nullptr);
  EXPECT_NEAR(alpha, 0.5f * 128.0f / 255.0f, 1e-3f);
  // Without the clip nothing is drawn.
  DrawImageTagsAtLayerClip("[img:red 3,4]", &layer, "nowhere", 0, 0);
  EXPECT_EQ(Drawn(), 3);
}

TEST_F(ImageItemDrawTest, UnsafePackageNamesDrawNothing) {
  InlineImageItem item = Item("[img:red 1,2]");
  for (const char *package : {"../main.ifs", "/main.ifs", "a\\main.ifs"}) {
    std::snprintf(item.package, sizeof(item.package), "%s", package);
    DrawImageItem(item);
    EXPECT_EQ(Drawn(), 0) << package;
  }
}

}  // namespace
