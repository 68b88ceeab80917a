// CFrameTimer: figures per frame and per step, kept by the main thread.
#include "app-frame-timer.h"

namespace {

const char *const kStepNames[kFrameStepCount] = {
    "Events", "Network", "P2PNetwork", "I/O", "TL2D Period", "Move", "Sound", "Render", "JacketLoader"};

}  // namespace

CFrameTimer::CFrameTimer() { SetDebugTextTable(&debugText_); }

// The shutdown step has released the table's holder already; this second
// release finds nothing.
CFrameTimer::~CFrameTimer() {
  debugText_.ReleaseFont();
  SetDebugTextTable(nullptr);
}

void CFrameTimer::Add(FrameFigures *figures, int64_t ticks) {
  figures->last = ticks;
  figures->total += ticks;
  if (ticks > figures->longest) figures->longest = ticks;
}

void CFrameTimer::BeginFrame(int64_t now) { frame_start_ = step_start_ = now; }

void CFrameTimer::EndStep(FrameStep step, int64_t now) {
  Add(&steps_[step], now - step_start_);
  step_start_ = now;
}

void CFrameTimer::EndFrame(int64_t now) {
  Add(&frame_, now - frame_start_);
  ++frames_;
}

void CFrameTimer::LeaveOut(int64_t ticks) {
  frame_start_ += ticks;
  step_start_ += ticks;
}

void CFrameTimer::Reset() {
  frame_ = {};
  for (FrameFigures &step : steps_) step = {};
  frame_start_ = step_start_ = frames_ = 0;
}

double CFrameTimer::GetMeanFrame() const {
  return frames_ ? (double)frame_.total / (double)frames_ : 0.0;
}

const char *CFrameTimer::GetStepName(FrameStep step) { return kStepNames[step]; }

CFrameTimer &GetFrameTimer() {
  static CFrameTimer timer;
  return timer;
}
