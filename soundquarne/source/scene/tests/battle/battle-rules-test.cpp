// The story battle's rules: the enemy's hit points split into segments by
// its thresholds, where the hit points stand among them, the numbers that
// climb toward their values, the segment colours, the enemy table, and the
// rewards of the drained segments with the music-get windows they open,
// the rows the bonus cut-ins stand in and the enemy's shake.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "app-numbers.h"
#include "scene-battle-component.h"

namespace {

// HpSegments is an array and arrives here as a pointer; copying it into a vector makes EXPECT_EQ
// compare the values, not the addresses.
std::vector<int32_t> Segments(const HpSegments segments) { return {segments, segments + kBattleSegments}; }

// With thresholds, a segment's share is the total times its step over the sum of the steps,
// rounded down, and the highest segment takes the rest. For 1001 and thresholds 1, 2, 4 the steps
// are 1, 1, 2: 250, 250, then 501. For 600 and 300, 100, 600 the second step counts as 0, but the
// third still starts from 100: steps 300, 0, 500 give 225, 0, 375.
TEST(BattleSegmentsTest, TheTotalIsSharedByTheThresholdsSteps) {
  struct Case {
    const char *what;
    int32_t total, t[4];
    // An expected {1, 0, 0, 0} is the fallback for no thresholds or a total of 0 or less; the
    // total is not kept then, as 5000 without thresholds gives 1.
    std::vector<int32_t> segments;
  } cases[] = {
      {"three steps", 6000, {1000, 3000, 6000, 0}, {1000, 2000, 3000, 0}},
      {"the rounding's rest to the highest", 1001, {1, 2, 4, 0}, {250, 250, 501, 0}},
      {"thresholds by their size", 600, {-100, -300, 0, 0}, {200, 400, 0, 0}},
      {"one threshold", 5000, {7, 0, 0, 0}, {5000, 0, 0, 0}},
      {"no thresholds", 5000, {0, 0, 0, 0}, {1, 0, 0, 0}},
      {"a total of 0", 0, {1000, 3000, 0, 0}, {1, 0, 0, 0}},
      {"a total below 0", -5, {1000, 3000, 0, 0}, {1, 0, 0, 0}},
      {"the lowest threshold by its size", 300, {INT32_MIN, 0, 0, 0}, {300, 0, 0, 0}},
      {"a threshold below the one before takes nothing", 600, {300, 100, 600, 0}, {225, 0, 375, 0}},
      {"a total below the steps keeps its points", 2, {1000, 2000, 3000, 0}, {0, 0, 2, 0}},
  };
  for (const Case &c : cases) {
    HpSegments out;
    SplitHpSegments(out, c.total, c.t[0], c.t[1], c.t[2], c.t[3]);
    EXPECT_EQ(Segments(out), c.segments) << c.what;
  }
  BattleMember enemy{};
  enemy.max_hp = 6000;
  enemy.hp_phases[0] = 1000;
  enemy.hp_phases[1] = 3000;
  enemy.hp_phases[2] = 6000;
  HpSegments out;
  SplitEnemyHp(out, enemy);
  EXPECT_EQ(Segments(out), (std::vector<int32_t>{1000, 2000, 3000, 0}));
  EXPECT_EQ(CountHpSegments(out), 3);
}

// A segment's fill is what remains above the segments after it. At 5500 the later two hold 5000,
// so 500 of 1000 is left: 0.5. At exactly 5000 the second is already the current one, and full;
// above the total the fraction stays at 1.
TEST(BattleSegmentsTest, TheFirstSegmentDrainsFirst) {
  const HpSegments segments = {1000, 2000, 3000, 0};
  struct Case {
    int32_t hp, index;
    float fraction;
  } cases[] = {
      {6000, 0, 1.0f}, {5500, 0, 0.5f}, {5000, 1, 1.0f}, {1500, 2, 0.5f}, {1, 2, 1.0f / 3000}, {9000, 0, 1.0f},
  };
  for (const Case &c : cases) {
    int32_t index = -1;
    EXPECT_FLOAT_EQ(HpSegmentFraction(segments, c.hp, &index), c.fraction) << c.hp;
    EXPECT_EQ(index, c.index) << c.hp;
    EXPECT_EQ(HpSegmentIndex(segments, c.hp), c.index) << c.hp;
  }
  EXPECT_EQ(HpSegmentIndex(segments, 0), 3) << "all drained: the number of segments";
  EXPECT_EQ(HpSegmentIndex(segments, -40), 3);
  // Thresholds that leave the first segments empty: a drained enemy is
  // past its one segment, so that segment's reward is granted.
  const HpSegments last_only = {0, 0, 0, 5000};
  const int32_t last_reward[kBattleSegments] = {0, 0, 0, 3000 + 0b001};
  EXPECT_EQ(HpSegmentIndex(last_only, 0), 4) << "past the segment, not at the count of segments";
  EXPECT_EQ(MergeDrainedSegmentRewards(last_only, last_reward, 5000, 0), 3001);
  EXPECT_EQ(NextHpSegment(segments, 0), 1);
  EXPECT_EQ(NextHpSegment(segments, 2), -1) << "no points above it";
  EXPECT_EQ(NextHpSegment(segments, -1), -1);
}

// Colours are packed as alpha, red, green, blue from the top byte. The count of segments picks the
// set, so a single bar's first colour differs from a split one's.
TEST(BattleSegmentsTest, OneSegmentIsGreenSeveralTakeTheFourColours) {
  uint32_t colours[kBattleSegments];
  GetHpSegmentColours(1, colours);
  EXPECT_EQ(colours[0], 0xFF94FF00u) << "(148, 255, 0)";
  EXPECT_EQ(colours[1], 0xFFEFEF00u);
  GetHpSegmentColours(3, colours);
  EXPECT_EQ(std::vector<uint32_t>(colours, colours + kBattleSegments),
            (std::vector<uint32_t>{0xFF9F49DEu, 0xFFFFFC1Du, 0xFFFD416Cu, 0xFFF86D02u}));
}

TEST(BattleNumbersTest, ANumberClimbsByATenthThenBy23ThenBy1) {
  // One pass climbs and one falls over the same distance; the sign turns both into the same
  // positive strides.
  for (int32_t sign : {1, -1}) {
    const int32_t target = 1000;
    int32_t shown = target - sign * 600;
    std::vector<int32_t> steps;
    // Settling takes 70 steps, so the cap of 100 only stops a number that never arrives, which
    // then fails instead of looping for ever.
    while (shown != target && steps.size() < 100) {
      const int32_t before = shown;
      StepDisplayedNumber(&shown, target);
      steps.push_back(sign * (shown - before));
    }
    ASSERT_EQ(shown, target) << sign;
    // 600 and 540 away: a tenth; then strides of 23 down to 50 away; then ones.
    EXPECT_EQ(steps[0], 60) << sign;
    EXPECT_EQ(steps[1], 54) << sign;
    size_t i = 2;
    while (i < steps.size() && steps[i] == 23) ++i;
    EXPECT_EQ(i, 2u + 19) << sign;  // 486 - 19 x 23 = 49
    for (; i < steps.size(); ++i) EXPECT_EQ(steps[i], 1) << sign << " step " << i;
    EXPECT_EQ(steps.size(), 2u + 19 + 49) << sign;
  }
  int32_t settled = 5;
  StepDisplayedNumber(&settled, 5);
  EXPECT_EQ(settled, 5);
}

// Addresses are compared, so an equal copy of record 0 would not pass.
TEST(BattleEnemiesTest, IdsOutsideTheTableGiveRecordZero) {
  EXPECT_EQ(&GetBattleEnemy(35), &GetBattleEnemy(0));
  EXPECT_EQ(&GetBattleEnemy(-1), &GetBattleEnemy(0));
  EXPECT_NE(&GetBattleEnemy(34), &GetBattleEnemy(0));
  EXPECT_STREQ(GetBattleDefeatMovie(0), "battle_seq_complete");
  EXPECT_STREQ(GetBattleDefeatMovie(1), "battle_seq_lost");
}

// A reward is the music id times 100 plus one bit per chart: 3001 and 3002 are music 30 and merge
// to 3003, while 4004 is music 40. The segments end at 5000, 3000 and 0 hit points, and only ends
// crossed between before and after count. From 6000 to 0 all three are crossed, but the first
// music found holds and the third is refused.
TEST(BattleMusicGetTest, OnlyTheDrainedSegmentsOfOneMusicAreMerged) {
  const HpSegments segments = {1000, 2000, 3000, 0};
  const int32_t rewards[kBattleSegments] = {3000 + 0b001, 3000 + 0b010, 4000 + 0b100, 0};
  struct Case {
    const char *what;
    int32_t before, after, merged;
  } cases[] = {
      {"nothing drained", 6000, 5500, 0},
      {"the first two", 6000, 2500, 3003},
      {"another music refused", 6000, 0, 3003},
      {"only the third, of its own music", 2500, 0, 4004},
      {"from the second", 4000, 2500, 3002},
  };
  for (const Case &c : cases)
    EXPECT_EQ(MergeDrainedSegmentRewards(segments, rewards, c.before, c.after), c.merged) << c.what;
  // A drained segment without a reward must not fix the music as 0, or the 3002 after it would be
  // refused as another music.
  const int32_t leading_nothing[kBattleSegments] = {0, 3000 + 0b010, 0, 0};
  EXPECT_EQ(MergeDrainedSegmentRewards(segments, leading_nothing, 6000, 2500), 3002) << "music 0 ignored";
}

// The chart bits fill difficulties from the lowest up, so 0b10101 sets places 0, 2 and 4. With all
// five set, the fifth gets an entry of its own.
TEST(BattleMusicGetTest, AllFiveChartsOpenTheWindowTwice) {
  EXPECT_TRUE(BattleMusicGetWindows(3000).empty()) << "no bit left";
  const std::vector<MusicGetEntry> some = BattleMusicGetWindows(3000 + 0b10101);
  ASSERT_EQ(some.size(), 1u);
  EXPECT_TRUE(some[0].shown);
  EXPECT_EQ(some[0].musicId, 30);
  EXPECT_EQ(std::vector<bool>(some[0].difficulties, some[0].difficulties + 5),
            (std::vector<bool>{true, false, true, false, true}));
  EXPECT_EQ(some[0].textKind, 4);

  const std::vector<MusicGetEntry> all = BattleMusicGetWindows(3000 + 0b11111);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(std::vector<bool>(all[0].difficulties, all[0].difficulties + 5),
            (std::vector<bool>{true, true, true, true, false}));
  EXPECT_EQ(std::vector<bool>(all[1].difficulties, all[1].difficulties + 5),
            (std::vector<bool>{false, false, false, false, true}));
  EXPECT_FALSE(BattleMusicGetWindows(1536 * 100 + 1)[0].shown) << "beyond the music ids";
}

// Kinds 1 to 3 take 230 across, kinds 4 and 5 take 140, and y grows by 30 from one to the next. A
// cut-in that would start at 795 goes back to x 105, 150 below the last: from y 60 to 210. One on
// its own stands at x 335.
TEST(BattleCutInsTest, TheBonusCutInsStandInRowsThatWrapAtTheRight) {
  using Row = std::vector<std::vector<int32_t>>;  // kind, member, x, y
  const auto rows = [](const BonusCutInFlags &flags) {
    Row out;
    for (const BonusCutIn &c : PlaceBonusCutIns(flags)) out.push_back({c.kind, c.member, c.x, c.y});
    return out;
  };
  struct Case {
    const char *what;
    BonusCutInFlags flags;
    Row placed;
  };
  BonusCutInFlags support;
  support.slots = 1;
  BonusCutInFlags special;
  special.main_special = true;
  BonusCutInFlags mixed;
  mixed.main_special = mixed.main_bonus = mixed.battle_bonus = true;
  mixed.slots = 2;
  // A slot's special attack comes before its bonus, and the member is the slot plus one: slot 0
  // gives {5, 1} and {4, 1}, slot 1 only {4, 2}.
  mixed.slot_special[0] = mixed.slot_bonus[0] = mixed.slot_bonus[1] = true;
  BonusCutInFlags full;
  full.main_special = full.main_bonus = true;
  full.slots = 4;
  for (int32_t i = 0; i < 4; ++i) full.slot_special[i] = full.slot_bonus[i] = true;
  const Case cases[] = {
      {"nothing to show", BonusCutInFlags(), {}},
      {"the support crews alone, centred", support, {{1, -1, 335, 0}}},
      {"the crew's special attack alone", special, {{3, 0, 335, 0}}},
      {"the battle's bonus passes the edge: the next row",
       mixed,
       {{3, 0, 105, 0}, {2, 0, 335, 30}, {1, -1, 565, 60}, {1, -1, 105, 210}, {5, 1, 335, 240}, {4, 1, 475, 270},
        {4, 2, 615, 300}}},
      {"every slot's two: two rows wrap",
       full,
       {{3, 0, 105, 0}, {2, 0, 335, 30}, {1, -1, 565, 60}, {5, 1, 105, 210}, {4, 1, 245, 240}, {5, 2, 385, 270},
        {4, 2, 525, 300}, {5, 3, 665, 330}, {4, 3, 105, 480}, {5, 4, 245, 510}, {4, 4, 385, 540}}},
  };
  for (const Case &c : cases) EXPECT_EQ(rows(c.flags), c.placed) << c.what;
}

TEST(BattleShakeTest, AHitShakesTheEnemyFiveStepsBackToRest) {
  SeedRandom(7);
  EnemyShake shake;
  UpdateEnemyShake(&shake, nullptr, false);
  EXPECT_EQ(shake.kind, 0) << "no hit, no shake";
  std::vector<int32_t> steps;
  // The fifth update ends the shake although a hit comes with it, so that blow is not kept for a
  // new shake.
  for (int32_t frame = 0; frame < 5; ++frame) {
    // A blow landing while it shakes does not start it again.
    UpdateEnemyShake(&shake, nullptr, true);
    steps.push_back(shake.step);
    EXPECT_EQ(shake.kind == 2 || shake.kind == 3, frame < 4) << frame;
  }
  EXPECT_EQ(steps, (std::vector<int32_t>{1, 2, 3, 4, 0}));
  EXPECT_EQ(shake.kind, 0) << "at rest after the last step";
  struct Step {
    float scale, radians;
  } expected[] = {{0.9f, 0.0872665f}, {0.88f, 0.0523599f}, {0.85f, 0.0174533f}, {0.98f, 0.0087266f}, {1.0f, 0.0f}};
  // The angles are 5, 3, 1, 0.5 and 0 degrees in radians; the scale is smallest at the third step
  // and back at 1 at the last.
  for (int32_t i = 0; i < kBattleShakeSteps; ++i) {
    EXPECT_FLOAT_EQ(GetBattleShakeStep(i).scale, expected[i].scale) << i;
    EXPECT_FLOAT_EQ(GetBattleShakeStep(i).radians, expected[i].radians) << i;
  }
  EXPECT_FLOAT_EQ(GetBattleShakeStep(9).scale, 1.0f) << "outside the steps: at rest";
}

}  // namespace
