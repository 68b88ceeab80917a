// Laser segments: an end or middle point closes the side's open (last)
// segment. A moving segment either counts laser ticks or, when short and
// wide, becomes a slam of three play ticks; a segment after a start point
// gets a lead-in before it so the cursor has something to follow in.
#include <cstdlib>

#include "kzm-log.h"
#include "play-note-data.h"
#include "notedata/note-numbers.h"

namespace {

constexpr int kSlamLength = 3;
constexpr int kSlamMaxLength = 3;     // longer moving segments are never slams
constexpr int kSlamMinPlaceStep = 10; // a step of this or less is never a slam
constexpr int kLeadInGap = 6;
constexpr double kLeadInQuarterTicks = 7200.0;  // two beats at tempo 1

int32_t DirectionOf(const LaserSegment &s) {
  int64_t step = ((int64_t)s.endPlace - s.startPlace) * 65536;
  return NoteClampToInt(step / (s.tick != 0 ? s.tick : 1));
}

}  // namespace

void cNoteData::CountLaserTicks(LaserSegment *segment) {
  double per = PlayTicksPerJudgedTick(CountingTempoAt(segment->tick));
  segment->tickCount = NoteClampToU16(per > 0 ? NoteClampToInt(segment->length / per) : 0);
  segment->kind = kLaserNormal;
  objectCount = NoteClampToInt((int64_t)objectCount + segment->tickCount);
  laserTickCount = NoteClampToInt((int64_t)laserTickCount + segment->tickCount);
  RaiseLastObjectTick((int64_t)segment->tick + segment->length);
}

// The segment being closed moves up one place; its old place becomes the
// lead-in, ending where it starts.
void cNoteData::InsertLaserLeadIn(int side) {
  std::vector<LaserSegment> &list = lasers[side];
  if (list.empty()) return;
  list.push_back(list.back());
  size_t at = list.size() - 2;
  int64_t b = list.back().tick;
  double tempo = CountingTempoAt(NoteClampToInt(b - 1));
  int64_t x = tempo > 0 ? NoteClampToInt((double)b - kLeadInQuarterTicks / tempo) : b;
  int64_t start = x;
  if (at > 0) {
    const LaserSegment &before = list[at - 1];
    int64_t f = (int64_t)before.tick + before.length;
    if (x - kLeadInGap < f) start = f + kLeadInGap < b ? f + kLeadInGap : (f + b) / 2;
  }
  LaserSegment &lead = list[at];
  lead.effectType = 0;
  lead.endPlace = lead.startPlace;
  lead.direction = 0;
  lead.kind = kLaserLeadIn;
  if (start >= b) start = b;
  lead.tick = NoteClampToInt(start);
  lead.length = (uint16_t)(b - start);
}

void cNoteData::NoteDecodeCheckLaser(int side, int32_t tick, int32_t place, bool previousWasStart,
                                     bool endPoint, int32_t range) {
  if ((side != 0 && side != 1) || tick < 0 || place < 0 || place > kLaserPlaceMax) return;
  std::vector<LaserSegment> &list = lasers[side];
  if (list.empty()) return;  // an end or middle point without a start
  LaserSegment *s = &list.back();
  // A point before the segment's start (out of order, or a start moved on
  // past it) closes it where it starts, not 65,535 ticks later.
  s->length = NoteClampToU16((int64_t)tick - s->tick);
  s->endPlace = (uint16_t)place;
  int32_t width = range != 0 ? range : (side == 0 ? 1 : 2);
  s->wide = width != 1;
  if (s->tick == 0) s->tick = 1;
  s->direction = DirectionOf(*s);
  bool moves = s->endPlace != s->startPlace;
  if (moves && previousWasStart) {
    InsertLaserLeadIn(side);
    s = &list.back();
  }
  if (list.size() >= 2) {
    const LaserSegment &before = list[list.size() - 2];
    int64_t end = (int64_t)before.tick + before.length;
    if (end > s->tick) {
      s->tick = NoteClampToInt(end);
      s->direction = DirectionOf(*s);
    }
  }
  if (moves) {
    int step = std::abs((int)s->endPlace - (int)s->startPlace);
    if (s->length > kSlamMaxLength || step <= kSlamMinPlaceStep) {
      CountLaserTicks(s);
    } else {
      s->length = kSlamLength;
      s->kind = kLaserSlam;
      objectCount = NoteClampToInt((int64_t)objectCount + 1);
      slamCount = NoteClampToInt((int64_t)slamCount + 1);
      RaiseLastObjectTick((int64_t)s->tick + kSlamLength);
    }
  } else if (previousWasStart && version <= 5) {
    s->tickCount = 0;
    s->kind = kLaserLeadIn;
  } else if (endPoint) {
    s->tickCount = 0;
    s->kind = kLaserSlamTail;
    if (version > 7 && previousWasStart) {
      InsertLaserLeadIn(side);
      s = &list.back();
    }
    if (version > 6) CountLaserTicks(s);
  } else {
    if (version > 5 && previousWasStart) {
      InsertLaserLeadIn(side);
      s = &list.back();
    }
    if (version > 6) CountLaserTicks(s);
    if (version <= 5) s->tickCount = 0;
    s->kind = kLaserNormal;
  }
  if (s->length == 0 && s->kind != kLaserSlam)
    log_warning("NoteDecode", "直角じゃないのに長さが0！！frame: %d", s->tick);
  if (moves && endPoint && s->kind == kLaserSlam) {
    LaserSegment tail;
    tail.tick = NoteClampToInt((int64_t)s->tick + kSlamLength);
    tail.length = kSlamLength;
    tail.startPlace = tail.endPlace = s->endPlace;
    tail.kind = kLaserSlamTail;
    tail.wide = s->wide;
    list.push_back(tail);
  }
}
