// Whether a chart exists, is playable or selectable, from the music
// database and the chart's music record (its status word).
#include "charts/chart-record.h"
#include "gamedata-manager.h"
#include "gamehelper-charts.h"
#include "gamehelper-play-mode.h"

namespace {

// Answers questions about one chart from its music info and its record. There are two separate
// routes: playable looks at the limited value and forced_open, while selectable, capped and the
// catalog states test bits of GetChartStatus. The ById variants look the music up and pass null on
// when it isn't found, which the others treat as closed or not playable. Nothing is cached, so
// answers follow changes in the records.
bool in_difficulties(int32_t d) { return d >= 0 && d < kDifficultyCount; }

}  // namespace

const MusicInfoData *FindMusicInfo(int32_t music_id) {
  const CMusicInfoGameData *db = GetMusicInfoGameData();
  return db ? db->FindMusic(music_id) : nullptr;
}

bool HasDifficultyById(int32_t music_id, int32_t difficulty) {
  const MusicInfoData *music = FindMusicInfo(music_id);
  return music && music->HasDifficulty(difficulty);
}

bool IsMusicDifficultyPlayable(const MusicInfoData *music, int32_t difficulty) {
  if (!music || !in_difficulties(difficulty)) return false;
  // A nonzero limited value is enough without a record; at 0 only a record with forced_open makes
  // the chart playable.
  if (music->GetLimited(difficulty) != 0) return true;
  const MusicRecordData *record = chart_record(music->music_id, difficulty);
  return record && record->forced_open;
}

bool IsMusicDifficultyPlayableById(int32_t music_id, int32_t difficulty) {
  return IsMusicDifficultyPlayable(FindMusicInfo(music_id), difficulty);
}

bool IsAnyDifficultyPlayableInfo(const MusicInfoData *music) {
  for (int32_t d = 0; d < kDifficultyCount; ++d)
    if (IsMusicDifficultyPlayable(music, d)) return true;
  return false;
}

bool IsAnyDifficultyPlayable(int32_t music_id) {
  return IsAnyDifficultyPlayableInfo(FindMusicInfo(music_id));
}

uint32_t GetChartStatus(const MusicInfoData *music, int32_t difficulty) {
  // Must come before the record lookup, which needs the music's id; a missing music is closed
  // rather than open.
  if (!music || !in_difficulties(difficulty)) return kChartClosed;
  const MusicRecordData *record = chart_record(music->music_id, difficulty);
  // Both cases mean fully open: forced_open overrides whatever the status word says. A chart with
  // limited 0 and no record is therefore selectable here yet not playable above.
  if (!record || record->forced_open) return 0;
  return record->status_word;
}

bool IsChartSelectable(const MusicInfoData *music, int32_t difficulty) {
  // The cap bits are left out on purpose of this test: a capped chart can still be selected, and
  // IsChartLevelCapped reports the cap.
  return (GetChartStatus(music, difficulty) & (kChartClosed | kChartNeedsEntry)) == 0;
}

bool IsChartSelectableById(int32_t music_id, int32_t difficulty) {
  return IsChartSelectable(FindMusicInfo(music_id), difficulty);
}

bool IsAnyChartSelectable(const MusicInfoData *music) {
  for (int32_t d = 0; d < kDifficultyCount; ++d)
    if (IsChartSelectable(music, d)) return true;
  return false;
}

bool IsAnyChartSelectableById(int32_t music_id) { return IsAnyChartSelectable(FindMusicInfo(music_id)); }

bool IsDifficultySelectableAnywhere(int32_t difficulty) {
  const CMusicInfoGameData *db = GetMusicInfoGameData();
  // Stops at the first selectable chart; without a database the answer is false.
  for (int32_t i = 0; db && i < db->GetMusicCount(); ++i)
    if (IsChartSelectable(db->GetMusicByIndex(i), difficulty)) return true;
  return false;
}

bool IsChartLevelCapped(const MusicInfoData *music, int32_t difficulty) {
  return (GetChartStatus(music, difficulty) & (kChartCappedStage1 | kChartCappedStage2)) != 0;
}

bool IsChartLevelCappedById(int32_t music_id, int32_t difficulty) {
  return IsChartLevelCapped(FindMusicInfo(music_id), difficulty);
}

// The stage 1 bit is tested first and wins if both are set. An uncapped chart gives the current
// stage index, so a caller comparing the two finds no restriction.
int32_t GetChartRequiredStage(const MusicInfoData *music, int32_t difficulty) {
  uint32_t status = GetChartStatus(music, difficulty);
  if (status & kChartCappedStage1) return 1;
  if (status & kChartCappedStage2) return 2;
  return GetStageIndex(false);
}

bool IsChartFullyOpen(const MusicInfoData *music, int32_t difficulty) {
  // Stricter than selectable: any bit at all, a cap or a catalog state included, makes this false.
  return GetChartStatus(music, difficulty) == 0;
}

bool IsChartInCatalogState3ById(int32_t music_id, int32_t difficulty) {
  return (GetChartStatus(FindMusicInfo(music_id), difficulty) & kChartCatalogState3) != 0;
}

bool IsChartInCatalogState2ById(int32_t music_id, int32_t difficulty) {
  return (GetChartStatus(FindMusicInfo(music_id), difficulty) & kChartCatalogState2) != 0;
}

bool IsDifficultyAvailable(int32_t music_id, int32_t difficulty, int32_t mode) {
  return IsDifficultyAvailableInfo(FindMusicInfo(music_id), difficulty, mode);
}

bool IsDifficultyAvailableInfo(const MusicInfoData *music, int32_t difficulty, int32_t mode) {
  // Mode 1 asks only whether the chart exists, so closed charts pass; every other mode asks
  // whether it is selectable.
  if (mode == 1) return music && music->HasDifficulty(difficulty);
  return IsChartSelectable(music, difficulty);
}

int32_t GetMusicRecordValue(int32_t music_id, int32_t difficulty) {
  const MusicRecordData *record = chart_record(music_id, difficulty);
  // A 0 can be the stored state, but also a missing record, an unknown music or a chart that is
  // not selectable.
  return record && IsChartSelectableById(music_id, difficulty) ? record->open_state : 0;
}

bool IsExcludedCountMusic(int32_t music_id) {
  return music_id == kGeneratedMusicId || music_id == kStyleOnlyMusicId;
}
