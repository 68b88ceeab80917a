// What the story radar shows and hands out, without drawing: the five stamp
// slots of the stage's reward steps, the current slot, the order in which a
// step's rewards are handed out, and the currency totals its owner takes.
#ifndef SCENE_STORY_RADAR_MODEL_H
#define SCENE_STORY_RADAR_MODEL_H

#include <cstdint>

#include "gamehelper-mission-reward.h"

enum { kStoryRadarSlots = 5, kStoryRadarDefinitionSize = 4096, kSkillTicketLimit = 99 };

struct StoryRadarSheet {
  char definition[kStoryRadarDefinitionSize];
  int32_t steps;       // of the whole definition
  int32_t first;       // the step in slot 0
  int32_t step_count;  // slots in use, at most five
  int32_t current_slot;
  StoryMissionReward slots[kStoryRadarSlots];
};

// The sheet of a definition text at the current mission index; false when
// the text has no steps (the sheet is then empty).
bool BuildStoryRadarSheet(const char *definition, int32_t mission_index, int32_t halvings, StoryRadarSheet *sheet);
// A stage's reward texts joined up to the mission level.
void JoinStageRadarDefinition(int32_t stage, char definition[kStoryRadarDefinitionSize]);
// The sheet of a stage's joined reward texts.
bool BuildStageRadarSheet(int32_t stage, int32_t mission_index, int32_t halvings, StoryRadarSheet *sheet);
// The stamp clip of a slot: the last step's slot is the goal.
const char *StoryRadarStampClip(int32_t slot, int32_t step_count);

// The windows a reward step opens, in order.
enum StoryRadarHandout {
  kHandoutCurrency,
  kHandoutCard1,
  kHandoutCard2,
  kHandoutMusic,
  kHandoutCrew,
  kHandoutTicket,
};
enum { kStoryRadarMaxHandouts = 4 };
int32_t PlanStoryRadarHandouts(const StoryMissionReward &reward, StoryRadarHandout out[kStoryRadarMaxHandouts]);
// The player's skill tickets after a ticket reward; a full count stays.
int32_t GrantSkillTicket();

// The currencies handed out so far; the owner takes them into its display.
class CStoryRadarTotals {
 public:
  void Add(const StoryMissionReward &reward);
  // With all: the whole total; else the last addition (at most the total).
  int32_t TakeBlocks(bool all) { return Take(&blocks_, &blocks_added_, all); }
  int32_t TakePackets(bool all) { return Take(&packets_, &packets_added_, all); }

 private:
  static int32_t Take(int32_t *total, int32_t *added, bool all);
  int32_t blocks_ = 0, blocks_added_ = 0, packets_ = 0, packets_added_ = 0;
};

#endif
