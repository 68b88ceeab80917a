// Combinations no hand can play, tick by tick: knobs turning while
// buttons are held, buttons far apart under one knob, sound chips with
// slams or with buttons of their side, and two different sound chips.
#include "devtest-notes-check.h"
#include "notescheck/reason-texts.h"
#include "play-note-data.h"

namespace {

enum Lane { kBtA, kBtB, kBtC, kBtD, kFxL, kFxR, kLaneCount };
const char *const kLaneNames[kLaneCount] = {"BT-A ", "BT-B ", "BT-C ", "BT-D ", "FX-L ", "FX-R "};

struct TickState {
  bool active[kLaneCount] = {};
  bool chip[4] = {};
  bool knob[2] = {}, slam[2] = {};
  int32_t sound[2] = {};
};

const std::vector<NoteRecord> &LaneOf(const cNoteData &notes, int lane) {
  return lane < 4 ? notes.bt[lane] : notes.fx[lane - 4];
}

// Lanes must be sorted by tick, as the scan stops at the first later note. With w 1, a hold at 100
// of length 48 is active through tick 148; with w 5 a chip at 100 stays active through 104, while
// its chip or sound entry is set at 100 alone.
void ScanButtons(const cNoteData &notes, int32_t t, int32_t i, int32_t w, TickState *s) {
  for (int lane = 0; lane < kLaneCount; ++lane)
    for (const NoteRecord &n : LaneOf(notes, lane)) {
      if (n.tick > t) break;
      if (n.tick == t || (n.tick < i && (int64_t)n.tick + n.length + w > t)) s->active[lane] = true;
      if (n.length == 0 && n.tick == t) {
        if (lane < 4) s->chip[lane] = true;
        else if (n.kind > 0 && n.kind != 255) s->sound[lane - 4] = n.kind;
      }
    }
}

void ScanKnobs(const cNoteData &notes, int32_t t, int32_t i, int32_t w, TickState *s) {
  for (int side = 0; side < 2; ++side)
    for (const LaserSegment &g : notes.lasers[side]) {
      if (g.tick > t) break;
      if (g.tick > i || (int64_t)g.tick + g.length + w <= t) continue;
      // A segment from place 10 to 11 is not a turn, 10 to 12 is. A slam is told by its length
      // alone, whatever its kind or movement.
      int moved = (int)g.startPlace - (int)g.endPlace;
      if ((g.kind == 0 || g.kind == 1) && (moved > 1 || moved < -1)) s->knob[side] = true;
      if (g.length >= 1 && g.length <= 3) s->slam[side] = true;
    }
}

bool AnyActive(const TickState &s) {
  for (bool a : s.active)
    if (a) return true;
  return false;
}

// The knob reasons; empty when none applies.
std::string KnobReason(const TickState &s, bool strict) {
  const bool *a = s.active;
  std::string reason;
  if (s.knob[0] && s.knob[1]) {
    if (AnyActive(s)) reason = notes_check::kBothKnobs;
  } else if (s.knob[0] || s.knob[1]) {
    if ((a[kBtA] && a[kFxR]) || (a[kBtD] && a[kFxL]) || (a[kBtA] && (a[kBtD] || (a[kBtC] && a[kFxL]))) ||
        (a[kBtB] && a[kBtD] && a[kFxR]))
      reason = notes_check::kKnobFarButtons;
    // This runs after the far-button test and replaces its reason, so a tick that meets both
    // reports the same hand.
    if (strict && ((s.knob[0] && (a[kBtA] || a[kBtB] || a[kFxL])) ||
                   (s.knob[1] && (a[kBtC] || a[kBtD] || a[kFxR]))))
      reason = notes_check::kKnobSameHand;
  }
  if (reason.empty()) return reason;
  if (s.knob[0]) reason += notes_check::kLeftKnob;
  if (s.knob[1]) reason += notes_check::kRightKnob;
  for (int lane = 0; lane < kLaneCount; ++lane)
    if (a[lane]) reason += kLaneNames[lane];
  return reason;
}

// The sound reasons over the knob reason; empty when the tick gives none.
std::string SoundReason(const TickState &s, std::string reason) {
  bool slam = s.slam[0] || s.slam[1];
  bool sound = s.sound[0] || s.sound[1];
  if (slam && !sound) return reason;
  // From here on each test overwrites the one before: differing sounds win over a sound with a
  // chip on its own side, that over a slam, and all of them over the knob reason.
  if (slam) reason = notes_check::kSoundSlam;
  if ((s.sound[0] && (s.chip[kBtA] || s.chip[kBtB])) || (s.sound[1] && (s.chip[kBtC] || s.chip[kBtD])))
    reason = notes_check::kSoundSameSide;
  if (s.sound[0] && s.sound[1] && s.sound[0] != s.sound[1]) reason = notes_check::kSoundsDiffer;
  return reason;
}

}  // namespace

void CheckCombinations(const cNoteData &notes, bool strict, std::vector<NotesFinding> *out) {
  const int32_t w = strict ? 5 : 1;
  for (int32_t t = 0; t < (int32_t)notes.endTick;) {
    const int32_t i = t + w;
    TickState s;
    ScanButtons(notes, t, i, w, &s);
    ScanKnobs(notes, t, i, w, &s);
    std::string reason = SoundReason(s, KnobReason(s, strict));
    if (reason.empty()) {
      ++t;
      continue;
    }
    out->push_back({t, kFindingUnplayable, reason});
    // The ticks just after a finding are skipped, so one long clash is not reported at every tick:
    // after 100 the scan goes on at 102, or at 106 in strict mode. It can still be reported again
    // from there.
    t = i + 1;
  }
}
