// Whether a chart is among the player's rated best: its value is not 0 and
// reaches the 50th value of the last summary (0 while fewer than 50 charts
// have a value).
#include "charts/chart-record.h"
#include "gamehelper-charts.h"
#include "gamehelper-music.h"
#include "gamehelper-zemtra.h"

bool IsChartInZemtraTop(int32_t music_id, int32_t difficulty) {
  const MusicRecordData *record = chart_record(music_id, difficulty);
  if (!FindMusicInfo(music_id) || !record || record->GetZemtraValue() <= 0) return false;
  CPlayerInfoGameData *info = GetPlayerInfoGameData();
  uint32_t threshold = info ? info->GetPlayerInfoRecord()->zemtra_threshold : 0;
  return (uint32_t)record->GetZemtraValue() >= threshold;
}
