/*
 * Starts the engine on a recording device and checks its start-up state, the drawing of chosen
 * groups and the two whole-frame passes. Custom layers append their group number to g_drawn when
 * they are drawn, so that vector shows which layers were drawn and in what order. The allocator
 * has to be up before the engine starts and goes down after it. The frame tests advance the engine
 * with Period before they render.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ixa-layer.h"
#include "ixa-utils.h"
#include "render/render-stats.h"
#include "tl2d-common.h"
#include "tl2d-device.h"
#include "tl2d-engine.h"
#include "tl2d-memory.h"
#include "tl2d-render.h"
#include "tl2d-shape-draw.h"

namespace {

// Kept at file level because the draw callback captures nothing and cannot reach the fixture. It
// outlives each test, so SetUp empties it.
std::vector<int32_t> g_drawn;

// The engine started on a recording device, over the real player and
// utility library.
class EngineTest : public tl2d_test::DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    TL2D::InitializeAllocator();
    TL2D::SetNearFar(1.0f, 1000.0f);
    ASSERT_EQ(TL2D::SystemInitialize(device), 1);
    g_drawn.clear();
  }
  void TearDown() override {
    TL2D::SystemTerminate();
    TL2D::TerminateAllocator();
    DeviceTest::TearDown();
  }

  // A custom layer in a group that notes its group when drawn.
  int32_t NotingLayer(int32_t group) {
    int32_t layer = ixa_layer_create_kind(TL2D::MakeCustomShapeId(TL2D::kShapeFunction), nullptr);
    EXPECT_GT(layer, 0);
    ixa_layer_set_group(layer, static_cast<int16_t>(group));
    // The group number itself travels in the user pointer. A pointer to the parameter would dangle
    // by the time the layer is drawn.
    TL2D::ShapeDrawFunction block = {
        [](void *user, const TL2D::ShapeDrawCall &) {
          g_drawn.push_back(static_cast<int32_t>(reinterpret_cast<intptr_t>(user)));
        },
        reinterpret_cast<void *>(static_cast<intptr_t>(group))};
    ixa_layer_send_data(layer, &block, sizeof(block));
    return layer;
  }
};

TEST_F(EngineTest, StartUpSetsTheEngineUp) {
  EXPECT_TRUE(TL2D::IsLibraryRunning());
  int32_t width = 0, height = 0;
  TL2D::GetScreenSize(&width, &height);
  EXPECT_EQ(width, 1080);
  EXPECT_EQ(height, 1920);
  EXPECT_EQ(TL2D::GetTextureCreationMode(), TL2D::kTextureModeDefault);
  EXPECT_STREQ(TL2D::GetGraphicsBaseDirectory(), "/data/graphics/");
  EXPECT_NE(ixau_check_flags(8), 0);
  EXPECT_NE(ixau_check_flags(16), 0);
  EXPECT_EQ(ixau_check_flags(4), 0);
}

TEST_F(EngineTest, DrawGroupsStopsAtTheEndMarkAndSkipsOtherGroups) {
  for (int32_t group : {3, 5, 7}) NotingLayer(group);
  // Group 20 has no layer and is passed over. The -1 ends the list, so 7 is not reached although
  // the count of 5 covers it.
  const int32_t groups[] = {3, 20, 5, -1, 7};
  TL2D::DrawGroups(groups, 5);
  EXPECT_EQ(g_drawn, (std::vector<int32_t>{3, 5}));
  g_drawn.clear();
  TL2D::DrawGroups(groups, 0);
  EXPECT_TRUE(g_drawn.empty());
  // Nothing is expected of the result; the call only has to come back with the same list and two
  // null arguments.
  TL2D::UpdateGroups(groups, 5, nullptr, nullptr, 1.0f / 60.0f);
}

TEST_F(EngineTest, RenderAllDrawsEveryLayerAndEndsTheStatistics) {
  NotingLayer(0);
  NotingLayer(9);
  TL2D::Period(1.0f / 60.0f);
  TL2D::RenderAll();
  EXPECT_EQ(g_drawn.size(), 2u);
  TL2D::RenderStatistics previous = TL2D::GetPreviousRenderStatistics();
  EXPECT_EQ(previous.layers, 2);
  EXPECT_GT(previous.freeTextureMemory, 0);
  // Ending the statistics moves the frame's counts to the previous set and starts the current one
  // from zero.
  EXPECT_EQ(TL2D::GetCurrentRenderStats()->layers, 0);
}

// The application's frame shows the screen's group only: a lane drawn into
// its own target must not also land on the screen.
TEST_F(EngineTest, RenderScreenDrawsGroupZeroAndEndsTheStatistics) {
  NotingLayer(0);
  NotingLayer(2);
  TL2D::Period(1.0f / 60.0f);
  TL2D::RenderScreen();
  EXPECT_EQ(g_drawn, (std::vector<int32_t>{0}));
  // The layer of group 2 is counted although this pass did not draw it.
  EXPECT_EQ(TL2D::GetPreviousRenderStatistics().layers, 2);
}

}  // namespace
