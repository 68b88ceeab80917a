// Laser points of a chart: a start point opens a segment, a middle point
// closes it and opens the next where it ended, an end point closes the
// laser. A point with an effect type also adds its slam effect event,
// tagged with the laser's side until the slam's direction is known.
#include "play-note-data.h"

int16_t SlamEffectKind(int32_t effectType, int32_t place) {
  int r = place > 64 ? 1 : 0;
  switch (effectType) {
    case 1: return (int16_t)(-2 + r);
    case 2: return (int16_t)(-6 + r);
    case 3: return (int16_t)(-8 + r);
    case 4: return (int16_t)(-10 + r);
    case 5: return (int16_t)(-12 + r);
    default: return 0;
  }
}

int16_t cNoteData::TagLaserSide(int16_t kind, int side) const {
  if (version <= 5 || kind >= 0) return kind;
  uint16_t bits = (uint16_t)kind;
  bits = side == 1 ? (uint16_t)(bits | kSlamEffectRightBit) : (uint16_t)(bits & ~kSlamEffectRightBit);
  return (int16_t)bits;
}

void cNoteData::OpenLaserSegment(int side, int32_t tick, int32_t place, int32_t effectType,
                                 int32_t fourthValue, int32_t sixthValue) {
  LaserSegment s;
  s.tick = tick;
  s.effectType = (int16_t)effectType;
  s.startPlace = (uint16_t)place;
  s.fourthValue = (uint8_t)fourthValue;
  s.sixthValue = (int16_t)sixthValue;
  lasers[side].push_back(s);
}

namespace {

// Where the next segment of a side begins: the end of its last segment.
int32_t EndOfLast(const std::vector<LaserSegment> &list, int32_t fallback) {
  if (list.empty()) return fallback;
  int64_t end = (int64_t)list.back().tick + list.back().length;
  return end > INT32_MAX ? INT32_MAX : (int32_t)end;
}

}  // namespace

void cNoteData::AddLaserPoint(int side, int32_t tick, int32_t place, int32_t pointType,
                              int32_t effectType, int32_t fourthValue, int32_t range,
                              int32_t sixthValue) {
  if (side != 0 && side != 1) return;
  bool previousStart = previousWasStart_;
  if (pointType == kLaserPointStart) {
    OpenLaserSegment(side, tick, place, effectType, fourthValue, version > 9 ? sixthValue : 0);
    previousWasStart_ = true;
  } else if (pointType == kLaserPointEnd) {
    NoteDecodeCheckLaser(side, tick, place, previousStart, true, range);
    previousWasStart_ = false;
  } else {
    NoteDecodeCheckLaser(side, tick, place, previousStart, false, range);
    OpenLaserSegment(side, EndOfLast(lasers[side], tick), place, effectType, fourthValue,
                     sixthValue);
    previousWasStart_ = false;
  }
  if (effectType != 0)
    AddEvent("%d 0 %d %d", tick, pointType, TagLaserSide(SlamEffectKind(effectType, place), side));
}
