// What the play work reads of the note data: the judged-object counts that
// score and gauges are divided by, and the chart's end.
#ifndef PLAY_WORK_CHART_COUNTS_H
#define PLAY_WORK_CHART_COUNTS_H

#include <cstdint>

class cNoteData;

struct PlayChartCounts {
  int32_t chips, longTicks, laserTicks, slams;
  int32_t objects;   // the four together: the score's divisor
  int32_t endTick;   // play tick of the chart's end position
  int32_t lastTick;  // largest end tick of any object
};

// Zeros without note data.
PlayChartCounts ReadChartCounts(const cNoteData *data);

#endif
