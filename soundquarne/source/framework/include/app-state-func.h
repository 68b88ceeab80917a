// CStateFuncHolder: runs an owner's member-function states, one step a
// frame. States are told apart by identity. A new state or step waits
// until the next Step: first a pending state becomes current (the old one
// becomes the previous state, frames in the state restart at 0), then a
// pending step (frames in the step restart at 0); then, with an owner, a
// state and the runner enabled, the state runs and both counts grow by 1.
// A state may be kept as the return state and gone back to later.
#ifndef APP_STATE_FUNC_H
#define APP_STATE_FUNC_H

#include <cstdint>

template <class Owner, class... Args>
class CStateFuncHolder {
  static_assert(sizeof...(Args) <= 2, "states take at most two arguments");

 public:
  using State = void (Owner::*)(Args...);

  // The first state is current at once; everything else cleared, enabled.
  void Init(Owner *owner, State first) {
    *this = CStateFuncHolder();
    owner_ = owner;
    state_ = first;
    enabled_ = true;
  }
  void SetNextState(State state, int32_t step = 0) {
    next_state_ = state;
    has_next_state_ = true;
    SetStep(step);
  }
  void SetStep(int32_t step) {
    next_step_ = step;
    has_next_step_ = true;
  }
  void SetSubState(int32_t step) { SetStep(step); }
  void SetReturnState(State state) { return_state_ = state; }
  // The return state becomes the next state (step 0) and is cleared;
  // nothing happens without one.
  void ChangeToReturnState() {
    if (!return_state_) return;
    SetNextState(return_state_, 0);
    return_state_ = nullptr;
  }
  void GoToStoredState() { ChangeToReturnState(); }
  void SetEnabled(bool enabled) { enabled_ = enabled; }

  void Step(Args... args) {
    if (has_next_state_) {
      previous_state_ = state_;
      state_ = next_state_;
      has_next_state_ = false;
      next_state_ = nullptr;
      frames_in_state_ = 0;
    }
    if (has_next_step_) {
      step_ = next_step_;
      has_next_step_ = false;
      frames_in_step_ = 0;
    }
    if (!owner_ || !state_ || !enabled_) return;
    (owner_->*state_)(args...);
    ++frames_in_state_;
    ++frames_in_step_;
  }

  Owner *GetOwner() const { return owner_; }
  State GetState() const { return state_; }
  State GetPreviousState() const { return previous_state_; }
  State GetReturnState() const { return return_state_; }
  bool IsState(State state) const { return state_ == state; }
  bool IsStatePending() const { return has_next_state_; }
  // The state the next step applies; null when none is pending.
  State GetNextState() const { return has_next_state_ ? next_state_ : nullptr; }
  bool IsEnabled() const { return enabled_; }
  int32_t GetStep() const { return step_; }
  int32_t GetFramesInState() const { return frames_in_state_; }
  int32_t GetFramesInStep() const { return frames_in_step_; }
  bool IsFirstFrame() const { return frames_in_state_ == 0; }

 private:
  Owner *owner_ = nullptr;
  State state_ = nullptr;
  State previous_state_ = nullptr;
  State return_state_ = nullptr;
  State next_state_ = nullptr;
  bool has_next_state_ = false;
  int32_t step_ = 0;
  int32_t next_step_ = 0;
  bool has_next_step_ = false;
  bool enabled_ = false;
  int32_t frames_in_state_ = 0;
  int32_t frames_in_step_ = 0;
};

#endif
