#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tl2d-engine-fixture.h"
#include "tl2d-render-intercept.h"

namespace {

// Boxes at three priorities around the intercepted band: one at 120, two
// at 95 and three at 80, so each draw says which layer it is.
class RenderInterceptTest : public tl2d_test::RunningEngineTest {
 protected:
  void SetUp() override {
    RunningEngineTest::SetUp();
    const int32_t priorities[3] = {120, 95, 80};
    for (int32_t i = 0; i < 3; i++) {
      boxes[i] = std::make_unique<TL2D::CBoxFillPrim>();
      boxes[i]->Create(priorities[i], 4);
      for (int32_t n = 0; n <= i; n++) boxes[i]->AddBox(10 * n, 0, 5, 5, {1, 1, 1, 1});
      boxes[i]->Update();
    }
  }
  void TearDown() override {
    // Their records go back to the engine's allocator, which ends with the engine.
    for (std::unique_ptr<TL2D::CBoxFillPrim> &box : boxes) box.reset();
    RunningEngineTest::TearDown();
  }

  // One frame: the target each box layer went to, by its box count
  // ("screen" while nothing was bound in the frame), and the clears with
  // the intercept's colour.
  std::map<int, std::string> DrawFrame(int *clears) {
    lines.clear();
    TL2D::RenderAll();
    std::map<int, std::string> targets;
    std::string current = "screen";
    *clears = 0;
    for (const std::string &line : lines) {
      if (line.rfind("SetRenderTarget 0 ", 0) == 0) current = line.substr(18);
      if (line.rfind("Clear TARGET ", 0) == 0 && line.find("0x00102030") != std::string::npos)
        ++*clears;
      for (int boxCount = 1; boxCount <= 3; boxCount++)
        if (line.rfind("DrawPrimitiveUP TRIANGLELIST " + std::to_string(2 * boxCount) + " ", 0) == 0)
          targets[boxCount] = current;
    }
    lines.clear();
    return targets;
  }

  std::unique_ptr<TL2D::CBoxFillPrim> boxes[3];
};

TEST_F(RenderInterceptTest, OnlyAnActivatedFrameCapturesTheBand) {
  auto intercept = std::make_unique<TL2D::CRenderIntercept>();
  ASSERT_TRUE(intercept->Setup());
  EXPECT_EQ(intercept->clearFlags, TL2D::kInterceptClearOnBegin);
  intercept->clearColor = 0x00102030u;
  D3DSURFACE_DESC desc;
  intercept->texture->GetLevelDesc(0, &desc);
  EXPECT_EQ(desc.Width, 720u);
  EXPECT_EQ(desc.Height, 772u);

  int clears = 0;
  std::map<int, std::string> idle = DrawFrame(&clears);
  EXPECT_EQ(idle[1], idle[2]);
  EXPECT_EQ(idle[2], idle[3]);
  EXPECT_EQ(clears, 0);

  intercept->Activate();
  intercept->Activate();
  std::map<int, std::string> captured = DrawFrame(&clears);
  EXPECT_EQ(captured[1], "screen");
  EXPECT_NE(captured[2], "screen") << "the band at 95 goes into the texture";
  EXPECT_NE(captured[3], captured[2]) << "and the screen is bound again for 80";
  EXPECT_EQ(clears, 1);
  EXPECT_FALSE(intercept->active);

  std::map<int, std::string> after = DrawFrame(&clears);
  EXPECT_EQ(after[2], idle[2]);
  EXPECT_EQ(clears, 0);
}

TEST_F(RenderInterceptTest, WithoutTheClearFlagTheOldPictureStays) {
  TL2D::CRenderIntercept intercept;
  ASSERT_TRUE(intercept.Setup());
  intercept.clearColor = 0x00102030u;
  intercept.clearFlags = 0;
  intercept.Activate();
  int clears = 0;
  std::map<int, std::string> captured = DrawFrame(&clears);
  EXPECT_EQ(clears, 0);
  EXPECT_NE(captured[2], captured[1]);
}

TEST_F(RenderInterceptTest, AFailedSetupKeepsNoPrimitives) {
  int32_t live = TL2D::GetLiveRenderInterceptCount();
  {
    TL2D::CRenderIntercept intercept;
    EXPECT_EQ(TL2D::GetLiveRenderInterceptCount(), live + 1);
    d3d9lite::InjectCreationFailure(device, d3d9lite::CreationKind::Texture, 1);
    EXPECT_FALSE(intercept.Setup());
    EXPECT_EQ(intercept.display, nullptr);
    EXPECT_EQ(intercept.begin, nullptr);
    EXPECT_EQ(intercept.end, nullptr);
    EXPECT_EQ(intercept.texture, nullptr);
  }
  EXPECT_EQ(TL2D::GetLiveRenderInterceptCount(), live);
}

}  // namespace
