// The map's masked pass on the engine over a recording device: one render
// target shown by a kept quad mid-screen, draw group 1 drawn into it and
// only there, and nothing left once it is released.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "d3d9lite/host_device.h"
#include "devtest-test3.h"
#include "tl2d-engine.h"
#include "tl2d-primitive.h"
#include "tl2d-render-target.h"
#include "tl2d-running-engine-fixture.h"

namespace {

class MapStampTargetTest : public tl2d_test::RunningEngineTest {
 protected:
  // The trace since the last call as S (a target bound) and D (a draw).
  std::string TakeTargetsAndDraws() {
    std::string out;
    for (const std::string &line : lines) {
      if (line.rfind("SetRenderTarget ", 0) == 0) out += 'S';
      if (line.rfind("DrawPrimitiveUP ", 0) == 0) out += 'D';
    }
    lines.clear();
    return out;
  }
};

TEST_F(MapStampTargetTest, GroupOneIsDrawnIntoTheTargetThatTheQuadShows) {
  const int32_t targetsBefore = TL2D::GetLiveRenderTargetCount();
  TeldaneTest::MapStampTarget target;
  ASSERT_TRUE(target.Create());
  EXPECT_EQ(TL2D::GetLiveRenderTargetCount(), targetsBefore + 1);
  ASSERT_NE(target.Quad(), nullptr);
  const TL2D::TextureQuad *quad = target.Quad()->GetQuad(0);
  ASSERT_NE(quad, nullptr);
  EXPECT_NE(quad->flags & TL2D::kQuadKeep, 0u) << "shown every frame";
  const float corners[4][2] = {{284, 804}, {796, 804}, {284, 1316}, {796, 1316}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(quad->vertices[i].x, corners[i][0]) << i;
    EXPECT_FLOAT_EQ(quad->vertices[i].y, corners[i][1]) << i;
  }

  TL2D::CBoxFillPrim stamps;
  stamps.Create(10, 4);
  stamps.SetSubPriority(1);
  stamps.AddBox(0, 0, 64, 64, TL2D::PrimitiveColor{1, 1, 1, 1});
  stamps.Update();
  lines.clear();
  TL2D::DrawGroup(0);
  EXPECT_EQ(TakeTargetsAndDraws(), "D") << "the quad alone: group 1 stays off the screen";
  target.Render();
  EXPECT_EQ(TakeTargetsAndDraws(), "SDS") << "bound, drawn into, the screen bound again";

  stamps.Destroy();
  target.Release();
  EXPECT_FALSE(target.HasTarget());
  EXPECT_EQ(target.Quad(), nullptr);
  EXPECT_EQ(TL2D::GetLiveRenderTargetCount(), targetsBefore);
}

TEST_F(MapStampTargetTest, ATargetThatCannotBeMadeLeavesNothingAndRendersNothing) {
  const int32_t targetsBefore = TL2D::GetLiveRenderTargetCount();
  TeldaneTest::MapStampTarget target;
  d3d9lite::InjectCreationFailure(device, d3d9lite::CreationKind::Texture, 1);
  EXPECT_FALSE(target.Create());
  d3d9lite::InjectCreationFailure(device, d3d9lite::CreationKind::Texture, 0);
  EXPECT_FALSE(target.HasTarget());
  EXPECT_EQ(target.Quad(), nullptr);
  EXPECT_EQ(TL2D::GetLiveRenderTargetCount(), targetsBefore);
  lines.clear();
  target.Render();
  EXPECT_EQ(TakeTargetsAndDraws(), "");
}

}  // namespace
