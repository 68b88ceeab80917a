// Laser ticks and slams: a slam is hit by turning its knob its way while
// it is due, a segment is traced while the knob's cursor stays within 20
// of the laser, and a running hold snaps the cursor onto the laser.
#include <cstdlib>

#include "play-auto-play.h"
#include "play-laser-lane.h"
#include "play-pads.h"
#include "play-work.h"
#include "tlsound-ctrl.h"

namespace {

constexpr int32_t kSlamLate = 2;
constexpr int32_t kTraceReach = 20;
constexpr int32_t kMissedX = -2000;
constexpr int32_t kSlamBank = 7;
constexpr int32_t kMovingHold = 2;
constexpr uint8_t kMissFrames = 3;

int32_t SignOf(int64_t v) { return (v > 0) - (v < 0); }

// The newest record goes to the front and the oldest drops out. GetSlamResult relies on this order
// when it reads entry 0 as the latest slam.
void PushSlam(LaserCursor *cursor, int32_t start, int32_t result) {
  for (int32_t i = kSlamHistory - 1; i > 0; --i) cursor->history[i] = cursor->history[i - 1];
  cursor->history[0] = {start, result};
}

void CountDown(int32_t *timer) {
  if (*timer != 0) --*timer;
}

}  // namespace

int32_t cGameAirTex::JudgeTick(int32_t tick, bool tickFlag, LaserSlot *slot) {
  // d counts ticks from the slot's start and e from its end, both shifted by judgeOffset. They are
  // 64-bit so that the subtraction cannot overflow.
  int64_t d = (int64_t)tick - judgeOffset - slot->start;
  int64_t e = d - slot->length;
  if (d < 0 || e > kSlamLate || slot->kind == kLaserSlamTail) return kNothing;
  int32_t side = slot->side;
  bool automatic = (GetAutoPlayMask() & (kAutoPlayLaserLeft << side)) != 0;
  cursors[side].active = 1;
  if (slot->kind == kLaserSlam) return JudgeSlam(slot, (int32_t)e, pads_[side], automatic);
  if (e > 0) return kNothing;
  cursors[side].effect = slot->effect;
  return JudgeSegment(slot, (int32_t)d, tickFlag, pads_[side], automatic);
}

// State 0 is undecided, 1 hit and 2 missed. A decided slam repeats its result on later ticks
// without counting again, and a hit one keeps holding the knob at the slam's end.
int32_t cGameAirTex::JudgeSlam(LaserSlot *slot, int32_t e, cPadVol *pad, bool automatic) {
  LaserCursor &cursor = cursors[slot->side];
  cursor.expectedX = slot->endX;
  if (slot->state == 1) {
    if (pad) pad->SetPosition(slot->endX);
    return kSlamHit;
  }
  if (slot->state == 2) return kMissed;
  int32_t wanted = SignOf(slot->endX - slot->startX);
  int32_t turned = pad ? SignOf(pad->GetDelta()) : 0;
  if (turned != wanted && !automatic) {
    // A slam at tick 100 with length 6 and no offset can be hit up to tick 108, and the miss falls
    // on that last tick if the turn is still wrong there.
    if (e < kSlamLate) return kNothing;
    cursor.effect = slot->effect;
    if (work_) work_->AddError(3, slot->side);
    slot->state = 2;
    PushSlam(&cursor, slot->start, 1);
    return kMissed;
  }
  if (pad) pad->SetPosition(slot->endX);
  if (!work_ || !work_->frozen) {
    TLSoundLib2017::CtrlSound::Get().PlayVoice(kSlamBank, slot->slamSound, false);
    slot->state = 1;
    PushSlam(&cursor, slot->start, 2);
    slamVector = slot->endX - slot->startX;
    slamSide = slot->side;
  }
  cursor.judgedX = cursor.expectedX = slot->endX;
  if (work_) work_->AddCritical(3, slot->side);
  // JudgeSegment leaves an indicator of -3 alone, so a slam's mark survives segment ticks of the
  // same frame.
  cursor.indicator = -3;
  cursor.effect = slot->effect;
  cursor.holdTimer = cursorTime;
  // The slot after the slam counts as already traced, which lets a straight segment behind it snap
  // while the hold timer runs.
  if (slot->next >= 0) cursor.lastTracedStart = slots[slot->next].start;
  return kSlamHit;
}

int32_t cGameAirTex::JudgeSegment(LaserSlot *slot, int32_t d, bool tickFlag, cPadVol *pad,
                                  bool automatic) {
  LaserCursor &cursor = cursors[slot->side];
  int32_t rise = slot->endX - slot->startX;
  // The product is formed in 64 bits before the division, which drops the fraction: from 0 to 127
  // over 48 ticks, tick 24 gives 3048 / 48 = 63. A segment without length sits at its end place.
  int64_t v = slot->length > 0 ? slot->startX + (int64_t)d * rise / slot->length : slot->endX;
  v = v < 0 ? 0 : v > kLaserPlaceMax ? kLaserPlaceMax : v;
  bool straight = std::abs(rise) < 2;
  cursor.slope = straight ? 0 : SignOf(rise);
  cursor.expectedX = (int32_t)v;
  int32_t previous = pad ? pad->GetPreviousPosition() : 0;
  int32_t current = pad ? pad->GetPosition() : 0;
  int32_t delta = pad ? pad->GetDelta() : 0;
  bool snap;
  if (straight) {
    bool chained = cursor.lastTracedStart == slot->start ||
                   (slot->previous >= 0 && cursor.lastTracedStart == slots[slot->previous].start);
    // The product is negative just when the laser lies strictly between the previous and the
    // current knob position, so a knob that crosses a straight laser catches it.
    snap = (cursor.holdTimer > 0 && chained) || ((int64_t)previous - v) * (current - v) < 0;
  } else {
    bool passed = rise > 0 ? previous <= v && v < current : previous >= v && v > current;
    snap = automatic || cursor.holdTimer > 0 || passed;
  }
  if (snap && pad) {
    pad->SetPosition((int32_t)v);
    current = pad->GetPosition();
  }
  // The counts stop at tickCount, the same limit up to which PassSlot fills the rest.
  bool counted = tickFlag && slot->kind != kLaserLeadIn &&
                 slot->criticals + slot->errors < slot->tickCount;
  if (std::llabs(v - current) > kTraceReach) {
    if (counted) {
      cursor.missCountdown = kMissFrames;
      ++slot->errors;
      if (cursor.indicator != -3) cursor.indicator = 2;
      if (work_) work_->AddError(2, slot->side);
    }
    // This value lies below kLostLaserX, which is how RetextureChains knows to show the missed
    // look.
    cursor.judgedX = kMissedX;
    cursor.lastTracedStart = -1;
    CountDown(&cursor.holdTimer);
    return kMissed;
  }
  // CountDown below takes one off in the same tick, so a moving knob's hold of 2 leaves 1, enough
  // to snap on the next tick. On a slope, turning the wrong way just lets the timer run down.
  if (straight)
    cursor.holdTimer = delta == 0 ? cursorTime : kMovingHold;
  else if (SignOf(delta) == SignOf(slot->direction))
    cursor.holdTimer = cursorTime;
  cursor.judgedX = (int32_t)v;
  cursor.missCountdown = 0;
  if (counted) {
    ++slot->criticals;
    if (cursor.indicator != -3) cursor.indicator = 0;
    if (work_) work_->AddCritical(2, slot->side);
  }
  cursor.lastTracedStart = slot->start;
  CountDown(&cursor.holdTimer);
  return slot->kind == kLaserLeadIn ? kNothing : kTraced;
}
