/*
 * Each test gets a complete pixel shader set built on the fixture's device, and checks the device
 * calls that building, selecting and binding shaders leave in the recorded lines. The set
 * remembers the selected index from one call to the next, so the order of calls in the selection
 * test matters. Clearing the lines first keeps the calls made by set-up out of the later counts.
 */
#include <gtest/gtest.h>

#include "shader/shaders.h"
#include "tl2d-device.h"
#include "tl2d-fixture.h"

namespace {

class ShadersTest : public tl2d_test::DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    // The result is kept instead of asserted: creation returns false here and still leaves the
    // other shaders in the set.
    built = TL2D::CreatePixelShaderSet(&set, device);
  }
  void TearDown() override {
    TL2D::ReleasePixelShaderSet(&set);
    DeviceTest::TearDown();
  }
  TL2D::PixelShaderSet set = {};
  bool built = false;
};

TEST_F(ShadersTest, EveryShaderButHsvIsBuilt) {
  EXPECT_FALSE(built);  // the HSV text does not build
  EXPECT_NE(set.basic, nullptr);
  EXPECT_NE(set.colorAdjust, nullptr);
  EXPECT_NE(set.twoTexture, nullptr);
  EXPECT_NE(set.curve, nullptr);
  for (int32_t i = TL2D::kShaderIndexBase; i < TL2D::kShaderIndexHsv; i++)
    EXPECT_NE(set.byIndex[i], nullptr) << i;
  EXPECT_EQ(set.hsv, nullptr);
  EXPECT_NE(set.rasterScrollConstants, nullptr);
  // The whole list is compared, so an added, dropped or reordered device call fails the test.
  const std::vector<std::string> golden = {
      "CreatePixelShader #3 basic",
      "CreatePixelShader #4 color_adjust",
      "CreateTexture #5 256x1 levels 1 DYNAMIC A8R8G8B8 DEFAULT",
      "SetTexture 7 #5",
      "SetSamplerState 7 ADDRESSU CLAMP",
      "SetSamplerState 7 ADDRESSV CLAMP",
      "SetSamplerState 7 MAGFILTER LINEAR",
      "SetSamplerState 7 MINFILTER LINEAR",
      "SetSamplerState 7 MIPFILTER LINEAR",
      "CreatePixelShader #7 two_texture",
      "CreatePixelShader #8 gray",
      "CreatePixelShader #9 sepia",
      "CreatePixelShader #10 raster_scroll",
      "CreatePixelShader #11 alpha_blur",
  };
  EXPECT_EQ(lines, golden);
}

TEST_F(ShadersTest, VertexShaderBindsAndTakesTheMultiplyColour) {
  TL2D::VertexShader2D vertex;
  ASSERT_TRUE(TL2D::CreateVertexShader2D(&vertex, device));
  lines.clear();
  TL2D::BindVertexShader2D(&vertex);
  const float color[4] = {1.0f, 0.5f, 0.0f, 1.0f};
  TL2D::SetMultiplyColor(&vertex, color);
  EXPECT_EQ(TakeCount("SetVertexShader"), 2);
  TL2D::ReleaseVertexShader2D(&vertex);
  EXPECT_EQ(vertex.shader, nullptr);
}

TEST_F(ShadersTest, SelectionByIndex) {
  lines.clear();
  TL2D::SelectShaderByIndex(&set, TL2D::kShaderIndexGray);
  // Counting also takes the matching lines away, so the next count of 0 covers only the calls made
  // after this one.
  EXPECT_EQ(TakeCount("SetPixelShader"), 1);
  {
    tl2d_test::LogCapture log;
    TL2D::SelectShaderByIndex(&set, 7);
    EXPECT_EQ(log.Count("W:ixa_pixel_shader: 不正なシェーダーIDが発行されました。"), 1);
  }
  EXPECT_EQ(TakeCount("SetPixelShader"), 0);
  EXPECT_EQ(set.currentIndex, TL2D::kShaderIndexGray);
  TL2D::SelectShaderByIndex(&set, TL2D::kShaderIndexBase);
  // Selecting the current index again makes no device call: two selections, one SetPixelShader.
  TL2D::SelectShaderByIndex(&set, TL2D::kShaderIndexBase);
  EXPECT_EQ(TakeCount("SetPixelShader"), 1);
  TL2D::SelectShaderByIndex(&set, TL2D::kShaderIndexNone);
  EXPECT_EQ(TakeCount("SetPixelShader"), 0);
  EXPECT_EQ(set.currentIndex, TL2D::kShaderIndexNone);
}

}  // namespace
