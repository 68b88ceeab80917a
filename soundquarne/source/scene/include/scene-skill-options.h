// The play options the skill level select changes in the option panel:
// the knob and BT-A rules of the hi-speed, lane colour, timing display and
// timing rows.
#ifndef SCENE_SKILL_OPTIONS_H
#define SCENE_SKILL_OPTIONS_H

#include <cstdint>

#include "gamedata-fixed-tables.h"

enum { kSkillRowHiSpeed = 1, kSkillRowLaneColour = 4, kSkillRowTimingDisplay = 5, kSkillRowTiming = 6 };

struct SkillOptionInput {
  int32_t left, right, either;  // knob deltas
  bool btA;                     // BT-A went down
};

// Applies the row's rule; true when the row changed (the lane colours
// count every turn). bpmMax 0 (no music shown) leaves the hi-speed row
// alone, there being no tempo to reckon with.
bool ApplySkillOptionRow(int32_t row, const SkillOptionInput &input, int32_t bpmMax, PlayerSettingData *settings);

// FX-L and FX-R in the option panel act when let go: a button is armed
// when it goes down and stays armed while held; the FX pair (one held,
// the other going down) disarms both, so that it closes the panel without
// moving a row.
struct SkillFxButtons {
  bool leftArmed = false, rightArmed = false;
};
struct SkillFxFrame {
  bool leftDown, leftHeld, rightDown, rightHeld, pair;
};
enum SkillFxRelease { kSkillFxNone, kSkillFxLeftReleased, kSkillFxRightReleased };
// The frame's release (FX-L's first), and the buttons armed for the next.
SkillFxRelease StepSkillFxButtons(SkillFxButtons *buttons, const SkillFxFrame &frame);

#endif
