// The matched cabinets' wait on package 212's message window, with no
// group to align: the window comes in showing its guide text, the wait
// holds until the window stands in its loop, then the window goes out and
// is hidden, and the wait ends.
#include <cstring>

#include "musicselect-matching-sync.h"
#include "panels/panels-fixture.h"
#include "tl2d-guide-text.h"
#include "tl2d-layer-set.h"

namespace musicselect_test {
namespace {

using MusicSelectComponent::CMatchingSyncWait;

class MatchingSyncTest : public PanelsTest {};

TEST_F(MatchingSyncTest, TheWindowComesInStandsAndGoesOutBeforeTheWaitEnds) {
  const GraphicUtility::LayerDefinition window = {212, "window", 57, 1, false};
  GraphicUtility::CLayerSet layers;
  ASSERT_TRUE(layers.Create(&window, 1, 0));
  TL2D::CLayer *layer = layers.GetLayer(0);
  CMatchingSyncWait wait;
  wait.Setup(layer);
  wait.Start(nullptr);
  const int32_t loop = layer->GetLabelFrame("loop");
  ASSERT_GT(loop, 0);
  bool done = false;
  int32_t frame = 0;
  for (; frame < 1000 && !done; ++frame) {
    done = wait.Step();
    wait.Draw();
    if (layer->GetCurrentFrame() < loop) {
      EXPECT_EQ(wait.GetPhase(), CMatchingSyncWait::kWindowIn) << frame;
    }
    TL2D::Period(1.0f / 60.0f);
  }
  ASSERT_TRUE(done);
  EXPECT_GE(frame, loop);
  EXPECT_FALSE(layer->IsVisible());
  layers.Release();
}

}  // namespace
}  // namespace musicselect_test
