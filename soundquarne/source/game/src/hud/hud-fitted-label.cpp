// The fitted label: the text's size is measured when it is set, the box
// is read from the placeholder every frame since the clip may move or
// scale while it plays.
#include <cstdio>

#include "play-fitted-label.h"
#include "tl2d-layer.h"
#include "tl2d-movie-clip.h"
#include "ui-default-font-set.h"
#include "ui-fontset.h"

void FittedLabel::FitAxis(float text, float box, float *scale, float *offset) {
  bool fits = text < box;
  *scale = fits || text <= 0 ? 1.0f : box / text;
  *offset = fits ? (box - text) / 2 : 0.0f;
}

void FittedLabel::Init() {
  layer_ = nullptr;
  clip_[0] = '\0';
  bound_ = ready_ = false;
  fontSet_ = GetDefaultFontSet();
  SetText("");
  scale_[0] = scale_[1] = 1.0f;
  for (float &c : colour_) c = 1.0f;
}

void FittedLabel::Set(int32_t priority, const char *text, TL2D::CLayer *layer, const char *clip) {
  priority_ = priority;
  SetText(text);
  ready_ = false;
  Bind(layer, clip);
}

void FittedLabel::SetText(const char *text) {
  std::snprintf(text_, sizeof text_, "%s", text ? text : "");
  RECT box = {0, 0, 0, 0};
  if (fontSet_) MeasureFontSetText(fontSet_, text_, &box);
  // A text none of whose glyphs the faces hold takes no room.
  bool empty = box.right < box.left || box.bottom < box.top;
  width_ = empty ? 0.0f : (float)(box.right - box.left);
  height_ = empty ? 0.0f : (float)(box.bottom - box.top);
  for (float &side : box_) side = 0.0f;
}

void FittedLabel::Bind(TL2D::CLayer *layer, const char *clip) {
  layer_ = layer;
  std::snprintf(clip_, sizeof clip_, "%s", clip ? clip : "");
  bound_ = layer != nullptr;
}

void FittedLabel::Fit() {
  ready_ = false;
  TL2D::CMovieClip clip;
  if (!bound_ || !layer_ || !clip_[0] || !layer_->IsVisible() || !clip.Init(layer_->GetLayerId(), clip_))
    return;
  TL2D::Point corners[4];
  if (!clip.GetBounds(corners)) return;
  box_[0] = corners[0].x;
  box_[1] = corners[0].y;
  box_[2] = corners[1].x;
  box_[3] = corners[2].y;
  FitAxis(width_, box_[2] - box_[0], &scale_[0], &offset_[0]);
  FitAxis(height_, box_[3] - box_[1], &scale_[1], &offset_[1]);
  clip.GetColor(&colour_[3], &colour_[0], &colour_[1], &colour_[2]);
  clip.SetVisible(false);
  ready_ = true;
}

void FittedLabel::Draw() const {
  if (!ready_ || !fontSet_) return;
  const float add[4] = {0, 0, 0, 0};
  DrawFontSetText(fontSet_, DrawX(), DrawY(), priority_, text_, nullptr, scale_[0], scale_[1], colour_,
                  add, 0.0f, kAnchorStart, kAnchorStart);
}
