// The entry frame's countdown and guide over the shared menu frame, in the
// game operation mode and in the event mode.
#include <gtest/gtest.h>

#include "entry-components.h"
#include "gamedata-manager.h"
#include "support/entry-fixture.h"
#include "ui-menu-frame.h"

namespace {

using namespace CardEntryComponent;

constexpr int32_t kTickVoice = 85;

class FrameTest : public entry_test::EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    ASSERT_TRUE(LoadEntryPackages());
    CreateAllGameData();
    ASSERT_TRUE(frame_.Create(kEntryFramePriority));
  }
  void TearDown() override {
    frame_.Release();
    DestroyAllGameData();
    EntryTest::TearDown();
  }
  void OpenFrame() {
    frame_.Open();
    ASSERT_GT(RunUntil(&frame_, [this] { return frame_.IsFrameOpened(); }), 0);
  }
  int CountTicks() const {
    int ticks = 0;
    for (int32_t voice : Voices()) ticks += voice == kTickVoice;
    return ticks;
  }

  CCardEntryBG frame_;
};

TEST_F(FrameTest, ACountdownRunsOutAndThenLoops) {
  OpenFrame();
  frame_.StartTimer(2);
  EXPECT_EQ(frame_.GetRemainingSeconds(), 2);
  EXPECT_FALSE(frame_.IsTimerLooping());
  int remainingAtLoop = -1;
  ASSERT_GT(RunUntil(
                &frame_,
                [&] {
                  remainingAtLoop = frame_.GetRemainingSeconds();
                  return frame_.IsTimerLooping();
                },
                2000),
            0);
  EXPECT_EQ(remainingAtLoop, 0);
}

TEST_F(FrameTest, AHeldCountdownKeepsItsValueAndGoesOnFromIt) {
  OpenFrame();
  frame_.StartTimer(30);
  ASSERT_GT(RunUntil(
                &frame_, [this] { return frame_.GetRemainingSeconds() == 29; }, 400),
            0);
  frame_.StopTimer();
  Run(&frame_, 300);
  EXPECT_EQ(frame_.GetRemainingSeconds(), 29);
  frame_.ResumeTimer();
  EXPECT_GT(RunUntil(
                &frame_, [this] { return frame_.GetRemainingSeconds() == 28; }, 400),
            0);
}

TEST_F(FrameTest, ACountdownOfZeroNeverTimesOut) {
  OpenFrame();
  frame_.StartTimer(0);
  EXPECT_EQ(frame_.GetRemainingSeconds(), 0);
  for (int i = 0; i < 300; ++i) {
    Run(&frame_, 1);
    ASSERT_FALSE(frame_.IsTimerLooping()) << i;
  }
}

TEST_F(FrameTest, SteppingDownTicksForTheLastTenSeconds) {
  OpenFrame();
  frame_.StartTimer(12);
  frame_.StopTimer();
  ui_test::PlayedVoices().clear();
  frame_.StepDownTimer();
  EXPECT_EQ(frame_.GetRemainingSeconds(), 11);
  EXPECT_EQ(CountTicks(), 0);
  frame_.StepDownTimer();
  EXPECT_EQ(frame_.GetRemainingSeconds(), 10);
  EXPECT_EQ(CountTicks(), 1);
  frame_.StartTimer(0);
  ui_test::PlayedVoices().clear();
  frame_.StepDownTimer();
  EXPECT_EQ(frame_.GetRemainingSeconds(), 0);
  EXPECT_EQ(CountTicks(), 0);
}

TEST_F(FrameTest, TheEventModeShows99AndIgnoresTheTimer) {
  GetCabinetSettingGameData()->SetOperationMode(1);
  OpenFrame();
  EXPECT_EQ(frame_.GetRemainingSeconds(), kEventModeSeconds);
  frame_.StartTimer(30);
  frame_.StopTimer();
  frame_.ResumeTimer();
  frame_.StepDownTimer();
  Run(&frame_, 200);
  EXPECT_EQ(frame_.GetRemainingSeconds(), kEventModeSeconds);
  EXPECT_FALSE(frame_.IsTimerLooping());
  GetCabinetSettingGameData()->SetOperationMode(0);
}

TEST_F(FrameTest, ClosingTwiceClosesOnce) {
  OpenFrame();
  frame_.Close();
  Run(&frame_, 3);
  frame_.Close();
  EXPECT_GT(RunUntil(&frame_, [this] { return frame_.IsFrameClosed(); }), 0);
  frame_.Close();
  Run(&frame_, 2);
  EXPECT_TRUE(frame_.IsFrameClosed());
}

TEST_F(FrameTest, TheTitleGoesOutOnce) {
  OpenFrame();
  frame_.CloseTitle();
  Run(&frame_, 3);
  TL2D::CLayer *title = frame_.GetLayer(0);
  const int32_t at = title->GetCurrentFrame();
  frame_.CloseTitle();
  EXPECT_EQ(title->GetCurrentFrame(), at) << "already past out";
  frame_.SetBaseLabel("out");
  EXPECT_GT(RunUntil(&frame_, [this] { return frame_.IsBaseOutDone(); }), 0);
}

}  // namespace
