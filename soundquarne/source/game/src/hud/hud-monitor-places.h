// The places and packages of a matching monitor's layers, for the files
// that step them: the parents' clips of monitors 0, 1, 2 and the own
// monitor, waiting and playing, their skip marks' and messages'.
#ifndef HUD_MONITOR_PLACES_H
#define HUD_MONITOR_PLACES_H

#include <cstdint>

#include "play-match-monitors.h"

namespace monitor_places {

inline constexpr int32_t kMonitorPackage = 31, kPanelPackage = 161;
inline constexpr const char *kWaitingClips[kMatchMonitors] = {"moni02_usr", "moni01_usr", "moni03_usr", "moni00_usr"};
inline constexpr const char *kPlayingClips[kMatchMonitors] = {"monitor01_usr", "monitor02_usr", "monitor03_usr",
                                                              "monitor_usr"};
inline constexpr const char *kSkipClips[kMatchMonitors] = {"skip01_usr", "skip02_usr", "skip03_usr", "skip00_usr"};
// The waiting panel's own message places of the side monitors, which their
// message frames replace.
inline constexpr const char *kParentMessageClips[3] = {"moni01_mes_usr", "moni02_mes_usr", "moni03_mes_usr"};

}  // namespace monitor_places

#endif
