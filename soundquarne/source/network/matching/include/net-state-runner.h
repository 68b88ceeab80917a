// A state function and its step, both changed for the next frame: a state
// sets what follows and the runner takes it at the start of the next run,
// restarting the frame counters it concerns.
#ifndef NETWORK_NET_STATE_RUNNER_H
#define NETWORK_NET_STATE_RUNNER_H

#include <cstdint>

template <typename Owner>
class NetStateRunner {
 public:
  using State = void (Owner::*)();

  void Init(Owner *owner, State initial) {
    *this = NetStateRunner();
    owner_ = owner;
    current_ = initial;
    enabled_ = true;
  }
  void Run() {
    if (pending_) {
      previous_ = current_;
      current_ = pending_;
      pending_ = nullptr;
      framesInState_ = 0;
    }
    if (stepChange_) {
      step_ = pendingStep_;
      stepChange_ = false;
      framesInStep_ = 0;
    }
    if (!owner_ || !current_ || !enabled_) return;
    (owner_->*current_)();
    ++framesInState_;
    ++framesInStep_;
  }
  void Change(State state) {
    pending_ = state;
    pendingStep_ = 0;
    stepChange_ = true;
  }
  void SetStep(int32_t step) {
    pendingStep_ = step;
    stepChange_ = true;
  }
  // The state that runs next frame.
  bool In(State state) const { return (pending_ ? pending_ : current_) == state; }
  int32_t Step() const { return step_; }
  int32_t FramesInState() const { return framesInState_; }
  int32_t FramesInStep() const { return framesInStep_; }

 private:
  Owner *owner_ = nullptr;
  State current_ = nullptr, previous_ = nullptr, pending_ = nullptr;
  int32_t step_ = 0, pendingStep_ = 0;
  bool stepChange_ = false, enabled_ = false;
  int32_t framesInState_ = 0, framesInStep_ = 0;
};

#endif
