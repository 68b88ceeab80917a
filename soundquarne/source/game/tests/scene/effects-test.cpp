// The play frame's effects as values: which laser decides the sound, the
// flash slots, the lane shake and the rotation total.
#include <gtest/gtest.h>

#include <cmath>

#include "play-effects.h"

namespace {

TEST(scene_Effects, OneLaserDecidesTheSound) {
  struct Row {
    int32_t left, right;
    bool leftSlam, rightSlam;
    int32_t state, amount;
  } rows[] = {
      {-1, -1, false, false, kLaserEffectNone, 0},
      {40, -1, false, false, kLaserEffectFilter, 40},
      {-1, 100, false, false, kLaserEffectFilter, 27},
      {40, 100, false, false, kLaserEffectFilter, 40},   // 127 - 100 = 27 < 40
      {20, 100, false, false, kLaserEffectFilter, 27},
      {27, 100, true, false, kLaserEffectFilter, 27},    // equal: the right side decides
      {27, 100, false, true, kLaserEffectPeak, 0},
      {40, 100, true, false, kLaserEffectPeak, 0},
      {40, 100, false, true, kLaserEffectFilter, 40},
      {127, -1, false, false, kLaserEffectFilter, 127},
      {-1, 0, false, false, kLaserEffectFilter, 127},
      {200, -1, false, false, kLaserEffectFilter, 127},  // clamped to the range
  };
  for (const Row &row : rows) {
    LaserSound sound = DecideLaserSound(row.left, row.right, row.leftSlam, row.rightSlam);
    EXPECT_EQ(sound.state, row.state) << row.left << " " << row.right;
    EXPECT_EQ(sound.amount, row.amount) << row.left << " " << row.right;
  }
}

// One lane's event, none on the others.
void Events(int32_t lane, int32_t event, int32_t out[kFlashSlots]) {
  for (int32_t i = 0; i < kFlashSlots; ++i) out[i] = i == lane ? event : -1;
}

TEST(scene_Effects, FlashesNeverTakeAHoldingSlot) {
  PlayEffects effects;
  int32_t events[kFlashSlots];
  Events(1, kFlashCritical, events);
  effects.StepFlashes(events);
  EXPECT_EQ(effects.Flash(0).lane, 1);
  EXPECT_EQ(effects.Flash(0).countdown, 30);
  EXPECT_EQ(effects.Flash(0).x, (181 + 135 - 384) * 110 / 100 + 1536);
  EXPECT_TRUE(effects.Flash(0).visible);
  // Every lane holds a long note: four holding slots.
  for (int32_t lane = 0; lane < kFlashSlots; ++lane) {
    Events(lane, kFlashHoldStart, events);
    effects.StepFlashes(events);
  }
  for (int32_t slot = 0; slot < kFlashSlots; ++slot) EXPECT_GE(effects.Flash(slot).countdown, 1000) << slot;
  // A new flash finds no slot and gives up.
  Events(2, kFlashNear, events);
  effects.StepFlashes(events);
  for (int32_t slot = 0; slot < kFlashSlots; ++slot)
    EXPECT_EQ(effects.Flash(slot).label, kFlashLabelIn) << slot;
  // The hold on lane 3 ends; its slot then takes the next flash.
  Events(3, kFlashHoldEnd, events);
  effects.StepFlashes(events);
  int32_t ending = -1;
  for (int32_t slot = 0; slot < kFlashSlots; ++slot)
    if (effects.Flash(slot).lane == 3) ending = slot;
  ASSERT_NE(ending, -1);
  EXPECT_EQ(effects.Flash(ending).label, kFlashLabelOut);
  EXPECT_EQ(effects.Flash(ending).countdown, 16);
  Events(0, kFlashError, events);
  effects.StepFlashes(events);
  EXPECT_EQ(effects.Flash(ending).lane, 0);
  EXPECT_EQ(effects.Flash(ending).label, kFlashLabelDamage);
  // A flash runs out: invisible, no lane.
  int32_t none[kFlashSlots] = {-1, -1, -1, -1};
  for (int32_t frame = 0; frame < 31; ++frame) effects.StepFlashes(none);
  EXPECT_FALSE(effects.Flash(ending).visible);
  EXPECT_EQ(effects.Flash(ending).lane, -1);
}

TEST(scene_Effects, ShakeSettlesByThree) {
  PlayEffects effects;
  effects.StepShake(true, 40);
  EXPECT_EQ(effects.LaneShake(), 5);
  effects.StepShake(false, 0);
  EXPECT_EQ(effects.LaneShake(), 2);
  effects.StepShake(false, 0);
  EXPECT_EQ(effects.LaneShake(), 0);
  effects.AddLaneShake(-7);
  effects.StepShake(false, 0);
  EXPECT_EQ(effects.LaneShake(), -4);
}

TEST(scene_Effects, RotationTotalGrows36000PerTurnHoweverTheAngleWraps) {
  PlayEffects effects;
  int64_t total = 0;
  // Two turns forward in quarter turns, the angle wrapping at pi.
  for (int32_t step = 1; step <= 8; ++step) {
    double h = std::remainder(step * M_PI / 2.0, 2.0 * M_PI);
    effects.AddLaneAngle(h, &total);
  }
  EXPECT_NEAR((double)total, 72000.0, 8.0);
  // And one back.
  int64_t back = 0;
  for (int32_t step = 3; step >= 0; --step) effects.AddLaneAngle(step * M_PI / 2.0 - M_PI, &back);
  EXPECT_NEAR((double)back, 36000.0, 4.0);
}

TEST(scene_Effects, JudgementLineKeepsItsFrameWhenHidden) {
  PlayEffects effects;
  effects.ShowJudgementLine(true, 1);
  EXPECT_TRUE(effects.IsJudgementLineShown());
  effects.ShowJudgementLine(false, -1);
  EXPECT_FALSE(effects.IsJudgementLineShown());
  EXPECT_EQ(effects.JudgementLineFrame(), 1);
}

}  // namespace
