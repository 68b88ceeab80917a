// A composition: a layer laid over a placeholder, shown with its host and
// placed from the placeholder in every frame, with the textures it owns.
#include "ui-ul-composition.h"

#include <cstring>

#include "tl2d-clip-int.h"
#include "widget/widget-host.h"

// Binds a layer to a placeholder clip that is looked up again by host and path on every Draw.
// ownsLayer_ decides the layer's end: one made by Create is destroyed here, one passed to Attach
// or SetLayer is only let go. Draw places the layer but not the added textures, which need their
// own DrawTextures call.
bool CULComposition::CreateFromRecord(const ULCompositionCreateRecord &record) {
  CreateFromDef(record.layer, record.path, record.definition, 0);
  return true;
}

bool CULComposition::AttachFromRecord(const ULCompositionAttachRecord &record) {
  Attach(record.layer, record.path, record.composition, 0);
  return true;
}

void CULComposition::Release() {
  // The textures were set up on layer_, so they go before the layer is destroyed.
  ClearTextures();
  FreeWidgetString(&path_);
  if (ownsLayer_ && layer_ != nullptr && layer_->IsValid()) layer_->Destroy();
  layer_ = nullptr;
  ownsLayer_ = false;
}

void CULComposition::Attach(TL2D::CLayerBase *host, const char *path, TL2D::CLayerBase *layer, int32_t blendMode) {
  host_ = host;
  SetPath(path);
  blendMode_ = blendMode;
  if (layer == nullptr) {
    ownsLayer_ = false;
    return;
  }
  // The check against the new layer keeps an owned layer alive when it is attached to its own
  // composition.
  if (ownsLayer_ && layer_ != nullptr && layer_ != layer) layer_->Destroy();
  ownsLayer_ = false;
  layer_ = layer;
}

void CULComposition::CreateFromDef(TL2D::CLayerBase *host, const char *path,
                                   const GraphicUtility::LayerDefinition &definition, int32_t blendMode) {
  Create(host, path, definition.packageId, definition.movieName, definition.priority, definition.flags, blendMode);
}

// Ownership is taken only after the new layer proves valid. On failure layer_ stays null, and Draw
// then hides the placeholder instead.
void CULComposition::Create(TL2D::CLayerBase *host, const char *path, int32_t packageId, const char *movieName,
                            int32_t priority, uint32_t layerFlags, int32_t blendMode) {
  host_ = host;
  SetPath(path);
  // A layer made before is not lost.
  if (ownsLayer_ && layer_ != nullptr) layer_->Destroy();
  layer_ = nullptr;
  ownsLayer_ = false;
  const GraphicUtility::LayerDefinition definition = {packageId, movieName, priority, layerFlags, false};
  TL2D::CLayer *layer = nullptr;
  if (GraphicUtility::CreateLayerFromDef(&layer, &definition) && layer->IsValid()) {
    layer_ = layer;
    blendMode_ = blendMode;
    ownsLayer_ = true;
  }
}

// Returns the texture already added for the same path and name, which keeps its own alignment and
// blend mode. Names count as equal if their first kWidgetNameBytes - 1 characters match, and null
// matches an empty name. The result is null without a layer or when the table is full. The
// composition owns the texture, so the pointer ends with ClearTextures.
CULTexture *CULComposition::AddTexture(const char *path, const char *textureName, int32_t alignX, int32_t alignY,
                                       int32_t blendMode) {
  if (layer_ == nullptr) return nullptr;
  const char *wantedPath = path != nullptr ? path : "";
  const char *wantedName = textureName != nullptr ? textureName : "";
  for (int32_t i = 0; i < textureCount_; i++) {
    if (std::strncmp(textures_[i]->GetPath(), wantedPath, kWidgetNameBytes - 1) == 0 &&
        std::strncmp(textures_[i]->GetTextureName(), wantedName, kWidgetNameBytes - 1) == 0)
      return textures_[i];
  }
  if (textureCount_ == kCompositionTextures) return nullptr;
  CULTexture *texture = new CULTexture();
  texture->Setup(layer_, path, textureName, alignX, alignY, blendMode);
  textures_[textureCount_++] = texture;
  return texture;
}

TL2D::CMovieClip *CULComposition::ResolvePlaceholder() const {
  if (host_ == nullptr || path_ == nullptr) return nullptr;
  return TL2D::CreateMovieClip(host_, path_);
}

void CULComposition::HideLayer() {
  if (layer_ != nullptr) layer_->SetVisible(false);
}

// Needs a non-null layer_. A negative percent or factor switches its part off. With a clip alpha
// of 0.5 and alphaPercent_ 60, the layer gets 50 * 60 / 100 = 30 percent.
void CULComposition::ApplyAlpha(const TL2D::CMovieClip *clip, bool useFactor) {
  float alpha = 0;
  clip->GetColor(&alpha, nullptr, nullptr, nullptr);
  if (alphaPercent_ >= 0) {
    int64_t clipPercent = ClipTruncToInt(static_cast<double>(alpha) * 100.0);
    layer_->SetMultiplyColorPercent(ClipTruncToInt(static_cast<double>(clipPercent * alphaPercent_ / 100)), 1, 1, 1);
  }
  if (useFactor && alphaFactor_ >= 0) layer_->SetMultiplyColor(alpha * alphaFactor_, 1, 1, 1);
}

void CULComposition::Draw() {
  if (!IsWidgetHostShown(host_)) {
    // placed_ is kept here, so a host that is hidden and shown again does not restart the layer.
    HideLayer();
    return;
  }
  TL2D::CMovieClip *clip = ResolvePlaceholder();
  if (clip == nullptr) {
    HideLayer();
    // Losing the clip does reset placed_, so the layer counts as newly placed once the clip
    // returns.
    placed_ = false;
    return;
  }
  if (layer_ == nullptr) {
    clip->SetVisible(false);
    return;
  }
  // Read before placed_ is set below; both the restart and PlaceWidgetLayer depend on it.
  bool firstPlacement = !placed_;
  if (firstPlacement && restartOnShow_) RestartWidgetLayer(layer_);
  placed_ = true;
  // A factor of exactly 0 hides the layer instead of drawing it fully transparent.
  layer_->SetVisible(visible_ && alphaFactor_ != 0.0f);
  layer_->SetBlendMode(blendMode_);
  PlaceWidgetLayer(layer_, clip, firstPlacement, offsetX_, offsetY_);
  if (scaleX_ >= 0 && scaleY_ >= 0) layer_->SetScale(scaleX_, scaleY_);
  ApplyAlpha(clip, true);
}

bool CULComposition::DrawTextures() {
  if (host_ == nullptr) return false;
  for (int32_t i = 0; i < textureCount_; i++) textures_[i]->Draw();
  return true;
}

void CULComposition::SetVisible(bool visible, bool restart) {
  visible_ = visible;
  if (layer_ == nullptr) return;
  if (visible && restart) {
    RestartWidgetLayer(layer_);
  } else {
    layer_->SetVisible(visible);
  }
}

void CULComposition::SetLayer(TL2D::CLayerBase *layer) {
  if (ownsLayer_) {
    if (layer_ != nullptr) layer_->Destroy();
    layer_ = layer;
    ownsLayer_ = false;
    return;
  }
  if (layer != layer_) {
    // A borrowed layer is hidden but not destroyed, as it belongs to someone else.
    HideLayer();
    layer_ = layer;
  }
  if (visible_) RestartWidgetLayer(layer_);
}

void CULComposition::Restart() {
  if (visible_) RestartWidgetLayer(layer_);
}

void CULComposition::SetPath(const char *path) {
  FreeWidgetString(&path_);
  path_ = CopyWidgetString(path);
}

// Looks the placeholder up afresh; when it is missing, out is left untouched.
bool CULComposition::GetClipRect(TL2D::IntRect *out) const {
  TL2D::CMovieClip *clip = ResolvePlaceholder();
  if (clip == nullptr) return false;
  WidgetClipRect rect = ReadWidgetClipRect(clip);
  *out = {rect.x, rect.y, rect.width, rect.height};
  return true;
}

void CULComposition::ClearTextures() {
  for (int32_t i = 0; i < textureCount_; i++) {
    delete textures_[i];
    textures_[i] = nullptr;
  }
  // With the count at zero, a second call does nothing and AddTexture starts again at the first
  // slot.
  textureCount_ = 0;
}

void CULComposition::ResetTextures() {
  for (int32_t i = 0; i < textureCount_; i++) textures_[i]->Reset();
}

CULTexture *CULComposition::GetTexture(int32_t index) const {
  return index >= 0 && index < textureCount_ ? textures_[index] : nullptr;
}
