// The frame-timing record and its six modes. The timer counts in the
// platform's nanosecond clock, so the frame length is exact to a tick.
#include "app-frame-timing.h"
#include "kzm-time.h"

namespace {

struct FrameTimingMode {
  double rate;
  int32_t whole_rate;
};

const FrameTimingMode kFrameTimingModes[kFrameTimingModeCount] = {
    {60.0, 60}, {59.799, 60}, {30.0, 30}, {24.0, 24}, {20.0, 20}, {15.0, 15}};

const int64_t kCounterFrequency = 1000000000;

}  // namespace

int64_t GetPerformanceCounter() { return (int64_t)kzm_time_get_nsec(); }

int64_t GetPerformanceFrequency() { return kCounterFrequency; }

void SetFrameTimingMode(FrameTiming *timing, int32_t mode) {
  if (mode < 0 || mode >= kFrameTimingModeCount) return;
  const FrameTimingMode &row = kFrameTimingModes[mode];
  timing->mode = mode;
  timing->rate = row.rate;
  timing->rate_f = (float)row.rate;
  timing->whole_rate = row.whole_rate;
  timing->frame_length = (int64_t)((double)GetPerformanceFrequency() / row.rate);
  timing->frame_start = GetPerformanceCounter();
  timing->next_deadline = timing->frame_start + timing->frame_length;
}

void SetFrameTimingModeByRate(FrameTiming *timing, int32_t rate) {
  for (int32_t mode = 0; mode < kFrameTimingModeCount; ++mode) {
    if (kFrameTimingModes[mode].whole_rate == rate) {
      SetFrameTimingMode(timing, mode);
      return;
    }
  }
}

FrameTiming *GetFrameTiming() {
  static FrameTiming timing = [] {
    FrameTiming first{};
    SetFrameTimingMode(&first, 0);
    return first;
  }();
  return &timing;
}

int32_t GetFramesOfDuration(const FrameTiming *timing, int32_t milliseconds) {
  double frames = (double)milliseconds * timing->rate / 1000.0;
  return (int32_t)(frames < 0 ? frames - 0.5 : frames + 0.5);
}
