// Thin forwards to the story data with the fallbacks the story screens
// expect when it is absent.
#include "gamedata-manager.h"
#include "gamehelper-player.h"
#include "gamehelper-story.h"

namespace {

constexpr int32_t kRewardMusicField = 6;

int32_t clamp_story_id(int32_t id) { return id < 0 ? 0 : id >= kStoryCount ? kStoryCount - 1 : id; }

}  // namespace

int32_t GetStoryValue(int32_t story_id) {
  CStoryGameData *story = GetStoryGameData();
  return story ? story->GetLoadedClearCount(clamp_story_id(story_id)) : 0;
}

bool IsStoryOpen(int32_t story_id) {
  CStoryGameData *story = GetStoryGameData();
  return story && story->IsAvailable(clamp_story_id(story_id));
}

bool IsStoryRouteEmpty(int32_t story_id) {
  CStoryGameData *story = GetStoryGameData();
  return story && story->IsRouteEmpty(clamp_story_id(story_id));
}

bool IsStoryNew(int32_t story_id) { return IsStoryOpen(story_id) && IsStoryRouteEmpty(story_id); }

const char *GetStoryPlace(int32_t story_id) {
  CStoryGameData *story = GetStoryGameData();
  return story ? story->GetPlace(story_id) : "";
}

void SelectStoryById(int32_t story_id) {
  if (CStoryGameData *story = GetStoryGameData()) story->SelectStory(story_id);
}

void SetCurrentStory(int32_t story_id) {
  if (CStoryGameData *story = GetStoryGameData()) story->SetCurrentStoryId(story_id);
}

void SavePageSelection(int32_t story_id, int32_t page) { SetPlayerItemType5ByIndex(story_id, page); }

int32_t LoadPageSelection(int32_t page) { return GetPlayerItemType5ByIndex(page); }

int32_t GetStoryProgress(int32_t story_id) {
  CStoryGameData *story = GetStoryGameData();
  return story ? story->GetOverallPercent(clamp_story_id(story_id)) : 0;
}

int32_t GetStoryNeutralizePercent(int32_t story_id) {
  CStoryGameData *story = GetStoryGameData();
  return story ? story->GetMissionPercent(clamp_story_id(story_id)) : 0;
}

int32_t GetCurrentStoryId() {
  CStoryGameData *story = GetStoryGameData();
  return story ? story->GetCurrentStoryId() : 0;
}

bool IsStoryBattle(int32_t story_id) {
  CStoryGameData *story = GetStoryGameData();
  return story && story->IsNextStepBattle(clamp_story_id(story_id));
}

int32_t GetStoryProgressId() {
  CStoryGameData *story = GetStoryGameData();
  return story ? story->GetCurrentNodeId() : 0;
}

int32_t GetStoryStageNo() {
  CStoryGameData *story = GetStoryGameData();
  return story ? story->GetChapterIndex() : 0;
}

int32_t GetStoryStageMissionIndex() {
  CStoryGameData *story = GetStoryGameData();
  return story ? story->GetMissionsBeforeNode() : 0;
}

const char *GetStoryStageTitle() {
  CStoryGameData *story = GetStoryGameData();
  return story ? story->GetChapterName() : "";
}

// The mission objects of a started story never exist here.
const char *GetStoryMissionText() { return ""; }
const char *GetStoryMissionProgressText() { return ""; }
const char *GetStoryNextMissionText() { return ""; }
bool IsStoryMissionAchieved() { return false; }
int32_t GetStoryMissionLevel() { return 0; }
int32_t GetStoryPendingChat() { return 0; }
int32_t GetCurrentMissionBranch() { return -1; }
// Nor do the drama, scene and value objects of its current nodes.
int32_t GetStoryDramaScriptId() { return 0; }
int32_t GetStoryKind2ScriptId() { return 0; }
int32_t GetStoryKind4Value() { return 0; }

int32_t GetStoryFirstNode(int32_t story_id) {
  CStoryGameData *story = GetStoryGameData();
  return story ? story->GetFirstNode(story_id) : 0;
}

int32_t CountStoryNodeNext(int32_t node) {
  CStoryGameData *story = GetStoryGameData();
  return story ? story->CountBranches(node) : 0;
}

int32_t GetStoryNodeNext(int32_t node, int32_t branch) {
  CStoryGameData *story = GetStoryGameData();
  if (!story || branch < 0 || branch >= kStoryNodeBranches) return 0;
  return story->GetNode(node).next[branch];
}

bool IsStoryChatNode(int32_t node) {
  CStoryGameData *story = GetStoryGameData();
  int32_t kind = story ? story->GetNode(node).kind : 0;
  return kind == 3 || kind == 4;
}

int32_t GetStoryChatId(int32_t node) {
  CStoryGameData *story = GetStoryGameData();
  return IsStoryChatNode(node) ? story->GetNode(node).param2 : 0;
}

int32_t GetStoryChatIndex(int32_t number) { return GetStoryChatId(number); }

const char *GetStoryMissionDefinition(int32_t stage, int32_t index) {
  CStoryGameData *story = GetStoryGameData();
  return story ? story->GetMissionDefinition(stage, index) : nullptr;
}

int32_t DecodeMusicReward(const int32_t record[7], uint8_t flags[5]) {
  int32_t value = record[kRewardMusicField];
  if (flags)
    for (int32_t k = 0; k < 5; ++k) flags[k] = (uint8_t)(((value % 100) >> k) & 1);
  return value / 100;
}

int32_t DecodeMusicRewardTopDifficulty(const int32_t record[7], int32_t *top) {
  uint8_t flags[5];
  int32_t music = DecodeMusicReward(record, flags);
  *top = 0;
  for (int32_t k = 4; k >= 0; --k)
    if (flags[k]) {
      *top = k;
      break;
    }
  return music;
}
