// The option rows of the skill level select: hi-speed by either knob and
// BT-A, the lane colours, the timing display and the timings.
#include "gamehelper-player.h"
#include "skill-model/skill-fixture.h"
#include "scene-skill-options.h"

namespace skill_test {
namespace {

using SkillOptionsTest = SkillCourseTest;

// The expected values rest on two scales. Hi-speed is stored with 100000000 as 1.0, and a left
// step is 0.1, so -1 from 1.0 gives 90000000. The right knob counts in tempo: 1.0 at 150 is 150,
// 15 more is 165, and 165 / 150 gives 1.1. BT-A stores the product instead, 2.0 at 150 being a
// lane speed of 300.
TEST_F(SkillOptionsTest, HiSpeedRow) {
  struct Case {
    int32_t hispeed, lanespeed;
    SkillOptionInput input;
    int32_t bpm;
    bool changed;
    int32_t hispeedAfter, lanespeedAfter;
  } cases[] = {
      {800000000, 0, {1, 0, 1, false}, 150, false, 800000000, 0},  // 8.0 turned up stays
      {0, 0, {-1, 0, -1, false}, 150, true, 90000000, 0},          // 0 reads as 1.0
      {100000000, 0, {0, 15, 15, false}, 150, true, 110000000, 0},  // right: by the tempo
      {50000000, 0, {0, -5, -5, false}, 150, false, 50000000, 0},   // already the lowest
      {200000000, 0, {0, 0, 0, true}, 150, true, 200000000, 300},   // BT-A: the lane speed
      {200000000, 300, {0, 0, 0, true}, 150, true, 200000000, 0},   // and off again
      {200000000, 0, {1, 0, 1, false}, 0, false, 200000000, 0},     // no music: nothing
  };
  for (const Case &c : cases) {
    // Zeroed for each row, so no lane speed left by BT-A reaches the next case.
    PlayerSettingData settings = {};
    settings.hispeed = c.hispeed;
    settings.lanespeed = c.lanespeed;
    EXPECT_EQ(ApplySkillOptionRow(kSkillRowHiSpeed, c.input, c.bpm, &settings), c.changed) << c.hispeed;
    EXPECT_EQ(settings.hispeed, c.hispeedAfter) << c.hispeed;
    EXPECT_EQ(settings.lanespeed, c.lanespeedAfter) << c.hispeed;
  }
}

TEST_F(SkillOptionsTest, ColourDisplayAndTimingRows) {
  PlayerSettingData s = {};
  s.eff_c_left = 0;
  s.eff_c_right = 3;
  // Both colours wrap between 0 and 3, each by its own knob. A turn of 2 still moves one colour:
  // the right goes from 3 to 0, where two steps would have ended on 1.
  EXPECT_TRUE(ApplySkillOptionRow(kSkillRowLaneColour, {-1, 2, 1, false}, 150, &s));
  EXPECT_EQ(s.eff_c_left, 3);
  EXPECT_EQ(s.eff_c_right, 0);
  // The display wraps as well, from 4 back to 0, and a frame without a turn reports no change.
  s.early_late_disp = 4;
  EXPECT_TRUE(ApplySkillOptionRow(kSkillRowTimingDisplay, {0, 1, 1, false}, 150, &s));
  EXPECT_EQ(s.early_late_disp, 0);
  EXPECT_FALSE(ApplySkillOptionRow(kSkillRowTimingDisplay, {0, 0, 0, false}, 150, &s));
  // Turning the right knob down raises draw_adjust. It stops at 40000 without wrapping, and the
  // same turn made again there reports no change.
  s.draw_adjust = 39000;
  EXPECT_TRUE(ApplySkillOptionRow(kSkillRowTiming, {0, -1, -1, false}, 150, &s));
  EXPECT_EQ(s.draw_adjust, 40000);
  EXPECT_FALSE(ApplySkillOptionRow(kSkillRowTiming, {0, -1, -1, false}, 150, &s));
  // The left knob of this row works on a player parameter rather than on draw_adjust; a turn of 3
  // takes it from 15 to 16.
  SetPlayerParam(1, 50, 15);
  EXPECT_TRUE(ApplySkillOptionRow(kSkillRowTiming, {3, 0, 3, false}, 150, &s));
  EXPECT_EQ(GetPlayerParam(1, 50), 16);
  EXPECT_FALSE(ApplySkillOptionRow(2, {3, 3, 3, true}, 150, &s)) << "another row ignores the knobs";
}

TEST_F(SkillOptionsTest, FxButtonsActWhenLetGoAndThePairMovesNoRow) {
  struct Frame {
    SkillFxFrame input;
    SkillFxRelease release;
  };
  // Once both buttons have been down together, neither release is reported: not FX-R let go while
  // FX-L is still held, nor FX-L let go after it.
  const std::vector<Frame> leftHeldThenRight = {{{true, true, false, false, false}, kSkillFxNone},
                                                {{false, true, true, true, true}, kSkillFxNone},
                                                {{false, true, false, false, false}, kSkillFxNone},
                                                {{false, false, false, false, false}, kSkillFxNone}};
  // The release is reported in the one frame where the button goes up; the idle frame after it
  // gives none again.
  const std::vector<Frame> leftAlone = {{{true, true, false, false, false}, kSkillFxNone},
                                        {{false, true, false, false, false}, kSkillFxNone},
                                        {{false, false, false, false, false}, kSkillFxLeftReleased},
                                        {{false, false, false, false, false}, kSkillFxNone}};
  for (const std::vector<Frame> *frames : {&leftHeldThenRight, &leftAlone}) {
    // The step remembers earlier frames in this object, so each sequence needs a fresh one.
    SkillFxButtons buttons;
    int n = 0;
    for (const Frame &f : *frames) EXPECT_EQ(StepSkillFxButtons(&buttons, f.input), f.release) << n++;
  }
}

}  // namespace
}  // namespace skill_test
