// The play tick following the audio tick: one a frame, two to catch up
// after a jump or 60 late frames, holding when it would run three ahead.
#include <gtest/gtest.h>

#include "app-debug-config.h"
#include "play-clock.h"
#include "play-note-data.h"
#include "play-work.h"

namespace {

class dataPlayTick : public ::testing::Test {
 protected:
  void SetUp() override { work_.StartClock(); }
  void TearDown() override {
    SetTargetTick(-1);
    cGameSceneWork::SetCarriedHardGauge(saved_);
  }

  // One frame's step against a target tick; the new play tick.
  int32_t Step(int32_t target) {
    SetTargetTick(target);
    work_.StepPlayTick();
    return work_.playTick;
  }

  int32_t saved_ = cGameSceneWork::GetCarriedHardGauge();
  cGameSceneWork work_;
};

TEST_F(dataPlayTick, StartsAtZeroAndFollows) {
  EXPECT_EQ(work_.playTick, -1);
  EXPECT_EQ(GetTargetTick(), 0);
  EXPECT_EQ(Step(0), 0);
  EXPECT_EQ(Step(1), 1);
  EXPECT_EQ(Step(2), 2);
  EXPECT_EQ(work_.previousTick, 1);
  EXPECT_EQ(work_.audioTickSeen, 2);
  // A stopped audio tick leaves the play tick where it is.
  EXPECT_EQ(Step(-1), 2);
}

TEST_F(dataPlayTick, StoppedClockOnlyMovesThePreviousTick) {
  work_.clockRunning = false;
  work_.playTick = 7;
  EXPECT_EQ(Step(50), 7);
  EXPECT_EQ(work_.previousTick, 7);
}

TEST_F(dataPlayTick, AheadHoldsFromThree) {
  work_.playTick = 10;
  // Stepping to 12 puts it 2 ahead of 10: it still advances.
  EXPECT_EQ(Step(10), 11);
  EXPECT_EQ(Step(10), 12);
  // Another step would put it 3 ahead: it holds as long as needed.
  EXPECT_EQ(Step(10), 12);
  EXPECT_EQ(Step(10), 12);
  EXPECT_EQ(Step(11), 13);
  EXPECT_EQ(work_.lateFrames, 0);
}

TEST_F(dataPlayTick, JumpCaughtUpByTwo) {
  work_.playTick = 100;
  int32_t target = 110;
  std::vector<int32_t> ticks;
  for (int i = 0; i < 6; ++i) ticks.push_back(Step(target++));
  // 2 a frame while more than 2 behind, then one a frame once close.
  EXPECT_EQ(ticks, (std::vector<int32_t>{102, 104, 106, 108, 110, 112}));
  EXPECT_EQ(Step(target++), 114);
  EXPECT_EQ(Step(target++), 116);
  EXPECT_EQ(Step(target), 117);
}

TEST_F(dataPlayTick, SixtyLateFramesStepByTwo) {
  // One behind for 59 frames: one a frame.
  work_.playTick = 99;
  int32_t target = 101;
  for (int i = 0; i < 59; ++i) EXPECT_EQ(Step(target++), 100 + i) << i;
  EXPECT_EQ(work_.lateFrames, 59);
  // From the 60th late frame: two a frame until it reaches the audio tick.
  EXPECT_EQ(Step(target++), 160);
  EXPECT_EQ(work_.lateFrames, 0);
  EXPECT_EQ(Step(target++), 161);
}

// Frames of the track and the frames the tick skipped on; the developer
// flag clears both while the clock stands.
TEST_F(dataPlayTick, ClockStatisticsCountTheTrack) {
  work_.noteData = new cNoteData;  // the work deletes it
  work_.noteData->endTick = 10;
  int32_t frames = cGameSceneWork::GetClockFrameCount(), skips = cGameSceneWork::GetClockSkipCount();
  struct Row {
    int32_t previous, tick;
  } rows[] = {{3, 4}, {4, 6}, {6, 6}, {9, 10}};  // the last frame is past the end
  for (const Row &r : rows) {
    work_.previousTick = r.previous;
    work_.playTick = r.tick;
    work_.CountClockFrame();
  }
  EXPECT_EQ(cGameSceneWork::GetClockFrameCount(), frames + 3);
  EXPECT_EQ(cGameSceneWork::GetClockSkipCount(), skips + 1);
  SetDebugFlag(1);
  work_.CountClockFrame();  // the clock still runs: nothing cleared
  EXPECT_EQ(cGameSceneWork::GetClockFrameCount(), frames + 3);
  work_.clockRunning = false;
  work_.CountClockFrame();
  EXPECT_EQ(cGameSceneWork::GetClockFrameCount(), 0);
  EXPECT_EQ(cGameSceneWork::GetClockSkipCount(), 0);
}

}  // namespace
