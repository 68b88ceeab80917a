// Judgement of the BT chips and long notes: late chips become errors, a
// press judges the lane's earliest unjudged object within 14 ticks ahead,
// and long notes are held from their head with ticks on the beat pulse.
#include <algorithm>
#include <cstdlib>

#include "kzm-log.h"
#include "lanes/scroll-map.h"
#include "notedata/note-numbers.h"
#include "play-auto-play.h"
#include "play-button-lane.h"
#include "play-work.h"

namespace {

constexpr int32_t kFreeBelowY = 1600;
constexpr int32_t kEarliestAhead = -14;
// Up to 2 ticks either way is a critical, 3 to 8 is a near, and anything beyond is an error.
constexpr int32_t kCriticalWindow = 2, kNearWindow = 8;
// A long note accepts a press from 8 ticks before its head, and its beat ticks count only from the
// fifth tick after the head.
constexpr int32_t kLongEarliest = -8, kLongTicksFrom = 4;

constexpr int64_t kFarOffset = 1 << 20;

// States 4 to 7 belong to long notes still running, so such a note remains a candidate until its
// end.
bool IsJudged(const ButtonSlot &slot) { return slot.state == 1 || slot.state == 2; }

}  // namespace

// While the play is frozen neither the hit nor its beam is recorded. The stored kind also matters
// to JudgeButtonLong, which waits until the lane's hit is cleared.
void cGameGeoTex::Hit(int32_t laneIndex, int32_t kind, float value) {
  if (work_ && work_->frozen) return;
  hits[laneIndex].kind = kind;
  hits[laneIndex].value = value;
  LightBeam(laneIndex, kind);
}

// Ticks and record times come from the chart, so the offsets are taken
// wide and kept within a range no window reaches.
int32_t cGameGeoTex::NearestOffset(int32_t time) const {
  // Checks each tick since the previous frame, not just the current one. With a note at 100, no
  // judge offset and a frame going from 97 to 102, the result is 0 instead of 2. Auto play needs
  // this, as it hits only on an exact 0.
  int64_t best = (int64_t)currentTick - time - judgeOffset;
  for (int32_t t = previousTick + 1; t < currentTick; ++t) {
    int64_t offset = (int64_t)t - time - judgeOffset;
    if (std::llabs(offset) < std::llabs(best)) best = offset;
  }
  return (int32_t)std::clamp<int64_t>(best, -kFarOffset, kFarOffset);
}

// The end of a long note: every tick not judged yet follows the majority
// so far, criticals on a tie.
void cGameGeoTex::FillLongTicks(int32_t column, int32_t time, uint16_t tickCount,
                                uint16_t *criticals, uint16_t *errors) {
  if (*criticals == 0 && *errors == 0) {
    int32_t bar = work_ && work_->noteData ? work_->noteData->MeasureOfTick(time) : 0;
    log_misc("LNote", "No Judge!!(bar:%d,lane:%d)", bar, column);
  }
  // The first tick added settles the majority, so the rest go the same way: 2 criticals and 3
  // errors out of 8 end as 2 and 6.
  while (*criticals + *errors < tickCount) {
    if (*criticals < *errors) {
      ++*errors;
      if (work_) work_->AddError(1, column);
    } else {
      ++*criticals;
      if (work_) work_->AddCritical(1, column);
    }
  }
}

// Moves the slot first, even a judged one, because a missed chip or finished long note keeps
// scrolling. Then it closes what is too late and offers the rest as candidate, the earliest time
// winning.
void cGameGeoTex::ScanButtonSlot(int32_t lane, ButtonSlot *slot, ButtonSlot **candidate) {
  if (slot->quad == -1) return;
  slot->headY = NoteClampToInt((scrollPosition - slot->position) * hiSpeed + kJudgeLine);
  slot->tailY = NoteClampToInt(slot->headY - slot->length * hiSpeed);
  // The tail lies above the head, so testing it keeps a long note's slot in use until the whole
  // note has gone by.
  if (slot->tailY > kFreeBelowY && IsJudged(*slot)) {
    slot->quad = -1;
    return;
  }
  int64_t d = (int64_t)currentTick - slot->time;
  if (d < kEarliestAhead || IsJudged(*slot)) return;
  int32_t column = lane + 3;
  // Must close the note here: once its state is 2 it is no longer offered for judging, so its
  // remaining ticks are settled now.
  if (slot->lengthTicks > 0 && d - slot->lengthTicks >= 0) {
    FillLongTicks(column, slot->time, slot->tickCount, &slot->criticals, &slot->errors);
    Hit(lane, kHitLongEnded, (float)slot->x);
    slot->state = 2;
    return;
  }
  if (slot->lengthTicks == 0 && d > kNearWindow) {
    if (work_) work_->AddError(0, column);
    laneIndicator[lane] = 2;
    Hit(lane, 2, (float)slot->x);
    // Recorded as 9, one past the near window.
    histogram.Add(9, 0);
    slot->state = 2;
    return;
  }
  if (!*candidate || slot->time < (*candidate)->time) *candidate = slot;
}

int32_t cGameGeoTex::JudgeButton(int32_t lane, ButtonSlot *slot) {
  if (!slot) return 0;
  if (slot->lengthTicks > 0) return JudgeButtonLong(lane, slot);
  int32_t g = NearestOffset(slot->time);
  int32_t column = lane + 3;
  // Auto play needs no press, but acts only when the frame covers the exact tick.
  bool automatic = IsAuto(kAutoPlayButtons) && g == 0;
  if (!automatic && !(pressedMask & (1u << lane))) return 0;
  histogram.Add(g, 0);
  int32_t magnitude = std::abs(g);
  // Candidates start 14 ticks ahead, so a press 9 to 14 ticks early spends the chip as an error.
  // Its quad is kept and it scrolls on.
  if (magnitude > kNearWindow) {
    laneIndicator[lane] = 2;
    slot->state = 2;
    if (work_) work_->AddError(0, column);
    Hit(lane, 2, (float)slot->x);
    return 0;
  }
  slot->state = 1;
  if (magnitude <= kCriticalWindow) {
    if (work_) work_->AddCritical(0, column);
    laneIndicator[lane] = 0;
    Hit(lane, 0, (float)slot->x);
  } else {
    if (work_) work_->AddNear(g, column);
    laneIndicator[lane] = 1;
    Hit(lane, 1, (float)slot->x);
  }
  lastTimingOffset = g;
  // Frees the slot at once, so a hit chip disappears from the lane.
  slot->quad = -1;
  return 0;
}

// State 4 is pressed early and waiting for the head, 6 is held, 5 is let go and 7 is passing
// unheld. From 5 or 7 a new press before the end returns to 6, so a dropped note can be picked up
// again.
int32_t cGameGeoTex::JudgeButtonLong(int32_t lane, ButtonSlot *slot) {
  if (hits[lane].kind != kHitNone) return 0;
  uint32_t bit = 1u << lane;
  bool released = (releasedMask & bit) != 0;
  bool pressed = (pressedMask & bit) != 0 || IsAuto(kAutoPlayButtons);
  int64_t d = (int64_t)currentTick - slot->time;
  int32_t look = 0;
  switch (slot->state) {
    case 4:
      if (released)
        slot->state = 5;
      else if (d >= 0) {
        Hit(lane, kHitLongStarted, (float)slot->x);
        slot->state = 6;
      }
      break;
    case 6:
      if (released || d >= slot->lengthTicks) {
        Hit(lane, kHitLongEnded, (float)slot->x);
        slot->state = 5;
      }
      break;
    default:
      if (d >= slot->lengthTicks) {
        slot->state = 7;
      } else if (pressed) {
        if (d >= kLongEarliest && d < 0) {
          slot->state = 4;
        } else if (d >= 0) {
          Hit(lane, kHitLongStarted, (float)slot->x);
          slot->state = 6;
        }
      } else if (d >= 0) {
        slot->state = 7;
        look = 3;
      }
      break;
  }
  // Runs after the state change, so a press or release in this frame already decides the tick. The
  // count never goes past tickCount.
  if (beatPulse && slot->criticals + slot->errors < slot->tickCount && d > kLongTicksFrom &&
      d < slot->lengthTicks) {
    int32_t column = lane + 3;
    if (slot->state == 6) {
      ++slot->criticals;
      if (work_) work_->AddCritical(1, column);
    } else {
      ++slot->errors;
      if (work_) work_->AddError(1, column);
    }
  }
  // A held note alternates between looks 1 and 2 with the counter's parity; an unheld one gives 3.
  return slot->state == 6 ? (judgeTickCounter & 1) + 1 : look;
}
