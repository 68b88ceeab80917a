// The lane spin effects: their durations by tempo, one effect at a time,
// effects waiting for a slam dropped after five ticks without one, and the
// spin angle kinds B and C leave behind.
#include <gtest/gtest.h>

#include "play-lane-spin.h"

namespace {

SpinFrameInput At(int32_t tick, bool slam = false, double tempo = 120.0) {
  return SpinFrameInput{tick, 0.0, slam, tempo, 0, 0};
}

// Runs an effect triggered at tick 100 with a slam at 101 to its end; the
// ticks it ran.
int32_t RunToEnd(LaneSpin *spin, int32_t effect, double tempo = 120.0) {
  spin->Trigger(effect, 100);
  int32_t tick = 101;
  spin->Step(At(tick, true, tempo));
  while (spin->CurrentEffect() != 0 && tick < 2000) spin->Step(At(++tick, false, tempo));
  return tick - 101;
}

TEST(lanes_Spin, DurationsAtTempo120) {
  struct Row {
    int32_t effect, ticks;
  } rows[] = {{1, 200}, {5, 55}, {9, 90}, {13, 360}, {17, 90}, {2, 200}, {6, 55}, {14, 360}};
  for (const Row &row : rows) {
    LaneSpin spin;
    spin.Trigger(row.effect, 100);
    spin.Step(At(101, true));
    EXPECT_EQ(spin.Duration(), row.ticks) << row.effect;
    EXPECT_EQ(spin.Line().subPriority, kLineSubPrioritySpin) << row.effect;
  }
}

TEST(lanes_Spin, SecondTriggerIgnoredWhileOneRuns) {
  LaneSpin spin;
  spin.Trigger(3, 10);
  spin.Trigger(4, 10);
  EXPECT_EQ(spin.CurrentEffect(), 3);
  spin.Step(At(10));
  spin.Trigger(1, 11);
  EXPECT_EQ(spin.CurrentEffect(), 3);
  spin.Trigger(7, 11);  // not an effect number
  EXPECT_EQ(spin.CurrentEffect(), 3);
}

TEST(lanes_Spin, EffectWithoutSlamIsDroppedAfterFiveTicks) {
  LaneSpin spin;
  spin.Trigger(1, 100);
  for (int32_t tick = 100; tick <= 105; ++tick) EXPECT_EQ(spin.Step(At(tick)), kLineSubPriorityRest);
  EXPECT_EQ(spin.CurrentEffect(), 1);
  spin.Step(At(106, true));
  EXPECT_EQ(spin.CurrentEffect(), 0);
  EXPECT_EQ(spin.SpinAngle(), 0);
}

TEST(lanes_Spin, KindsBAndCKeepTheirAngleKindAReturnsToZero) {
  struct Row {
    int32_t effect;
    bool keeps;
  } rows[] = {{1, false}, {13, true}, {17, true}};
  for (const Row &row : rows) {
    LaneSpin spin;
    int32_t before = 0;
    spin.Trigger(row.effect, 100);
    int32_t tick = 101;
    spin.Step(At(tick, true));
    while (spin.CurrentEffect() != 0) {
      before = spin.SpinAngle();
      spin.Step(At(++tick));
    }
    EXPECT_EQ(spin.SpinAngle(), row.keeps ? before : 0) << row.effect;
    EXPECT_NE(before, 0) << row.effect;
    EXPECT_EQ(spin.SwingAngle(), 0) << row.effect;
    EXPECT_EQ(spin.HudOffset(), 0) << row.effect;
    EXPECT_DOUBLE_EQ(spin.LineSize(), 1.0) << row.effect;
    EXPECT_EQ(spin.Line().subPriority, kLineSubPriorityRest) << row.effect;
    EXPECT_EQ(spin.Line().priority, kLinePriorityRest) << row.effect;
  }
}

TEST(lanes_Spin, KindATurnsOnceThenSwaysBack) {
  LaneSpin spin;
  spin.Trigger(3, 0);
  spin.Step(At(0));
  // m = trunc(200 * 3 / 7) = 85: a quarter of it is a quarter turn.
  for (int32_t t = 1; t <= 21; ++t) spin.Step(At(t));
  EXPECT_EQ(spin.SpinAngle(), (int16_t)(21.0 / 85.0 * 65536.0));
  EXPECT_GT(spin.LineSize(), 1.0);
  EXPECT_EQ(spin.CurrentEffect(), 3);
}

TEST(lanes_Spin, LinePlacementAtRestAndSpinning) {
  LaneSpin spin(75);
  SpinFrameInput in = At(0);
  in.laserTilt = 100;
  spin.Step(in);
  EXPECT_DOUBLE_EQ(spin.Line().x, 1646.0);
  EXPECT_DOUBLE_EQ(spin.Line().y, 1066.0);
  EXPECT_DOUBLE_EQ(spin.LineScale(), 1.0);
  in.workLaneAngle = 0.5;  // the work's lane angle turns the line too
  EXPECT_EQ(spin.Step(in), kLineSubPrioritySpin);
  EXPECT_EQ(spin.Line().subPriority, kLineSubPrioritySpin);
  EXPECT_DOUBLE_EQ(spin.Line().x, 540.0);
  EXPECT_DOUBLE_EQ(spin.Line().moveX, 110.0);
  EXPECT_EQ(spin.Line().priority, kLinePrioritySpin);
  EXPECT_DOUBLE_EQ(LaneSpin().LineScale(), 1.5);
}

TEST(lanes_Spin, NoTempoEndsAtOnce) {
  LaneSpin spin;
  EXPECT_EQ(RunToEnd(&spin, 13, 0.0), 0);
  EXPECT_EQ(spin.CurrentEffect(), 0);
}

}  // namespace
