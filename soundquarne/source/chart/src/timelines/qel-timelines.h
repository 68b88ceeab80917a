// The sample timelines of a parsed chart: what the effected music needs to
// know of the FX notes and lasers, in 44.1 kHz samples.
#ifndef CHART_TIMELINES_QEL_TIMELINES_H
#define CHART_TIMELINES_QEL_TIMELINES_H

#include "chart-qel.h"

// The sample where a note's hold ends.
uint32_t QelNoteEndSample(const ChartData &data, const ButtonNote &note);
void BuildLaserSweep(const ChartData &data, std::vector<TLSoundLib2017::LaserSweep> *sweep);
void BuildActiveFx(const ChartData &data, std::vector<TLSoundLib2017::SampleRange> *active);

#endif
