// The main panel's skill frame, which the course result moves and marks.
#include "gamehelper-skill.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"
#include "total-result-panel.h"

namespace {

// Indexes into layers_, matching kPanelBadgeFrame and kPanelFrame in total-panel-player.cpp.
constexpr int32_t kSkillFrameLayer = 1, kSkillFramePlaceLayer = 6;

}  // namespace

void CTotalResultComponent::UpdateSkillFrame() {
  const char *movie = GetPlayerSkillFrameName();
  TL2D::CLayer *frame = layers_.GetLayer(kSkillFrameLayer);
  if (!movie || !*movie || !frame) return;
  // Takes the pointer by address and may replace it, so the layer is stored back below. Without a
  // movie name the present frame stays.
  GraphicUtility::RebuildLayer(&frame, movie, nullptr);
  layers_.SetLayer(kSkillFrameLayer, frame);
}

void CTotalResultComponent::SetSkillFramePosition(int32_t x, int32_t y) {
  if (TL2D::CLayer *place = layers_.GetLayer(kSkillFramePlaceLayer)) place->SetPosition(x, y);
}
