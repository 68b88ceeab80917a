// The chart control parameter names, in lookup order: 42 parameter names,
// then the value names (which also name parameters 38 to 41). GEO_RotZ
// stands twice with one id.
#ifndef CHART_SHELL_CHART_PARAMETER_NAMES_H
#define CHART_SHELL_CHART_PARAMETER_NAMES_H

#include <cstdint>

struct ChartParameterName {
  const char *name;
  int32_t id;
};

extern const ChartParameterName kChartParameterNames[166];

#endif
