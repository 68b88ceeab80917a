/*
 * Plain functions of their arguments that keep no state between calls.
 */
#include "attract/demo-rules.h"

namespace {

constexpr int32_t kMusicFadeLead = 180;
constexpr int64_t kMovieFramesPerSecond = 60, kMicrosecondsPerSecond = 1000000;

}  // namespace

// For length 2400 this holds from position 2220 on.
bool IsDemoMusicFadeDue(int32_t position, int32_t length) { return position >= length - kMusicFadeLead; }

bool IsDemoTakeOverAllowed(bool demoGamePlay, bool disDemoGamePlay) { return demoGamePlay && !disDemoGamePlay; }

bool IsDemoTakenOver(bool allowed, bool anyBtHeld, bool bothFxHeld, bool knobTurned) {
  return allowed && (anyBtHeld || bothFxHeld || knobTurned);
}

int32_t GetTutorialMovieFrame(bool started, int64_t microsecondsSinceStart) {
  if (!started) return 0;
  // Multiplying first keeps the fraction: 500000 microseconds give frame 30, where dividing first
  // would give 0.
  return (int32_t)(microsecondsSinceStart * kMovieFramesPerSecond / kMicrosecondsPerSecond);
}
