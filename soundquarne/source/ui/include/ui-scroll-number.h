// A displayed integer that rolls toward its target instead of jumping:
// each update moves the shown value by a step, every frame or every n-th
// frame, until it reaches the target. Owners call Update once a frame and
// draw GetValue themselves. Main thread only.
#ifndef UI_SCROLL_NUMBER_H
#define UI_SCROLL_NUMBER_H

#include <cstdint>

class CScrollNumber {
 public:
  CScrollNumber() = default;
  virtual ~CScrollNumber() = default;

  // With jump the shown value is the target at once.
  void SetTarget(int32_t value, bool jump);
  // Running again.
  void Set(int32_t shown, int32_t target, int32_t step);
  // Spreads the distance over the frames: the step when at least one unit
  // moves a frame, else the interval; with no distance or no frames, the
  // signed difference shown - target.
  int32_t FitToFrames(int32_t frames);
  // Set and fit, left stopped: the owner starts it with SetRunning(true).
  int32_t Start(int32_t from, int32_t to, int32_t frames);
  void SetRunning(bool running) { running_ = running; }
  void Update();

  int32_t GetValue() const { return shown_; }
  int32_t GetTarget() const { return target_; }
  int32_t GetStep() const { return step_; }
  void SetStep(int32_t step) { step_ = step; }
  int32_t GetInterval() const { return interval_; }
  bool IsRunning() const { return running_; }
  bool IsDone() const { return shown_ == target_; }

 private:
  int32_t shown_ = 100;
  int32_t target_ = 100;
  int32_t step_ = 1;
  int32_t interval_ = 1;
  int32_t counter_ = 0;
  bool running_ = true;
};

#endif
