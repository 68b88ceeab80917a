// The list's two scrollers: a position easing towards its target the
// shorter way around a ring of count places.
#include <algorithm>
#include <cmath>

#include "musicselect-list.h"

void MusicListScroller::SetTarget(int32_t target, bool snap) {
  target_ = target;
  if (snap) position_ = (float)std::max(target, 0);
}

void MusicListScroller::Step() {
  if (target_ < 0) return;
  float goal = (float)target_;
  if (count_ > 0 && std::fabs(goal - position_) > count_ / 2.0f)
    goal += goal > position_ ? -(float)count_ : (float)count_;
  if (std::fabs(goal - position_) < 0.01f) {
    position_ = (float)target_;
    return;
  }
  position_ += (goal - position_) * rate_;
  if (count_ > 0) position_ = std::fmod(std::fmod(position_, (float)count_) + count_, (float)count_);
}

float MusicListScroller::GetFraction() const {
  if (count_ == 0 || target_ < 0) return 0;
  return std::clamp(GetPosition() / count_, 0.0f, 1.0f);
}
