// The lane tilt filter and the roll wobble: a one-way tilt never turns
// back, an ended mode eases back 256 units a frame before following again,
// and only a stopping or reversing roll outside 0..9 degrees wobbles.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "play-lane-tilt.h"

namespace {

TEST(lanes_Tilt, OneWayRightKeepsTheTiltWhenTheLasersTurnBack) {
  LaneTiltState s;
  ResetTilt(&s);
  SetTiltMode(&s, kTiltOneWay);
  EXPECT_DOUBLE_EQ(FilterTilt(&s, 0.0), 0.0);  // no direction yet
  EXPECT_DOUBLE_EQ(FilterTilt(&s, 100.0), 237.5);
  EXPECT_DOUBLE_EQ(FilterTilt(&s, 400.0), 237.5 + 256.0);  // at most 256 a frame
  for (double x : {200.0, 0.0, -400.0}) EXPECT_DOUBLE_EQ(FilterTilt(&s, x), 493.5) << x;
  EXPECT_EQ(s.direction, 1);
}

TEST(lanes_Tilt, EndedModeEasesBackThenFollows) {
  LaneTiltState s;
  ResetTilt(&s);
  SetTiltMode(&s, kTiltEase);
  for (int i = 0; i < 20; ++i) FilterTilt(&s, 1000.0);
  EXPECT_DOUBLE_EQ(s.value, 2375.0);
  SetTiltMode(&s, 0x100);  // only the low byte counts: off
  std::vector<double> seen;
  while (s.mode != kTiltFollow && seen.size() < 20) seen.push_back(FilterTilt(&s, 0.0));
  ASSERT_EQ(seen.size(), 10u);
  for (size_t i = 0; i + 1 < seen.size(); ++i) EXPECT_DOUBLE_EQ(seen[i], 2375.0 - 256.0 * (i + 1)) << i;
  EXPECT_DOUBLE_EQ(seen.back(), 0.0);
  EXPECT_DOUBLE_EQ(FilterTilt(&s, 50.0), 50.0);
  SetTiltMode(&s, 0);  // off without a mode: nothing
  EXPECT_EQ(s.phase, kTiltIdle);
}

TEST(lanes_Tilt, SecondFormTakesTheModeBackAndNeverShrinks) {
  LaneTiltState s;
  ResetTilt(&s);
  s.variant = 1;
  SetTiltMode(&s, kTiltOneWay);
  s.mode = kTiltFollow;  // a follow step with a mode given
  EXPECT_DOUBLE_EQ(FilterTilt(&s, 10.0), 10.0);
  EXPECT_EQ(s.mode, kTiltOneWay);
  FilterTilt(&s, 100.0);
  EXPECT_DOUBLE_EQ(s.value, 237.5);
  EXPECT_DOUBLE_EQ(FilterTilt(&s, 50.0), 237.5);
}

TEST(lanes_Tilt, ResetRequestOverridesOneFrame) {
  LaneTiltState s;
  ResetTilt(&s);
  s.resetRequest = 1;
  s.resetTarget = -1.0f;
  EXPECT_DOUBLE_EQ(FilterTilt(&s, 0.0), 256.0);
  EXPECT_EQ(s.resetRequest, 0);
  EXPECT_DOUBLE_EQ(FilterTilt(&s, 7.0), 7.0);
}

// The angles drawn for a sequence of roll angles.
std::vector<double> Drawn(const std::vector<double> &rolls) {
  LaneTiltState s;
  ResetTilt(&s);
  std::vector<double> out;
  double x, y;
  for (double a : rolls) out.push_back(RollWobble(&s, &x, &y, a));
  return out;
}

TEST(lanes_Tilt, StoppingRollWobblesFiveFrames) {
  std::vector<double> rolls = {0.20, 0.22, 0.24, 0.24, 0.24, 0.24, 0.24, 0.24, 0.24, 0.24};
  std::vector<double> drawn = Drawn(rolls);
  for (size_t i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(drawn[i], rolls[i]) << i;  // the stop itself unchanged
  for (size_t i = 4; i < 8; ++i) EXPECT_NE(drawn[i], rolls[i]) << i;
  // The fifth wobble frame is a whole cosine turn: amplitude / 8 again.
  EXPECT_NEAR(drawn[8] - rolls[8], (0.24f - 0.22f) * 0.125, 1e-6);
  EXPECT_DOUBLE_EQ(drawn[9], rolls[9]);
}

TEST(lanes_Tilt, QuietRollsNeverWobble) {
  for (const std::vector<double> &rolls :
       {std::vector<double>{0.05, 0.10, 0.15, 0.15, 0.15, 0.15}, std::vector<double>{0.10, 0.14, 0.05, 0.05, 0.05},
        std::vector<double>{0.30, 0.3005, 0.3005, 0.3005}}) {
    std::vector<double> drawn = Drawn(rolls);
    for (size_t i = 0; i < rolls.size(); ++i) EXPECT_DOUBLE_EQ(drawn[i], rolls[i]) << i;
  }
}

TEST(lanes_Tilt, ReversingRollWobbles) {
  std::vector<double> drawn = Drawn({0.20, 0.25, 0.22, 0.22});
  EXPECT_DOUBLE_EQ(drawn[2], 0.22);
  EXPECT_NE(drawn[3], 0.22);
}

TEST(lanes_Tilt, DisplacementFollowsTheAngle) {
  LaneTiltState s;
  ResetTilt(&s);
  double x, y;
  RollWobble(&s, &x, &y, 0.5);
  EXPECT_DOUBLE_EQ(x, std::trunc(std::sin(0.5) * -255.0));
  EXPECT_DOUBLE_EQ(y, std::trunc((std::cos(0.5) - 1.0) * 320.0));
}

}  // namespace
