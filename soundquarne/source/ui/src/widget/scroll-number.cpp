// The rolling number. Rolling up never shows a negative value; rolling
// down may pass below 0 to reach a negative target.
#include <algorithm>
#include <cstdlib>

#include "ui-scroll-number.h"

// Moves a shown value towards a target by step_ once in every interval_ calls of Update. Set
// switches the roll on, Start only computes a fit and leaves it off, and SetTarget changes the
// goal without touching that switch.
void CScrollNumber::SetTarget(int32_t value, bool jump) {
  target_ = value;
  if (jump) shown_ = value;
}

void CScrollNumber::Set(int32_t shown, int32_t target, int32_t step) {
  shown_ = shown;
  target_ = target;
  step_ = step;
  running_ = true;
}

// A distance of 100 over 30 frames gives step 3 on every update; 15 over 60 gives step 1 on every
// fourth. The result is the step, the interval or, with nothing to fit, the signed distance.
int32_t CScrollNumber::FitToFrames(int32_t frames) {
  int64_t distance = std::llabs(static_cast<int64_t>(shown_) - target_);
  if (distance > 0 && frames > 0) {
    if (distance / frames >= 1) {
      interval_ = 1;
      step_ = static_cast<int32_t>(std::min<int64_t>(distance / frames, INT32_MAX));
      return step_;
    }
    double perFrame = static_cast<double>(distance) / frames;
    interval_ = static_cast<int32_t>(1.0 / perFrame);
    step_ = 1;
    return interval_;
  }
  step_ = 1;
  return static_cast<int32_t>(static_cast<int64_t>(shown_) - target_);
}

int32_t CScrollNumber::Start(int32_t from, int32_t to, int32_t frames) {
  Set(from, to, 1);
  int32_t fit = FitToFrames(frames);
  running_ = false;
  return fit;
}

void CScrollNumber::Update() {
  if (!running_) return;
  if (++counter_ < interval_) return;
  counter_ = 0;
  if (shown_ == target_) return;
  int64_t shown = shown_;
  if (shown < target_) {
    shown = std::max<int64_t>(0, std::min<int64_t>(target_, shown + step_));
  } else {
    shown = std::max<int64_t>(target_, shown - step_);
  }
  shown_ = static_cast<int32_t>(shown);
}
