// Stage numbers and labels from the stage results, and the rule that
// forgives a failed stage: always in the two-stage modes, for the first
// two saves of style 1, under the special generator, or on an easy chart
// (level below 7) with the effective gauge.
#include "gamedata-manager.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-charts.h"
#include "gamehelper-play-mode.h"

namespace {

// Derives the position in the game from the number of stored stage results and decides from it
// whether a failed stage is saved. GetStageIndex picks a slot, GetStageState turns it into a
// state, and IsCurrentStageSaved passes both to CheckStageSave with the current mode, style and
// save count. States 2 and 3 count as final there, so such a stage is never saved.
constexpr int32_t kEasyLevelLimit = 7;

int32_t stored_stages() {
  const CStageResultGameData *stages = GetStageResultGameData();
  return stages ? stages->GetStageCount() : 0;
}

}  // namespace

int32_t GetStageCountForMode(int32_t mode) {
  if (IsVorsenMode()) return 1;
  if (mode >= 0 && mode <= 3) return 3;
  if (mode == 4 || mode == 5) return 2;
  return 0;
}

int32_t GetStageIndex(bool played) {
  // With two stages stored, this gives 1 for the stage just played and 2 for the one to come.
  int32_t index = stored_stages() - (played ? 1 : 0);
  return index < 0 ? 0 : index > 3 ? 3 : index;
}

int32_t GetStageState(int32_t slot) {
  const CStageResultGameData *stages = GetStageResultGameData();
  int32_t n = stored_stages();
  // Only the lookup uses this index; the tests below use the slot as given. A null stages pointer
  // is not reached, since the stored count is then 0.
  int32_t s = slot == 1 || slot == 2 || slot == 3 ? slot : 0;
  if (s < n) {
    if (stages->GetStage(s)->stage_state) return 3;
  } else if (slot == n && n > 0 && !stages->CanPlayNextStage()) {
    return 3;
  }
  // The last stage depends on the mode: slot 2 where there are three stages, slot 1 where there
  // are two.
  if (slot + 1 == GetStageCountForMode(GetPlayMode())) return 2;
  return slot == 0 ? 0 : slot == 1 ? 1 : 2;
}

int32_t GetCurrentStageState(bool played) { return GetStageState(GetStageIndex(played)); }

bool IsBlasterStyleOrGameOver() { return GetPlayStyle() == 2 || GetCurrentStageState(false) == 3; }

bool CheckStageSave(int32_t mode, int32_t style, int32_t gauge, bool final_stage, int32_t /*stage*/,
                    int32_t saves, int32_t music_id, int32_t difficulty) {
  // Comes first, so even the two-stage modes do not save their final stage.
  if (final_stage || music_id == kMusicIdExempt) return false;
  if (!IsMusicDifficultyPlayableById(music_id, difficulty) || mode < 0) return false;
  if (mode == 4 || mode == 5) return true;
  if (mode != 0 && mode != 1) return false;
  // Style 1 is asked only for its saves: counts 0 and 1 pass, while from 2 on the chart must
  // qualify below. Other styles need the special generator here or qualify below too.
  if (style == 1 ? saves < 2 : IsSpecialGeneratorFlag()) return true;
  if (IsLevelCapExemptMusic(music_id)) return true;
  const MusicInfoData *music = FindMusicInfo(music_id);
  // Level 6 passes and level 7 does not, and only with gauge 0.
  return gauge == 0 && music && music->GetLevel(difficulty) < kEasyLevelLimit;
}

bool IsCurrentStageSaved(int32_t gauge, int32_t music_id, int32_t difficulty) {
  int32_t state = GetCurrentStageState(false);
  return CheckStageSave(GetPlayMode(), GetPlayStyle(), gauge, state == 2 || state == 3,
                        GetStageIndex(false), GetStageSaveCount(), music_id, difficulty);
}

bool IsSpecialPlayStyle(int32_t style) {
  return IsSpecialGeneratorFlag() || style == 1 || style == 2 || style == 3;
}
