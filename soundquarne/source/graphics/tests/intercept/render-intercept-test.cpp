/*
 * Checks that a render intercept sends one band of priorities into its texture for a single frame
 * after it is activated. Three boxes lie before, inside and after the band, and DrawFrame reports
 * by box index which target each was drawn to. The recorded device calls show whether the texture
 * was cleared. An intercept needs a successful Setup, then Activate before each frame it should
 * capture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tl2d-frame-fixture.h"
#include "tl2d-render-intercept.h"

namespace {

// Boxes at 120, inside the band at 95 and at 80.
class RenderInterceptTest : public tl2d_test::PriorityBoxesTest {
 protected:
  void SetUp() override {
    PriorityBoxesTest::SetUp();
    // The order here gives the indices the tests use: 0 is the box at 120, 1 the one at 95, 2 the
    // one at 80.
    PlaceBoxes({120, 95, 80});
  }
  // Counts the clears in the last drawn frame that carry the tests' own colour, so the screen's
  // clear is not taken for the intercept's.
  int InterceptClears() const {
    int n = 0;
    for (const std::string &line : frame)
      n += line.rfind("Clear TARGET ", 0) == 0 && line.find("0x00102030") != std::string::npos;
    return n;
  }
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

  std::map<size_t, std::string> idle = DrawFrame();
  EXPECT_EQ(idle[0], "screen");
  EXPECT_EQ(idle[1], "screen");
  EXPECT_EQ(idle[2], "screen");
  EXPECT_EQ(InterceptClears(), 0);

  // Activating twice before a frame still gives one clear: the request is a flag, not a count.
  // Drawing the frame resets it, so the next frame goes to the screen again.
  intercept->Activate();
  intercept->Activate();
  std::map<size_t, std::string> captured = DrawFrame();
  EXPECT_EQ(captured[0], "screen");
  EXPECT_NE(captured[1], "screen") << "the band at 95 goes into the texture";
  EXPECT_EQ(captured[2], "screen") << "and the screen is bound again for 80";
  EXPECT_EQ(InterceptClears(), 1);
  EXPECT_FALSE(intercept->active);

  std::map<size_t, std::string> after = DrawFrame();
  EXPECT_EQ(after[1], "screen");
  EXPECT_EQ(InterceptClears(), 0);
}

TEST_F(RenderInterceptTest, WithoutTheClearFlagTheOldPictureStays) {
  TL2D::CRenderIntercept intercept;
  ASSERT_TRUE(intercept.Setup());
  intercept.clearColor = 0x00102030u;
  // Set after Setup, which leaves the clear-on-begin flag on. The band is still captured, just
  // without the clear.
  intercept.clearFlags = 0;
  intercept.Activate();
  std::map<size_t, std::string> captured = DrawFrame();
  EXPECT_EQ(InterceptClears(), 0);
  EXPECT_NE(captured[1], "screen");
}

TEST_F(RenderInterceptTest, AFailedSetupKeepsNoPrimitives) {
  // The count follows construction and destruction, not Setup: it rises before Setup is called and
  // falls when the inner scope ends, even though Setup failed.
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
