// Winning achievements and refreshing their statistics. An achievement is
// held when its type-10 item is reserved or owned (the cloud list does not
// count); a won one becomes owned with parameter 1 and travels with the
// player's items in the save request. Conditions are tested against the
// data as they stand when the call starts: winning one never changes
// another's test, except that a prefecture visit recorded by its own test
// is seen by the region and all-prefecture rows after it.
#include "gamehelper-achievements.h"
#include "gamehelper-music.h"
#include "gamehelper-player.h"

namespace {

constexpr int32_t kWonParam = 1;

PlayerItemData *achievement_item(int32_t id) {
  CPlayerItemGameData *items = GetPlayerItemGameData();
  return items ? items->FindItem(kItemTypeAchievement, id) : nullptr;
}

bool achievement_held(int32_t id) {
  const PlayerItemData *item = achievement_item(id);
  return item && item->IsHeld(false);
}

// Cleared blaster targets: valid entries whose target is open.
int32_t count_open_blaster_targets() {
  CBlasterInfoGameData *blaster = GetBlasterInfoGameData();
  int32_t n = 0;
  for (int32_t i = 0; blaster && i < blaster->GetCount(); ++i) {
    const BlasterInfo *info = blaster->GetByIndex(i);
    if (info && info->IsValid() && info->IsTargetOpen()) ++n;
  }
  return n;
}

// Statistics indexes of list (5, 0).
constexpr int32_t kClearStats = 18;       // 18..21: clear marks 2..5
constexpr int32_t kGradeStats = 22;       // 22..25: grades 4, 6, 8, 10
constexpr int32_t kLevelStats = 26;       // 26..45: 0-based levels 0..19
constexpr int32_t kTagStats = 46;         // 46..71: tags 1..26
constexpr int32_t kLateTagStats = 79;     // 79..84: tags 27..32
constexpr int32_t kBlasterStat = 85;
constexpr int32_t kEarlyTags = 26, kTagCount = 32, kLevelCount = 20;

}  // namespace

std::vector<AchievementRecord> UnlockAchievements() {
  std::vector<AchievementRecord> won;
  for (int32_t i = 0; i < GetAchievementCount(); ++i) {
    const AchievementRecord *record = GetAchievementRecord(i);
    PlayerItemData *item = achievement_item(record->id);
    if (item && item->IsHeld(false)) continue;
    if (!IsAchievementConditionMet(record->condition)) continue;
    if (item) {
      item->MarkObtained();
      item->SetParam(kWonParam, true);
    }
    won.push_back(*record);
  }
  return won;
}

std::vector<AchievementRecord> GetAchievedAchievements() {
  std::vector<AchievementRecord> held;
  for (int32_t i = 0; i < GetAchievementCount(); ++i) {
    const AchievementRecord *record = GetAchievementRecord(i);
    if (achievement_held(record->id)) held.push_back(*record);
  }
  return held;
}

void UpdateAchievementStatistics() {
  int32_t clears[4], grades[4], levels[kLevelCount], tags[kTagCount];
  static const int32_t kGrades[4] = {4, 6, 8, 10};
  for (int32_t k = 0; k < 4; ++k) {
    clears[k] = CountChartsWithClear(2 + k);
    grades[k] = CountChartsWithGrade(kGrades[k]);
  }
  for (int32_t level = 0; level < kLevelCount; ++level) levels[level] = CountChartsAtLevel(2, level);
  for (int32_t t = 0; t < kTagCount; ++t) tags[t] = CountTaggedMusicsCleared(t + 1);
  int32_t targets = count_open_blaster_targets();

  for (int32_t k = 0; k < 4; ++k) SetPlayerParamType5(kClearStats + k, clears[k]);
  for (int32_t k = 0; k < 4; ++k) SetPlayerParamType5(kGradeStats + k, grades[k]);
  for (int32_t level = 0; level < kLevelCount; ++level)
    SetPlayerParamType5(kLevelStats + level, levels[level]);
  for (int32_t t = 0; t < kEarlyTags; ++t) SetPlayerParamType5(kTagStats + t, tags[t]);
  for (int32_t t = kEarlyTags; t < kTagCount; ++t)
    SetPlayerParamType5(kLateTagStats + t - kEarlyTags, tags[t]);
  SetPlayerParamType5(kBlasterStat, targets);
}
