// The achievement window's lists and reward texts.
#include <algorithm>
#include <cstdio>

#include "gamedata-title-names.h"
#include "total-result-achievement.h"

namespace {

// Sorts newly reached achievements into single rows and a summary, and turns a reward into display
// text. The formatting also grants: it adds blocks to the caller's sum or unlocks a title, so it
// must run once per entry.
constexpr size_t kSummaryAtLeast = 4, kReachedAtLeast = 10;

}  // namespace

AchievementLists SplitNewAchievements(const std::vector<AchievementRecord> &reached) {
  AchievementLists lists;
  lists.shown = reached;
  for (const AchievementRecord &e : reached) {
    // Of a chain 1, 2, 3 reached together, 1 and 2 are superseded and 3 keeps its row. An entry
    // naming itself as predecessor does not count.
    bool superseded = std::any_of(reached.begin(), reached.end(),
                                  [&e](const AchievementRecord &o) { return o.predecessorId == e.id; });
    if (e.id != e.predecessorId && superseded) lists.summary.push_back(e);
  }
  // Both limits must be met: 10 reached with 4 superseded leaves 6 rows, while 3 superseded keeps
  // everything in rows.
  if (lists.summary.size() < kSummaryAtLeast || reached.size() < kReachedAtLeast) {
    lists.summary.clear();
    return lists;
  }
  for (const AchievementRecord &s : lists.summary) {
    auto at = std::find_if(lists.shown.begin(), lists.shown.end(),
                           [&s](const AchievementRecord &o) { return o.id == s.id; });
    if (at != lists.shown.end()) lists.shown.erase(at);
  }
  return lists;
}

std::string FormatAchievementReward(const AchievementRecord &entry, int32_t *blocks) {
  char text[512];
  if (entry.rewardType == kAchievementRewardPcb) {
    std::snprintf(text, sizeof text, "[sz:20]%d[sz:15] pcb.", entry.rewardValue);
    if (blocks) *blocks += entry.rewardValue;
    return text;
  }
  std::string title;
  AkaName_ComposeText(&title, entry.rewardValue, 0, 0);
  AkaName_SetUnlocked(entry.rewardValue);
  std::snprintf(text, sizeof text, "[sz:20]%s", title.c_str());
  return text;
}
