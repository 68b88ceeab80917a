// The timing pass: absolute ticks, milliseconds and sample positions of
// every timed entry, after all sections are read.
#ifndef CHART_TIMING_QEL_TIMING_H
#define CHART_TIMING_QEL_TIMING_H

#include "chart-qel.h"

// Times beats, tempos, tilts, controls (when asked), lyrics, the end
// position and, slot by slot, laser points and notes. With a trace prefix
// ("Pv10") each step is noted in the last-message buffer.
void TimeQelEntries(ChartData *data, bool withControls, const char *trace);
// The 44.1 kHz sample of a time, truncated; 0 for negative or NaN times.
uint32_t QelSampleOfTime(float ms);

#endif
