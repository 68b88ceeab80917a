// The last row of a story: its rows chain through their first link, and a
// chain that loops inside the story is cut after a fixed number of steps.
#include "gamedata-manager.h"
#include "gamedata-policy-break.h"
#include "gamedata-story.h"

namespace {
constexpr int32_t kStoryWalkLimit = 10000;
constexpr int32_t kLastStoryId = 33;
}  // namespace

int32_t GetLastStoryRow(int32_t story_id) {
  CStoryGameData *story = GetStoryGameData();
  if (!story || story_id > kLastStoryId) return 0;
  int32_t first = story->GetFirstNode(story_id);
  if (first == 0) return 0;
  int32_t row = first;
  for (int32_t step = 0; step < kStoryWalkLimit; ++step) {
    int32_t next = story->GetNode(row).next[0];
    if (next <= 0 || next >= kStoryNodeCount || story->GetNode(next).story != story_id) return row;
    row = next;
  }
  return first;
}
