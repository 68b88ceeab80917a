// The mipmapped band on the headless GL executor: what the band drew into
// its texture comes back on screen through the mask, frame after frame.
#include <gtest/gtest.h>

#include <vector>

#include "read_target.h"
#include "tl2d-band-target.h"
#include "tl2d-engine.h"
#include "tl2d-gl-fixture.h"
#include "tl2d-primitive.h"

namespace {

constexpr UINT kBandScreen = 128;
constexpr uint32_t kBandBackground = 0xFF202020u;

uint32_t BandPixel(const std::vector<uint32_t> &frame, int x, int y) {
  return frame[static_cast<size_t>(y) * kBandScreen + static_cast<size_t>(x)];
}

class BandGlTest : public tl2d_test::GlEngineTest {
 protected:
  BandGlTest() : GlEngineTest(kBandScreen) {}

  std::vector<uint32_t> DrawFrame() {
    device->Clear(0, nullptr, D3DCLEAR_TARGET, kBandBackground, 1.0f, 0);
    TL2D::RenderAll();
    return ReadBackBuffer(device);
  }
};

TEST_F(BandGlTest, TheMipmappedMaskShowsItsBandInsideTheTriangleEveryFrame) {
  TL2D::CBoxFillPrim box;
  box.Create(65, 1);
  box.AddBox(8, 8, 96, 96, {1, 0, 0, 1});
  box.Update();
  TL2D::CPriorityRangeMask mask;
  ASSERT_TRUE(mask.CreateMask(kBandScreen, kBandScreen, 60, 70));
  mask.AddTriangle(8, 8, 104, 8, 8, 104);
  // Each End marks the texture changed and makes its levels just before
  // the mask samples it; later frames draw over the earlier ones' texture.
  for (int frameNumber = 0; frameNumber < 3; frameNumber++) {
    SCOPED_TRACE(frameNumber);
    std::vector<uint32_t> frame = DrawFrame();
    ASSERT_EQ(frame.size(), static_cast<size_t>(kBandScreen * kBandScreen));
    EXPECT_EQ(BandPixel(frame, 20, 20), 0xFFFF0000u) << "inside the mask";
    EXPECT_EQ(BandPixel(frame, 90, 90), kBandBackground) << "the band outside the mask";
  }
  box.Destroy();
}

}  // namespace
