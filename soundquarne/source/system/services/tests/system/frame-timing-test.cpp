// Frame modes: the six rows, indexes and rates that match none, the timer
// restart, and frames of a duration.
#include "app-frame-timing.h"
#include "gtest/gtest.h"

namespace {

TEST(FrameTimingTest, Modes) {
  struct Case {
    int32_t mode;
    double rate;
    int32_t whole;
  } cases[] = {{0, 60.0, 60}, {1, 59.799, 60}, {2, 30.0, 30},
               {3, 24.0, 24}, {4, 20.0, 20},   {5, 15.0, 15}};
  for (const Case &c : cases) {
    FrameTiming timing{};
    int64_t before = GetPerformanceCounter();
    SetFrameTimingMode(&timing, c.mode);
    EXPECT_EQ(timing.mode, c.mode);
    EXPECT_EQ(timing.rate, c.rate);
    EXPECT_EQ(timing.rate_f, (float)c.rate);
    EXPECT_EQ(timing.whole_rate, c.whole);
    EXPECT_EQ(timing.frame_length, (int64_t)(GetPerformanceFrequency() / c.rate));
    EXPECT_GE(timing.frame_start, before);
    EXPECT_EQ(timing.next_deadline, timing.frame_start + timing.frame_length);
  }
}

TEST(FrameTimingTest, OutOfRangeAndUnknownRatesChangeNothing) {
  FrameTiming timing{};
  SetFrameTimingMode(&timing, 2);
  FrameTiming kept = timing;
  for (int32_t mode : {-1, 6, 100}) {
    SetFrameTimingMode(&timing, mode);
    EXPECT_EQ(timing.mode, kept.mode);
    EXPECT_EQ(timing.frame_start, kept.frame_start);
  }
  for (int32_t rate : {0, 59, 61, 25}) {
    SetFrameTimingModeByRate(&timing, rate);
    EXPECT_EQ(timing.mode, kept.mode);
  }
}

TEST(FrameTimingTest, ByRateTakesTheFirstMatchingRow) {
  struct Case {
    int32_t rate, mode;
  } cases[] = {{60, 0}, {30, 2}, {24, 3}, {20, 4}, {15, 5}};
  for (const Case &c : cases) {
    FrameTiming timing{};
    SetFrameTimingMode(&timing, 5);
    SetFrameTimingModeByRate(&timing, c.rate);
    EXPECT_EQ(timing.mode, c.mode) << c.rate;
  }
}

TEST(FrameTimingTest, ProcessRecordStartsAtSixty) {
  EXPECT_EQ(GetFrameTiming(), GetFrameTiming());
  EXPECT_EQ(GetFrameTiming()->rate, 60.0);
  EXPECT_EQ(GetFrameTiming()->whole_rate, 60);
}

TEST(FrameTimingTest, FramesOfADuration) {
  struct Case {
    int32_t mode, msec, frames;
  } cases[] = {{0, 1000, 60}, {0, 500, 30},  {0, 8, 0},     {0, 9, 1},
               {2, 1000, 30}, {5, 2000, 30}, {1, 1000, 60}, {0, 0, 0}};
  for (const Case &c : cases) {
    FrameTiming timing{};
    SetFrameTimingMode(&timing, c.mode);
    EXPECT_EQ(GetFramesOfDuration(&timing, c.msec), c.frames) << c.mode << " " << c.msec;
  }
}

}  // namespace
