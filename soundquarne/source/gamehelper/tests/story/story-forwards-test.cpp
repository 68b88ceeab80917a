// The story screens' forwards answer as the story data does, and with the
// empty story's answers once the story data is gone.
#include <functional>
#include <string>

#include "gamehelper-story.h"
#include "story-demo.h"
#include "story/story-fixture.h"

namespace gamedata_test {
namespace {

using StoryForwardsTest = StoryTest;

// A query by story id next to the story data's own answer.
struct ByStory {
  const char *name;
  std::function<int32_t(int32_t)> forward;
  std::function<int32_t(const CStoryGameData &, int32_t)> data;
};

const ByStory kByStory[] = {
    {"GetStoryValue", GetStoryValue, [](const CStoryGameData &s, int32_t id) { return s.GetLoadedClearCount(id); }},
    {"IsStoryOpen", IsStoryOpen, [](const CStoryGameData &s, int32_t id) { return (int32_t)s.IsAvailable(id); }},
    {"IsStoryRouteEmpty", IsStoryRouteEmpty,
     [](const CStoryGameData &s, int32_t id) { return (int32_t)s.IsRouteEmpty(id); }},
    {"GetStoryProgress", GetStoryProgress,
     [](const CStoryGameData &s, int32_t id) { return s.GetOverallPercent(id); }},
    {"GetStoryNeutralizePercent", GetStoryNeutralizePercent,
     [](const CStoryGameData &s, int32_t id) { return s.GetMissionPercent(id); }},
};

// Queries on the current story and its objects, with the answer while a
// story is current (none of its objects exists) and without story data.
struct OnCurrent {
  const char *name;
  std::function<std::string()> forward;
  std::string absent;
};

std::string Text(const char *s) { return s ? s : "(null)"; }

const OnCurrent kOnCurrent[] = {
    {"GetStoryStageNo", [] { return std::to_string(GetStoryStageNo()); }, "0"},
    {"GetStoryStageMissionIndex", [] { return std::to_string(GetStoryStageMissionIndex()); }, "0"},
    {"GetStoryStageTitle", [] { return Text(GetStoryStageTitle()); }, ""},
    {"GetStoryMissionText", [] { return Text(GetStoryMissionText()); }, ""},
    {"GetStoryNextMissionText", [] { return Text(GetStoryNextMissionText()); }, ""},
    {"GetStoryMissionProgressText", [] { return Text(GetStoryMissionProgressText()); }, ""},
    {"IsStoryMissionAchieved", [] { return std::to_string(IsStoryMissionAchieved()); }, "0"},
    {"GetCurrentMissionBranch", [] { return std::to_string(GetCurrentMissionBranch()); }, "-1"},
    {"GetStoryDramaScriptId", [] { return std::to_string(GetStoryDramaScriptId()); }, "0"},
    {"GetStoryKind2ScriptId", [] { return std::to_string(GetStoryKind2ScriptId()); }, "0"},
    {"GetStoryKind4Value", [] { return std::to_string(GetStoryKind4Value()); }, "0"},
};

// Story 1 at node 5 with routes passed, story 3 cleared twice, story 24 at
// its battle, the others untouched; 0 and 40 lie outside and are clamped.
const int32_t kStories[] = {0, 1, 2, 3, 24, 33, 40, -5};

int32_t Clamped(int32_t id) { return id < 0 ? 0 : id >= kStoryCount ? kStoryCount - 1 : id; }

TEST_F(StoryForwardsTest, ForwardsAnswerAsTheStoryData) {
  LoadAnswer(story_load_answer_demo());
  const CStoryGameData &story = *Story();
  for (const ByStory &q : kByStory)
    for (int32_t id : kStories) EXPECT_EQ(q.forward(id), q.data(story, Clamped(id))) << q.name << "(" << id << ")";
  EXPECT_FALSE(IsStoryRouteEmpty(1));
  EXPECT_TRUE(IsStoryRouteEmpty(2));

  int32_t current = GetCurrentStoryId();
  ASSERT_NE(current, 0);
  EXPECT_EQ(GetStoryProgressId(), story.GetRecord(current).progress_id);
  for (const OnCurrent &q : kOnCurrent) EXPECT_EQ(q.forward(), q.absent) << q.name;

  // Selecting leaves no story current, whatever the id.
  SelectStoryById(current);
  EXPECT_EQ(GetCurrentStoryId(), 0);
  EXPECT_EQ(GetStoryProgressId(), 0);
  EXPECT_EQ(story.GetRecord(current).progress_id, story.GetLoadedRecord(current).progress_id);
}

TEST_F(StoryForwardsTest, WithoutStoryDataEveryAnswerIsTheEmptyStorys) {
  LoadAnswer(story_load_answer_demo());
  DestroyAllGameData();
  ASSERT_EQ(GetStoryGameData(), nullptr);
  for (const ByStory &q : kByStory)
    for (int32_t id : kStories) EXPECT_EQ(q.forward(id), 0) << q.name << "(" << id << ")";
  EXPECT_EQ(GetCurrentStoryId(), 0);
  EXPECT_EQ(GetStoryProgressId(), 0);
  for (const OnCurrent &q : kOnCurrent) EXPECT_EQ(q.forward(), q.absent) << q.name;
  SelectStoryById(3);
  EXPECT_EQ(GetCurrentStoryId(), 0);
}

}  // namespace
}  // namespace gamedata_test
