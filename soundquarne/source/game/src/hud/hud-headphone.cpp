// The headphone indicator of the play HUD. Without "_head_phone_usr" in
// the bound layout the indicator has no place: it keeps full alpha and
// draws nothing there.
#include <cstdio>

#include "device-input.h"
#include "play-layer-controllers.h"
#include "tl2d-clip-placement.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"
#include "tl2d-movie-clip.h"

namespace {

constexpr int32_t kHeadphonePackage = 8;
constexpr float kDimmed = 0.5f;

TL2D::CLayer *Bound(TL2D::CLayerBase *layer) { return dynamic_cast<TL2D::CLayer *>(layer); }

}  // namespace

// Only the layer made in Init belongs to the indicator; the bound one is left alone.
cLcHeadphone::~cLcHeadphone() {
  if (!own_) return;
  own_->Destroy();
  own_ = nullptr;
}

// Levels outside the range take the nearest end, so -1 gives "vol_00" and 3 gives "vol_03". Two
// digits and the terminator fit the eight bytes.
void cLcHeadphone::VolumeLabel(int32_t level, char label[8]) {
  int32_t clamped = level < 0 ? 0 : level > kMaxLevel ? kMaxLevel : level;
  std::snprintf(label, 8, "vol_%02d", (int)clamped);
}

void cLcHeadphone::Init(int32_t index, TL2D::CLayerBase *layer) {
  CLayerControler::Init(index, layer);
  int32_t priority = GraphicUtility::GetLayerCreationPriority(layer) - 1;
  GraphicUtility::CreateLayerByPackageId(&own_, kHeadphonePackage, "_head_phone", priority, 1, false);
  // The layer does not run by itself, as its frame stands for the volume level and SetVolumeLevel
  // picks it by label.
  if (own_) own_->SetPlaySpeed(0.0f);
  if (TL2D::CLayer *bound = Bound(layer); bound && bound->IsValid()) {
    bound->SetPlaySpeed(0.0f);
    bound->SetVisible(true);
  }
  // The first update gives the new layer its place and colour at once instead of a frame later.
  Update();
}

void cLcHeadphone::Activate() {
  active_ = true;
  if (own_) own_->SetVisible(true);
}

void cLcHeadphone::SetVolumeLevel(int32_t level) {
  if (!own_) return;
  char label[8];
  VolumeLabel(level, label);
  own_->SetFrameLabel(label, false, true);
  own_->Play(own_->IsVisible());
}

void cLcHeadphone::Update() {
  TL2D::CLayer *bound = Bound(layer_);
  if (!bound) return;
  TL2D::CMovieClip clip;
  bool placed = clip.Init(bound->GetLayerId(), "_head_phone_usr");
  if (placed && own_) GraphicUtility::CopyClipTransform(own_, &clip, true, 0, 0);
  // Until "loop" is reached the bound layer moves only once Activate has been called. From there
  // on an inactive indicator jumps to "out", and being past that label then keeps the jump from
  // repeating.
  if (bound->GetCurrentFrame() < bound->GetLabelFrame("loop")) {
    if (active_) {
      bound->SetPlaySpeed(1.0f);
      bound->SetVisible(true);
    }
  } else if (!active_ && bound->GetCurrentFrame() < bound->GetLabelFrame("out")) {
    bound->SetFrameLabel("out", false, true);
  }
  if (!own_) return;
  // Full brightness needs the plug input held without the fault input; either condition failing
  // dims the picture to half.
  float brightness = IsButtonHeld(kPlugInput) && !IsButtonHeld(kFaultInput) ? 1.0f : kDimmed;
  float alpha = 1.0f;
  if (placed) {
    float r, g, b;
    clip.GetColor(&alpha, &r, &g, &b);
  }
  own_->SetMultiplyColorPercent((int32_t)(alpha * 100.0f), brightness, brightness, brightness);
}
