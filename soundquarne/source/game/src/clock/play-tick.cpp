// The play tick follows the audio tick one tick a frame: it catches up by
// two when it has trailed for 60 frames or by more than two ticks, and
// holds while it is three or more ahead.
#include "app-frame-timing.h"
#include "play-clock.h"
#include "play-work.h"

namespace {
constexpr int32_t kLateFramesLimit = 60, kAheadHold = 3, kBehindCatchUp = 2;
constexpr int64_t kClockArmMs = 100;
}  // namespace

bool cGameSceneWork::StartClock() {
  SetTargetTick(0);
  clockStamp = GetPerformanceCounter() + kClockArmMs * GetPerformanceFrequency() / 1000;
  playTick = -1;
  lateFrames = 0;
  laneAngle = 0.0f;
  clockRunning = true;
  return true;
}

void cGameSceneWork::StepPlayTick() {
  previousTick = playTick;
  if (!clockRunning) return;
  int32_t target = GetTargetTick();
  audioTickSeen = target;
  if (target == 0) {
    playTick = 0;
    return;
  }
  if (target < 0) return;
  int32_t next = previousTick + 1;
  if (next < target) {
    ++lateFrames;
    if (lateFrames >= kLateFramesLimit || previousTick < target - kBehindCatchUp) next = previousTick + 2;
  }
  if (next >= target) {
    lateFrames = 0;
    if (next >= target + kAheadHold) next = previousTick;
  }
  playTick = next;
}
