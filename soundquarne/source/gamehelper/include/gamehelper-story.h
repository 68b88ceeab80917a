// The story screens' questions by story id and by node, and the music
// rewards of the story map. Without the story data every query answers as
// for an empty story: 0, false or "".
#ifndef GAMEHELPER_STORY_H
#define GAMEHELPER_STORY_H

#include <cstdint>

// Story ids are clamped to 0..33. A story's value is its loaded clear
// count: above 0 it counts as neutralized.
int32_t GetStoryValue(int32_t story_id);
bool IsStoryOpen(int32_t story_id);
// No node of the story's route passed yet.
bool IsStoryRouteEmpty(int32_t story_id);
// Open and never entered.
bool IsStoryNew(int32_t story_id);
// Where the story plays; "" for an id outside 0..33.
const char *GetStoryPlace(int32_t story_id);
// 0..100: the overall progress and the share of missions passed.
int32_t GetStoryProgress(int32_t story_id);
int32_t GetStoryNeutralizePercent(int32_t story_id);
int32_t GetCurrentStoryId();
// The next step that is not a drama is a battle.
bool IsStoryBattle(int32_t story_id);
// Asks the story data to select the story; it leaves none current.
void SelectStoryById(int32_t story_id);
// Stores the chosen episode as the current story (0: none); it reaches the
// server with the regular save.
void SetCurrentStory(int32_t story_id);
// The map's page memory: the episode last chosen on page 0..9 (0 none).
void SavePageSelection(int32_t story_id, int32_t page);
int32_t LoadPageSelection(int32_t page);

// The current story's progress. No story is started in this game, so no
// mission is current: the chapter values are 0 or "", the mission texts ""
// and no mission is achieved.
int32_t GetStoryProgressId();
int32_t GetStoryStageNo();
int32_t GetStoryStageMissionIndex();
const char *GetStoryStageTitle();
const char *GetStoryMissionText();
const char *GetStoryMissionProgressText();
const char *GetStoryNextMissionText();
bool IsStoryMissionAchieved();
int32_t GetStoryMissionLevel();
int32_t GetStoryPendingChat();
// The result index of the current mission: -1, there being none.
int32_t GetCurrentMissionBranch();
// The script of the current drama and scene nodes and the current value
// node's value: 0, there being none.
int32_t GetStoryDramaScriptId();
int32_t GetStoryKind2ScriptId();
int32_t GetStoryKind4Value();

// The node graph.
int32_t GetStoryFirstNode(int32_t story_id);
int32_t CountStoryNodeNext(int32_t node);
// Branch 0..2 of the node; 0 outside.
int32_t GetStoryNodeNext(int32_t node, int32_t branch);
bool IsStoryChatNode(int32_t node);
// The drama script of a chat node, 0 for other nodes.
int32_t GetStoryChatId(int32_t node);
// The same by story number (a node, 0..292): the chat of the story script
// file the number's drama plays; 0 for other numbers.
int32_t GetStoryChatIndex(int32_t number);
// The reward definition text index 0..3 of a stage (a chapter) in the
// mission reward format; null when the stage has no such text.
const char *GetStoryMissionDefinition(int32_t stage, int32_t index);

// A reward record's seventh value holds music id x 100 + difficulty bits:
// the music id, and bits 0..4 into flags[0..4] when flags is not null.
int32_t DecodeMusicReward(const int32_t record[7], uint8_t flags[5]);
// The music id; *top the highest difficulty set (0..4), 0 when none.
int32_t DecodeMusicRewardTopDifficulty(const int32_t record[7], int32_t *top);

#endif
