// The story screens' forwards to the story data by the names the station
// and the story select use (the story value and the current story id are
// those of gamehelper-story.h). Without the story data they answer 0,
// false or "".
#ifndef GAMEHELPER_STORY_QUERIES_H
#define GAMEHELPER_STORY_QUERIES_H

#include <cstdint>

void SelectStoryById(int32_t story_id);
bool IsStoryAvailable(int32_t story_id);
bool IsStoryRouteEmpty(int32_t story_id);
int32_t GetStoryOverallPercent(int32_t story_id);
int32_t GetStoryMissionPercent(int32_t story_id);
int32_t GetCurrentStoryNode();
int32_t GetStoryChapterIndex();
int32_t GetMissionsBeforeNode();
const char *GetStoryChapterName();

#endif
