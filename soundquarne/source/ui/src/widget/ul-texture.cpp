// A texture's binding, its targets and its settings. Every change that the
// clip must see again clears the matching applied flag.
#include <cstring>

#include "tl2d-clip-int.h"
#include "ui-ul-texture.h"
#include "widget/widget-host.h"

// Holds what a texture widget should show on its placeholder: the host layer and path that find
// the clip, the source of the picture, and the colour, scale and cut settings. The setters store
// their values, and a cleared textureApplied_ or visibilityApplied_ tells the next draw to write
// them to the clip. SetOffsetY is different and moves the clip at once. The clip is looked up from
// host and path on each use, so no clip pointer can go stale here.
static void copy_widget_name(char *out, const char *name) {
  std::strncpy(out, name, kWidgetNameBytes - 1);
  out[kWidgetNameBytes - 1] = '\0';
}

void CULTexture::Setup(TL2D::CLayerBase *layer, const char *path, const char *textureName, int32_t alignX,
                       int32_t alignY, int32_t blendMode) {
  // Clears just the two applied flags; colours, scale and visibility set earlier carry over into
  // the new binding.
  Reset();
  host_ = layer;
  copy_widget_name(path_, path != nullptr ? path : "");
  // A null name keeps the texture name already stored.
  if (textureName != nullptr) copy_widget_name(textureName_, textureName);
  alignX_ = alignX;
  alignY_ = alignY;
  blendMode_ = blendMode;
  mode_ = kULTextureByName;
  packageId_ = kAnyGraphicPackage;
}

bool CULTexture::SetupFromRecord(const ULTextureSetupRecord &record) {
  SetupBasic(record.layer, record.path, record.textureName);
  return true;
}

void CULTexture::SetupBasic(TL2D::CLayerBase *layer, const char *path, const char *textureName) {
  Setup(layer, path, textureName, 0, 0, 0);
}

// An empty binding makes ResolvePlaceholder return null. The clip itself is left as it is.
void CULTexture::Release() {
  host_ = nullptr;
  path_[0] = '\0';
  textureName_[0] = '\0';
}

void CULTexture::Reset() {
  visibilityApplied_ = false;
  textureApplied_ = false;
}

// Records are not compared, so each call counts as a change and is applied again.
bool CULTexture::SetTextureRecord(const ULTextureRecord &record) {
  record_ = record;
  mode_ = kULTextureRecord;
  packageId_ = 0;
  textureName_[0] = '\0';
  textureApplied_ = false;
  return true;
}

bool CULTexture::SetTexture(const char *textureName, int32_t packageId) {
  if (textureName == nullptr) return false;
  // An identical request returns false and causes no new write. The comparison stops at the length
  // copy_widget_name keeps, so an overlong name still matches its shortened copy.
  if (mode_ == kULTextureByName && packageId_ == packageId &&
      std::strncmp(textureName_, textureName, kWidgetNameBytes - 1) == 0)
    return false;
  copy_widget_name(textureName_, textureName);
  record_ = ULTextureRecord{};
  mode_ = kULTextureByName;
  packageId_ = packageId;
  textureApplied_ = false;
  return true;
}

bool CULTexture::AttachMovie(int32_t packageId, const char *movieName) {
  if (movieName == nullptr) return false;
  if (mode_ == kULTextureMovie && packageId_ == packageId &&
      std::strncmp(textureName_, movieName, kWidgetNameBytes - 1) == 0)
    return false;
  copy_widget_name(textureName_, movieName);
  mode_ = kULTextureMovie;
  packageId_ = packageId;
  textureApplied_ = false;
  return true;
}

void CULTexture::SetBlendMode(int32_t mode) {
  blendMode_ = mode;
  textureApplied_ = false;
}

void CULTexture::SetVisible(bool visible) {
  visible_ = visible;
  visibilityApplied_ = false;
}

void CULTexture::SetMultiplyColor(int32_t percent, float red, float green, float blue) {
  multiplyPercent_ = percent;
  multiplyRed_ = red;
  multiplyGreen_ = green;
  multiplyBlue_ = blue;
  // With alpha fixed at 1, the white test depends on the three colours alone.
  multiplyAlpha_ = 1.0f;
}

void CULTexture::SetAddColor(int32_t percent, float red, float green, float blue) {
  addPercent_ = percent;
  addRed_ = red;
  addGreen_ = green;
  addBlue_ = blue;
  addAlpha_ = 1.0f;
}

void CULTexture::SetScale(float x, float y) {
  scaleX_ = x;
  scaleY_ = y;
  // Clearing this flag takes the next Draw past its quick exit.
  visibilityApplied_ = false;
}

void CULTexture::SetCentreAlign() {
  alignX_ = alignY_ = 3;
  textureApplied_ = false;
}

void CULTexture::SetClipRect(int32_t x, int32_t y, int32_t width, int32_t height) {
  clipRect_ = {x, y, width, height};
  clipRectOn_ = true;
}

TL2D::CMovieClip *CULTexture::ResolvePlaceholder() const {
  if (host_ == nullptr || path_[0] == '\0') return nullptr;
  return TL2D::CreateMovieClip(host_, path_);
}

void CULTexture::SetOffsetY(int32_t dy) {
  TL2D::CMovieClip *clip = ResolvePlaceholder();
  if (clip == nullptr) return;
  if (homeX_ == 0 && homeY_ == 0) ReadWidgetClipPosition(clip, &homeX_, &homeY_);
  // The offset is taken from the home position, so calls do not add up: home 50 with dy 10 gives
  // 60 however often it is repeated.
  clip->SetTranslation(homeX_, ClipTruncToInt(static_cast<double>(homeY_) + dy));
}

// On false, *out is left unwritten.
bool CULTexture::GetClipRect(TL2D::IntRect *out) const {
  TL2D::CMovieClip *clip = ResolvePlaceholder();
  if (clip == nullptr) return false;
  WidgetClipRect rect = ReadWidgetClipRect(clip);
  *out = {rect.x, rect.y, rect.width, rect.height};
  return true;
}

void CULTexture::Rebind(TL2D::CLayerBase *layer) {
  // The clip under the new layer has seen none of the settings, so they must be written again.
  // Path and texture stay.
  Reset();
  host_ = layer;
}

// Without a clip neither output is written, so the caller should set defaults first.
void CULTexture::GetPlaceholderScale(float *x, float *y) const {
  TL2D::CMovieClip *clip = ResolvePlaceholder();
  if (clip != nullptr) clip->GetScale(x, y);
}

// 0 stands for a missing clip as well as for a real scale of 0.
float CULTexture::GetPlaceholderScaleX() const {
  TL2D::CMovieClip *clip = ResolvePlaceholder();
  return clip != nullptr ? clip->GetScaleX() : 0.0f;
}

float CULTexture::GetPlaceholderScaleY() const {
  TL2D::CMovieClip *clip = ResolvePlaceholder();
  return clip != nullptr ? clip->GetScaleY() : 0.0f;
}

float CULTexture::GetPlaceholderRotation() const {
  TL2D::CMovieClip *clip = ResolvePlaceholder();
  return clip != nullptr ? clip->GetRotation() : 0.0f;
}
