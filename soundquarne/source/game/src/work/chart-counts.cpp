// The play work's reads of the note data.
#include "work/chart-counts.h"

#include "play-note-data.h"

PlayChartCounts ReadChartCounts(const cNoteData *data) {
  if (!data) return PlayChartCounts{};
  return {data->chipCount,   data->longTickCount, data->laserTickCount,
          data->slamCount,   data->objectCount,   (int32_t)data->endTick,
          data->lastObjectTick};
}
