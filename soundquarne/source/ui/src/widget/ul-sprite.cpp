// A sprite over a placeholder. In texture mode the sprite comes from the
// per-frame pool, so nothing is allocated while drawing; a frame in which
// the pool is used up simply shows no sprite. An attached movie is a layer
// the widget made, stopped and hidden until it is placed.
#include "ui-ul-sprite.h"

#include "tl2d-clip-int.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-sprite.h"
#include "widget/widget-host.h"

namespace {
// rotationOffset_ is held in degrees, while the clip's rotation it is added to is in radians.
constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;
}

// One frame's reading of the placeholder, with x and y as its top left corner. Movie layers and
// pooled sprites are both placed from it, so the two modes line up alike.
struct CULSprite::Placement {
  float x, y, width, height;
  float alpha, rotation;
  float scaleX, scaleY;
};

CULSprite::~CULSprite() { DestroySpriteLayer(); }

void CULSprite::Setup(TL2D::CLayerBase *layer, const char *path, int32_t priority, const char *textureName,
                      int32_t effectKind, float baseWidth, float baseHeight) {
  // The alignment passed here has no effect on the sprite, as ApplyPlacement sets its own.
  CULTexture::Setup(layer, path, textureName, 0, 0, 0);
  priority_ = priority;
  effectKind_ = effectKind;
  baseWidth_ = baseWidth;
  baseHeight_ = baseHeight;
}

void CULSprite::Reset() {
  CULTexture::Reset();
  placed_ = false;
}

void CULSprite::SetBlendMode(int32_t mode) {
  CULTexture::SetBlendMode(mode);
  placed_ = false;
}

bool CULSprite::SetTexture(const char *textureName, int32_t packageId) {
  bool changed = CULTexture::SetTexture(textureName, packageId);
  // The old movie layer goes only on a real change; asking for the same texture again keeps what
  // is there.
  if (changed) DestroySpriteLayer();
  placed_ = false;
  return changed;
}

bool CULSprite::AttachMovie(int32_t packageId, const char *movieName) {
  bool changed = CULTexture::AttachMovie(packageId, movieName);
  if (changed) {
    DestroySpriteLayer();
    const GraphicUtility::LayerDefinition definition = {packageId, movieName, priority_, 0, false};
    TL2D::CLayer *layer = nullptr;
    // If the layer cannot be made, spriteLayer_ stays null and Draw shows nothing in movie mode.
    // The base has already stored the name, so the same request counts as unchanged and does not
    // try again.
    if (GraphicUtility::CreateLayerFromDef(&layer, &definition)) {
      StopWidgetLayer(layer, false);
      spriteLayer_ = layer;
    }
  }
  placed_ = false;
  return changed;
}

// The pointer is cleared because Draw and HideSpriteLayer take a non-null layer as a live one.
void CULSprite::DestroySpriteLayer() {
  DestroyWidgetLayer(spriteLayer_);
  spriteLayer_ = nullptr;
}

void CULSprite::HideSpriteLayer() {
  if (spriteLayer_ != nullptr) spriteLayer_->SetVisible(false);
}

void CULSprite::ApplyPlacement(TL2D::CLayerBase *sprite, const Placement &p) const {
  sprite->SetAlign(3, 3);
  sprite->SetEffectKind(effectKind_);
  sprite->SetScale(p.scaleX, p.scaleY);
  sprite->SetRotation(p.rotation + rotationOffset_ * kDegreesToRadians);
  // The sprite is centred on the placeholder: x 100, width 40 and offset 5 put it at 125.
  sprite->SetPosition(p.x + p.width / 2 + static_cast<float>(offsetX_), p.y + p.height / 2 + static_cast<float>(offsetY_));
  sprite->SetLayerBit11(clipRectOn_);
  if (clipRectOn_) {
    TL2D::IntRect cut = ClampWidgetRect(clipRect_.x, clipRect_.y, clipRect_.width, clipRect_.height);
    sprite->SetRect(&cut);
  }
  // Zero means no sub-priority was asked for, so the layer keeps its own.
  if (subPriority_ != 0) sprite->SetSubPriority(subPriority_);
}

void CULSprite::Draw() {
  if (host_ == nullptr || path_[0] == '\0' || !IsWidgetHostShown(host_)) {
    // A pooled sprite vanishes by not being drawn, but a movie layer lasts between frames and must
    // be stopped and hidden here. Null is accepted.
    StopWidgetLayer(spriteLayer_, false);
    return;
  }
  TL2D::CMovieClip *clip = ResolvePlaceholder();
  if (clip == nullptr) {
    HideSpriteLayer();
    return;
  }
  // The placeholder only supplies the geometry, so it is hidden on each draw while the sprite
  // stands in its place.
  clip->SetVisible(false);
  placed_ = true;

  Placement p = {};
  int32_t x = 0, y = 0;
  ReadWidgetClipPosition(clip, &x, &y);
  float ox = 0, oy = 0, sx = 0, sy = 0;
  clip->GetOrigin(&ox, &oy);
  clip->GetScale(&sx, &sy);
  p.width = ReadWidgetClipWidth(clip);
  p.height = ReadWidgetClipHeight(clip);
  // The origin is in unscaled units: position 100, origin 10 and scale 2 give a left edge of 80.
  p.x = static_cast<float>(x) - ox * sx;
  p.y = static_cast<float>(y) - oy * sy;
  clip->GetColor(&p.alpha, nullptr, nullptr, nullptr);
  p.rotation = clip->GetRotation();
  // A base size wins over an explicit scale, and that over the clip's own. A base width of 50 on a
  // placeholder 100 wide at scale 1 gives a scale of 2.
  if (baseWidth_ > 0 && baseHeight_ > 0) {
    p.scaleX = sx * (p.width / baseWidth_);
    p.scaleY = sy * (p.height / baseHeight_);
  } else if (scaleX_ > 0 && scaleY_ > 0) {
    p.scaleX = scaleX_;
    p.scaleY = scaleY_;
  } else {
    p.scaleX = sx;
    p.scaleY = sy;
  }

  if (mode_ == kULTextureMovie) {
    if (spriteLayer_ == nullptr) return;
    if (!visible_) {
      spriteLayer_->SetVisible(false);
      SetWidgetLayerSpeed(spriteLayer_, 1.0f);
      return;
    }
    if (!spriteLayer_->IsVisible()) spriteLayer_->SetVisible(true);
    spriteLayer_->SetMultiplyColor(p.alpha, 1, 1, 1);
    ApplyPlacement(spriteLayer_, p);
    // -1 means no percentage was set. Otherwise it is combined with the clip's alpha: 50 at alpha
    // 0.5 gives 25 percent.
    if (multiplyPercent_ != -1)
      spriteLayer_->SetMultiplyColorPercent(ClipTruncToInt(static_cast<double>(multiplyPercent_) * p.alpha), 1, 1, 1);
    return;
  }
  if (mode_ != kULTextureByName || textureName_[0] == '\0' || !visible_) return;
  TL2D::CSprite *sprite = TL2D::DrawSprite(TL2D::GetSpritePools(), textureName_, 0, 0, p.alpha, priority_, blendMode_);
  // The sprite belongs to this frame's pool, so no pointer to it is kept.
  if (sprite == nullptr) return;
  ApplyPlacement(sprite, p);
  if (multiplyPercent_ != -1)
    sprite->SetMultiplyColor(static_cast<float>(multiplyPercent_) * p.alpha / 100.0f, multiplyRed_, multiplyGreen_,
                             multiplyBlue_);
}
