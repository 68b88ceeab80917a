// The marks music select shows beside a music or chart: new, better third
// record, a rival ahead, an openable blaster entry.
#include "charts/chart-record.h"
#include "gamedata-manager.h"
#include "gamehelper-charts.h"
#include "gamehelper-music.h"

namespace {

// Answers yes or no for each mark by combining the player's record, the rival data and the blaster
// entries. Missing data or a chart that cannot be played gives no mark. IsRivalAhead gets its
// opponent's score through rival_score, while IsBlasterEntryOpenable goes by the record values of
// the charts involved.
constexpr uint32_t kRivalPerfectScore = 10000000;

// The score of the best ranking slot that is not the player's.
int32_t best_other_ranking_score(int32_t music_id, int32_t difficulty) {
  const CRivalGameData *rivals = GetRivalGameData();
  const RankingSlot *slots = rivals ? rivals->GetRankingSlots(music_id, difficulty) : nullptr;
  if (!slots) return 0;
  // Relies on the slots being ranked best first: if the player holds slot 0, the best other score
  // is in slot 1.
  return slots[0].is_player ? slots[1].score : slots[0].score;
}

bool rival_score(int32_t music_id, int32_t difficulty, int32_t rival_index, int32_t *out) {
  // Index -1 stands for the best other score in the ranking and succeeds even without ranking
  // data, with a score of 0. Other indexes must lie within the rival count.
  if (rival_index == -1) {
    *out = best_other_ranking_score(music_id, difficulty);
    return true;
  }
  const CRivalGameData *rivals = GetRivalGameData();
  if (!rivals || rival_index < 0 || rival_index >= rivals->GetRivalCount()) return false;
  const RivalScore *score =
      CRivalGameData::GetRivalScore(rivals->GetRival(rival_index), music_id, difficulty);
  *out = score ? score->score : 0;
  return true;
}

bool is_blaster_chart_owned(int32_t music_id, int32_t difficulty) {
  return GetMusicRecordValue(music_id, difficulty) == 2;
}

}  // namespace

bool IsThirdRecordBetter(int32_t music_id, int32_t difficulty) {
  const MusicRecordData *record = chart_record(music_id, difficulty);
  if (!record || !IsMusicDifficultyPlayableById(music_id, difficulty)) return false;
  // One better value is enough: with equal scores and grades, clear mark 3 in record 2 against 4
  // in record 3 still gives true.
  return record->GetScore(2) < record->GetScore(3) || record->GetGrade(2) < record->GetGrade(3) ||
         record->GetClearMark(2) < record->GetClearMark(3);
}

bool IsNewMusicById(int32_t music_id) {
  const MusicInfoData *music = FindMusicInfo(music_id);
  return IsAnyDifficultyPlayableInfo(music) && music->IsNewMusic();
}

bool IsRivalAhead(int32_t music_id, int32_t difficulty, int32_t rival_index) {
  const MusicRecordData *record = chart_record(music_id, difficulty);
  if (!record || !IsMusicDifficultyPlayableById(music_id, difficulty)) return false;
  // Clear mark 0 in the player's own record gives no mark, whatever the rival has.
  if (record->GetClearMark(2) == 0) return false;
  int32_t rival = 0;
  if (!rival_score(music_id, difficulty, rival_index, &rival) || rival == 0) return false;
  uint32_t own = record->GetScore(2);
  // A tie counts as ahead: 9800000 against 9800000 gives true. At 10000000 the player can no
  // longer be passed, so a tie there gives false. Both sides are widened because one is signed and
  // the other is not.
  return own < kRivalPerfectScore && (int64_t)rival >= (int64_t)own;
}

bool IsBlasterEntryOpenable(int32_t blaster_id, int32_t kind) {
  CBlasterInfoGameData *blasters = GetBlasterInfoGameData();
  const BlasterInfo *entry = blasters ? blasters->Find(blaster_id) : nullptr;
  if (!entry || !entry->IsValid()) return false;
  // Every prerequisite chart must have record value 2, but one whose music is not found is
  // skipped, so it cannot block the entry.
  for (const BlasterChartKey &required : entry->prerequisites)
    if (FindMusicInfo(required.musicId) &&
        !is_blaster_chart_owned(required.musicId, required.difficulty))
      return false;
  // Kind 4 is openable even if the entry's own chart is already owned; other kinds are not.
  return kind == 4 || !is_blaster_chart_owned(entry->musicId, entry->difficulty);
}

bool IsMusicSelectLocked() { return false; }

bool HasAnyMusicBonusLeft() {
  const CMusicInfoGameData *db = GetMusicInfoGameData();
  for (int32_t i = 0; db && i < db->GetMusicCount(); ++i)
    if (HasMusicBonusLeft(db->GetMusicByIndex(i)->music_id)) return true;
  return false;
}
