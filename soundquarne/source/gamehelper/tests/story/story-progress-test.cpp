// The story records from the load answer and the queries on them.
#include <cstring>
#include <utility>

#include "gamehelper-story.h"
#include "player-demo.h"
#include "story-demo.h"
#include "story/story-fixture.h"

namespace gamedata_test {
namespace {

using StoryProgressTest = StoryTest;

TEST_F(StoryProgressTest, GraphFromTheDatabase) {
  EXPECT_EQ(GetStoryFirstNode(1), 1);
  EXPECT_EQ(GetStoryFirstNode(2), 19);
  EXPECT_EQ(GetStoryFirstNode(24), 240);
  EXPECT_EQ(GetStoryFirstNode(34), 0);
  EXPECT_EQ(Story()->GetLastNode(1), 18);
  EXPECT_EQ(Story()->GetNode(3).mission, "Learn to work the radar");
  EXPECT_EQ(Story()->GetNode(248).param2, 25);
  EXPECT_EQ(CountStoryNodeNext(5), 2);
  EXPECT_EQ(GetStoryNodeNext(5, 1), 7);
  EXPECT_EQ(GetStoryNodeNext(5, 3), 0);
  EXPECT_EQ(CountStoryNodeNext(18), 1);  // the end of the story counts as a branch
  EXPECT_TRUE(IsStoryChatNode(1));
  EXPECT_EQ(GetStoryChatId(1), 1001);
  EXPECT_EQ(GetStoryChatId(3), 0);
  EXPECT_EQ(Story()->GetPreviousNode(8), 6);
  EXPECT_EQ(Story()->GetRouteBit(19), 1u);
  EXPECT_EQ(Story()->GetRouteBit(0), 0u);
}

TEST_F(StoryProgressTest, AnswerWithoutStoryStartsEveryStory) {
  LoadAnswer(player_load_answer_demo(0));
  for (int32_t id = 1; id < kStoryCount; ++id) {
    const StoryRecord &r = Story()->GetRecord(id);
    EXPECT_EQ(r.story_id, id);
    if (id == 24) continue;
    EXPECT_EQ(r.progress_id, GetStoryFirstNode(id)) << id;
    EXPECT_EQ(r.progress_param, 0) << id;
  }
  EXPECT_EQ(Story()->GetRecord(24).progress_id, 248);
  EXPECT_EQ(Story()->GetRecord(24).progress_param, 18270);
  // The battle's target comes from the opponent's hit points.
  EXPECT_EQ(Story()->GetNode(248).param3, 8000);
  EXPECT_TRUE(IsStoryOpen(1));
  EXPECT_FALSE(IsStoryOpen(2));
  EXPECT_EQ(GetCurrentStoryId(), 1);
  // No drama script has a title yet.
  EXPECT_STREQ(Story()->GetTitle(1), "\x81\x48\x81\x48\x81\x48");
}

TEST_F(StoryProgressTest, SavedRecords) {
  // Story 2's saved node belongs to story 3: back to its first node, count 0, marked changed.
  LoadAnswer(Answer("<story>" + Info(1, 5, 1, 0, 0x1f) + Info(2, 40, 7, 0, 0) + Info(3, 40, 3, 2, 0x1ff) +
                    Info(40, 1, 0, 5, 0) + "</story>"));
  const StoryRecord &second = Story()->GetRecord(2);
  EXPECT_EQ(second.progress_id, 19);
  EXPECT_EQ(second.progress_param, 0);
  EXPECT_EQ(second.dirty, 1);
  const StoryRecord &third = Story()->GetRecord(3);
  EXPECT_EQ(third.progress_id, 40);
  EXPECT_EQ(third.progress_param, 3);
  EXPECT_EQ(third.dirty, 0);
  EXPECT_EQ(GetStoryValue(3), 2);
  EXPECT_EQ(Story()->GetLoadedRecord(3).route_flg, 0x1ffu);
  // Stories missing from the answer stay at node 0.
  EXPECT_EQ(Story()->GetRecord(24).progress_id, 0);
  EXPECT_EQ(GetStoryValue(40), GetStoryValue(33));  // clamped
  EXPECT_FALSE(Story()->IsRouteEmpty(1));
  EXPECT_FALSE(IsStoryNew(1));
  // Story 1: node 5 with routes 1..5 passed.
  EXPECT_GT(GetStoryNeutralizePercent(1), 0);
  EXPECT_GT(GetStoryProgress(1), 0);
  EXPECT_LE(GetStoryProgress(1), 100);
}

TEST_F(StoryProgressTest, AThirtyFourthInfoIsIgnored) {
  std::string infos;
  for (int32_t i = 0; i < 33; ++i) infos += Info(1, 1, 0, 0, 0);
  infos += Info(5, 0, 0, 9, 0);
  LoadAnswer(Answer("<story>" + infos + "</story>"));
  EXPECT_EQ(GetStoryValue(5), 0);
  LoadAnswer(Answer("<story>" + Info(5, 0, 0, 9, 0) + "</story>"));
  EXPECT_EQ(GetStoryValue(5), 9);
}

TEST_F(StoryProgressTest, CarryOverFromTheProfile) {
  // Item type 5: node 10 with count 2. Story 2 not cleared: story 1 takes them.
  std::string items = "<item>" + Item(5, 0, 10) + Item(5, 1, 2) + "</item>";
  LoadAnswer(Answer(items + "<story>" + Info(1, 3, 0, 0, 0) + "</story>"));
  const StoryRecord &first = Story()->GetRecord(1);
  EXPECT_EQ(first.progress_id, 10);
  EXPECT_EQ(first.progress_param, 2);
  EXPECT_EQ(first.route_flg, 0x1ffu);  // nodes 1..9
  EXPECT_EQ(first.dirty, 1);
  // Past story 1's last node: story 1 counts as cleared.
  LoadAnswer(Answer("<item>" + Item(5, 0, 21) + Item(5, 1, 0) + "</item><story>" + Info(1, 3, 0, 0, 0) + "</story>"));
  EXPECT_EQ(GetStoryValue(1), 1);
  EXPECT_EQ(Story()->GetRecord(2).progress_id, 21);
  EXPECT_EQ(GetCurrentStoryId(), 2);
  // With story 2 cleared the carry-over is skipped.
  LoadAnswer(Answer(items + "<story>" + Info(1, 3, 0, 0, 0) + Info(2, 19, 0, 1, 0) + "</story>"));
  EXPECT_EQ(Story()->GetRecord(1).progress_id, 3);
  EXPECT_EQ(Story()->GetRecord(1).route_flg, 0u);
}

TEST_F(StoryProgressTest, AvailabilityRules) {
  // Story 5 needs crew 4 above level 9, story 6 item (5, 3) of 1.
  std::string cleared;
  for (int32_t id = 1; id <= 9; ++id) cleared += Info(id, 0, 0, 1, 0);
  LoadAnswer(Answer("<story>" + cleared + "</story>"));
  EXPECT_TRUE(IsStoryOpen(4));
  EXPECT_FALSE(IsStoryOpen(5));
  EXPECT_FALSE(IsStoryOpen(6));
  EXPECT_TRUE(IsStoryOpen(10));  // its list 3 and 4 cleared
  LoadAnswer(Answer("<item>" + Item(8, 4, 1100) + Item(5, 3, 1) + "</item><story>" + cleared + "</story>"));
  EXPECT_TRUE(IsStoryOpen(5));
  EXPECT_TRUE(IsStoryOpen(6));
  EXPECT_EQ(GetCurrentStoryId(), 10);  // the first open story of the chain not cleared
}

TEST_F(StoryProgressTest, SelectingAndPlayingChangeNoValue) {
  LoadAnswer(story_load_answer_demo());
  int32_t current = GetCurrentStoryId();
  ASSERT_NE(current, 0);
  StoryRecord before = Story()->GetRecord(current);
  GetStageResultGameData()->AddStage(StageResultData{});
  const StoryRecord &after = Story()->GetRecord(current);
  EXPECT_EQ(after.dirty, 1);
  EXPECT_EQ(after.progress_id, before.progress_id);
  EXPECT_EQ(after.progress_param, before.progress_param);
  EXPECT_EQ(after.clear_cnt, before.clear_cnt);
  EXPECT_EQ(GetStoryProgressId(), before.progress_id);
  Story()->SelectStory(current);
  EXPECT_EQ(GetCurrentStoryId(), 0);
  EXPECT_EQ(GetStoryProgressId(), 0);
  EXPECT_STREQ(GetStoryStageTitle(), "");
  EXPECT_FALSE(IsStoryMissionAchieved());
}

TEST_F(StoryProgressTest, BattlesAndRewardsAlongTheGraph) {
  LoadAnswer(player_load_answer_demo(0));
  EXPECT_TRUE(IsStoryBattle(24));   // at the battle node 248
  EXPECT_FALSE(IsStoryBattle(1));   // the first mission comes before the battle
  int32_t number = -1;
  const char *reward = Story()->GetChapterReward(3, &number);
  ASSERT_NE(reward, nullptr);
  EXPECT_EQ(number, 1);
  EXPECT_EQ(Story()->GetChapterReward(18, &number), nullptr);  // the story ends
}

// The demo gives every chapter two definition texts.
TEST_F(StoryProgressTest, MissionDefinitionsAndChatIndexesByNumber) {
  struct {
    int32_t stage, index;
    const char *text;  // null: absent
  } definitions[] = {
      {1, 0, "1:B:100 2:P:200"}, {1, 1, "3:B:300"}, {1, 2, nullptr}, {1, 3, nullptr}, {1, 4, nullptr},
      {1, -1, nullptr},          {0, 0, nullptr},   {80, 0, nullptr},
  };
  for (const auto &d : definitions) {
    const char *text = GetStoryMissionDefinition(d.stage, d.index);
    if (d.text == nullptr)
      EXPECT_EQ(text, nullptr) << d.stage << "/" << d.index;
    else
      EXPECT_STREQ(text, d.text) << d.stage << "/" << d.index;
  }
  // The drama of story number 1, a mission node, and numbers outside the table.
  for (auto [number, chat] : {std::pair{1, 1001}, {2, 1100}, {3, 0}, {292, 0}, {293, 0}, {-1, 0}})
    EXPECT_EQ(GetStoryChatIndex(number), chat) << number;
}

// Unlike the other queries, an id past the table is not taken for story 33.
TEST_F(StoryProgressTest, PlacesByStoryId) {
  for (auto [id, place] : {std::pair<int32_t, const char *>{1, "Sector 1"}, {33, "Sector 33"}, {0, ""}, {34, ""},
                           {-1, ""}})
    EXPECT_STREQ(GetStoryPlace(id), place) << id;
}

}  // namespace
}  // namespace gamedata_test

namespace gamedata_test {
namespace {

TEST(MusicRewardTest, MusicIdAndDifficultyBits) {
  int32_t record[7] = {0, 0, 0, 0, 0, 0, 1234 * 100 + 0b10110};
  uint8_t flags[5];
  EXPECT_EQ(DecodeMusicReward(record, flags), 1234);
  uint8_t expected[5] = {0, 1, 1, 0, 1};
  EXPECT_EQ(std::memcmp(flags, expected, 5), 0);
  EXPECT_EQ(DecodeMusicReward(record, nullptr), 1234);
  int32_t top = -1;
  EXPECT_EQ(DecodeMusicRewardTopDifficulty(record, &top), 1234);
  EXPECT_EQ(top, 4);
  record[6] = 77 * 100;
  EXPECT_EQ(DecodeMusicRewardTopDifficulty(record, &top), 77);
  EXPECT_EQ(top, 0);
}

}  // namespace
}  // namespace gamedata_test
