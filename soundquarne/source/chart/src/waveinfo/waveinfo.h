// Node reads shared by the definition and table readers of the wave
// information.
#ifndef CHART_WAVEINFO_WAVEINFO_H
#define CHART_WAVEINFO_WAVEINFO_H

#include <string>

#include "kzm-property.h"

constexpr uint32_t kWaveInfoTextSize = 1024;

// The text at the path below the node, or fallback when there is none.
std::string ReadNodeText(property_node node, const char *path, const char *fallback);

#endif
