// The option panel's value rules: the cycling of the owners' option
// editing and the values the icons and windows show from the play
// settings and the player's parameters.
#include "gamehelper-play-mode.h"
#include "gamehelper-player.h"
#include "musicselect-helpers.h"
#include "musicselect-options.h"

namespace {

constexpr double kHiSpeedUnit = 100000000.0;
constexpr int32_t kTimingUnit = -2500;
constexpr int32_t kTrackCountParam = 48;

}  // namespace

int32_t WrapMod5(int32_t a, int32_t b) { return WrapIndex(a + b, 5); }

int32_t Wrap4(int32_t a, int32_t b) { return (a + b) & 3; }

int32_t IndexOf4(const int32_t values[4], int32_t v) {
  for (int32_t i = 0; i < 4; ++i)
    if (values[i] == v) return i;
  return -1;
}

// The excessive-ARS gauge is offered where the ARS choice is: on plays of
// the entry flow's start kinds that allow it.
bool IsExcessiveArsAvailable() { return IsArsAllowed(GetStartKind()); }

int32_t GetOptionGaugeType(const PlayerSettingData &settings) {
  if (settings.gauge_option != 1) return 0;
  if (settings.ars_option == 0) return 1;
  return IsExcessiveArsAvailable() ? 2 : 1;
}

double GetOptionHiSpeed(const PlayerSettingData &settings) {
  return settings.hispeed == 0 ? 1.0 : settings.hispeed / kHiSpeedUnit;
}

int32_t GetOptionTimingStep(const PlayerSettingData &settings) { return settings.draw_adjust / kTimingUnit; }


int32_t GetOptionTrackCount() {
  switch (GetPlayerMainParam(kTrackCountParam)) {
    case 1: return 4;
    case 20: return 20;
    default: return 3;
  }
}

void SetDigitTextures(OptionClips *clips, int32_t value, const std::vector<std::string> &paths,
                      const char *prefix, const char *suffix) {
  int32_t limit = 1;
  for (size_t i = 0; i < paths.size() && limit < 1000000000 / 10; ++i) limit *= 10;
  int32_t v = value < 0 ? 0 : value >= limit ? limit - 1 : value;
  for (size_t i = paths.size(); i-- > 0;) {
    clips->SetTexture(paths[i], prefix + std::to_string(v % 10) + suffix);
    v /= 10;
  }
}
