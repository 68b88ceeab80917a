// The demo plays' plain rules: the music's fade before the end, the
// passer-by's take-over, the tutorial movie's frame.
#include <gtest/gtest.h>

#include "attract/demo-rules.h"

namespace {

// Checks three stateless demo rules on both sides of their limits. The fade falls due at the
// length less 180 ticks, here 2400 - 180 = 2220; for a length of 100 that point lies before 0, so
// tick 0 is already late enough.
TEST(DemoRulesTest, TheMusicFades180TicksBeforeTheEnd) {
  EXPECT_FALSE(IsDemoMusicFadeDue(2219, kDemoGameLength));
  EXPECT_TRUE(IsDemoMusicFadeDue(2220, kDemoGameLength));
  EXPECT_TRUE(IsDemoMusicFadeDue(2400, kDemoGameLength));
  EXPECT_TRUE(IsDemoMusicFadeDue(0, 100)) << "a tutorial shorter than the lead fades at once";
}

TEST(DemoRulesTest, APasserByTakesOverOnlyWithTheEventAndNotItsBan) {
  EXPECT_TRUE(IsDemoTakeOverAllowed(true, false));
  EXPECT_FALSE(IsDemoTakeOverAllowed(true, true)) << "\"DISDEMOGAME_PLAY\" too";
  EXPECT_FALSE(IsDemoTakeOverAllowed(false, false));
  const struct {
    bool allowed, bt, fx, knob, taken;
  } cases[] = {
      {true, true, false, false, true},   {true, false, true, false, true},   {true, false, false, true, true},
      {true, false, false, false, false}, {false, true, true, true, false},
  };
  for (const auto &c : cases)
    EXPECT_EQ(IsDemoTakenOver(c.allowed, c.bt, c.fx, c.knob), c.taken) << c.allowed << c.bt << c.fx << c.knob;
}

// The time is in microseconds and a frame is a sixtieth of a second, rounded down: 16666 * 60 /
// 1000000 is just under 1, and 16667 just over. An hour gives 216000000000 before the division,
// which needs 64 bits.
TEST(DemoRulesTest, TheTutorialMovieStaysOnFrame0UntilThePlayStartsThenFollowsTheTime) {
  EXPECT_EQ(GetTutorialMovieFrame(false, 5000000), 0);
  EXPECT_EQ(GetTutorialMovieFrame(true, 0), 0);
  EXPECT_EQ(GetTutorialMovieFrame(true, 16666), 0);
  EXPECT_EQ(GetTutorialMovieFrame(true, 16667), 1);
  EXPECT_EQ(GetTutorialMovieFrame(true, 5000000), 300);
  EXPECT_EQ(GetTutorialMovieFrame(true, 3600LL * 1000000), 216000) << "an hour does not overflow";
}

}  // namespace
