// The FX notes: chips judged like button chips (a chip with a sound pressed
// early counts as exact), long notes that switch a sound effect of the
// music on their side while held, and the effect selection of both sides.
#include <cstdlib>

#include "kzm-log.h"
#include "play-auto-play.h"
#include "play-button-lane.h"
#include "play-cursor.h"
#include "play-work.h"
#include "tlsound-ctrl.h"

namespace {

// Judges the FX notes of lanes 0 and 2, which share one pool of slots; a negative lane marks a
// free slot and a lengthTicks of 0 a chip. Each frame UpdateFx expires late chips and picks the
// earliest open chip per side. It then steps the long notes, which may withhold the press from
// that chip, and passes the remaining candidates to JudgePress. Effects are switched through
// ApplyFxEffect, which remembers in heldEffect what each side holds.
constexpr int32_t kFxLaneX = 181, kFxLanePitch = 135;
constexpr int32_t kFxLateError = 9;
constexpr int32_t kFxEarliest = -14;
// Offsets up to 2 either way are critical and 3 to 8 near; an early press from -9 to -14 is an
// error, and anything earlier is ignored.
constexpr int32_t kFxCritical = 2, kFxNear = 8;
constexpr int32_t kFxLongEarliest = -8, kFxTicksFrom = 4;
constexpr int32_t kFxFirstJudgeLine = 1458, kFxLaneBottom = 1536;
// Below this chart version the lane selects the effect track itself.
constexpr int32_t kVersionMixedEffects = 4;

int32_t SideOf(const FxSlot &slot) { return slot.lane == 0 ? 0 : 1; }
int32_t ColumnOf(const FxSlot &slot) { return 7 + SideOf(slot); }
uint32_t BitOf(const FxSlot &slot) { return 16u << SideOf(slot); }

}  // namespace

void cGameGeoTex::AddFxNote(int32_t fxLane, const NoteRecord *note) {
  if (fxLane != 0 && fxLane != 2) return;
  // A note taken as an arrow uses no FX slot and is not judged here.
  if (AddFxArrow(fxLane, note)) return;
  for (FxSlot &slot : fxSlots) {
    if (slot.lane >= 0) continue;
    slot.lane = fxLane;
    slot.x = kFxLaneX + kFxLanePitch * fxLane;
    slot.time = note->tick;
    slot.position = note->position;
    slot.lengthTicks = note->length;
    slot.length = note->length ? note->correction : 0.0;
    slot.effect = note->kind;
    slot.tickCount = note->count;
    slot.criticals = slot.errors = 0;
    slot.state = 0;
    return;
  }
}

int32_t cGameGeoTex::CountActiveFxNotes() const {
  int32_t count = 0;
  for (const FxSlot &slot : fxSlots) count += slot.lane >= 0;
  return count;
}

void cGameGeoTex::ApplyFxEffect(const FxSlot &slot, bool remove) {
  int32_t effect = remove ? 0 : slot.effect;
  int32_t side = sides_[SideOf(slot)];
  int32_t other = side ^ 1;
  bool selects = work_ && work_->noteData && work_->noteData->version < kVersionMixedEffects;
  int32_t selected = effect, activeSide = side + 1;
  // Removing one side's effect falls back to the other's: if side 0 holds 3 when side 1 lets go, 3
  // is selected and the active side becomes 1. With neither held, both are 0.
  if (effect == 0) {
    selected = heldEffect[other];
    activeSide = heldEffect[other] ? other + 1 : 0;
  }
  if (selects) TLSoundLib2017::CtrlSound::Get().SelectEffectTrack(selected);
  if (work_) work_->fxEffectState = activeSide;
  heldEffect[side] = effect;
}

void cGameGeoTex::RemoveFxEffects() {
  for (int32_t side = 0; side < 2; ++side) {
    FxSlot slot = {};
    slot.lane = 2 * side;
    // If both sides hold an effect, the first pass selects the other side's and the second clears
    // it, so both passes are needed to end at 0.
    ApplyFxEffect(slot, true);
  }
}

// A long note's state for this frame; true while it keeps its side's
// press from the side's chip candidate.
bool cGameGeoTex::UpdateFxLong(FxSlot *slot, const FxSlot *candidate) {
  if (slot->lengthTicks == 0) return false;
  // An earlier chip on this side has first claim on the press, so the long note's state does not
  // move this frame.
  if (candidate && candidate->time < slot->time) return false;
  int32_t side = SideOf(*slot);
  bool released = (releasedMask & BitOf(*slot)) != 0;
  bool pressed = (pressedMask & BitOf(*slot)) != 0 || IsAuto(kAutoPlayFx);
  int64_t d = (int64_t)currentTick - slot->time;
  // Taken before this frame's tick is counted. Once every tick is counted it is false, and the
  // side's press goes back to the chips.
  bool before = slot->criticals + slot->errors < slot->tickCount;
  // State 1 is held, 4 pressed early and waiting for the head, 5 let go, 2 missed. States 0, 2 and
  // 5 share the default branch, so a dropped note can be caught again until its end.
  switch (slot->state) {
    case 1:
      if (released || d >= slot->lengthTicks) {
        ApplyFxEffect(*slot, true);
        slot->state = 5;
      }
      break;
    case 4:
      if (released) {
        slot->state = 5;
      } else if (d >= 0) {
        ApplyFxEffect(*slot, false);
        laneIndicator[4 + side] = 0;
        slot->state = 1;
      }
      break;
    default:
      if (d >= slot->lengthTicks) {
        slot->state = 2;
        laneIndicator[4 + side] = -2;
        return false;
      }
      if (pressed) {
        if (d >= kFxLongEarliest) {
          if (d < 0) {
            slot->state = 4;
          } else {
            ApplyFxEffect(*slot, false);
            laneIndicator[4 + side] = 0;
            slot->state = 1;
          }
        }
      } else if (d > kFxTicksFrom) {
        laneIndicator[4 + side] = 2;
        slot->state = 2;
      }
      break;
  }
  // Runs after the switch, so a hold begun this frame already earns its tick. The first 4 ticks
  // after the head are not counted.
  if (beatPulse && before && d > kFxTicksFrom && d < slot->lengthTicks) {
    if (slot->state == 1) {
      ++slot->criticals;
      if (work_) work_->AddCritical(1, ColumnOf(*slot));
    } else {
      ++slot->errors;
      if (work_) work_->AddError(1, ColumnOf(*slot));
    }
  }
  if (slot->state == 1) fxHeld[side] = 1;
  return before;
}

void cGameGeoTex::JudgePress(FxSlot *slot) {
  if (!slot) return;
  int32_t g = NearestOffset(slot->time);
  if (g < kFxEarliest) return;
  int32_t side = SideOf(*slot), column = ColumnOf(*slot);
  // Auto play presses only at offset 0, while a player's press is taken anywhere in the window.
  bool automatic = IsAuto(kAutoPlayFx) && g == 0;
  if (!automatic && !(pressedMask & BitOf(*slot))) return;
  histogram.Add(g, 1);
  int32_t magnitude = std::abs(g);
  if (magnitude > kFxNear) {
    // The slot stays in use, but state 2 stops it from being a candidate again or counting a
    // second error when it expires.
    slot->state = 2;
    if (work_) work_->AddError(0, column);
    Hit(4 + side, 2, (float)slot->x);
    return;
  }
  PlayChartSound(slot->effect);
  slot->state = 1;
  // At offset -6 a chip with a sound is critical and one without is near; at +6 both are near.
  bool early = slot->effect != 0 && g < 0;
  if (magnitude > kFxCritical && early) histogram.CountAsExact(g);
  if (magnitude <= kFxCritical || early) {
    if (work_) work_->AddCritical(0, column);
    Hit(4 + side, 0, (float)slot->x);
    if (magnitude <= kFxCritical) lastTimingOffset = g;
  } else {
    if (work_) work_->AddNear(g, column);
    Hit(4 + side, 1, (float)slot->x);
    lastTimingOffset = g;
  }
  FreeFxSlot(slot);
}

// A long note that has scrolled past and ended: its ticks are filled and
// the slot freed.
void cGameGeoTex::PassFxLong(FxSlot *slot) {
  // y grows downward, so the tail lies above the head: hi-speed 2 and length 100 put it 200
  // higher.
  double headY = (scrollPosition - slot->position) * hiSpeed + kFxFirstJudgeLine;
  double tailY = headY - hiSpeed * slot->length;
  if (tailY < kFxLaneBottom || currentTick <= (int64_t)slot->time + slot->lengthTicks) return;
  FillLongTicks(ColumnOf(*slot), slot->time, slot->tickCount, &slot->criticals, &slot->errors);
  FreeFxSlot(slot);
}

void cGameGeoTex::UpdateFx() {
  fxHeld[0] = fxHeld[1] = 0;
  FxSlot *candidates[2] = {nullptr, nullptr};
  for (FxSlot &slot : fxSlots) {
    if (slot.lane < 0 || slot.lengthTicks != 0) continue;
    if ((int64_t)currentTick - slot.time - judgeOffset < kFxLateError) {
      FxSlot *&best = candidates[SideOf(slot)];
      if (slot.state == 0 && (!best || slot.time < best->time)) best = &slot;
      continue;
    }
    if (slot.state == 0) {
      slot.state = 2;
      if (work_) work_->AddError(0, ColumnOf(slot));
      histogram.Add(kFxLateError, 1);
      Hit(4 + SideOf(slot), 2, (float)slot.x);
    }
    FreeFxSlot(&slot);
  }
  for (int32_t index = 0; index < kFxSlots; ++index) {
    FxSlot &slot = fxSlots[index];
    if (slot.lane < 0) {
      HideFxLong(index);
      continue;
    }
    // Clearing the candidate is how a long note keeps the press: JudgePress returns at once on
    // null.
    if (UpdateFxLong(&slot, candidates[SideOf(slot)])) candidates[SideOf(slot)] = nullptr;
    if (slot.lengthTicks == 0) {
      DrawFxChip(slot);
      continue;
    }
    DrawFxLong(index, slot);
    PassFxLong(&slot);
    // PassFxLong may just have freed the slot, so its drawing is hidden now and not a frame later.
    if (slot.lane < 0) HideFxLong(index);
  }
  JudgePress(candidates[0]);
  JudgePress(candidates[1]);
  if (work_ && work_->freeInput) {
    for (int32_t i = 0; i < 2; ++i) {
      // UpdateFxLong sets 0 when a hold begins, so the free effect does not replace that note's
      // own.
      if (laneIndicator[4 + i] == 0) continue;
      FxSlot free = {};
      free.lane = 2 * i;
      free.effect = i + 2;
      uint32_t bit = 16u << i;
      if (pressedMask & bit)
        ApplyFxEffect(free, false);
      else if (releasedMask & bit)
        ApplyFxEffect(free, true);
    }
  }
  if (work_ && work_->frozen) fxHeld[0] = fxHeld[1] = 0;
}
