// The 2D crew: the movie "chara_anime" of the crew's package, driven by
// its labels. The package belongs to the package system under the owner;
// the component never releases it.
#include "gamehelper-crews.h"
#include "media-crew.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"
#include "tl2d-movie-clip.h"
#include "tl2d-package-loader.h"

namespace {

constexpr int32_t kCrewPackageStage = 5;

TL2D::PackageSlot *LoadCrewPackage(int32_t crew, int32_t level, int32_t owner) {
  // A crew and level without a record gives null, just as a failed load does, so Create needs only
  // one test.
  const CrewLevelInfo *record = GetCrewLevelInfo(crew, level);
  if (record == nullptr) return nullptr;
  return GraphicUtility::LoadPackageByPath(record->package_a, kCrewPackageStage, 0, owner);
}

}  // namespace

CCrewComponent::~CCrewComponent() { Release(); }

bool CCrewComponent::Create(int32_t crew, int32_t owner) {
  // Ids outside 1 to kCrewCount - 1 become crew 1 before any record is looked up.
  if (crew <= 0 || crew >= kCrewCount) crew = 1;
  package_ = LoadCrewPackage(crew, kCrewOwnedLevel, owner);
  // The fallback package is loaded for the running scene, not for the given owner, so its lifetime
  // follows that scene.
  if (package_ == nullptr) package_ = LoadCrewPackage(1, 0, kCrewOwnerCurrentScene);
  return package_ != nullptr;
}

bool CCrewComponent::Attach(int32_t priority, int32_t x, int32_t y) {
  if (package_ == nullptr || !layers_.Allocate(1)) return false;
  TL2D::CLayer *layer = nullptr;
  if (!GraphicUtility::CreateLayerFromPackage(&layer, package_, "chara_anime", priority, 1, false)) {
    // Undoes Allocate; layer_ is not set yet, so the component stays unattached.
    layers_.Release();
    return false;
  }
  layers_.SetLayer(0, layer);
  layer_ = layer;
  layer_->SetEffectKind(static_cast<int32_t>(0x80000001u));
  layer_->GetRootClip()->SetScale(1.8f);
  layer_->SetAlign(3, 3);
  home_x_ = x;
  home_y_ = y;
  slide_offset_ = 0;
  layer_->SetPosition(x, y);
  // Target and offset are both 0, so the layer rests at its home position until SetSlide.
  slide_target_ = 0;
  slide_rate_ = 1.0f;
  return true;
}

// package_ is kept, so a later Attach needs no new Create while that package is still loaded.
void CCrewComponent::Release() {
  layers_.Release();
  layer_ = nullptr;
}

void CCrewComponent::Update() {
  // Each step covers the rate's share of the remaining way, cut toward zero. With target -1500 and
  // rate 0.1 the offset goes 0, -150, -285 and comes to rest at -1491, where 9 * 0.1 is cut to 0.
  // Only a rate of 1 is sure to land on the target.
  slide_offset_ += static_cast<int32_t>(static_cast<float>(slide_target_ - slide_offset_) * slide_rate_);
  layer_->SetPosition(static_cast<float>(home_x_ + slide_offset_), static_cast<float>(home_y_));
  // Runs after every placement, so SetVisible(true) does not last while the clip stands on its
  // last frame; play another label first.
  if (layer_->GetRootClip()->IsAtLastFrame()) layer_->SetVisible(false);
}

void CCrewComponent::SetVisible(bool visible) { layer_->SetVisible(visible); }

void CCrewComponent::SetPosition(int32_t x, int32_t y) {
  home_x_ = x;
  home_y_ = y;
}

void CCrewComponent::SetSlide(int32_t value, float rate) {
  slide_target_ = value;
  slide_rate_ = rate;
}

void CCrewComponent::SetScale(float scale) { layer_->GetRootClip()->SetScale(scale * base_scale_); }

void CCrewComponent::SetPriority(int32_t priority) { layer_->SetPriority(priority); }

void CCrewComponent::PlayLabel(const char *label) { layer_->GetRootClip()->SetFrameLabel(label, true, true); }

bool CCrewComponent::IsIdle() { return IsAtRestLabel() || layer_->GetRootClip()->IsAtLastFrame(); }

bool CCrewComponent::IsAtRestLabel() {
  return GraphicUtility::IsLayerAtLabel(layer_, "neu_loop", 0) || GraphicUtility::IsLayerAtLabel(layer_, "out_end", 0) ||
         GraphicUtility::IsLayerAtLabel(layer_, "kettei_end", 0);
}

bool CCrewComponent::IsPastLabel(const char *label) { return GraphicUtility::IsLayerPastLabel(layer_, label, 0); }

int32_t CCrewComponent::GetFrame() { return layer_->GetRootClip()->GetCurrentFrame(); }
