// What a check shows of the camera: a sprite over the whole of the camera
// chain's texture, placed and scaled as the check draws it.
#ifndef TESTMENU_TESTS_CAMERA_SPRITE_H
#define TESTMENU_TESTS_CAMERA_SPRITE_H

#include <gtest/gtest.h>

#include "ixa-layer.h"
#include "media-camera.h"
#include "tl2d-sprite.h"

namespace testmenu_test {

inline void ExpectCameraSprite(const TL2D::CSprite &sprite, float x, float y, float scale) {
  ASSERT_TRUE(sprite.IsValid());
  int32_t width = 0, height = 0;
  sprite.GetSize(&width, &height);
  EXPECT_EQ(width, (int32_t)CameraTexture::kWidth);
  EXPECT_EQ(height, (int32_t)CameraTexture::kHeight);
  float matrix[6] = {};
  ASSERT_GE(ixa_layer_get_matrix(sprite.GetLayerId(), matrix), 0);
  EXPECT_EQ(matrix[4], x);
  EXPECT_EQ(matrix[5], y);
  EXPECT_EQ(sprite.GetRootClip()->GetScaleX(), scale);
  EXPECT_EQ(sprite.GetRootClip()->GetScaleY(), scale);
  EXPECT_TRUE(sprite.IsVisible());
}

}  // namespace testmenu_test

#endif
