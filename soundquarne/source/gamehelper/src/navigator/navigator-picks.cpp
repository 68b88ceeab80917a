// Which comment a navigator speaks: the candidates of the last stage's
// result, of which those with a text in the navigator's row are drawn from
// uniformly, and the general lines of the end of the game.
#include <algorithm>
#include <vector>

#include "app-numbers.h"
#include "gamedata-manager.h"
#include "gamehelper-bonus.h"
#include "gamehelper-navigator.h"
#include "gamehelper-player.h"

namespace {

// Turns the state of the finished game into a column of the comment table. Result comments gather
// candidates from the last stage's clear mark and bonuses, drop those without text for the
// navigator and draw one. General comments try random columns until one has text, unless a failed
// permissive play fixes the column. The skill comment depends only on whether the level has risen
// since loading.
constexpr int32_t kDramaticGaugeBonus = 15;
constexpr int32_t kFirstGeneralColumn = 13, kGeneralColumns = 4;
constexpr int32_t kPermissiveFailColumn = 12;

bool has_text(int32_t navigator, int32_t column) { return GetNavigatorComment(navigator, column)[0] != '\0'; }

bool earned_dramatic_gauge_bonus() {
  const BonusList *bonuses = GetBonusList();
  for (int32_t i = 0; bonuses && i < bonuses->count; ++i)
    if (bonuses->entries[i].kind == kDramaticGaugeBonus) return true;
  return false;
}

std::vector<int32_t> result_candidates(int32_t clear_mark) {
  // The order decides: clear marks 5 and 4 come before the gauge bonus, and the bonus comes before
  // the split at mark 2.
  if (clear_mark == 5) return {1, 2};
  if (clear_mark == 4) return {3, 4};
  if (earned_dramatic_gauge_bonus()) return {7};
  if (clear_mark < 2) return {8, 9, 13, 14, 15, 16};
  return {5, 6, 13, 14, 15, 16};
}

// Clear marks 1, 2 and 3, 4, 5 as the results 1, 2, 3, 4.
int32_t permissive_result(int32_t clear_mark) {
  if (clear_mark <= 1) return clear_mark;
  return clear_mark <= 3 ? 2 : clear_mark - 1;
}

bool failed_permissive_play() {
  const CStageResultGameData *stages = GetStageResultGameData();
  if (!stages || !stages->IsFirstStagePermissive()) return false;
  // Starts at the highest result, so a game without a permissive stage ends at 4 and does not
  // count as failed.
  int32_t worst = 4;
  for (int32_t i = 0; i < stages->GetStageCount(); ++i) {
    const StageResultData *stage = stages->GetStage(i);
    if (GetGaugeOption(stage->player.settings) != kGaugeOptionPermissive) continue;
    // Permissive stages with clear marks 4 and 1 become results 3 and 1; the worst is 1, so the
    // play failed.
    worst = std::min(worst, permissive_result(stage->player.clear_mark));
  }
  return worst <= 1;
}

}  // namespace

int32_t PickResultCommentCategory(int32_t navigator) {
  const CStageResultGameData *stages = GetStageResultGameData();
  const StageResultData *last = stages ? stages->GetLastStage() : nullptr;
  std::vector<int32_t> candidates = result_candidates(last ? last->player.clear_mark : 0);
  std::erase_if(candidates, [&](int32_t column) { return !has_text(navigator, column); });
  // Column 0 holds no text, so it serves as the answer for no comment, and RandomInt is not asked
  // for a range of 0.
  if (candidates.empty()) return 0;
  return candidates[(size_t)RandomInt((int32_t)candidates.size())];
}

int32_t PickGeneralCommentCategory(int32_t navigator) {
  if (failed_permissive_play()) return kPermissiveFailColumn;
  int32_t column = kFirstGeneralColumn;
  // The range shrinks from the top with each miss: 13 to 16, then 13 to 15, 13 to 14, and finally
  // 13 alone. Column 13 is returned at the end even if it has no text.
  for (int32_t n = kGeneralColumns; n > 0; --n) {
    column = kFirstGeneralColumn + RandomInt(n);
    if (has_text(navigator, column)) return column;
  }
  return column;
}

int32_t GetSkillCommentCategory() { return GetLoadedSkillLevel() < GetPlayerSkillLevel() ? 11 : 10; }
