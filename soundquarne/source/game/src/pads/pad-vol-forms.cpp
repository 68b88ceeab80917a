// The knob forms over a cursor or the raw delta: direction hysteresis,
// fine steps with a carried rest, a sensitivity-scaled value, an index.
#include "pads/pad-input.h"
#include "play-pads.h"

namespace {

// Turns the snapshot's knob deltas into filtered movement, whole steps, a scaled value or an
// index. Each Update reads the delta once per call and keeps its own state between frames, so it
// should run once a frame, after the snapshot is taken.
constexpr int32_t kDirectionHoldFrames = 10;
constexpr int32_t kDiffStepUnits = 1024;
constexpr int32_t kMaxVolExSensitivity = 3;

int32_t SignOf(int32_t value) { return (value > 0) - (value < 0); }

}  // namespace

cPadVolAR::cPadVolAR(int32_t knob, int32_t min, int32_t max, int32_t scale, bool wrap)
    : cPadVol(knob, min, max, scale, wrap) {}

void cPadVolAR::Update() {
  if (!enabled_) return;
  previous_ = position_;
  int32_t raw = GetKnobDelta16(knob_) * scale_;
  int32_t sign = SignOf(raw);
  // The first turn sets the direction at once. A reversal needs ten opposing frames, and until
  // then its movement is dropped; the tenth flips the direction and passes its own delta. Still
  // frames leave the count alone, while a frame in the old direction clears it.
  if (sign != 0 && sign != direction_) {
    if (direction_ == 0 || ++hold_ >= kDirectionHoldFrames) {
      direction_ = sign;
      hold_ = 0;
    }
  } else if (sign != 0) {
    hold_ = 0;
  }
  filtered_ = sign == direction_ ? raw : 0;
  delta_ = filtered_;
  position_ = KeepInRange(position_ + delta_, min_, max_, wrap_);
}

cPadVolDiff::cPadVolDiff(int32_t knob, int32_t divisor)
    : cPadVol(knob, 0, 1, 1, false), divisor_(divisor) {}

void cPadVolDiff::Update() {
  steps_ = 0;
  if (!enabled_) return;
  delta_ = GetKnobDelta16(knob_);
  // The rest is carried so slow turns are not lost: divisor 100 and delta 15 give 1500 units, one
  // step and 476 kept.
  int32_t units = remainder_ + delta_ * divisor_;
  steps_ = units / kDiffStepUnits;
  remainder_ = units % kDiffStepUnits;
}

cPadVolEx::cPadVolEx(int32_t sensitivity)
    : sensitivity_(sensitivity > kMaxVolExSensitivity ? kMaxVolExSensitivity : sensitivity) {}

void cPadVolEx::Update() {
  value_ = enabled_ ? GetKnobDelta16(2) * (sensitivity_ + 1) : 0;
}

cPadIvol::cPadIvol(int32_t knob, int32_t index, int32_t count, int32_t unit, bool wrap)
    : knob_(knob), unit_(unit), wrap_(wrap) {
  if (wrap) {
    max_ = count * unit;
    min_ = index * unit;
    // Starting mid-unit keeps small jitter on the same index: index 2 with unit 10 starts at 25.
    position_ = index * unit + unit / 2;
  } else {
    max_ = count * unit + unit / 2;
    min_ = index * unit - unit / 2;
    position_ = min_;
  }
}

void cPadIvol::Update() {
  if (!enabled_) return;
  int32_t delta = GetKnobDelta16(knob_);
  position_ = KeepInRange(position_ + delta, min_, max_, wrap_);
  if (delta != 0) {
    direction_ = SignOf(delta);
    hold_ = 0;
  } else if (++hold_ >= kDirectionHoldFrames) {
    direction_ = 0;
  }
}

int32_t cPadIvol::GetIndex() const { return unit_ > 0 ? position_ / unit_ : 0; }
