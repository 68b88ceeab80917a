// The whole of a chart file, for the readers of its text beside the chart
// reader: the legacy chart text and the tutorial's events.
#ifndef PLAY_CHARTLOAD_CHART_FILE_H
#define PLAY_CHARTLOAD_CHART_FILE_H

#include <vector>

// The file, opened through the chart files' opener (its package or the
// plain tree), in a buffer two bytes longer, zeroed; false when it cannot
// be opened or read, or is empty.
bool ReadChartFile(const char *path, std::vector<char> *buffer);

#endif
