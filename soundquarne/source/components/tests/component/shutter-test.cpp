// The scene shutter over the content's shutter package: closing to
// "loop", opening to "out_end", jumps, hiding and priorities.
#include <gtest/gtest.h>

#include "app-shutter.h"
#include "app-stage-loading.h"
#include "component-fixture.h"

namespace app_component_test {
namespace {

// Steps the scene shutter through closing, closed, opening and open, and compares the timing with
// label frames read from its clips, so the expected counts follow the package. Close picks one
// clip by kind and plays it to "loop"; Open plays the same clip from "out" to "out_end" and then
// hides it. UpdateShutter notices that a label is reached, so it runs after each engine frame,
// unless a call asks for the end state at once. The shutter is one shared instance, destroyed
// after each test while the package loader still runs.
class ShutterTest : public ComponentTest {
 protected:
  void SetUp() override {
    ComponentTest::SetUp();
    WriteContentPackages("shutter.xml");
  }
  void TearDown() override {
    CShutter::Destroy();
    ComponentTest::TearDown();
  }

  // Steps as the shell does until the state changes; the steps taken, or
  // -1 after 120.
  int32_t StepsUntilStateLeaves(CShutter *shutter, int32_t state) {
    for (int32_t steps = 1; steps <= 120; steps++) {
      // The engine advances the clip first and the shutter then looks at it, so the steps counted
      // equal the frames played.
      Frame();
      UpdateShutter();
      if (shutter->GetState() != state) return steps;
    }
    // Also a wanted result: a test can expect -1 to show that a state holds for all 120 steps.
    return -1;
  }
};

TEST_F(ShutterTest, NotActiveBeforeFirstUse) {
  EXPECT_FALSE(CShutter::IsActive());
  CShutter *shutter = CShutter::GetInstance();
  // Fetching the instance does not make the shutter active, and updating it changes nothing; the
  // first Close does.
  EXPECT_EQ(shutter->GetState(), kShutterNone);
  EXPECT_FALSE(CShutter::IsActive());
  EXPECT_EQ(CShutter::GetInstance(), shutter);
  UpdateShutter();
  EXPECT_EQ(shutter->GetState(), kShutterNone);
}

TEST_F(ShutterTest, ClosesAtLoopAndOpensAtOutEnd) {
  CShutter *shutter = CShutter::GetInstance();
  shutter->Close(true, false, 2);
  EXPECT_TRUE(CShutter::IsActive());
  EXPECT_EQ(shutter->GetState(), kShutterClosing);
  EXPECT_EQ(shutter->GetKind(), 2);
  CLayerComponent *shown = shutter->GetClip(2);
  ASSERT_NE(shown->GetLayer(), nullptr);
  EXPECT_TRUE(shown->GetLayer()->IsVisible());
  for (int32_t kind = 0; kind < kShutterKinds; kind++)
    if (kind != 2) {
      EXPECT_FALSE(shutter->GetClip(kind)->GetLayer()->IsVisible()) << kind;
    }
  int32_t loop = shown->GetLabelFrame("loop");
  // The clip starts at frame 0 and moves one frame a step, so the count equals the label's frame:
  // a "loop" at frame 20 would take 20 steps.
  EXPECT_EQ(StepsUntilStateLeaves(shutter, kShutterClosing), loop);
  EXPECT_EQ(shutter->GetState(), kShutterClosed);
  EXPECT_EQ(shown->GetFrame(), loop);

  shutter->Open(true, false);
  EXPECT_EQ(shutter->GetState(), kShutterOpening);
  int32_t out = shown->GetLabelFrame("out"), outEnd = shown->GetLabelFrame("out_end");
  // Opening starts at "out" and not at 0, so the count is the distance between the two labels.
  EXPECT_EQ(StepsUntilStateLeaves(shutter, kShutterOpening), outEnd - out);
  EXPECT_EQ(shutter->GetState(), kShutterOpen);
  EXPECT_FALSE(shown->GetLayer()->IsVisible());
}

TEST_F(ShutterTest, AtOnceJumpsToTheEndState) {
  CShutter *shutter = CShutter::GetInstance();
  shutter->Close(false, true, 4);
  // No frame or update ran in between: the call itself reached the state and moved the clip to
  // "loop".
  EXPECT_EQ(shutter->GetState(), kShutterClosed);
  EXPECT_EQ(shutter->GetClip(4)->GetFrame(), shutter->GetClip(4)->GetLabelFrame("loop"));
  shutter->Open(false, true);
  EXPECT_EQ(shutter->GetState(), kShutterOpen);
  EXPECT_FALSE(shutter->GetClip(4)->GetLayer()->IsVisible());
  // A kind outside 0..4 uses the first clip.
  shutter->Close(false, true, 9);
  EXPECT_EQ(shutter->GetKind(), 0);
}

TEST_F(ShutterTest, HideMidCloseAndHoldClosed) {
  CShutter *shutter = CShutter::GetInstance();
  // On a shutter that was never closed, SetClosed has no effect; during a close, further down, it
  // jumps to the end.
  shutter->SetClosed();
  EXPECT_EQ(shutter->GetState(), kShutterNone);
  shutter->Close(true, false, 1);
  Frame();
  UpdateShutter();
  shutter->Hide();
  EXPECT_EQ(shutter->GetState(), kShutterOpen);
  for (int32_t kind = 0; kind < kShutterKinds; kind++)
    EXPECT_FALSE(shutter->GetClip(kind)->GetLayer()->IsVisible()) << kind;
  // Hiding must also cancel the close that was under way, so the state is watched for the full 120
  // steps.
  EXPECT_EQ(StepsUntilStateLeaves(shutter, kShutterOpen), -1);

  shutter->Close(false, false, 1);
  shutter->SetClosed();
  EXPECT_EQ(shutter->GetState(), kShutterClosed);
  EXPECT_EQ(shutter->GetClip(1)->GetFrame(), shutter->GetClip(1)->GetLabelFrame("loop"));
}

TEST_F(ShutterTest, PriorityOnAllFiveClips) {
  CShutter *shutter = CShutter::GetInstance();
  // Closed first so that the clips have layers. Kind 0 is the one in use, yet the priority must
  // reach the other four as well.
  shutter->Close(false, true, 0);
  shutter->SetPriority(30);
  for (int32_t kind = 0; kind < kShutterKinds; kind++)
    EXPECT_EQ(shutter->GetClip(kind)->GetLayer()->GetPriority(), TL2D::ToPlayerPriority(30)) << kind;
}

// A scene check menu getting control back from a scene that left the
// shutter closed or closing: open at once; an unused shutter stays unmade.
TEST_F(ShutterTest, ClosingTheLoadingScreenOpensAShutterLeftClosed) {
  CloseStageLoadingAndShutter();
  EXPECT_FALSE(CShutter::IsActive());
  CShutter *shutter = CShutter::GetInstance();
  // True leaves the shutter closed and false leaves it still closing; both must end up open and
  // hidden.
  for (bool immediate : {true, false}) {
    shutter->Close(false, immediate, 3);
    CloseStageLoadingAndShutter();
    EXPECT_EQ(shutter->GetState(), kShutterOpen) << immediate;
    EXPECT_FALSE(shutter->GetClip(3)->GetLayer()->IsVisible()) << immediate;
  }
}

// Without its package every clip is missing: the shutter reaches each
// state at its first step, so scenes still change.
TEST_F(ComponentTest, ShutterWithoutItsPackageStillChangesState) {
  CShutter *shutter = CShutter::GetInstance();
  shutter->Close(true, false, 0);
  EXPECT_EQ(shutter->GetClip(0)->GetLayer(), nullptr);
  UpdateShutter();
  EXPECT_EQ(shutter->GetState(), kShutterClosed);
  shutter->Open(true, false);
  UpdateShutter();
  EXPECT_EQ(shutter->GetState(), kShutterOpen);
  // The plain fixture does not destroy the shutter, so this test does it itself.
  CShutter::Destroy();
}

}  // namespace
}  // namespace app_component_test
