// How steadily the play tick ran: frames of the track played, and those on
// which the tick had to skip ahead. A developer flag clears them while the
// clock stands, so each play is counted on its own.
#include "app-debug-config.h"
#include "play-work.h"

namespace {

constexpr uint32_t kDebugClearClockStatistics = 1;

int32_t g_clockFrames = 0, g_clockSkips = 0;

}  // namespace

void cGameSceneWork::CountClockFrame() {
  if (!IsTrackEnded()) {
    ++g_clockFrames;
    if ((int64_t)playTick - previousTick > 1) ++g_clockSkips;
  }
  if (IsDebugFlag(kDebugClearClockStatistics) && !clockRunning) g_clockFrames = g_clockSkips = 0;
}

int32_t cGameSceneWork::GetClockFrameCount() { return g_clockFrames; }
int32_t cGameSceneWork::GetClockSkipCount() { return g_clockSkips; }
