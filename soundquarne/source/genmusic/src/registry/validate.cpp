// Whether a parameter record from elsewhere (a saved mix) can be generated
// on this cabinet: four checks in order, the first failure ends it.
#include <algorithm>
#include <array>
#include <functional>

#include "genmusic-registry.h"

bool ValidateAutomationParams(const AutomationParams &params) {
  const std::array<std::function<bool()>, 4> checks = {
      [] { return IsVavodovevoZizeruzuAvailable(); },
      [&params] {
        const std::vector<int32_t> &usable = GetUsableSourceMusics(params.dbVer);
        return std::all_of(params.musics.begin(), params.musics.end(), [&](const SourcePart &p) {
          return std::binary_search(usable.begin(), usable.end(), p.musicId);
        });
      },
      [&params] {
        return QelDj::GetVersionNumber(QelDj::GetVersionString((uint32_t)params.qeldj.ver)) != 0;
      },
      [&params] {
        return AutoDj::GetTrackGeneratorVersionNumber(
                   AutoDj::GetTrackGeneratorVersionString((uint32_t)params.gene.ver)) != 0;
      }};
  return std::all_of(checks.begin(), checks.end(), [](const std::function<bool()> &c) { return c(); });
}
