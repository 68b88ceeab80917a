// The chart cursor's walk: the tempo segment in force, the scroll tempo
// and beat counter, the hand-over of objects within reach of the lanes,
// the due events and the frame statistics.
#include "notedata/note-numbers.h"
#include "play-button-lane.h"
#include "play-clock.h"
#include "play-laser-lane.h"
#include "play-cursor.h"
#include "play-note-data.h"
#include "play-work.h"

namespace {

// Objects reach their lane this far (scroll units) before the judgement
// line.
constexpr double kHandOverReach = 2850.0;
constexpr int32_t kVersionMeasureRing = 1;
constexpr double kDefaultReferenceTempo = 120.0;
enum { kFxLaneLeft = 0, kFxLaneRight = 2 };

// Gives null once the index has passed the end, which is how the callers' loops and tests stop.
// The pointer leads into the list itself and is good only while the list is not resized.
template <class List>
const typename List::value_type *NextRecordOf(const List &list, uint32_t next) {
  return next < list.size() ? &list[next] : nullptr;
}

}  // namespace

// The chart is fetched once, so the cursor stays with the one present at construction, and the
// game scene work must exist by then. The frame, both lanes and the chart may each be null.
cNoteCursor::cNoteCursor(cChartEventTarget *frame, cGameGeoTex *buttonLane, cGameAirTex *laserLane)
    : frame_(frame), buttonLane_(buttonLane), laserLane_(laserLane), data_(GetGameSceneWork()->noteData) {
  Rewind();
}

// Puts the walk back to the chart's start. The frame statistics are not cleared and add up across
// rewinds.
void cNoteCursor::Rewind() {
  // With -1 a first frame at tick 0 is a step of one, not a stall or a jump.
  previousTick_ = -1;
  for (uint32_t &n : buttonNext_) n = 0;
  for (uint32_t &n : fxNext_) n = 0;
  for (uint32_t &n : laserNext_) n = 0;
  eventNext_ = measureLineNext_ = 0;
  for (int32_t i = 0; i < kControllerFlagSlots; ++i) triggered_[i] = done_[i] = false;
  beatCount_ = 0;
  beatPulse_ = true;
  segment_ = FindSegment(0, 0);
  noteTempo_ = lastTempo_ = data_ ? data_->segments[segment_].noteTempo : 0.0;
  if (data_ && data_->version > kVersionMeasureRing && buttonLane_) buttonLane_->RestartMeasureLines();
  // A negative audio tick holds both UpdateAudioTick and StepPlayTick until StartClock sets it to
  // 0.
  SetTargetTick(-1);
  // Two kinds of controller start this far ahead: 19.2 beats at the
  // reference tempo, plus 20 ticks.
  double reference = data_ && data_->referenceTempo > 0.0 ? data_->referenceTempo : kDefaultReferenceTempo;
  // At tempo 120 this is 576 + 20 = 596 ticks, at 240 it is 308.
  leadTicks_ = NoteClampToInt(69120.0 / reference + 20.0);
}

// Finds the last segment that starts at or before the tick, walking from `start` in either
// direction, so the segments must be in order of start tick. With starts 0, 600, 600 and 1200,
// tick 600 gives index 2: of equal starts the later wins.
int32_t cNoteCursor::FindSegment(int32_t tick, int32_t start) const {
  // The callers read segments[0] even when the count is 0, so that entry must exist.
  if (!data_ || data_->segmentCount <= 0) return 0;
  if (tick < 0) tick = 0;
  int32_t last = data_->segmentCount - 1;
  int32_t k = start < 0 ? 0 : (start > last ? last : start);
  while (k > 0 && tick < data_->segments[k].startTick) --k;
  while (k < last && tick >= data_->segments[k + 1].startTick) ++k;
  return k;
}

const TempoSegment *cNoteCursor::GetCurrentSegment() const {
  return data_ ? &data_->segments[segment_] : nullptr;
}

// Call once a frame. The due events of the previous frame are discarded here, so they must be
// taken before the next call; the audio tick advances even without a chart.
void cNoteCursor::Advance(int32_t t) {
  UpdateAudioTick();
  dueCount_ = 0;
  if (!data_) return;
  // The judged-tick count of the previous frame within its segment; a
  // segment without a note tempo counts none.
  const TempoSegment &before = data_->segments[segment_];
  double g = data_->PlayTicksPerJudgedTick(before.noteTempo);
  int32_t h = g > 0.0 ? NoteClampToInt(((double)previousTick_ - before.startTick) / g) : 0;

  segment_ = FindSegment(t, segment_);
  const TempoSegment &seg = data_->segments[segment_];
  double o = seg.noteTempo;
  noteTempo_ = o;
  // A factor of 4 scrolls at the note tempo itself: 150 gives 150, and a factor of 2 gives 75.
  scrollTempo_ = seg.scrollFactor * o * 0.25;
  if (scrollTempo_ != 0.0) {
    lastTempo_ = o;
    lastScrollTempo_ = scrollTempo_;
  } else {
    // A segment that would not scroll borrows the last tempo that did, for the scroll and the beat
    // count; noteTempo_ keeps the segment's own value.
    o = lastTempo_;
    scrollTempo_ = lastScrollTempo_;
  }
  double e = (double)t - seg.startTick;
  if (o > 0.0) {
    framesPerBeat_ = 3600.0 / o;
    // At tempo 150 a beat is 24 ticks. In a segment of numerator 4 at measure 2, beat 1, 60 ticks
    // in gives 8 + 2 + 1 = 11. Without a positive tempo the old count stays.
    int64_t beats = (int64_t)seg.numerator * seg.measure + NoteClampToInt(e / framesPerBeat_) + seg.beat;
    beatCount_ = NoteClampToInt(beats);
  }
  // True on frames where the whole judged-tick count changes: with 2.5 play ticks each, going from
  // tick 9 to 10 takes it from 3 to 4 and pulses, 10 to 11 does not.
  beatPulse_ = h != (g > 0.0 ? NoteClampToInt(e / g) : 0);
  if (laserLane_) laserLane_->SetBeatPulse(beatPulse_);
  if (buttonLane_) buttonLane_->SetBeatPulse(beatPulse_);

  RunParamControllers(t, NoteClampToInt((int64_t)t + leadTicks_));
  double p = buttonLane_ ? buttonLane_->GetScrollPosition() : 0.0;
  HandOver(p);
  RunEvents(t, p);
  CountFrame(t);
}

// Looks only at the head of each list and hands over at most one object per list a frame, so the
// lists must be in order of position. At scroll position 1000 an object at 3850 goes over, one at
// 3851 waits.
void cNoteCursor::HandOver(double p) {
  if (buttonLane_) {
    for (int32_t lane = 0; lane < kButtonLists; ++lane) {
      const NoteRecord *note = NextRecordOf(data_->bt[lane], buttonNext_[lane]);
      // A lane without a free slot keeps the note for the next frame.
      if (note && note->position - p <= kHandOverReach && buttonLane_->AddButtonNote(lane, note))
        ++buttonNext_[lane];
    }
    // The FX lists are 0 and 1 but their lanes are 0 and 2. Unlike a BT note, an FX note counts as
    // handed over whatever the lane does with it.
    const int32_t fxLanes[kFxLists] = {kFxLaneLeft, kFxLaneRight};
    for (int32_t i = 0; i < kFxLists; ++i) {
      const NoteRecord *note = NextRecordOf(data_->fx[i], fxNext_[i]);
      if (note && note->position - p <= kHandOverReach) {
        buttonLane_->AddFxNote(fxLanes[i], note);
        ++fxNext_[i];
      }
    }
  }
  if (!laserLane_) return;
  for (int32_t side = 0; side < kLaserLists; ++side) {
    const LaserSegment *segment = NextRecordOf(data_->lasers[side], laserNext_[side]);
    if (segment && segment->position - p <= kHandOverReach) {
      laserLane_->AddLaser(side, segment);
      ++laserNext_[side];
    }
  }
}

// Each event up to the tick is taken in one call, so a tick that skips ahead loses none. Negative
// kinds are queued for the taker, the others go to the chart sounds.
void cNoteCursor::RunEvents(int32_t t, double p) {
  for (const NoteRecord *ev; (ev = NextRecordOf(data_->events, eventNext_)) && ev->tick <= t; ++eventNext_) {
    if (ev->kind < 0)
      QueueEvent(ev->kind, ev->length, ev->count, ev->position);
    else
      PlayChartSound(ev->kind);
  }
  if (!buttonLane_) return;
  // Measure lines go by scroll position, not by tick, and as many as are in reach are added at
  // once.
  for (const NoteRecord *line;
       (line = NextRecordOf(data_->measureLines, measureLineNext_)) && line->position - p <= kHandOverReach;
       ++measureLineNext_)
    buttonLane_->AddMeasureLine(line->position);
}

void cNoteCursor::QueueEvent(int16_t kind, int32_t length, uint16_t parameter, double position) {
  if (kind == kNoteKindMeasureLine) {
    if (buttonLane_) buttonLane_->AddMeasureLine(position);
    return;
  }
  // When the slots are full the event is dropped, not postponed: RunEvents has moved on by the
  // next frame.
  if (dueCount_ >= kDueEventSlots) return;
  due_[dueCount_++] = {kind, parameter, length};
}

// Hands out the cursor's own array without emptying it; the next Advance overwrites it.
int32_t cNoteCursor::TakeEvents(const DueEvent **events) const {
  *events = due_;
  return dueCount_;
}

// The index of the next event is left as it is and counts into the new order.
void cNoteCursor::ResortEvents() {
  if (data_) data_->SortEvents();
}

// Must stay the last step of Advance, which needs the previous tick for its pulse. Ticks 10, 12,
// 14, 15 make two jump frames and one run of length 2, recorded at tick 12. A later run of equal
// length does not replace it.
void cNoteCursor::CountFrame(int32_t t) {
  if ((int64_t)t - previousTick_ < 2) {
    runLength = 0;
  } else {
    ++jumpFrames;
    if (runLength == 0) ++runCount;
    ++runLength;
    if (runLength > longestRun) {
      longestRun = runLength;
      longestRunTick = NoteClampToInt((int64_t)t - runLength);
    }
  }
  if (t == previousTick_) ++stallFrames;
  previousTick_ = t;
}
