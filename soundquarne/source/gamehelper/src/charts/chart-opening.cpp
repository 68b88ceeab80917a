// Opening charts for the player: raising a chart's open state, forcing it
// open, the player's music items and the chain of maximum charts that each
// open once the previous one is cleared.
#include "charts/chart-record.h"
#include "gamedata-manager.h"
#include "gamehelper-charts.h"
#include "gamehelper-play-mode.h"

namespace {

constexpr int32_t kAnyDifficulty = 6;

// A chained unlock: the chart opens once the required chart reaches the
// lowest difficulty, clear mark and grade (no requirement: -1).
struct ChainedUnlock {
  int32_t music_id;
  int32_t difficulty;
  int32_t required_music;
  int32_t lowest_difficulty;
  int32_t lowest_clear_mark;
  int32_t lowest_grade;
};

const ChainedUnlock kChain[5] = {{1372, 4, -1, 6, -1, -1},
                                 {1382, 4, 1372, 4, 2, -1},
                                 {1373, 4, 1382, 4, 2, -1},
                                 {1380, 4, 1373, 4, 2, -1},
                                 {1369, 4, 1380, 4, 2, -1}};

// The player's music items are not kept yet (the player items object has
// no items): no music has an item, and no item parameter can be marked.
bool find_music_item(int32_t /*music_id*/, int32_t * /*param*/) { return false; }

bool in_bounds(int32_t d, int32_t lowest, int32_t highest) {
  return (lowest == kAnyDifficulty || d >= lowest) && (highest == kAnyDifficulty || d <= highest);
}

}  // namespace

void RaiseOpenState(int32_t music_id, int32_t difficulty, int32_t state) {
  MusicRecordData *record = chart_record(music_id, difficulty);
  if (!record || !IsMusicDifficultyPlayableById(music_id, difficulty)) return;
  if (record->open_state < state) record->SetOpenState(state, false);
}

void OpenChart(int32_t music_id, int32_t difficulty, bool force) {
  MusicRecordData *record = chart_record(music_id, difficulty);
  if (!record) return;
  if (force) record->SetForcedOpen();
  RaiseOpenState(music_id, difficulty, 1);
}

int32_t SetMusicItemFlag(int32_t music_id, int32_t difficulty) {
  RaiseOpenState(music_id, difficulty, 2);
  int32_t param = 0;
  return find_music_item(music_id, &param) ? 1 : 0;
}

bool ApplyMusicItemFlags() {
  CMusicRecordGameData *records = GetMusicRecordGameData();
  for (int32_t id = 0; records && id < kMusicIdCount; ++id) {
    int32_t param = 0;
    if (!find_music_item(id, &param)) continue;
    for (int32_t d = 0; d < kDifficultyCount; ++d)
      if (param & (1 << d)) records->SetChartOpenState(id, d, HasDifficultyById(id, d) ? 2 : 0);
  }
  return true;
}

bool HasReachedChart(int32_t lowest_difficulty, int32_t highest_difficulty, int32_t clear_mark,
                     int32_t grade, int32_t music_id, int32_t play_count) {
  const MusicInfoData *music = FindMusicInfo(music_id);
  for (int32_t d = 0; music && d < kDifficultyCount; ++d) {
    const MusicRecordData *record = chart_record(music_id, d);
    if (!record || !in_bounds(d, lowest_difficulty, highest_difficulty) ||
        !IsMusicDifficultyPlayable(music, d))
      continue;
    if (record->GetClearMark(0) >= clear_mark && record->GetGrade(0) >= grade) return true;
    if (play_count != 0 && record->GetPlayCount(0) >= play_count) return true;
  }
  return false;
}

bool ApplyChainedUnlocks() {
  if (GetCurrentStageState(false) != 3) return false;
  bool any = false;
  for (const ChainedUnlock &link : kChain) {
    if (link.required_music != -1 &&
        !HasReachedChart(link.lowest_difficulty, kAnyDifficulty, link.lowest_clear_mark,
                         link.lowest_grade, link.required_music, 0))
      continue;
    any = true;
    OpenChart(link.music_id, link.difficulty, false);
  }
  return any;
}

bool IsChainedUnlockMusic(int32_t music_id) {
  for (const ChainedUnlock &link : kChain)
    if (link.music_id == music_id) return true;
  return false;
}
