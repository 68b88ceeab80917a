// The story radar's stamp slots, hand-outs and currency totals.
#include <string>
#include <vector>

#include "gamehelper-player.h"
#include "scene-story-radar-model.h"
#include "story/story-fixture.h"

namespace gamedata_test {
namespace {

// A definition of `steps` steps of 100 x step blocks each.
std::string Blocks(int32_t steps) {
  // Every step gets its own amount, so a slot filled from the wrong step shows up in its blocks.
  // Three steps give "1:B:100 2:B:200 3:B:300 ".
  std::string text;
  for (int32_t s = 1; s <= steps; ++s) text += std::to_string(s) + ":B:" + std::to_string(100 * s) + " ";
  return text;
}

TEST(StoryRadarSheetTest, SlotsFollowTheMissionIndex) {
  // The last slot takes the goal clip, so slot 1 is stamp_goal_usr in a stage of two steps but
  // stamp_02_usr in one of three. Seven steps still fill only five slots.
  struct Row {
    int32_t steps, index, first, step_count, current_slot;
    const char *current_clip;
  } rows[] = {
      {7, 6, 2, 5, 4, "stamp_goal_usr"},  // steps 2 to 6, the current on the goal
      {7, 5, 1, 5, 3, "stamp_04_usr"},
      {7, 0, 1, 5, 0, "stamp_01_usr"},
      {5, 4, 1, 5, 4, "stamp_goal_usr"},
      {3, 1, 1, 3, 1, "stamp_02_usr"},
      {3, -2, 1, 3, 0, "stamp_01_usr"},  // a negative index counts as 0
      {2, 1, 1, 2, 1, "stamp_goal_usr"},
  };
  for (const Row &r : rows) {
    StoryRadarSheet sheet;
    ASSERT_TRUE(BuildStoryRadarSheet(Blocks(r.steps).c_str(), r.index, 0, &sheet));
    EXPECT_EQ(sheet.steps, r.steps);
    EXPECT_EQ(sheet.first, r.first) << r.steps << " " << r.index;
    EXPECT_EQ(sheet.step_count, r.step_count);
    EXPECT_EQ(sheet.current_slot, r.current_slot) << r.steps << " " << r.index;
    EXPECT_STREQ(StoryRadarStampClip(sheet.current_slot, sheet.step_count), r.current_clip);
    // For seven steps at index 6 this runs from slot 0 with step 2 and 200 blocks to slot 4 with
    // step 6 and 600.
    for (int32_t s = 0; s < sheet.step_count && sheet.first + s <= r.steps; ++s) {
      EXPECT_EQ(sheet.slots[s].step, sheet.first + s);
      EXPECT_EQ(sheet.slots[s].blocks, 100 * (sheet.first + s));
    }
  }
  // Valid slots run from 0 to step_count - 1; anything outside answers null.
  EXPECT_EQ(StoryRadarStampClip(5, 5), nullptr);
  EXPECT_EQ(StoryRadarStampClip(-1, 5), nullptr);
}

TEST(StoryRadarSheetTest, NoDefinitionBuildsNothing) {
  StoryRadarSheet sheet;
  EXPECT_FALSE(BuildStoryRadarSheet(nullptr, 0, 0, &sheet));
  EXPECT_FALSE(BuildStoryRadarSheet("", 0, 0, &sheet));
  EXPECT_EQ(sheet.step_count, 0);
  // Without story data no stage has a reward text.
  EXPECT_FALSE(BuildStageRadarSheet(1, 0, 0, &sheet));
  EXPECT_EQ(sheet.step_count, 0);
}

TEST(StoryRadarSheetTest, HandoutsByRewardKind) {
  struct Row {
    const char *text;
    std::vector<StoryRadarHandout> handouts;
  } rows[] = {
      {"1:A:2567 1:A:2566", {kHandoutCard1, kHandoutCard2}},  // two cards: the window twice
      {"1:A:2567", {kHandoutCard1}},
      {"1:B:300", {kHandoutCurrency}},
      {"1:I:4", {kHandoutCrew}},
  };
  for (const Row &r : rows) {
    StoryMissionReward reward;
    ClearStoryMissionReward(&reward);
    MergeStoryMissionStep(1, r.text, &reward, 0, false, false);
    StoryRadarHandout out[kStoryRadarMaxHandouts];
    int32_t n = PlanStoryRadarHandouts(reward, out);
    // Only the first n entries of the buffer are filled. Comparing them as a vector checks the
    // number of handouts and their order together.
    EXPECT_EQ(std::vector<StoryRadarHandout>(out, out + n), r.handouts) << r.text;
  }
  StoryMissionReward reward;
  ClearStoryMissionReward(&reward);
  StoryRadarHandout out[kStoryRadarMaxHandouts];
  // The kind decides which window comes first: an appeal card reward shows its cards before the
  // music, a music reward shows the music before its card. A zero card or music number adds no
  // handout.
  struct Kind {
    int32_t kind, card1, card2, music;
    std::vector<StoryRadarHandout> handouts;
  } kinds[] = {
      {kMissionRewardAppealCard, 5, 6, 101, {kHandoutCard1, kHandoutCard2, kHandoutMusic}},
      {kMissionRewardMusic, 5, 0, 101, {kHandoutMusic, kHandoutCard1}},
      {kMissionRewardMusic, 0, 0, 101, {kHandoutMusic}},
      {kMissionRewardFirstClearCrew, 0, 0, 0, {kHandoutCrew}},
      {kMissionRewardSkillTicket, 0, 0, 0, {kHandoutTicket}},
      {kMissionRewardKL, 0, 0, 0, {kHandoutCurrency}},
  };
  // The reward is cleared once above and then reused, so each row writes all four fields to leave
  // nothing from the row before.
  for (const Kind &k : kinds) {
    reward.kind = k.kind;
    reward.appeal_card1 = k.card1;
    reward.appeal_card2 = k.card2;
    reward.music = k.music;
    int32_t n = PlanStoryRadarHandouts(reward, out);
    EXPECT_EQ(std::vector<StoryRadarHandout>(out, out + n), k.handouts) << k.kind;
  }
}

TEST(StoryRadarSheetTest, TotalsGiveTheLastAdditionOrAll) {
  StoryMissionReward a, b;
  ClearStoryMissionReward(&a);
  ClearStoryMissionReward(&b);
  a.blocks = 300;
  a.packets = 50;
  b.blocks = 200;
  // The two additions make 500 blocks, the last one 200. Taking the last leaves 300, which the
  // later call for everything returns. The second addition had no packets, so asking for the last
  // gives 0 while the 50 from the first stay in the total.
  CStoryRadarTotals totals;
  totals.Add(a);
  totals.Add(b);
  EXPECT_EQ(totals.TakeBlocks(false), 200);
  EXPECT_EQ(totals.TakeBlocks(false), 0) << "the addition is taken once";
  EXPECT_EQ(totals.TakePackets(false), 0);
  EXPECT_EQ(totals.TakeBlocks(true), 300);
  EXPECT_EQ(totals.TakePackets(true), 50);
  EXPECT_EQ(totals.TakeBlocks(true), 0);
}

using StoryRadarTicketTest = StoryTest;

TEST_F(StoryRadarTicketTest, TicketsStopAtTheLimit) {
  LoadAnswer(Answer(""));
  // A count of 98 still rises to 99. One already above the limit, such as 120, is left alone and
  // not cut down to 99.
  struct Row {
    int32_t before, after;
  } rows[] = {{0, 1}, {98, 99}, {99, 99}, {120, 120}};
  for (const Row &r : rows) {
    SetPlayerMainParam(2, r.before);
    // The call answers the count after the grant, not the number granted, so it must match the
    // stored parameter.
    EXPECT_EQ(GrantSkillTicket(), r.after) << r.before;
    EXPECT_EQ(GetPlayerMainParam(2), r.after) << r.before;
  }
}

}  // namespace
}  // namespace gamedata_test
