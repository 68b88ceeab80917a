// The level cap: the highest chart level a rank may play on a stage, from
// a table by rank and stage, lifted to the top on the final stage, never
// below a floor that depends on the player being entered, and held low on
// a free first play.
#include "gamedata-manager.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-charts.h"
#include "gamehelper-play-mode.h"

namespace {

// The skill levels a rank can name; the skill-level table keeps 13.
constexpr int32_t kSkillLevelCount = 13;
constexpr int32_t kTopLevel = 19;
constexpr int32_t kFreeFirstPlayCap = 11;

const int8_t kCaps[13][4] = {
    {6, 7, 19, 19},   {6, 7, 19, 19},   {7, 9, 19, 19},   {9, 11, 19, 19},  {11, 12, 19, 19},
    {12, 13, 19, 19}, {13, 14, 19, 19}, {14, 15, 19, 19}, {14, 16, 19, 19}, {15, 17, 19, 19},
    {16, 18, 19, 19}, {17, 19, 19, 19}, {19, 19, 19, 19}};
const int8_t kEnteredFloor[4] = {15, 17, 19, 19};
const int8_t kGuestFloor[4] = {11, 15, 19, 19};

bool g_free_first_play;

bool any_clear_this_credit() {
  CMusicRecordGameData *records = GetMusicRecordGameData();
  const CMusicInfoGameData *db = GetMusicInfoGameData();
  for (int32_t i = 0; records && db && i < db->GetMusicCount(); ++i) {
    const MusicInfoData *music = db->GetMusicByIndex(i);
    for (int32_t d = 0; d < kDifficultyCount; ++d) {
      const MusicRecordData *record = records->GetRecord(music->music_id, d);
      if (music->GetLimited(d) != 0 && record && record->GetClearMark(1) != 0) return true;
    }
  }
  return false;
}

bool loaded_play_count_is_zero() {
  CPlayerInfoGameData *profile = GetPlayerInfoGameData();
  return profile && profile->GetPlayerInfoRecordAtLoad()->play_count == 0;
}

}  // namespace

int32_t GetLevelCap(int32_t rank, int32_t stage_index) {
  if (rank < 0) rank = 0;
  if (rank > kSkillLevelCount - 1) rank = kSkillLevelCount - 1;
  if (stage_index < 0) stage_index = 0;
  if (stage_index > 3) stage_index = 3;
  int32_t cap = kCaps[rank < 12 ? rank : 12][stage_index];
  int32_t state = GetStageState(stage_index);
  if (state == 2 || state == 3) cap = kTopLevel;
  int32_t floor = (IsPlayerEntered() ? kEnteredFloor : kGuestFloor)[stage_index];
  int32_t result = cap > floor ? cap : floor;
  if (rank == 0 && g_free_first_play && result > kFreeFirstPlayCap) result = kFreeFirstPlayCap;
  return result;
}

void UpdateFreeFirstPlayFlag() {
  // The card entry keeps no card-kind byte in the profile yet, so only
  // region J qualifies.
  g_free_first_play = IsFreeFirstPlayEnabled() && loaded_play_count_is_zero() && IsPlayerEntered() &&
                      IsSoftRegionJ() && !any_clear_this_credit();
}

bool IsFreeFirstPlayCredit() { return g_free_first_play; }
void SetFreeFirstPlayCredit(bool on) { g_free_first_play = on; }
