// The lane's arrows and chart markers. Both adders share one rotating
// cursor over the 100 marker slots, advanced before each slot is tested,
// so reservations are handed out in turn. An arrow takes over a slot in
// use (a chart marker without a direction reserves one for it) and frees
// it when it fires at the judgement line or scrolls past y 1601; a slot
// without a direction is never drawn, fired or freed by the frame step.
// The lane's reset leaves the slots as they are.
#include <algorithm>

#include "lanes/lane-drawing.h"
#include "lanes/scroll-map.h"
#include "play-button-lane.h"
#include "play-work.h"

namespace {

constexpr double kArrowGoneY = 1601.0;
constexpr float kArrowX[2] = {84.0f, 684.0f}, kArrowHitValue[2] = {1336.0f, 1736.0f};
constexpr float kArrowHalfWidth = 200.0f, kArrowHeight = 60.0f;
enum { kFxLaneIndex = 4, kFirstArrowKind = 2, kLastArrowKind = 5, kDownKind = 4, kArrowDirections = 4 };
// Pictures by side and direction 1..4 (up, left, down, right).
const char *const kArrowPictures[2][kArrowDirections] = {{"l_lu", "l_ll", "l_ld", "l_lr"},
                                                         {"l_ru", "l_rl", "l_rd", "l_rr"}};

// Play kinds that take no arrows, and those where right and left arrows
// point down.
bool TakesArrows(int32_t playKind) { return playKind >= 0 && playKind != 1; }
bool FoldsSideArrows(int32_t playKind) { return playKind == 3 || playKind == 5 || playKind == 6; }

}  // namespace

void cGameGeoTex::AddLaneMarker(int32_t tick, double position, const LaneMarkerRecord &record) {
  for (int32_t n = 0; n < kMarkerSlots; ++n) {
    markerCursor = (markerCursor + 1) % kMarkerSlots;
    MarkerSlot &slot = markers[markerCursor];
    if (slot.state != kMarkerFree) continue;
    slot = MarkerSlot{tick, position, record.side, record.direction, record.state};
    return;
  }
}

bool cGameGeoTex::AddFxArrow(int32_t fxLane, const NoteRecord *note) {
  int32_t playKind = work_ ? work_->playKind : 0;
  int32_t kind = note->kind;
  if (!TakesArrows(playKind) || kind < kFirstArrowKind || kind > kLastArrowKind) return false;
  if ((kind == 3 || kind == 5) && FoldsSideArrows(playKind)) kind = kDownKind;
  for (int32_t n = 0; n < kMarkerSlots; ++n) {
    markerCursor = (markerCursor + 1) % kMarkerSlots;
    MarkerSlot &slot = markers[markerCursor];
    if (slot.state != kMarkerInUse) continue;
    slot = MarkerSlot{note->tick, note->position, fxLane > 1 ? 1 : 0, (18 - kind) % 4 + 1, kMarkerInUse};
    return true;
  }
  return false;
}

void cGameGeoTex::DrawArrows() {
  TL2D::CTexturePrim *arrows = drawing_ ? drawing_->arrows : nullptr;
  if (arrows) arrows->ReleaseAllQuads();
  for (MarkerSlot &slot : markers) {
    if (slot.state != kMarkerInUse || slot.direction < 1 || slot.direction > kArrowDirections) continue;
    int32_t side = slot.side != 0 ? 1 : 0;
    double y = (double)(int32_t)((scrollPosition - slot.position) * hiSpeed + kJudgeLine);
    if (y >= kArrowGoneY || y >= kJudgeLine) {
      if (y < kArrowGoneY) Hit(kFxLaneIndex + side, kHitArrow, kArrowHitValue[side]);
      slot.state = kMarkerFree;
      slot.direction = 0;
      continue;
    }
    if (!arrows || y < 0.0 || y >= kLaneTextureHeight) continue;
    float half = (float)((std::max(0.0, (kJudgeLine - y) / 12000.0) + 1.0 / 6.0) * kArrowHeight);
    float x = kArrowX[side], top = (float)y - half, bottom = (float)y + half;
    TL2D::QuadPosition quad = {
        {{x - kArrowHalfWidth, top, 0}, {x + kArrowHalfWidth, top, 0}, {x - kArrowHalfWidth, bottom, 0},
         {x + kArrowHalfWidth, bottom, 0}}};
    arrows->AddImage(kArrowPictures[side][slot.direction - 1], &quad);
  }
}
