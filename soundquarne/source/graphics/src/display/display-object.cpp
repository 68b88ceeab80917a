// The placement of a display object from its placeholder clip.
#include <cstdio>

#include "tl2d-clip-int.h"
#include "tl2d-display-object.h"
#include "tl2d-layer.h"
#include "tl2d-movie-clip.h"

CDisplayObjectBase::CDisplayObjectBase()
    : x_(0),
      y_(0),
      extraInt0_(0),
      extraInt1_(0),
      scaleX_(1.0f),
      scaleY_(1.0f),
      rotation_(0),
      extraInt2_(0),
      color_(1, 1, 1, 1),
      secondColor_(0, 0, 0, 0),
      alphaPercent_(100),
      extraFlag_(0),
      extraValue0_(0),
      extraValue1_(0),
      visible_(true),
      placed_(true),
      takeColor_(true),
      layer_(nullptr),
      placeholder_(nullptr),
      placeholderPath_() {}

// A null path becomes the empty string, and a path longer than the buffer is cut to fit.
void CDisplayObjectBase::SetPlaceholderPath(const char *path) {
  std::snprintf(placeholderPath_, sizeof(placeholderPath_), "%s", path != nullptr ? path : "");
}

bool CDisplayObjectBase::ApplyPlaceholder() {
  if (layer_ == nullptr) return false;
  // A hidden layer counts as having no placeholder. The object is then marked as not placed but
  // keeps its last position, scale and colour.
  placeholder_ = layer_->IsVisible() ? TL2D::CreateMovieClip(layer_, placeholderPath_) : nullptr;
  if (placeholder_ == nullptr) {
    placed_ = false;
    return false;
  }
  float x = 0, y = 0;
  placeholder_->GetPosition(&x, &y);
  // The clip only marks the place, so it is hidden once it has been found.
  placeholder_->SetVisible(false);
  // Half is added before the fraction is dropped, which rounds to the nearest pixel: 10.6 gives 11
  // and 10.4 gives 10.
  x_ = ClipTruncToInt(x + 0.5f);
  y_ = ClipTruncToInt(y + 0.5f);
  placeholder_->GetScale(&scaleX_, &scaleY_);
  rotation_ = placeholder_->GetRotation();
  alphaPercent_ = placeholder_->GetAlphaPercent();
  TL2D::Color color = color_;
  placeholder_->GetColor(&color.alpha, &color.red, &color.green, &color.blue);
  if (takeColor_) {
    color_ = color;
  } else {
    // The object keeps its own red, green and blue but still follows the placeholder's fades.
    color_.alpha = color.alpha;
  }
  placed_ = true;
  return true;
}

bool CDisplayObjectBase::Refresh() { return ApplyPlaceholder(); }
