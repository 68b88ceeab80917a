// A texture's draw: the quick exit of an idle texture, then visibility and
// texture written once, colour and scale every frame.
#include <cstdint>

#include "tl2d-clip-int.h"
#include "tl2d-package-table.h"
#include "ui-ul-texture.h"
#include "widget/widget-host.h"

// A colour component as the byte the white test packs.
static uint8_t colour_byte(float component) {
  // Truncation makes the white test strict: 1.0 gives 255, but 0.999 gives 254 and counts as a
  // tint.
  return static_cast<uint8_t>(ClipTruncToInt(static_cast<double>(component) * 255.0) & 0xFF);
}

bool CULTexture::IsMultiplyWhite() const {
  return colour_byte(multiplyAlpha_) == 0xFF && colour_byte(multiplyRed_) == 0xFF &&
         colour_byte(multiplyGreen_) == 0xFF && colour_byte(multiplyBlue_) == 0xFF;
}

void CULTexture::ApplyTexture(TL2D::CMovieClip *clip) {
  // With nothing to apply, the flag is still set, so that Draw can take its quick exit.
  if (textureName_[0] == '\0' && mode_ != kULTextureRecord) {
    textureApplied_ = true;
    return;
  }
  textureApplied_ = true;
  TL2D::PackageSlot *package = packageId_ == kAnyGraphicPackage ? nullptr : FindLoadedGraphicPackage(packageId_);
  if (mode_ == kULTextureRecord) {
    // A failed call leaves the flag false, so the next Draw tries again.
    textureApplied_ = clip->SetTextureInfo(&record_);
    clip->SetAlign(alignX_, alignY_);
  } else if (mode_ == kULTextureMovie) {
    // Without its package nothing is attached, and nothing is tried again
    // until the texture changes.
    if (package != nullptr) textureApplied_ = clip->AttachMovieFromPackage(package, textureName_);
  } else {
    textureApplied_ =
        package != nullptr ? clip->SetTextureFromPackage(package, textureName_) : clip->SetTexture(textureName_);
    clip->SetAlign(alignX_, alignY_);
  }
  clip->SetBlendMode(blendMode_);
  // Home (0, 0) means not read yet. SetOffsetY uses the same test and measures its offset from
  // this position.
  if (homeX_ == 0 && homeY_ == 0) ReadWidgetClipPosition(clip, &homeX_, &homeY_);
  if (clipRectOn_) {
    TL2D::IntRect cut = ClampWidgetRect(clipRect_.x, clipRect_.y, clipRect_.width, clipRect_.height);
    clip->SetRect(&cut);
  } else {
    clip->ClearRect();
  }
}

void CULTexture::ApplyColour(TL2D::CMovieClip *clip) const {
  // A percentage replaces the clip's alpha. A tint without one keeps that alpha, cut to whole
  // hundredths: 0.567 becomes 0.56.
  if (multiplyPercent_ >= 0) {
    clip->SetColor(static_cast<float>(multiplyPercent_) / 100.0f, multiplyRed_, multiplyGreen_, multiplyBlue_);
  } else if (!IsMultiplyWhite()) {
    float alpha = 0;
    clip->GetColor(&alpha, nullptr, nullptr, nullptr);
    float hundredths = static_cast<float>(ClipTruncToInt(static_cast<double>(alpha) * 100.0)) / 100.0f;
    clip->SetColor(hundredths, multiplyRed_, multiplyGreen_, multiplyBlue_);
  }
  if (addPercent_ >= 0) clip->SetAddColor(static_cast<float>(addPercent_) / 100.0f, addRed_, addGreen_, addBlue_);
  if (HasScale()) clip->SetScale(scaleX_, scaleY_);
}

void CULTexture::Draw() {
  if (host_ == nullptr || path_[0] == '\0') return;
  // A hidden texture may leave with its texture still unapplied; that work waits until it is
  // shown. A colour or a scale keeps the draw going, as both are written each frame.
  if (visibilityApplied_ && (textureApplied_ || !visible_) && multiplyPercent_ < 0 && IsMultiplyWhite() &&
      addPercent_ < 0 && !HasScale())
    return;
  // The applied flags are untouched on this exit, so pending changes survive until the host is
  // shown.
  if (!IsWidgetHostShown(host_)) return;
  TL2D::CMovieClip *clip = ResolvePlaceholder();
  if (clip == nullptr) return;
  // Has to come before the visible_ test, or hiding would never reach the clip.
  if (!visibilityApplied_) {
    clip->SetVisible(visible_);
    visibilityApplied_ = true;
  }
  if (!visible_) return;
  if (!textureApplied_) ApplyTexture(clip);
  ApplyColour(clip);
}
