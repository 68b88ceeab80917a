// The play frame's effects step.
#include "play-effects.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "play-button-lane.h"
#include "play-laser-lane.h"
#include "play-work.h"
#include "tlsound-ctrl.h"

namespace {

// A plain flash starts at 31, far below the holding limits, so the countdown alone tells a flash
// from a held long note.
constexpr int32_t kFlashFrames = 31, kHoldFrames = 10000, kHoldEndFrames = 17;
// A slot at this countdown or above holds a lane's long note.
constexpr int32_t kHoldingCountdown = 1000, kHoldEndingCountdown = 3600;
constexpr int32_t kFlashLaneX = 181, kFlashLanePitch = 135, kFlashY = 1066;
constexpr int32_t kShakeSettle = 3, kSlamShakeDivisor = 8;
constexpr double kHundredthsOfDegree = 180.0 / M_PI * 100.0;
constexpr double kLaneAngleUnit = M_PI / 32768.0;

// Scales the offset from 384 by 1.1 around 1536, in integers that truncate: lane 0 gives -203,
// then -223, then 1313; lane 1 gives 1462.
int32_t FlashX(int32_t lane) { return (kFlashLaneX + kFlashLanePitch * lane - 384) * 110 / 100 + 1536; }

}  // namespace

// The right laser is mirrored so that both sides measure the distance from their own edge. The
// larger distance decides, the right one on a tie, and an inactive side counts as -1. A slam on
// the deciding side gives the peak state with no filter; otherwise the distance is scaled to 0 to
// 127.
LaserSound DecideLaserSound(int32_t left, int32_t right, bool leftSlam, bool rightSlam) {
  if (left < 0 && right < 0) return {kLaserEffectNone, 0};
  int32_t mirrored = right < 0 ? -1 : kLaserRangeSpan - right;
  bool rightDecides = mirrored >= left;
  int32_t value = std::clamp(rightDecides ? mirrored : left, 0, (int32_t)kLaserRangeSpan);
  if (rightDecides ? rightSlam : leftSlam) return {kLaserEffectPeak, 0};
  return {kLaserEffectFilter, value * 127 / kLaserRangeSpan};
}

void PlayEffects::Step(cGameSceneWork *work, const cGameGeoTex &buttons, const cGameAirTex &lasers,
                       int32_t angle) {
  auto side = [&](int32_t s) {
    const LaserCursor &cursor = lasers.cursors[s];
    return cursor.active ? cursor.expectedX : -1;
  };
  LaserSound sound =
      DecideLaserSound(side(0), side(1), lasers.cursors[0].effect != 0, lasers.cursors[1].effect != 0);
  TLSoundLib2017::CtrlSound::Get().SetBankFilter(TLSoundLib2017::kMusicBank, (float)sound.amount);
  // The frame's sound mix reads this state later in the same update, so this step has to run
  // before it.
  work->laserEffectState = sound.state;
  int32_t events[kFlashSlots];
  for (int32_t lane = 0; lane < kFlashSlots; ++lane) events[lane] = buttons.laneIndicator[lane];
  StepFlashes(events);
  StepShake(lasers.slamSide >= 0, lasers.slamVector);
  AddLaneAngle(work->fixedCamera ? 0.0 : angle * kLaneAngleUnit, &work->laneRotationTotal);
}

// Takes the next slot in turn that holds no long note; if all slots are holding, the flash is
// dropped. The serial rises with each restart, which tells a new flash from the one that was in
// the slot.
void PlayEffects::Flash(int32_t lane, int32_t label) {
  for (int32_t i = 0; i < kFlashSlots; ++i) {
    int32_t at = (nextFlash_ + i) % kFlashSlots;
    FlashSlot &slot = flashes_[at];
    if (slot.countdown >= kHoldingCountdown) continue;
    slot = {FlashX(lane), kFlashY, kFlashFrames, lane, label, true, slot.serial + 1};
    nextFlash_ = (at + 1) % kFlashSlots;
    return;
  }
}

void PlayEffects::HoldFlash(int32_t lane) {
  int32_t at = nextFlash_;
  // A lane that already has a slot reuses it, so its hold replaces its own flash; otherwise the
  // next slot in turn is taken.
  for (int32_t i = 0; i < kFlashSlots; ++i)
    if (flashes_[i].lane == lane) at = i;
  if (at == nextFlash_) nextFlash_ = (nextFlash_ + 1) % kFlashSlots;
  flashes_[at] = {FlashX(lane), kFlashY, kHoldFrames, lane, kFlashLabelIn, true, flashes_[at].serial + 1};
}

void PlayEffects::EndHoldFlash(int32_t lane) {
  for (FlashSlot &slot : flashes_) {
    if (slot.lane != lane || slot.countdown < kHoldEndingCountdown) continue;
    // The short countdown lets the end label play out and also drops the slot below the holding
    // limit, so Flash() may take it again.
    slot.countdown = kHoldEndFrames;
    slot.label = kFlashLabelOut;
    ++slot.serial;
  }
}

void PlayEffects::StepFlashes(const int32_t events[kFlashSlots]) {
  for (int32_t lane = 0; lane < kFlashSlots; ++lane) {
    switch (events[lane]) {
      case kFlashCritical:
        Flash(lane, kFlashLabelCritical);
        break;
      case kFlashNear:
        Flash(lane, kFlashLabelNear);
        break;
      case kFlashError:
        Flash(lane, kFlashLabelDamage);
        break;
      case kFlashHoldStart:
        HoldFlash(lane);
        break;
      case kFlashHoldEnd:
        EndHoldFlash(lane);
        break;
      default:
        break;
    }
  }
  // Runs after the events, so a new flash goes from 31 to 30 in its first step. The slot is hidden
  // and loses its lane when the count passes below 0; idle slots stay negative and are skipped.
  for (FlashSlot &slot : flashes_) {
    if (slot.countdown < 0) continue;
    if (--slot.countdown >= 0) continue;
    slot.visible = false;
    slot.lane = -1;
  }
}

// A slam adds an eighth of its value and skips settling for that frame. A slam of 100 adds 12,
// which then settles through 9, 6 and 3 to 0.
void PlayEffects::StepShake(bool slam, int32_t slamValue) {
  if (slam) {
    shake_ += slamValue / kSlamShakeDivisor;
    return;
  }
  if (std::abs(shake_) <= kShakeSettle)
    shake_ = 0;
  else
    shake_ += shake_ > 0 ? -kShakeSettle : kShakeSettle;
}

// Adds the shortest turn since the last angle in hundredths of a degree, regardless of direction,
// so the total never falls. From 3.1 to -3.1 radians the plain difference is 6.2, but the turn
// across the half circle is 0.083 and adds 476.
void PlayEffects::AddLaneAngle(double h, int64_t *total) {
  double d = lastAngle_ - h;
  double shortest = std::min({std::fabs(d + 2.0 * M_PI), std::fabs(d), std::fabs(d - 2.0 * M_PI)});
  *total += (int64_t)(shortest * kHundredthsOfDegree);
  lastAngle_ = h;
}

void PlayEffects::ShowJudgementLine(bool show, int32_t frame) {
  // A negative frame changes only the visibility and keeps the frame set before.
  if (frame >= 0) lineFrame_ = frame;
  lineShown_ = show;
}
