// One digit of the blaster count: the "count" movie stays on its last
// frame, so a new digit shows at once on both of its images.
#include <algorithm>
#include <cstdio>

#include "result-blaster-popup.h"
#include "tl2d-clip-placement.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"
#include "tl2d-movie-clip.h"
#include "tl2d-package-loader.h"

namespace {

// Limits the digit to the ten texture names chain_0 to chain_9, so 12 becomes 9 and -1 becomes 0.
int32_t ClampBlasterDigit(int32_t digit) { return std::clamp(digit, 0, 9); }

// Digit 7 gives "chain_7", or "r_chain_7" when red is set.
void SetBlasterDigitTexture(TL2D::CLayer *layer, const char *clip, int32_t digit, bool red) {
  char name[32];
  std::snprintf(name, sizeof name, "%schain_%d", red ? "r_" : "", digit);
  GraphicUtility::SetMovieClipTexture(layer, clip, name);
}

}  // namespace

void BlasterDigitCounter::Init(TL2D::CLayer *parent, int32_t priority, const char *placeholder, int32_t digit,
                               bool red) {
  // Frees the layer of an earlier Init before layer_ is written again; visible_ is left alone, so
  // a SetVisible made before Init still counts.
  Release();
  parent_ = parent;
  placeholder_ = placeholder ? placeholder : "";
  current_ = next_ = ClampBlasterDigit(digit);
  currentRed_ = nextRed_ = red;
  if (!GraphicUtility::LoadPackage(kBlasterPackage, GraphicUtility::kStageFromTable, false,
                                   GraphicUtility::kCurrentSceneKey))
    return;
  if (!GraphicUtility::CreateLayerByPackageId(&layer_, kBlasterPackage, "count", priority, 1, visible_)) {
    layer_ = nullptr;
    return;
  }
  // The last frame is also what Update waits for before it takes over the colour.
  layer_->SetFrame(layer_->GetFrameCount() - 1, false, true);
}

// With a layer, the digit moves to current_ at once, but a change of red stays in nextRed_ until
// Update copies it.
void BlasterDigitCounter::SetDigit(int32_t digit, bool red) {
  digit = ClampBlasterDigit(digit);
  if (next_ == digit && nextRed_ == red) return;
  next_ = digit;
  nextRed_ = red;
  if (layer_ && (current_ != next_ || currentRed_ != nextRed_)) current_ = next_;
}

void BlasterDigitCounter::Update() {
  if (!layer_ || (current_ == next_ && currentRed_ == nextRed_) || !layer_->IsAtLastFrame()) return;
  current_ = next_;
  currentRed_ = nextRed_;
}

void BlasterDigitCounter::Draw() {
  if (!layer_ || !visible_) return;
  TL2D::CMovieClip *clip = parent_ ? TL2D::CreateMovieClip(parent_, placeholder_.c_str()) : nullptr;
  // Without a parent, or when the placeholder clip is not valid, null is passed and the digit is
  // hidden instead of being drawn at an old place.
  GraphicUtility::PlaceLayerOnClipOrHide(layer_, clip && clip->IsValid() ? clip : nullptr);
  SetBlasterDigitTexture(layer_, "num_usr", current_, currentRed_);
  SetBlasterDigitTexture(layer_, "num2_usr", next_, nextRed_);
}

void BlasterDigitCounter::SetVisible(bool visible) {
  visible_ = visible;
  if (layer_) layer_->SetVisible(visible);
}

void BlasterDigitCounter::Release() {
  if (layer_) layer_->Destroy();
  layer_ = nullptr;
}
