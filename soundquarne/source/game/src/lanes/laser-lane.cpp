// The laser lane's set-up, hand-over and frame step: segments chained per
// side, the cursors' timers, the scrolled-past segments' fill, and the
// laser tilt.
#include <cstdlib>

#include "lanes/scroll-map.h"
#include "notedata/note-numbers.h"
#include "play-laser-lane.h"
#include "play-pads.h"
#include "play-work.h"

namespace {

constexpr int32_t kPassedY = 491;
constexpr int32_t kPassedTicks = 3;
constexpr int32_t kInRangeAhead = -91;
constexpr int32_t kCursorAhead = -60;
constexpr double kDefaultWidth = 51.0;
constexpr int32_t kTiltStep = 8;

int32_t SignOf(int32_t v) { return (v > 0) - (v < 0); }

}  // namespace

cGameAirTex::cGameAirTex(cPadVol *left, cPadVol *right) : pads_{left, right} { Reset(); }

// Writes each laser's scroll position and its length in scroll units back into the note data.
// AddLaser copies both into the slot, so lasers must be added after this has run.
bool cGameAirTex::Init(const void *work) {
  work_ = (cGameSceneWork *)work;
  Reset();
  cNoteData *nd = work_ ? work_->noteData : nullptr;
  if (nd) {
    // The start table has to be filled before the first ScrollPositionOf call, which adds its
    // entries.
    BuildSegmentStarts(*nd, segmentStart_);
    for (auto &side : nd->lasers) {
      for (LaserSegment &laser : side) {
        // The cursor found for the laser's start is reused for its end, so the second search
        // begins at the right segment.
        int32_t segment = 0;
        laser.position = ScrollPositionOf(*nd, segmentStart_, laser.tick, 0.0, &segment);
        int32_t end = NoteClampToInt((int64_t)laser.tick + laser.length);
        laser.position2 = ScrollPositionOf(*nd, segmentStart_, end, 0.0, &segment) - laser.position;
      }
    }
  }
  int32_t timer = work_ && work_->freeInput ? cursorTime : 0;
  for (LaserCursor &cursor : cursors) cursor.cursorTimer = timer;
  CreateDrawing();
  return true;
}

void cGameAirTex::Reset() {
  for (LaserSlot &slot : slots) FreeSlot(&slot);
  ringCursor = 0;
  scrollPosition = 0.0;
  segment_ = 0;
  // With previousTick at -1, a first frame at tick 0 counts as moved and tick 0 is judged.
  currentTick = previousTick = -1;
  for (LaserCursor &cursor : cursors) {
    cursor = LaserCursor{};
    cursor.expectedX = cursor.judgedX = kNoLaserX;
    cursor.lastResult = kNothing;
    cursor.indicator = -1;
    cursor.lastTracedStart = -1;
    for (SlamRecord &record : cursor.history) record = {-1, 0};
  }
  widths[0] = widths[1] = (float)kDefaultWidth;
  widthMapping[0] = 0;
  widthMapping[1] = 1;
  widthIndex[0] = widthIndex[1] = 0;
  tilt = 0;
}

// A negative length marks a free slot, so a slot of length 0 is in use. Side -1 also keeps a freed
// slot from being linked into a chain.
void cGameAirTex::FreeSlot(LaserSlot *slot) {
  slot->side = -1;
  slot->length = -1;
  slot->previous = slot->next = -1;
}

void cGameAirTex::SetWidthMapping(int32_t entry, int32_t index) {
  if (entry >= 0 && entry < 2) widthMapping[entry] = index & 1;
}

// A half range of 0.5 gives 51, the default width.
void cGameAirTex::SetLaserWidth(int32_t index, double halfRange) {
  widths[index & 1] = (float)(halfRange * 102.0);
}

void cGameAirTex::AddLaser(int32_t side, const LaserSegment *segment) {
  side &= 1;
  int32_t index = -1;
  // The search starts behind the slot filled last and wraps around. When all slots are taken the
  // laser is dropped.
  for (int32_t i = 1; i <= kLaserSlots && index < 0; ++i) {
    int32_t at = (ringCursor + i) % kLaserSlots;
    if (slots[at].length < 0) index = at;
  }
  if (index < 0) return;
  LaserSlot &slot = slots[index];
  slot = LaserSlot{};
  slot.previous = slot.next = -1;
  slot.quad = -1;
  // A lead-in is not attached to an earlier slot, though a later segment may attach to it. Any
  // other laser links to a slot on its side that ends exactly at its start tick and has no
  // successor yet.
  if (segment->kind != kLaserLeadIn) {
    for (int32_t i = 0; i < kLaserSlots; ++i) {
      LaserSlot &other = slots[i];
      if (i == index || other.side != side || other.next >= 0) continue;
      if ((int64_t)other.start + other.length != segment->tick) continue;
      other.next = index;
      slot.previous = i;
      break;
    }
  }
  slot.side = side;
  slot.width = widthMapping[segment->wide ? 1 : 0];
  slot.start = segment->tick;
  slot.position = segment->position;
  slot.length = segment->length;
  slot.lengthUnits = segment->position2;
  slot.startX = (int16_t)segment->startPlace;
  slot.endX = (int16_t)segment->endPlace;
  slot.direction = segment->direction;
  slot.tickCount = segment->tickCount;
  slot.kind = (uint16_t)segment->kind;
  slot.look = segment->kind == kLaserSlam ? (slot.endX > slot.startX ? 1 : 2)
              : segment->kind == kLaserLeadIn ? 3
                                              : 0;
  slot.slamSound = (uint16_t)segment->effectType;
  slot.effect = segment->fourthValue;
  // A laser starting within 48 to 80 gets colour side 2 in play kinds below 2. A chained one takes
  // its predecessor's colour side, so a whole chain keeps one colour wherever its parts begin.
  bool centred = slot.startX >= 48 && slot.startX <= 80 && work_ && work_->playKind < 2;
  slot.colourSide = slot.previous >= 0 ? slots[slot.previous].colourSide : centred ? 2 : side;
  ringCursor = (uint8_t)index;
}

int32_t cGameAirTex::CountActiveLasers() const {
  int32_t count = 0;
  for (const LaserSlot &slot : slots) count += slot.length >= 0;
  return count;
}

// With slams at 480 and 240 recorded, asking for 600 says wait, 240 gives its result, and 300
// gives none because a later slam has already been judged.
int32_t cGameAirTex::GetSlamResult(int32_t side, int32_t startTick) const {
  const LaserCursor &cursor = cursors[side & 1];
  if (cursor.history[0].start < startTick) return kSlamResultWait;
  for (const SlamRecord &record : cursor.history) {
    if (record.start == startTick) return record.result;
  }
  return kSlamResultNone;
}

// A slot that has scrolled past: its chain lets go of it, a segment's
// unjudged ticks follow the majority so far, an unjudged slam is missed.
void cGameAirTex::PassSlot(LaserSlot *slot) {
  // Both neighbours are unlinked before the slot is freed, or their links would lead to whatever
  // laser takes the slot next.
  if (slot->previous >= 0) slots[slot->previous].next = -1;
  if (slot->next >= 0) slots[slot->next].previous = -1;
  if (slot->kind == kLaserNormal) {
    while (slot->criticals + slot->errors < slot->tickCount) {
      // A tie counts as traced: 3 criticals and 4 errors out of 10 add three errors, while 0 and 0
      // add criticals for all ticks.
      if (slot->criticals < slot->errors) {
        ++slot->errors;
        if (work_) work_->AddError(2, slot->side);
      } else {
        ++slot->criticals;
        if (work_) work_->AddCritical(2, slot->side);
      }
    }
  } else if (slot->kind == kLaserSlam && slot->state == 0) {
    if (work_) work_->AddError(3, slot->side);
    slot->state = 2;
  }
  FreeSlot(slot);
}

void cGameAirTex::StepSlot(int32_t index, int32_t upcoming[2], bool judged[2]) {
  LaserSlot *slot = &slots[index];
  int32_t side = slot->side;
  LaserCursor &cursor = cursors[side];
  int64_t d = (int64_t)currentTick - slot->start;
  int64_t pastEnd = d - slot->length;
  if (d > kInRangeAhead && pastEnd <= 0) cursor.inRange = 1;
  double y = (scrollPosition - slot->position) * hiSpeed + kJudgeLine;
  // The end of a chain clears the cursor's timers once. The ended flag stops later frames from
  // clearing them again after the next laser has set them.
  if (y >= 0 && pastEnd > 0 && slot->next < 0 && !slot->ended) {
    cursor.cursorTimer = cursor.holdTimer = 0;
    slot->ended = 1;
  }
  int32_t tailY = NoteClampToInt(y - slot->lengthUnits * hiSpeed);
  // The slot is given up when its tail has reached y 491 and it ended at least three ticks ago;
  // until then it is still drawn and judged.
  if (!(tailY < kPassedY || pastEnd < kPassedTicks)) {
    PassSlot(slot);
    return;
  }
  if (d > kCursorAhead && pastEnd <= 0) {
    cursor.cursorTimer = cursorTime;
    // Of several notices on a side, the one that starts first wins, and Update moves the knob to
    // it.
    if (slot->look == 3 && (upcoming[side] < 0 || slot->start < slots[upcoming[side]].start))
      upcoming[side] = index;
    widthIndex[side] = slot->width;
  }
  DrawSlot(slot, y, tailY);
  // The quad is already added by now, because quads are needed every frame while judging needs a
  // new tick.
  if (currentTick == previousTick) return;
  // Skipped ticks are made up one by one: going from 100 to 103 judges 101, 102 and 103, and the
  // beat pulse counts for 103 alone.
  for (int64_t t = (int64_t)previousTick + 1; t <= currentTick; ++t) {
    bool now = t == currentTick;
    int32_t result = JudgeTick((int32_t)t, now && beatPulse, slot);
    if (result == kNothing) continue;
    judgedSlot[side] = index;
    cursor.lastResult = result;
    if (now) judged[side] = true;
    if (result == kTraced) traced = true;
  }
}

// The tilt follows the lasers' expected x on both sides, and settles back
// once neither side has one.
void cGameAirTex::StepTilt() {
  // The left laser pushes up from 0 and the right one down from 127, so left 100 with right 27
  // cancel out and also take the settling path below.
  int32_t target = (cursors[0].active ? cursors[0].expectedX : 0) +
                   (cursors[1].active ? cursors[1].expectedX - 127 : 0);
  if (target == 0) {
    // The step is 1 below a tilt of 15 and 2 from there on: 16 goes to 14, then 13.
    int32_t step = std::abs(tilt) / 15 + 1;
    if (step > 2) step = 2;
    tilt = std::abs(tilt) <= step ? 0 : tilt - step * SignOf(tilt);
    return;
  }
  int32_t move = target - tilt;
  if (move > kTiltStep) move = kTiltStep;
  if (move < -kTiltStep) move = -kTiltStep;
  tilt += move;
}

// The order matters: the per-frame state is cleared before StepSlot fills it, BeginDrawing runs
// before quads are added, and RetextureChains waits until all slots are drawn and judged.
int32_t cGameAirTex::Update() {
  currentTick = work_ ? work_->playTick : 0;
  cNoteData *nd = work_ ? work_->noteData : nullptr;
  scrollPosition =
      nd ? ScrollPositionOf(*nd, segmentStart_, currentTick, tickFraction, &segment_) : 0.0;
  slamSide = -1;
  slamVector = 0;
  bool moved = currentTick != previousTick;
  for (LaserCursor &cursor : cursors) {
    cursor.inRange = 0;
    cursor.indicator = -1;
    cursor.active = 0;
    // Between ticks nothing is judged, so the last places and results stay until the tick changes.
    if (moved) {
      cursor.expectedX = cursor.judgedX = kNoLaserX;
      cursor.lastResult = kNothing;
    }
  }
  if (moved) traced = false;
  int32_t upcoming[2] = {-1, -1};
  bool judged[2] = {false, false};
  BeginDrawing();
  for (int32_t i = 0; i < kLaserSlots; ++i) {
    if (slots[i].length >= 0) StepSlot(i, upcoming, judged);
  }
  for (int32_t side = 0; side < 2; ++side) {
    if (upcoming[side] < 0 || judged[side] || !pads_[side]) continue;
    int64_t d = (int64_t)currentTick - slots[upcoming[side]].start;
    // In the last 59 ticks before the noticed laser starts, the knob is held at its start place,
    // unless the side got a judgement this frame.
    if (d >= -59 && d <= -1) pads_[side]->SetPosition(slots[upcoming[side]].startX);
  }
  for (int32_t side = 0; side < 2; ++side) {
    LaserCursor &cursor = cursors[side];
    bool turned = pads_[side] && pads_[side]->IsMoved();
    if (work_ && work_->freeInput && turned) cursor.cursorTimer = cursorTime;
    if (cursor.cursorTimer > 0) --cursor.cursorTimer;
  }
  RetextureChains();
  StepTilt();
  // Set last, because StepSlot judges the ticks after previousTick.
  previousTick = currentTick;
  return 0;
}
