// Forwards to the story data under the story screens' names.
#include "gamedata-manager.h"
#include "gamehelper-story-queries.h"

void SelectStoryById(int32_t story_id) {
  if (CStoryGameData *story = GetStoryGameData()) story->SelectStory(story_id);
}

bool IsStoryAvailable(int32_t story_id) {
  const CStoryGameData *story = GetStoryGameData();
  return story && story->IsAvailable(story_id);
}

bool IsStoryRouteEmpty(int32_t story_id) {
  const CStoryGameData *story = GetStoryGameData();
  return story && story->IsRouteEmpty(story_id);
}

int32_t GetStoryOverallPercent(int32_t story_id) {
  const CStoryGameData *story = GetStoryGameData();
  return story ? story->GetOverallPercent(story_id) : 0;
}

int32_t GetStoryMissionPercent(int32_t story_id) {
  const CStoryGameData *story = GetStoryGameData();
  return story ? story->GetMissionPercent(story_id) : 0;
}

int32_t GetCurrentStoryNode() {
  const CStoryGameData *story = GetStoryGameData();
  return story ? story->GetCurrentNodeId() : 0;
}

int32_t GetStoryChapterIndex() {
  const CStoryGameData *story = GetStoryGameData();
  return story ? story->GetChapterIndex() : 0;
}

int32_t GetMissionsBeforeNode() {
  const CStoryGameData *story = GetStoryGameData();
  return story ? story->GetMissionsBeforeNode() : 0;
}

const char *GetStoryChapterName() {
  const CStoryGameData *story = GetStoryGameData();
  return story ? story->GetChapterName() : "";
}
