// The play options the skill level select changes in the option panel:
// the knob and BT-A rules of the hi-speed, lane colour, timing display and
// timing rows.
#ifndef SCENE_SKILL_OPTION_ROWS_H
#define SCENE_SKILL_OPTION_ROWS_H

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

#endif
