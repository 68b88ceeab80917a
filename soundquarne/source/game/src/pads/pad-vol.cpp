// Knob cursors inside a range.
#include <cmath>

#include "pads/pad-input.h"
#include "play-pads.h"

// Adds scaled knob deltas to a position and holds it between min_ and max_, wrapping or stopping
// at the ends. A wrap moves by one span, so in 0..100 a position of 105 becomes 5 and -5 becomes
// 95. Both constructors start from 0 clamped into the range.
int32_t KeepInRange(int32_t position, int32_t min, int32_t max, bool wrap) {
  if (position < min) position = wrap ? position + (max - min) : min;
  if (position > max) position = wrap ? min + (position - max) : max;
  return position;
}

cPadVol::cPadVol(int32_t knob, double minFraction, double maxFraction, int32_t unit)
    : knob_(knob),
      min_((int32_t)std::trunc(unit * minFraction)),
      max_((int32_t)std::trunc(unit * maxFraction)),
      scale_(1),
      unit_(unit),
      wrap_(false) {
  SetPosition(0);
}

cPadVol::cPadVol(int32_t knob, int32_t min, int32_t max, int32_t scale, bool wrap)
    : knob_(knob), min_(min), max_(max), scale_(scale), previous_(min), unit_(1), wrap_(wrap) {
  SetPosition(0);
}

// Clearing the delta keeps the last movement from being read again while Update is skipped; the
// position stays.
void cPadVol::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (!enabled) delta_ = 0;
}

void cPadVol::Update() {
  if (!enabled_) return;
  previous_ = position_;
  delta_ = GetKnobDelta16(knob_) * scale_;
  position_ = KeepInRange(position_ + delta_, min_, max_, wrap_);
}

void cPadVol::SetPosition(int32_t value) {
  position_ = value < min_ ? min_ : value > max_ ? max_ : value;
}

void cPadVol::SetPositionFraction(double x) { SetPosition((int32_t)std::trunc(unit_ * x)); }

void cPadVol::SetMin(double x) {
  min_ = (int32_t)std::trunc(unit_ * x);
  // The other bound is pushed along so min_ never exceeds max_. The position itself is not moved
  // here.
  if (min_ > max_) max_ = min_;
}

void cPadVol::SetMax(double x) {
  max_ = (int32_t)std::trunc(unit_ * x);
  if (max_ < min_) min_ = max_;
}
