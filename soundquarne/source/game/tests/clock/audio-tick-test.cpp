// The audio tick against stored music positions: it follows the position
// a tick a frame, jumps with it, holds its pace when the position is stuck
// at the start, and moves with the player's judge adjustment.
#include <gtest/gtest.h>

#include <optional>

#include "clock/clock.h"
#include "gamedata-manager.h"
#include "gamedata-player-params.h"
#include "kzm-test-core.h"
#include "play-clock.h"

namespace {

class dataPlayClock : public ::testing::Test {
 protected:
  void SetUp() override {
    core_.emplace();
    CreateAllGameData();
    SetTargetTick(0);
  }
  void TearDown() override {
    SetTargetTick(-1);
    SetAudioPosition(0);
    DestroyAllGameData();
    core_->shutdown();
  }
  void SetJudgeAdjust(int32_t a) { GetPlayerParamGameData()->GetList(2, 1)->SetValue(50, a); }

  std::optional<kzm_test::booted_core> core_;
};

// The tick the position gives at frame n: (ms x 60 + 3500) / 1000.
int32_t MsOfTick(int32_t tick) { return (tick * 1000 - 3500 + 59) / 60; }

TEST_F(dataPlayClock, StoppedTickStaysStopped) {
  SetTargetTick(-1);
  SetAudioPosition(5000);
  UpdateAudioTick();
  EXPECT_EQ(GetTargetTick(), -1);
}

TEST_F(dataPlayClock, PositionStuckAtStartAfterTick60StillAdvances) {
  SetTargetTick(61);
  SetAudioPosition(0);
  for (int32_t expected = 62; expected < 70; ++expected) {
    UpdateAudioTick();
    EXPECT_EQ(GetTargetTick(), expected);
  }
  // Up to tick 60 the start is where the music is.
  SetTargetTick(60);
  UpdateAudioTick();
  EXPECT_EQ(GetTargetTick(), 3);
}

TEST_F(dataPlayClock, JitterAdvancesOneJumpFollows) {
  struct Row {
    int32_t tick, ms, expected;
  } rows[] = {
      {100, MsOfTick(101), 101},  // on time
      {100, MsOfTick(102), 101},  // one ahead: still one step
      {100, MsOfTick(100), 101},  // one behind: still one step
      {100, MsOfTick(103), 103},  // two ahead: jumps
      {100, MsOfTick(99), 99},    // two behind: jumps back
      {10, -500, 0},              // before the start: 0
  };
  for (const Row &r : rows) {
    SetTargetTick(r.tick);
    SetAudioPosition(r.ms);
    UpdateAudioTick();
    EXPECT_EQ(GetTargetTick(), r.expected) << r.tick << " at " << r.ms << " ms";
  }
}

// 9975 ms is where tick 602 begins: the adjustment moves that point by its
// whole milliseconds.
TEST_F(dataPlayClock, JudgeAdjustShiftsTheMusic) {
  struct Row {
    int32_t adjust, ms;
  } rows[] = {{0, 0}, {1, 4}, {3, 12}, {16, 66}, {-1, -4}, {-16, -66}, {40, 66}};
  for (const Row &r : rows) {
    SetJudgeAdjust(r.adjust);
    SetTargetTick(0);
    SetAudioPosition(9975 - r.ms);
    UpdateAudioTick();
    EXPECT_EQ(GetTargetTick(), 602) << r.adjust;
    SetTargetTick(0);
    SetAudioPosition(9974 - r.ms);
    UpdateAudioTick();
    EXPECT_EQ(GetTargetTick(), 601) << r.adjust;
  }
}

TEST_F(dataPlayClock, DrawOffsetSumsItsParts) {
  SetDrawDelay(2);
  SetDefaultDrawOffset(0.5);
  EXPECT_DOUBLE_EQ(SetPlayerDrawAdjust(-12500), 2.5 - 1.25);
  EXPECT_EQ(GetPlayerDrawAdjust(), -12500);
  EXPECT_DOUBLE_EQ(SetPlayerDrawAdjust(90000), 2.5 + 4.0);
  EXPECT_EQ(GetPlayerDrawAdjust(), 40000);
  EXPECT_DOUBLE_EQ(GetDefaultDrawOffset(), 0.5);
  SetDrawDelay(0);
  SetDefaultDrawOffset(0.0);
  SetPlayerDrawAdjust(0);
  EXPECT_DOUBLE_EQ(GetDrawOffset(), 0.0);
}

}  // namespace
