// The map screen: three background layers and a carousel of stamps whose
// rings the left knob eases between and the right knob turns.
#include <cmath>
#include <iterator>

#include "device-buttons.h"
#include "device-input.h"
#include "devtest-test3.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-package-loader.h"

namespace TeldaneTest {
namespace {

constexpr int32_t kMapPackages[] = {107, 7};
constexpr const char *kMapStampPackage = "ver03/zzz_maru.ifs";
constexpr int32_t kMapPackageStage = 5, kMapRingSpacing = 620, kMapCentre = 256;
constexpr int32_t kMapStampPriority = 30, kMapStampBlend = 0;
constexpr const char *kMapStamps[2] = {"stamp01", "stamp02"};
constexpr const char *kMapMasks[3] = {"mask_maru", "mask_heart", "mask_star"};

}  // namespace

void Test_Map::Preload() {
  GraphicUtility::LoadPackages(kMapPackages, (int32_t)std::size(kMapPackages));
  GraphicUtility::LoadPackageByPath(kMapStampPackage, kMapPackageStage, 0, 0x7FFFFFFF);
}

bool Test_Map::IsReady() {
  return GraphicUtility::ArePackagesLoaded(kMapPackages, (int32_t)std::size(kMapPackages)) &&
         GraphicUtility::IsPackageFileLoaded(kMapStampPackage);
}

void Test_Map::Init() {
  notReady_ = !IsReady();
  if (notReady_) return;
  layers_.Allocate(3);
  layers_.CreateLayerAt(0, 7, "select_bg", 33, 0, true);
  for (int32_t index : {1, 2}) {
    TL2D::CLayer *layer = layers_.CreateLayerAt(index, 107, index == 1 ? "bg" : "story_radar_sheet", 33 - index, 0, true);
    if (!layer) continue;
    layer->SetAlign(3, 3);
    layer->SetPosition(540, 960);
  }
  for (int32_t i = 0; i < 4; ++i) {
    masks_[i] = TL2D::CreateSprite(TL2D::GetSpritePools(), i < 3 ? kMapMasks[i] : "95", i < 3 ? 0 : 2);
    if (!masks_[i]) continue;
    masks_[i]->SetAlign(3, 3);
    masks_[i]->SetPosition(kMapCentre, kMapCentre);
    masks_[i]->SetBlendMode(3);
    masks_[i]->SetSubPriority(1);
    masks_[i]->SetScale(i < 3 ? 2.1f : 16.0f);
    masks_[i]->SetVisible(i == 0 || i == 3);
  }
  target_.Create();
  mask_ = 0;
  rings_ = MakeMapRings();
  targetRing_ = 0;
  ringPosition_ = 0;
}

void Test_Map::DrawRing(const MapRing &ring, int32_t offset) {
  for (const MapPoint &point : ring.points) {
    const float angle = point.angle + ring.position;
    const int32_t x = (int32_t)(std::cos(angle) * point.radius) + kMapCentre + offset;
    const int32_t y = (int32_t)(std::sin(angle) * point.radius) + kMapCentre;
    TL2D::CSprite *stamp = TL2D::DrawSprite(TL2D::GetSpritePools(), kMapStamps[point.kind], x, y, 1.0f,
                                            kMapStampPriority, kMapStampBlend);
    if (!stamp) continue;
    stamp->SetAlign(3, 3);
    stamp->SetSubPriority(1);
  }
}

bool Test_Map::Update() {
  const int32_t count = (int32_t)rings_.size();
  if (!notReady_ && count > 0) {
    if (IsButtonPressed(kInputBtA)) {
      if (masks_[mask_]) masks_[mask_]->SetVisible(false);
      mask_ = (mask_ + 1) % 3;
      if (masks_[mask_]) masks_[mask_]->SetVisible(true);
    }
    targetRing_ = std::max(0, std::min(count - 1, targetRing_ + GetKnobDelta(kKnobVolL, 0, false)));
    ringPosition_ = EaseMapRing(ringPosition_, targetRing_);
  }
  if (count == 0) return notReady_;
  const int32_t ring = std::max(0, std::min(count - 1, (int32_t)std::lround(ringPosition_)));
  rings_[(size_t)ring].Turn(GetKnobDelta(kKnobVolR, 0, false));
  rings_[(size_t)ring].Step();
  const float d = ringPosition_ - (float)ring;
  DrawRing(rings_[(size_t)ring], (int32_t)(-kMapRingSpacing * d));
  if (d > 0 && ring + 1 < count) DrawRing(rings_[(size_t)ring + 1], (int32_t)(kMapRingSpacing - kMapRingSpacing * d));
  if (d < 0 && ring > 0) DrawRing(rings_[(size_t)ring - 1], (int32_t)(-kMapRingSpacing - kMapRingSpacing * d));
  target_.Render();
  return notReady_;
}

void Test_Map::Release() {
  layers_.Release();
  for (TL2D::CSprite *&mask : masks_) {
    if (mask) mask->Destroy();
    mask = nullptr;
  }
  target_.Release();
  rings_.clear();
}

}  // namespace TeldaneTest
