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

// The performance counter is the platform's nanosecond clock, which runs
// with the system's monotonic clock but from its own zero: the deadline is
// moved onto the monotonic clock once, then slept to absolutely.
void SleepUntilCounter(int64_t deadline) {
  int64_t left = deadline - GetPerformanceCounter();
  if (left <= 0) return;
  timespec at;
  clock_gettime(CLOCK_MONOTONIC, &at);
  int64_t target = (int64_t)at.tv_sec * 1000000000 + at.tv_nsec + left;
  at.tv_sec = (time_t)(target / 1000000000);
  at.tv_nsec = (long)(target % 1000000000);
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
  }
}
