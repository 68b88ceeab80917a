// The player's music record of a chart, null without the records object
// or outside the chart range.
#ifndef GAMEHELPER_CHARTS_CHART_RECORD_H
#define GAMEHELPER_CHARTS_CHART_RECORD_H

#include "gamedata-manager.h"

inline MusicRecordData *chart_record(int32_t music_id, int32_t difficulty) {
  CMusicRecordGameData *records = GetMusicRecordGameData();
  return records ? records->GetRecord(music_id, difficulty) : nullptr;
}

#endif
