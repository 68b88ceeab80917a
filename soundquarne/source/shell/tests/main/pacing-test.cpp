// Frame pacing on a test clock, the frame timer's figures, the key
// replay's reader and the input's wait.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app-frame-pacing.h"
#include "app-frame-timer.h"
#include "app-input-script.h"
#include "app-input-wait.h"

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
  // A wait left out of its step: the step and the frame keep their work.
  timer.BeginFrame(1000);
  timer.LeaveOut(500);
  timer.EndStep(kFrameStepMove, 1520);
  timer.EndFrame(1540);
  EXPECT_EQ(timer.GetStep(kFrameStepMove).last, 20);
  EXPECT_EQ(timer.GetFrame().last, 40);
}

// Both forms of the input file: the shell's key lines become the layer's,
// line for line; the layer's own lines pass as they are.
TEST(InputScriptTest, Lines) {
  struct Case {
    const char *text;
    const char *error;  // null: reads
    size_t events;
    const char *board_script;
    // Each wait's frame, text and the I/O layer's lines it holds back.
    const char *waits = "";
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
      // The mouse's lines are the shell's; the layer's script keeps their
      // places blank.
      {"4 mouse 540 960 down\n5 mouse 540 960 up\n", nullptr, 2, "\n\n\n"},
      {"4 mouse 540 down\n", "line 1: not \"frame mouse X Y down|up\"", 0, ""},
      {"4 mouse 540 y down\n", "line 1: bad mouse position", 0, ""},
      {"4 mouse 540 960 held\n", "line 1: neither down nor up", 0, ""},
      // The layer's lines after a wait count from its frame and wait with
      // it; the shell's keys keep their frames, on the input's clock.
      {"1 T down\n5 button 3 down\n5  wait  A: b  \n7 T up\n# c\n5 button 3 up\n9 knob x y", nullptr, 2,
       "1 key T down\n5 button 3 down\n\n\n# c\n\n\n", "5 A: b [2 key T up\n0 button 3 up\n4 knob x y\n]"},
      {"1 T down\n5 wait A\n7 T up\n9 wait B\n9 coin\n12 T down\n", nullptr, 3,
       "1 key T down\n\n\n\n\n\n\n", "5 A [2 key T up\n]9 B [0 coin\n3 key T down\n]"},
      {"5 wait\n", "line 1: not \"frame wait TEXT\"", 0, ""},
      {"x wait A\n", "line 1: not \"frame wait TEXT\"", 0, ""},
      {"9 T down\n5 wait A\n", "line 2: a wait earlier than the lines before it", 0, ""},
      {"5 wait A\n7 T up\n6 wait B\n", "line 3: a wait earlier than the lines before it", 0, ""},
      {"5 wait A\n4 coin\n", "line 2: earlier than the wait before it", 0, ""},
      {"5 wait A\n4 wait B\n", "line 2: earlier than the wait before it", 0, ""},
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
    std::string waits;
    for (const InputScript::Wait &wait : script.waits)
      waits += std::to_string(wait.frame) + " " + wait.text + " [" + wait.held_board_script + "]";
    EXPECT_EQ(waits, c.waits);
  }
}

// The input's clock stands at a wait's frame from the first frame there
// until the awaited line has come, which may be before; the lines after
// the wait are handed on once, also when the wait gives up.
TEST(InputWaitTest, TheClockStandsAtEachWaitUntilItsLineHasCome) {
  struct Case {
    const char *name;
    std::vector<int32_t> wait_frames;
    std::vector<int32_t> seen_from;  // the first frame at which each line has come
    int32_t frames;
    int32_t held;  // frames the clock stood still
    int32_t releases;
  };
  const Case cases[] = {
      {"no wait", {}, {}, 20, 0, 0},
      {"the line came before the wait", {3}, {2}, 20, 0, 1},
      {"the line came at the wait", {3}, {3}, 20, 0, 1},
      {"the line came later", {3}, {9}, 20, 6, 1},
      {"the line came after the run", {3}, {100}, 20, 17, 0},
      {"the line never came", {3}, {INT32_MAX}, kInputWaitMaxFrames + 10, kInputWaitMaxFrames, 1},
      // The second wait's line came while the first held the clock.
      {"two waits", {3, 5}, {9, 8}, 20, 6, 2},
      {"two waits, each held", {3, 5}, {9, 14}, 20, 9, 2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    int32_t frame = 0, releases = 0, held = 0, clock = -1;
    bool was_holding = false;
    std::vector<InputWait::Wait> waits;
    for (size_t i = 0; i < c.wait_frames.size(); ++i)
      waits.push_back({c.wait_frames[i], [&frame, from = c.seen_from[i]] { return frame >= from; },
                       [&releases] { ++releases; }});
    InputWait wait;
    wait.Reset(std::move(waits));
    for (; frame < c.frames; ++frame) {
      wait.BeginFrame(frame);
      held += wait.IsHolding() ? 1 : 0;
      // The clock runs one frame at a time and stands after a held frame.
      EXPECT_EQ(wait.Clock(frame), was_holding ? clock : clock + 1);
      clock = wait.Clock(frame);
      was_holding = wait.IsHolding();
      wait.EndFrame();
    }
    EXPECT_EQ(held, c.held);
    EXPECT_EQ(wait.Clock(frame), c.frames - c.held);
    EXPECT_EQ(releases, c.releases);
  }
}

}  // namespace
