// The story radar's sheet of stamp slots and its reward hand-outs.
#include <cstdio>
#include <cstring>

#include "gamehelper-player.h"
#include "gamehelper-story.h"
#include "scene-story-radar-model.h"

namespace {

// StateFuncTicket reads the same parameter with a literal 2, so both must change together.
constexpr int32_t kSkillTicketParam = 2;

// The slot of the current mission: the sheet scrolls once the index is past
// the fourth slot, keeping the goal for the last step.
int32_t current_slot_of(int32_t index, int32_t steps) {
  if (index < 4) return index;
  return index < steps - 1 ? 3 : 4;
}

// Adds part after a space, so "a" and "b" give "a b". Null adds nothing, and text that does not
// fit is cut at the buffer's end, with the terminator kept.
void append_definition(char *to, const char *part) {
  if (!part) return;
  size_t used = std::strlen(to);
  if (used > 0 && used + 1 < kStoryRadarDefinitionSize) to[used++] = ' ';
  std::snprintf(to + used, kStoryRadarDefinitionSize - used, "%s", part);
}

}  // namespace

// The sheet is reset first and keeps its own copy of the definition, so the caller's buffer may go
// afterwards. A null or empty definition counts as no steps: the result is false and the slots
// stay at their defaults.
bool BuildStoryRadarSheet(const char *definition, int32_t mission_index, int32_t halvings, StoryRadarSheet *sheet) {
  *sheet = StoryRadarSheet{};
  std::snprintf(sheet->definition, sizeof sheet->definition, "%s", definition ? definition : "");
  sheet->steps = CountStoryMissionSteps(sheet->definition);
  if (sheet->steps <= 0) return false;
  if (mission_index < 0) mission_index = 0;
  sheet->first = sheet->steps >= 6 && mission_index >= 5 ? mission_index - 4 : 1;
  // Stops at the last step, so with three steps the slots from 3 on keep their defaults.
  for (int32_t s = 0; s < kStoryRadarSlots && sheet->first + s <= sheet->steps; ++s)
    MergeStoryMissionStep(sheet->first + s, sheet->definition, &sheet->slots[s], halvings, false, false);
  sheet->step_count = sheet->steps < kStoryRadarSlots ? sheet->steps : kStoryRadarSlots;
  sheet->current_slot = current_slot_of(mission_index, sheet->steps);
  return true;
}

// Part 0 is joined whatever the mission level is, then the parts up to that level: level 2 joins
// 0, 1 and 2.
void JoinStageRadarDefinition(int32_t stage, char definition[kStoryRadarDefinitionSize]) {
  definition[0] = '\0';
  append_definition(definition, GetStoryMissionDefinition(stage, 0));
  for (int32_t i = 1; GetStoryMissionLevel() >= i; ++i) append_definition(definition, GetStoryMissionDefinition(stage, i));
}

bool BuildStageRadarSheet(int32_t stage, int32_t mission_index, int32_t halvings, StoryRadarSheet *sheet) {
  char definition[kStoryRadarDefinitionSize];
  JoinStageRadarDefinition(stage, definition);
  return BuildStoryRadarSheet(definition, mission_index, halvings, sheet);
}

// The last slot in use carries the goal stamp, so three steps give stamp_01_usr, stamp_02_usr and
// the goal. Four numbered stamps are therefore enough for five slots. Null means the slot is not
// in use.
const char *StoryRadarStampClip(int32_t slot, int32_t step_count) {
  static const char *const kStamps[] = {"stamp_01_usr", "stamp_02_usr", "stamp_03_usr", "stamp_04_usr"};
  if (slot < 0 || slot >= step_count) return nullptr;
  return slot == step_count - 1 ? "stamp_goal_usr" : kStamps[slot];
}

// Lists the windows of one reward in the order they are shown. The plan has at least one entry,
// which StateFuncReward relies on when it reads the first, and at most three: two cards and the
// music. The reward's kind decides whether the cards or the music come first.
int32_t PlanStoryRadarHandouts(const StoryMissionReward &reward, StoryRadarHandout out[kStoryRadarMaxHandouts]) {
  int32_t n = 0;
  auto cards = [&] {
    out[n++] = kHandoutCard1;
    if (reward.appeal_card2 > 0) out[n++] = kHandoutCard2;
  };
  switch (reward.kind) {
    case kMissionRewardAppealCard:
      cards();
      if (reward.music != 0) out[n++] = kHandoutMusic;
      break;
    case kMissionRewardMusic:
      out[n++] = kHandoutMusic;
      if (reward.appeal_card1 > 0) cards();
      break;
    case kMissionRewardCrew:
    case kMissionRewardFirstClearCrew:
      out[n++] = kHandoutCrew;
      break;
    case kMissionRewardSkillTicket:
      out[n++] = kHandoutTicket;
      break;
    default:
      // Rewards without a window of their own, no reward included, still get one entry, so the
      // states have a step to pass through.
      out[n++] = kHandoutCurrency;
  }
  return n;
}

// Returns the count held afterwards. At the limit nothing is written.
int32_t GrantSkillTicket() {
  int32_t count = GetPlayerMainParam(kSkillTicketParam);
  if (count >= kSkillTicketLimit) return count;
  SetPlayerMainParam(kSkillTicketParam, count + 1);
  return count + 1;
}

// The totals grow while the added values keep just the latest reward: 10 and then 5 blocks leave a
// total of 15 with 5 added.
void CStoryRadarTotals::Add(const StoryMissionReward &reward) {
  blocks_ += reward.blocks;
  blocks_added_ = reward.blocks;
  packets_ += reward.packets;
  packets_added_ = reward.packets;
}

// Takes the last added amount, or everything with all. From a total of 15 with 5 added it returns
// 5 and leaves 10, or returns 15 and leaves 0. The smaller of the two is used, so the total cannot
// go below zero.
int32_t CStoryRadarTotals::Take(int32_t *total, int32_t *added, bool all) {
  int32_t amount = all ? *total : (*added < *total ? *added : *total);
  *total = all ? 0 : *total - amount;
  *added = 0;
  return amount;
}
