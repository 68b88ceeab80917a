// Frame pacing: absolute deadlines, so sleep overshoot never adds up.
#include "app-frame-pacing.h"

#include <cerrno>
#include <ctime>

int64_t NextFrameDeadline(FrameTiming *timing, int64_t now) {
  int64_t deadline = timing->next_deadline;
  if (now - deadline > timing->frame_length) {
    timing->frame_start = now;
    timing->next_deadline = now + timing->frame_length;
    return now;
  }
  timing->frame_start = deadline;
  timing->next_deadline = deadline + timing->frame_length;
  return deadline;
}

// The performance counter is the platform's monotonic nanosecond clock.
void SleepUntilCounter(int64_t deadline) {
  timespec at = {(time_t)(deadline / 1000000000), (long)(deadline % 1000000000)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
  }
}
