// The skill level select's option rules. Hi-speed is stored times 10^8;
// 0 reads as 1.0.
#include "scene-skill-options.h"

#include <algorithm>
#include <cmath>

#include "gamehelper-player.h"

namespace {

// Changes one player option from knob turns and the BT-A button, and tells when an FX button press
// ends. ApplySkillOptionRow picks the rule for the row, and that rule edits the settings in place,
// apart from the sound timing, which goes to a player parameter. The result tells the caller
// whether something changed. StepSkillFxButtons is independent of the rows and keeps its state
// between frames in the caller's struct.
constexpr double kSkillHiSpeedUnit = 100000000.0;
constexpr double kSkillLowestSpeed = 0.5, kSkillHighestSpeed = 8.0;
constexpr int32_t kSkillTimingUnit = 2500, kSkillTimingLimit = 40000;
constexpr int32_t kSkillSoundTimingList = 1, kSkillSoundTimingIndex = 50, kSkillSoundTimingLimit = 16;

// Reduces a turn of any size to one step. Zero would give 1, so callers rule it out first.
int32_t KnobSign(int32_t delta) { return delta >= 0 ? 1 : -1; }

double ReadSkillHiSpeed(const PlayerSettingData &s) {
  return s.hispeed == 0 ? 1.0 : s.hispeed / kSkillHiSpeedUnit;
}

bool StoreSkillHiSpeed(double was, double speed, PlayerSettingData *s) {
  speed = std::clamp(speed, kSkillLowestSpeed, kSkillHighestSpeed);
  if (speed == was) return false;
  // The highest speed, 8.0, is stored as 800000000, which fits in 32 bits. The cast cuts off any
  // fraction.
  s->hispeed = (int32_t)(speed * kSkillHiSpeedUnit);
  return true;
}

bool ApplySkillHiSpeed(const SkillOptionInput &in, int32_t bpm, PlayerSettingData *s) {
  if (bpm <= 0) return false;
  const double h = ReadSkillHiSpeed(*s);
  // Left moves in tenths and drops finer parts: 1.25 turned by 1 gives trunc(13.6) * 0.1 = 1.3.
  // The added 0.1 keeps a value stored just under a tenth from losing a step.
  if (in.left != 0) return StoreSkillHiSpeed(h, std::trunc(h * 10 + in.left + 0.1) * 0.1, s);
  // Right changes speed times tempo by one per unit: at 200 bpm a turn of 10 adds 0.05, so 200
  // becomes 210.
  if (in.right != 0) return StoreSkillHiSpeed(h, h + (double)in.right / bpm, s);
  if (!in.btA) return false;
  // BT-A switches the lane speed between 0 and tempo times hi-speed, for example 180 * 2.5 = 450.
  s->lanespeed = s->lanespeed != 0 ? 0 : (int32_t)((uint32_t)bpm * h);
  return true;
}

int32_t WrapSkillOption(int32_t value, int32_t step, int32_t count) {
  // C++ remainders keep the sign of the dividend, so count is added before the second one: 0
  // stepped by -1 among 4 gives -1, then 3.
  return ((value + step) % count + count) % count;
}

bool ApplySkillLaneColour(const SkillOptionInput &in, PlayerSettingData *s) {
  if (in.left != 0) s->eff_c_left = WrapSkillOption(s->eff_c_left, KnobSign(in.left), 4);
  if (in.right != 0) s->eff_c_right = WrapSkillOption(s->eff_c_right, KnobSign(in.right), 4);
  return in.left != 0 || in.right != 0;
}

bool ApplySkillTimingDisplay(const SkillOptionInput &in, PlayerSettingData *s) {
  if (in.either == 0) return false;
  const int32_t was = s->early_late_disp;
  s->early_late_disp = WrapSkillOption(was, KnobSign(in.either), 5);
  return s->early_late_disp != was;
}

bool ApplySkillTiming(const SkillOptionInput &in, PlayerSettingData *s) {
  if (in.right != 0) {
    const int32_t was = s->draw_adjust;
    // Turning right lowers the value, by 2500 per unit, with 16 steps to either limit. A right
    // turn also keeps the left knob from being read in this call.
    s->draw_adjust = std::clamp(was - in.right * kSkillTimingUnit, -kSkillTimingLimit, kSkillTimingLimit);
    return s->draw_adjust != was;
  }
  if (in.left == 0) return false;
  const int32_t was = GetPlayerParam(kSkillSoundTimingList, kSkillSoundTimingIndex);
  const int32_t value = std::clamp(was + in.left, -kSkillSoundTimingLimit, kSkillSoundTimingLimit);
  if (value == was) return false;
  SetPlayerParam(kSkillSoundTimingList, kSkillSoundTimingIndex, value);
  return true;
}

}  // namespace

bool ApplySkillOptionRow(int32_t row, const SkillOptionInput &input, int32_t bpmMax, PlayerSettingData *settings) {
  if (!settings) return false;
  switch (row) {
    case kSkillRowHiSpeed: return ApplySkillHiSpeed(input, bpmMax, settings);
    case kSkillRowLaneColour: return ApplySkillLaneColour(input, settings);
    case kSkillRowTimingDisplay: return ApplySkillTimingDisplay(input, settings);
    case kSkillRowTiming: return ApplySkillTiming(input, settings);
    default: return false;
  }
}

SkillFxRelease StepSkillFxButtons(SkillFxButtons *b, const SkillFxFrame &f) {
  // Releases are judged on the armed flags of the former frame, before the lines below clear them.
  const bool leftReleased = b->leftArmed && !f.leftHeld, rightReleased = b->rightArmed && !f.rightHeld;
  // A press arms the button and holding keeps it armed. A pair disarms both, so letting go
  // afterwards reports nothing.
  b->leftArmed = (b->leftArmed || f.leftDown) && f.leftHeld && !f.pair;
  b->rightArmed = (b->rightArmed || f.rightDown) && f.rightHeld && !f.pair;
  // When both are let go in one frame, left is reported and right is dropped.
  return leftReleased ? kSkillFxLeftReleased : rightReleased ? kSkillFxRightReleased : kSkillFxNone;
}
