// Frame-time figures of the main loop: the whole frame (pacing sleep left
// out) and each named step of it, in performance-counter ticks. The timer
// also carries the debug text table, from its first use to process exit.
#ifndef APP_FRAME_TIMER_H
#define APP_FRAME_TIMER_H

#include <cstdint>

#include "app-debug-text.h"

enum FrameStep {
  kFrameStepEvents,
  kFrameStepNetwork,
  kFrameStepP2PNetwork,
  kFrameStepInput,
  kFrameStepPeriod,
  kFrameStepMove,
  kFrameStepSound,
  kFrameStepRender,
  kFrameStepJacketLoader,
  kFrameStepCount
};

struct FrameFigures {
  int64_t last, total, longest;
};

class CFrameTimer {
 public:
  CFrameTimer();
  ~CFrameTimer();
  CFrameTimer(const CFrameTimer &) = delete;
  CFrameTimer &operator=(const CFrameTimer &) = delete;

  void BeginFrame(int64_t now);
  void EndStep(FrameStep step, int64_t now);
  void EndFrame(int64_t now);
  // A wait inside the current step that is no work of the frame, such as
  // matched cabinets waiting for each other, is left out of the step and
  // the frame, as the pacing sleep is.
  void LeaveOut(int64_t ticks);
  // The figures start again; the debug lines stay.
  void Reset();
  DebugTextTable &GetDebugText() { return debugText_; }

  int64_t GetFrameCount() const { return frames_; }
  const FrameFigures &GetFrame() const { return frame_; }
  const FrameFigures &GetStep(FrameStep step) const { return steps_[step]; }
  // Mean frame time in ticks (0 before the first frame).
  double GetMeanFrame() const;
  static const char *GetStepName(FrameStep step);

 private:
  static void Add(FrameFigures *figures, int64_t ticks);

  DebugTextTable debugText_;
  FrameFigures frame_{}, steps_[kFrameStepCount]{};
  int64_t frame_start_ = 0, step_start_ = 0, frames_ = 0;
};

CFrameTimer &GetFrameTimer();

#endif
