// The player's lane options on a loaded chart: mirror exchanges the sides,
// random shuffles the four BT lanes (one of the 24 orders) and may
// exchange the FX lanes, and afterwards every BT chip learns whether an FX
// chip on its side falls at the same tick.
#include <cstring>
#include <utility>

#include "app-numbers.h"
#include "play-note-data.h"

namespace {

constexpr int kLaneOrderRows = 24;

// Exchanges applied in turn: lane 1 with p1 + 1, lane 2 with p2 + 1,
// lane 3 with p3 + 1 (each only when it names a later lane).
const int kLaneOrders[kLaneOrderRows][3] = {
    {0, 0, 0}, {0, 1, 3}, {0, 2, 0}, {0, 2, 3}, {0, 3, 3}, {0, 3, 0}, {1, 0, 0}, {1, 1, 3},
    {1, 2, 0}, {1, 2, 3}, {1, 3, 3}, {1, 3, 0}, {2, 2, 0}, {2, 2, 3}, {2, 0, 0}, {2, 1, 3},
    {2, 3, 0}, {2, 3, 3}, {3, 3, 3}, {3, 3, 0}, {3, 1, 3}, {3, 0, 0}, {3, 2, 3}, {3, 2, 0},
};

// Controllers whose values are left-right: "AIRL_PosX", "AIRR_PosX",
// "BIL_RotZ", "Tilt", "LaneX", "GEO_RotZ", "BGROT".
bool IsSidedController(int32_t kind) {
  switch (kind) {
    case 8: case 9: case 10: case 17: case 27: case 28: case 31: return true;
    default: return false;
  }
}

int16_t SlamPartner(int16_t kind) {
  if (kind < kSlamEffectFirst || kind > kSlamEffectLast) return kind;
  return (int16_t)(kind % 2 != 0 ? kind - 1 : kind + 1);
}

void MirrorController(ParamControllerRecord *r) {
  int32_t condition = r->mode & kParamConditionMask;
  if (condition == kParamConditionLeft || condition == kParamConditionRight) {
    condition = condition == kParamConditionLeft ? kParamConditionRight : kParamConditionLeft;
    r->mode = (r->mode & ~kParamConditionMask) | condition;
  }
  int32_t curve = r->mode & kParamCurveMask;
  switch (curve) {
    case 1: case 2: case 3:
      r->values[0].f = -r->values[0].f;
      r->values[1].f = -r->values[1].f;
      break;
    case 4:
      r->values[0].f = -r->values[0].f;
      r->values[3].f = -r->values[3].f;
      break;
    case 5: case 6: r->mode = (r->mode & ~kParamCurveMask) | (curve == 5 ? 6 : 5); break;
    default: break;
  }
}

}  // namespace

void cNoteData::ApplyMirror() {
  std::swap(bt[0], bt[3]);
  std::swap(bt[1], bt[2]);
  std::swap(fx[0], fx[1]);
  std::swap(lasers[0], lasers[1]);
  for (auto &list : lasers)
    for (LaserSegment &s : list) {
      s.direction = s.direction == INT32_MIN ? INT32_MAX : -s.direction;
      s.startPlace = (uint16_t)(kLaserPlaceMax - s.startPlace);
      s.endPlace = (uint16_t)(kLaserPlaceMax - s.endPlace);
    }
  for (NoteRecord &e : events) e.kind = SlamPartner(e.kind);
  for (ParamControllerRecord &r : params)
    if (IsSidedController(r.kind)) MirrorController(&r);
}

void cNoteData::ApplyRandom() {
  int row = RandomRange(0, kLaneOrderRows - 1);
  int fxDraw = RandomRange(0, 2);
  ApplyLaneShuffle(row, fxDraw);
}

void cNoteData::ApplyLaneShuffle(int row, int fxDraw) {
  if (row < 0 || row >= kLaneOrderRows) row = 0;
  std::strcpy(laneOrder, "abcd");
  const int *p = kLaneOrders[row];
  for (int lane = 0; lane < 3; ++lane) {
    int other = p[lane];
    if (other <= lane) continue;
    std::swap(bt[lane], bt[other]);
    std::swap(laneOrder[lane], laneOrder[other]);
  }
  if (fxDraw == 2 || row == 0) {
    std::swap(fx[0], fx[1]);
    std::strcat(laneOrder, "f");
    fxShuffled_ = true;
  }
}

void cNoteData::MarkChipsWithFx() {
  for (int lane = 0; lane < 4; ++lane) {
    const std::vector<NoteRecord> &side = fx[lane < 2 ? 0 : 1];
    for (NoteRecord &chip : bt[lane]) {
      if (chip.length != 0) continue;
      for (const NoteRecord &f : side) {
        if (f.tick > chip.tick) break;
        if (f.length == 0 && f.tick == chip.tick) {
          chip.flags |= kNoteFlagWithFx;
          break;
        }
      }
    }
  }
}
