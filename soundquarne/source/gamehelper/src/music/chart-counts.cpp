// Chart counts over the music database and the player's music records, as
// the achievements and the unlock rules test them.
#include "charts/chart-record.h"
#include "gamehelper-charts.h"
#include "gamehelper-music.h"

namespace {

struct CountBounds {
  int32_t lowest_difficulty, highest_difficulty;
  int32_t lowest_clear_mark, lowest_grade;
  int32_t lowest_level, highest_level;
  int32_t lowest_edition;
  int32_t genre_mask;
  int32_t record_kind;
};

bool within_difficulty(int32_t d, const CountBounds &b) {
  return (b.lowest_difficulty == kAnyDifficultyBound || d >= b.lowest_difficulty) &&
         (b.highest_difficulty == kAnyDifficultyBound || d <= b.highest_difficulty);
}

bool within_level(int32_t level, const CountBounds &b) {
  return (b.lowest_level == -1 || level >= b.lowest_level) &&
         (b.highest_level == -1 || level <= b.highest_level);
}

bool chart_counts(const MusicInfoData *music, int32_t d, const CountBounds &b) {
  if (!within_difficulty(d, b) || !IsMusicDifficultyPlayable(music, d)) return false;
  if (b.lowest_edition != -1 && music->GetVersion(d) < b.lowest_edition) return false;
  if (!within_level(music->GetLevel(d), b)) return false;
  const MusicRecordData *record = chart_record(music->music_id, d);
  return record && record->GetClearMark(b.record_kind) >= b.lowest_clear_mark &&
         record->GetGrade(b.record_kind) >= b.lowest_grade;
}

int32_t count_music(int32_t music_id, const CountBounds &b) {
  const MusicInfoData *music = FindMusicInfo(music_id);
  if (!music || !IsAnyDifficultyPlayableInfo(music)) return 0;
  if (b.genre_mask != 0 && !music->IsGenre(b.genre_mask)) return 0;
  int32_t n = 0;
  for (int32_t d = 0; d < kDifficultyCount; ++d)
    if (chart_counts(music, d, b)) ++n;
  return n;
}

}  // namespace

int32_t CountCharts(int32_t lowest_difficulty, int32_t highest_difficulty,
                    int32_t lowest_clear_mark, int32_t lowest_grade, int32_t lowest_level,
                    int32_t highest_level, int32_t lowest_edition, int32_t genre_mask,
                    const int32_t *music_ids, int32_t record_kind) {
  const CountBounds bounds = {lowest_difficulty, highest_difficulty, lowest_clear_mark,
                              lowest_grade,      lowest_level,       highest_level,
                              lowest_edition,    genre_mask,         record_kind};
  int32_t n = 0;
  if (music_ids) {
    for (const int32_t *id = music_ids; *id != -1; ++id) n += count_music(*id, bounds);
    return n;
  }
  for (int32_t id = 0; id < kMusicIdCount; ++id)
    if (!IsExcludedCountMusic(id)) n += count_music(id, bounds);
  return n;
}

int32_t CountLoadedCharts(int32_t lowest_difficulty, int32_t highest_difficulty,
                          int32_t lowest_clear_mark, int32_t lowest_grade, int32_t lowest_level,
                          int32_t highest_level, int32_t lowest_edition, int32_t genre_mask,
                          const int32_t *music_ids) {
  return CountCharts(lowest_difficulty, highest_difficulty, lowest_clear_mark, lowest_grade,
                     lowest_level, highest_level, lowest_edition, genre_mask, music_ids, 0);
}

int32_t CountGenre4LoadedClears() {
  return CountLoadedCharts(kAnyDifficultyBound, kAnyDifficultyBound, 2, -1, -1, -1, -1, 4, nullptr);
}

int32_t CountChartsWithGrade(int32_t lowest_grade) {
  return CountCharts(kAnyDifficultyBound, kAnyDifficultyBound, -1, lowest_grade, -1, -1, -1, 0,
                     nullptr, 2);
}

int32_t CountChartsAtLevel(int32_t lowest_clear_mark, int32_t level) {
  return CountCharts(kAnyDifficultyBound, kAnyDifficultyBound, lowest_clear_mark, -1, level, level,
                     -1, 0, nullptr, 2);
}

int32_t CountChartsWithClear(int32_t lowest_clear_mark) {
  return CountChartsAtLevel(lowest_clear_mark, -1);
}

int32_t CountTaggedMusicsCleared(int32_t tag) {
  int32_t n = 0;
  for (int32_t id = 0; id < kMusicIdCount; ++id) {
    const MusicInfoData *music = FindMusicInfo(id);
    if (!music || !music->HasTag(tag)) continue;
    for (int32_t d = 0; d < kDifficultyCount; ++d) {
      const MusicRecordData *record = chart_record(id, d);
      if (IsMusicDifficultyPlayable(music, d) && record && record->GetClearMark(2) > 1) {
        ++n;
        break;
      }
    }
  }
  return n;
}

int32_t SumMusicPlayCount(int32_t music_id, int32_t difficulty) {
  const MusicInfoData *music = FindMusicInfo(music_id);
  int32_t sum = 0;
  for (int32_t d = 0; music && d < kDifficultyCount; ++d) {
    if (difficulty != kAnyDifficultyBound && d != difficulty) continue;
    const MusicRecordData *record = chart_record(music_id, d);
    if (record && IsMusicDifficultyPlayable(music, d)) sum += record->GetPlayCount(0);
  }
  return sum;
}
