// Knobs counted in detent-like steps of their absolute angle.
#include <cstdlib>

#include "pads/pad-input.h"
#include "play-pads.h"

namespace {

constexpr int32_t kLevelSteps[kKnobLevels] = {85, 128, 170};
constexpr int32_t kQuietFrames = 60;
// A jump wider than a third of a turn is a glitch or a wrap, not a turn.
constexpr int32_t kLargestCountedJump = 341;

int32_t LevelStep(int32_t level) {
  return kLevelSteps[level >= 0 && level < kKnobLevels ? level : 0];
}

// The offset of an angle from the base, as the shorter way round.
int32_t WrapOffset(int32_t offset) {
  while (offset < -511) offset += kKnobAngleUnits;
  while (offset > 512) offset -= kKnobAngleUnits;
  return offset;
}

bool SameSideOrZero(int32_t a, int32_t b) { return a == 0 || b == 0 || (a < 0) == (b < 0); }

}  // namespace

cPadTickVol::cPadTickVol(int32_t knob, int32_t level)
    : cPadTickVol(knob, LevelStep(level), kQuietFrames) {}

cPadTickVol::cPadTickVol(int32_t knob, int32_t step, int32_t quietLimit)
    : knob_(knob), step_(step), quietLimit_(quietLimit), base_(ReadKnobAngle(knob)) {}

void cPadTickVol::Update() {
  steps_ = 0;
  if (!enabled_) return;
  int32_t angle = ReadKnobAngle(knob_);
  int32_t offset = WrapOffset(angle - base_);
  if (std::abs(offset - lastOffset_) > 1) {
    quiet_ = 0;
    int32_t q = step_ > 0 ? offset / step_ : 0;
    int32_t r = step_ > 0 ? offset % step_ : offset;
    if (q != 0) {
      bool counted = std::abs(offset) <= kLargestCountedJump && SameSideOrZero(offset, lastOffset_);
      if (counted) steps_ = q;
      base_ = angle - r;
      offset = r;
    }
  } else if (++quiet_ >= quietLimit_) {
    base_ = angle;
  }
  lastOffset_ = offset;
}
