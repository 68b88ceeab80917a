// The button lane's set-up, scroll and hand-over, and its frame step.
#include <cmath>
#include <vector>

#include "lanes/scroll-map.h"
#include "notedata/note-numbers.h"
#include "play-auto-play.h"
#include "play-button-lane.h"
#include "play-note-data.h"
#include "play-work.h"

namespace {

// Turns a chart's ticks into scroll positions at load, keeps button notes in per-lane slots, and
// runs the lane's frame. Init places the objects before Reset empties the slots; AddButtonNote and
// AddMeasureLine then fill them. Update takes the play tick and scroll position first, clears the
// last frame's hits, judges and draws each button lane, and then steps the FX notes from the same
// tick and position.
constexpr int32_t kLaneX = 181, kLanePitch = 135;

}  // namespace

cGameGeoTex::cGameGeoTex(bool fxSwapped) {
  sides_[0] = fxSwapped ? 1 : 0;
  // XOR with 1 gives the other side: 0 and 1 normally, 1 and 0 when swapped. Both must be set
  // before Reset, which reads them through RemoveFxEffects.
  sides_[1] = sides_[0] ^ 1;
  Reset();
}

bool cGameGeoTex::Init(const void *work) {
  work_ = (cGameSceneWork *)work;
  if (work_ && work_->noteData) PlaceObjects();
  Reset();
  if (work_) work_->laneStatistics = &histogram;
  CreateDrawing();
  clearColour = 0;
  perspectiveSquared = 0.25;
  return true;
}

void cGameGeoTex::Reset() {
  laneSpriteOffset_[0] = laneSpriteOffset_[1] = 0;
  scrollPosition = 0.0;
  segment_ = 0;
  for (auto &lane : slots) {
    for (ButtonSlot &slot : lane) {
      slot.quad = -1;
      slot.state = 0;
      slot.length = 0.0f;
    }
  }
  for (int32_t &index : writeIndex) index = 0;
  for (FxSlot &slot : fxSlots) FreeFxSlot(&slot);
  HideObjects();
  RemoveFxEffects();
  for (double &line : measureLines) line = -2147483647.0;
  measureLineNext = 0;
  judgeTickCounter = 0;
  currentTick = previousTick = -1;
  histogram.Clear();
}

double cGameGeoTex::PositionOf(int32_t tick, double fraction, int32_t *segment) const {
  const cNoteData *nd = work_ ? work_->noteData : nullptr;
  return nd ? ScrollPositionOf(*nd, segmentStart_, tick, fraction, segment) : 0.0;
}

double cGameGeoTex::TickToPosition(int32_t tick) const {
  // A local segment keeps these lookups from moving segment_, which follows the frame's own scroll
  // position.
  int32_t segment = 0;
  return PositionOf(tick, 0.0, &segment);
}

// Positions once per load: the segments' starts, then every object's head
// and scroll length, the events, and the measure lines at their measure.
void cGameGeoTex::PlaceObjects() {
  cNoteData *nd = work_->noteData;
  BuildSegmentStarts(*nd, segmentStart_);
  std::vector<NoteRecord> *lists[] = {&nd->bt[0], &nd->bt[1], &nd->bt[2],
                                      &nd->bt[3], &nd->fx[0], &nd->fx[1]};
  for (std::vector<NoteRecord> *list : lists) {
    for (NoteRecord &note : *list) {
      note.position = TickToPosition(note.tick);
      // correction comes in as extra ticks and leaves as the scroll length, so a second pass over
      // the same notes would misread it. Tick 480, length 96 and correction 0.9 end at 576; the
      // sum is 64-bit so that it cannot overflow before the clamp.
      int64_t end = (int64_t)note.tick + note.length + (int64_t)std::trunc(note.correction);
      note.correction = TickToPosition(NoteClampToInt(end)) - note.position;
    }
  }
  for (NoteRecord &event : nd->events) {
    int64_t lead = event.kind == kNoteKindMeasureLine ? kMeasureLineLead : 0;
    int32_t at = NoteClampToInt((int64_t)event.tick + lead);
    event.position = TickToPosition(at);
  }
  nd->ExtractMeasureLines();
}

double cGameGeoTex::UpdateScrollPosition() {
  int32_t tick = work_ ? work_->playTick : 0;
  scrollPosition = PositionOf(tick, tickFraction, &segment_);
  return scrollPosition;
}

bool cGameGeoTex::AddButtonNote(int32_t lane, const NoteRecord *note) {
  if (lane < 0 || lane >= kButtonLanes) return true;
  // A slot still in use is never overwritten: the first free one from
  // the write index takes the note, and with none free it waits.
  int32_t index = writeIndex[lane];
  for (int32_t tried = 0; slots[lane][index].quad != -1; ++tried) {
    // writeIndex is stored only on success, so a refused note leaves the lane unchanged and can be
    // offered again.
    if (tried == kButtonSlots - 1) return false;
    index = (index + 1) % kButtonSlots;
  }
  ButtonSlot &slot = slots[lane][index];
  slot.x = kLaneX + kLanePitch * lane;
  slot.time = note->tick;
  slot.position = note->position;
  slot.lengthTicks = note->length;
  slot.length = (float)(note->length ? note->correction : 0.0);
  slot.variant = 0;
  slot.tickCount = note->count;
  slot.criticals = slot.errors = 0;
  slot.state = 0;
  if (note->length) {
    // quad also tells the slot's use: -1 is free, -2 a long note, 0 or more a chip's quad.
    slot.quad = -2;
  } else {
    slot.quad = chipQuadNext;
    chipQuadNext = (chipQuadNext + 1) % kChipQuads;
  }
  writeIndex[lane] = (index + 1) % kButtonSlots;
  return true;
}

int32_t cGameGeoTex::CountActiveButtonNotes(int32_t lane) const {
  int32_t count = 0;
  for (const ButtonSlot &slot : slots[lane & 3]) count += slot.quad != -1;
  return count;
}

void cGameGeoTex::AddMeasureLine(double position) {
  measureLines[measureLineNext] = position;
  measureLineNext = (measureLineNext + 1) % kMeasureLineSlots;
}

void cGameGeoTex::SetPerspective(double k) {
  perspective = k;
  perspectiveSquared = k * k;
}

double cGameGeoTex::LaneScale(double y) const {
  // With perspectiveSquared at 0.25, y 0 gives 2 * 0.25 + 0.3 = 0.8, shrinking to 0.3 at y 1536.
  double d = 1536.0 - y;
  return d * d / 1179648.0 * perspectiveSquared + 0.3;
}

void cGameGeoTex::SetInput(uint32_t pressed, uint32_t released) {
  pressedMask = pressed;
  releasedMask = released;
}

bool cGameGeoTex::IsAuto(int32_t bit) const { return (GetAutoPlayMask() & bit) != 0; }

int32_t cGameGeoTex::Update() {
  currentTick = work_ ? work_->playTick : 0;
  UpdateScrollPosition();
  for (int32_t i = 0; i < kLaneIndexes; ++i) {
    hits[i].kind = kHitNone;
    laneIndicator[i] = -1;
  }
  if (beatPulse) ++judgeTickCounter;
  // Hi-speed 0.5 at tempo 60 gives 1; hi-speed 7 at tempo 840 gives 2 * 2 = 4.
  speedFactor = ((hiSpeed - 0.5) / 6.5 + 1) * ((tempo - 60) / 780 + 1);
  BeginDrawing();
  DrawArrows();
  LightPressedBeams();
  for (int32_t lane = 0; lane < kButtonLanes; ++lane) {
    ButtonSlot *candidate = nullptr;
    // The whole lane is scanned before judging, so one press reaches one candidate; drawing comes
    // last because only that candidate takes the judged look.
    for (ButtonSlot &slot : slots[lane]) ScanButtonSlot(lane, &slot, &candidate);
    int32_t look = JudgeButton(lane, candidate);
    for (const ButtonSlot &slot : slots[lane])
      DrawButtonSlot(lane, slot, &slot == candidate ? look : 0);
  }
  UpdateFx();
  EndDrawing();
  previousTick = currentTick;
  return 0;
}
