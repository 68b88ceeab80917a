#include <gtest/gtest.h>

#include <vector>

#include "ui-scroll-number.h"

namespace {

// Shown values after each of `updates` updates of a started roll.
std::vector<int32_t> Roll(int32_t from, int32_t to, int32_t frames, int updates) {
  CScrollNumber number;
  number.Start(from, to, frames);
  number.SetRunning(true);
  std::vector<int32_t> shown;
  for (int i = 0; i < updates; i++) {
    number.Update();
    shown.push_back(number.GetValue());
  }
  return shown;
}

TEST(ScrollNumber, StartFitsStepOrInterval) {
  struct FitCase {
    int32_t from, to, frames;
    int32_t result, step, interval;
  };
  const FitCase cases[] = {
      {0, 1000, 60, 16, 16, 1},  // 16 a frame
      {0, 30, 60, 2, 1, 2},      // one every second frame
      {5, 5, 60, 0, 1, 1},       // nothing to roll
      {10, -5, 0, 15, 1, 1},     // no frames: the signed difference
  };
  for (const FitCase &c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
    CScrollNumber number;
    EXPECT_EQ(number.Start(c.from, c.to, c.frames), c.result);
    EXPECT_EQ(number.GetStep(), c.step);
    EXPECT_EQ(number.GetInterval(), c.interval);
    EXPECT_FALSE(number.IsRunning());
    EXPECT_EQ(number.IsDone(), c.from == c.to);
  }
}

TEST(ScrollNumber, RollsToTheTarget) {
  std::vector<int32_t> up = Roll(0, 1000, 60, 64);
  EXPECT_EQ(up[61], 992);
  EXPECT_EQ(up[62], 1000);  // the 63rd update, a shorter last move
  EXPECT_EQ(up[63], 1000);

  std::vector<int32_t> slow = Roll(0, 30, 60, 6);
  EXPECT_EQ(slow, (std::vector<int32_t>{0, 1, 1, 2, 2, 3}));

  std::vector<int32_t> down = Roll(10, -5, 15, 16);
  EXPECT_EQ(down[9], 0);
  EXPECT_EQ(down[14], -5);  // rolling down passes below 0
  EXPECT_EQ(down[15], -5);
}

TEST(ScrollNumber, StoppedOrJumpedRollsDoNotMove) {
  CScrollNumber number;
  number.Start(0, 10, 10);
  number.Update();
  EXPECT_EQ(number.GetValue(), 0);
  number.SetTarget(50, true);
  EXPECT_EQ(number.GetValue(), 50);
  EXPECT_TRUE(number.IsDone());
  // Rolling up from below 0 shows 0 first.
  number.Set(-10, 5, 3);
  number.Update();
  EXPECT_EQ(number.GetValue(), 0);
}

}  // namespace
