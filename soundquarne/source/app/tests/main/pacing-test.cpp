// Frame pacing on a test clock, the frame timer's figures and the key
// replay's reader.
#include <gtest/gtest.h>

#include <cstring>

#include "app-frame-pacing.h"
#include "app-frame-timer.h"
#include "app-input-script.h"

namespace {

FrameTiming TimingAt(int64_t start, int64_t length) {
  FrameTiming timing{};
  timing.frame_length = length;
  timing.frame_start = start;
  timing.next_deadline = start + length;
  return timing;
}

TEST(PacingTest, DeadlinesStayOneLengthApartAndALateFrameRestarts) {
  const int64_t kLength = 1000;
  struct Case {
    int64_t frame_end;  // when the frame's work is done
    int64_t deadline;   // what to sleep to
  };
  // Frames end early, just late (still within a length), then one over a
  // length late, which starts the timer again from its end.
  const Case cases[] = {{100, 1000}, {1990, 2000}, {3500, 3000}, {4000, 4000},
                        {6200, 6200}, {6300, 7200}, {8150, 8200}};
  FrameTiming timing = TimingAt(0, kLength);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.frame_end);
    EXPECT_EQ(NextFrameDeadline(&timing, c.frame_end), c.deadline);
    EXPECT_EQ(timing.next_deadline, c.deadline + kLength);
  }
}

TEST(PacingTest, SleepsToACounterValue) {
  const int64_t kWait = 20 * 1000 * 1000;  // 20 ms in counter ticks
  int64_t start = GetPerformanceCounter();
  SleepUntilCounter(start + kWait);
  int64_t slept = GetPerformanceCounter() - start;
  EXPECT_GE(slept, kWait);
  EXPECT_LT(slept, 100 * kWait);  // generous: a shared, busy machine
  start = GetPerformanceCounter();
  SleepUntilCounter(start - kWait);  // a deadline gone by does not sleep
  EXPECT_LT(GetPerformanceCounter() - start, 100 * kWait);
}

TEST(FrameTimerTest, FramesAndStepsAddUp) {
  CFrameTimer timer;
  const int64_t kStarts[] = {0, 100, 250};
  for (int64_t start : kStarts) {
    timer.BeginFrame(start);
    timer.EndStep(kFrameStepMove, start + 10);
    timer.EndStep(kFrameStepRender, start + 40);
    timer.EndFrame(start + (start == 100 ? 70 : 40));
  }
  EXPECT_EQ(timer.GetFrameCount(), 3);
  EXPECT_EQ(timer.GetFrame().longest, 70);
  EXPECT_DOUBLE_EQ(timer.GetMeanFrame(), 50.0);
  EXPECT_EQ(timer.GetStep(kFrameStepRender).total, 90);
  EXPECT_STREQ(CFrameTimer::GetStepName(kFrameStepPeriod), "TL2D Period");
  timer.Reset();
  EXPECT_EQ(timer.GetMeanFrame(), 0.0);
}

// Both forms of the input file: the shell's key lines become the layer's,
// line for line; the layer's own lines pass as they are.
TEST(InputScriptTest, Lines) {
  struct Case {
    const char *text;
    const char *error;  // null: reads
    size_t events;
    const char *board_script;
  };
  const Case cases[] = {
      {"20 T down\n21 T up\n", nullptr, 2, "20 key T down\n21 key T up\n\n"},
      {"# comment\n\n  5 0x0d down\r\n6 13 up", nullptr, 2, "# comment\n\n5 key Return down\n6 key Return up\n"},
      {"3 k down\n", nullptr, 1, "3 key K down\n\n"},
      {"", nullptr, 0, "\n"},
      {"5 button 4 down\n6 knob 1 512\n7 coin", nullptr, 0, "5 button 4 down\n6 knob 1 512\n7 coin\n"},
      {"3 key Keypad Enter down\n4 200 down", nullptr, 1, "3 key Keypad Enter down\n\n"},
      {"9 knob x y", nullptr, 0, "9 knob x y\n"},  // the layer logs and skips it
      {"1 T sideways\n", "line 1: neither down nor up", 0, ""},
      {"1 T down\n-1 T up\n", "line 2: bad frame number", 0, ""},
      {"1 256 down\n", "line 1: bad key", 0, ""},
      {"1 TT down\n", "line 1: bad key", 0, ""},
      {"1 T\n", "line 1: not \"frame key down|up\"", 0, ""},
      {"99999999999 T down\n", "line 1: bad frame number", 0, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    InputScript script;
    std::string error;
    bool read = ParseInputScript(c.text, std::strlen(c.text), &script, &error);
    EXPECT_EQ(read, c.error == nullptr);
    if (c.error) {
      EXPECT_EQ(error, c.error);
    }
    EXPECT_EQ(script.keys.size(), c.events);
    EXPECT_EQ(script.board_script, c.board_script);
  }
}

}  // namespace
