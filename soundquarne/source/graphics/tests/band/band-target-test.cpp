/*
 * Draws boxes of known priorities through a band render target and checks which of them land in
 * its texture instead of on the screen. A test places its boxes, creates the band, draws a frame,
 * then reads each box's target and the device calls recorded for that frame. The band has to be
 * created and still alive when the frame is drawn. The mask test also follows the band's texture
 * back to the screen through triangles.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tl2d-band-target.h"
#include "tl2d-frame-fixture.h"

namespace {

class BandTargetTest : public tl2d_test::PriorityBoxesTest {};

// The band is half open: first is captured and end is not, so 90 to 100 takes 99 and 90 but leaves
// 100 and 89. The flags follow the order in which the boxes are placed.
struct BandCase {
  int32_t first, end;
  std::vector<bool> captured;  // boxes at 101, 100, 99, 95, 90, 89
};

TEST_F(BandTargetTest, TheBandsPrioritiesLandInTheTexture) {
  PlaceBoxes({101, 100, 99, 95, 90, 89});
  const BandCase cases[] = {
      {90, 100, {false, false, true, true, true, false}},
      {95, 96, {false, false, false, true, false, false}},
      {0, 201, {true, true, true, true, true, true}},
  };
  for (const BandCase &c : cases) {
    // Local to the loop body, so one case's band is destroyed before the next is made.
    TL2D::CPriorityRangeRenderTarget band;
    ASSERT_TRUE(band.CreateMipmappedNoDepth(64, 32, c.first, c.end, 0x80000000u));
    std::map<size_t, std::string> targets = DrawFrame();
    for (size_t i = 0; i < c.captured.size(); i++)
      EXPECT_EQ(targets[i] != "screen", c.captured[i]) << c.first << ".." << c.end << " box " << i;
    EXPECT_EQ(FrameCount("Clear TARGET 0 0 64 32 0x80000000"), 1) << c.first;
    EXPECT_EQ(FrameCount("GenerateMips"), 1) << c.first;
  }
}

TEST_F(BandTargetTest, ADisabledOrReleasedBandDivertsNothing) {
  PlaceBoxes({95});
  TL2D::CPriorityRangeRenderTarget band;
  EXPECT_FALSE(band.Enabled());
  EXPECT_FALSE(band.Begin());
  ASSERT_TRUE(band.Create(64, 32, 90, 100, false, true, 0xFF000000u, 0.5f, 3));
  EXPECT_NE(DrawFrame()[0], "screen");
  EXPECT_EQ(FrameCount("Clear TARGET|ZBUFFER|STENCIL 0 0 64 32 0xff000000 0.5 3"), 1);
  // Enabled() gives a reference, so the band is switched off and on by assignment and keeps its
  // texture meanwhile.
  band.Enabled() = false;
  EXPECT_EQ(DrawFrame()[0], "screen");
  band.Enabled() = true;
  band.Release();
  // Release leaves the flag set, so the flag alone does not tell that the band has a target.
  EXPECT_TRUE(band.Enabled());
  EXPECT_EQ(DrawFrame()[0], "screen");
  EXPECT_FALSE(band.End());
}

TEST_F(BandTargetTest, TheScreenSizeComesBackAfterTheBand) {
  PlaceBoxes({95, 50});
  TL2D::CPriorityRangeRenderTarget band;
  ASSERT_TRUE(band.CreateMipmapped(64, 32, 90, 100, false, 0));
  DrawFrame();
  EXPECT_EQ(FrameCount("SetViewport 0 0 64 32"), 1);
  EXPECT_EQ(LastFrameLine("SetViewport"), "SetViewport 0 0 1080 1920 0 1");
  EXPECT_EQ(LastFrameLine("SetScissorRect"), "SetScissorRect 0 0 1080 1920");
}

TEST_F(BandTargetTest, AMaskShowsItsBandOnlyThroughItsTriangles) {
  PlaceBoxes({95});
  TL2D::CPriorityRangeMask mask;
  mask.AddTriangle(0.5f, 0.5f, 10.5f, 0.5f, 0.5f, 20.5f);
  EXPECT_FLOAT_EQ(mask.GetTriangles()[1].u, 10.0f) << "before Create the size is 1 x 1";
  // Texture coordinates are worked out when a triangle is added, from the size at that time, so
  // triangles belong after CreateMask.
  mask.ClearTriangles();
  ASSERT_TRUE(mask.CreateMask(100, 200, 90, 100));
  DrawFrame();
  EXPECT_EQ(FrameCount("DrawPrimitiveUP TRIANGLELIST 1 "), 0) << "no triangles, nothing shown";
  EXPECT_EQ(FrameCount("Clear TARGET 0 0 100 200 0x00000000"), 1);

  mask.AddTriangle(0.5f, 0.5f, 50.5f, 0.5f, 0.5f, 100.5f);
  // (50.5 - 0.5) / 100 = 0.5 across, and (100.5 - 0.5) / 200 = 0.5 down for the third corner.
  EXPECT_FLOAT_EQ(mask.GetTriangles()[1].u, 0.5f);
  EXPECT_FLOAT_EQ(mask.GetTriangles()[2].v, 0.5f);
  EXPECT_EQ(mask.GetTriangles()[0].color, 0xFFFFFFFFu);
  std::map<size_t, std::string> targets = DrawFrame();
  EXPECT_NE(targets[0], "screen");
  EXPECT_EQ(FrameCount("DrawPrimitiveUP TRIANGLELIST 1 vertices 3 stride 24 fvf 0x142"), 1);
  EXPECT_EQ(mask.GetTriangles().size(), 3u) << "the list stays for the next frame";
}

TEST_F(BandTargetTest, AFailedCreateLeavesNoTexture) {
  TL2D::CPriorityRangeRenderTarget band;
  d3d9lite::InjectCreationFailure(device, d3d9lite::CreationKind::Surface, 1);
  EXPECT_FALSE(band.Create(64, 32, 90, 100, false, true, 0, 1.0f, 0));
  EXPECT_EQ(band.GetTexture(), nullptr);
  EXPECT_FALSE(band.Enabled());
  EXPECT_FALSE(band.Create(0, 32, 90, 100, false, false, 0, 1.0f, 0));
}

}  // namespace
