// The frame-timing record the main loop paces its frames by: one of six
// rates, and a frame timer in performance-counter ticks.
#ifndef APP_FRAME_TIMING_H
#define APP_FRAME_TIMING_H

#include <cstdint>

struct FrameTiming {
  double rate;           // frames per second
  float rate_f;          // the same rate
  int32_t whole_rate;    // the rate's key, whole frames per second
  int32_t mode;          // 0..5
  int64_t frame_length;  // counter ticks per frame, truncated
  int64_t frame_start;
  int64_t next_deadline;
};

enum { kFrameTimingModeCount = 6 };

// The process-wide record, in mode 0 (60 frames a second) until changed.
FrameTiming *GetFrameTiming();
// An index outside 0..5 changes nothing; otherwise copies that row and
// restarts the frame timer at the current count.
void SetFrameTimingMode(FrameTiming *timing, int32_t mode);
// The first mode whose whole rate equals rate; no match changes nothing.
void SetFrameTimingModeByRate(FrameTiming *timing, int32_t rate);
// Whole frames that a duration in milliseconds lasts at the record's rate,
// rounded to the nearest frame.
int32_t GetFramesOfDuration(const FrameTiming *timing, int32_t milliseconds);

// The high-resolution clock of the frame timer and its ticks per second.
int64_t GetPerformanceCounter();
int64_t GetPerformanceFrequency();

#endif
