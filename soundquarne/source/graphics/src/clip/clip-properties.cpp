// Changing a clip's placement, colour, visibility and blend mode: every
// instance of the handle's path takes the value and is marked changed.
#include "clip/clip-instances.h"
#include "layer/align.h"
#include "tl2d-movie-clip.h"
#include "tl2d-sprite.h"

namespace TL2D {
namespace {

enum PlayerBlend { kPlayerNormal = 0, kPlayerMultiply = 3, kPlayerAdd = 8, kPlayerSubtract = 9,
                   kPlayerOverlay = 13, kPlayerSubtractOther = 70 };

}  // namespace

// Modes without a case of their own fall back to the player's normal blend.
int32_t ToPlayerBlend(int32_t mode) {
  switch (mode) {
    case kBlendModeAdd: return kPlayerAdd;
    case kBlendModeSubtract: return kPlayerSubtract;
    case kBlendModeMultiply: return kPlayerMultiply;
    case kBlendModeOverlay: return kPlayerOverlay;
    default: return kPlayerNormal;
  }
}

// Not an exact inverse of ToPlayerBlend: codes 9 and 70 both read as subtract, and writing that
// mode back gives 9.
int32_t FromPlayerBlend(int32_t code) {
  switch (code) {
    case kPlayerAdd: return kBlendModeAdd;
    case kPlayerSubtract:
    case kPlayerSubtractOther: return kBlendModeSubtract;
    case kPlayerMultiply: return kBlendModeMultiply;
    case kPlayerOverlay: return kBlendModeOverlay;
    default: return kBlendModeNormal;
  }
}

// The array's length is not passed or checked, so it must suit the property: the callers here give
// two floats for placement and scale, four for colours.
void CMovieClip::SetOnEveryInstance(uint32_t property, const float *values) {
  ForEachInstance(clipId_, [&](ixa_mc_id id) { ixa_mc_set(id, property, values); });
}

void CMovieClip::SetVisible(bool visible) {
  ForEachInstance(clipId_, [&](ixa_mc_id id) { ixa_mc_set(id, kClipVisible, visible ? 1 : 0); });
}

void CMovieClip::SetTranslation(int32_t x, int32_t y) {
  const float values[2] = {static_cast<float>(x), static_cast<float>(y)};
  SetOnEveryInstance(kClipTranslation, values);
}

void CMovieClip::SetPivotPosition(int32_t x, int32_t y) {
  const float values[2] = {static_cast<float>(x), static_cast<float>(y)};
  SetOnEveryInstance(kClipPivotPosition, values);
}

void CMovieClip::SetPosition(int32_t x, int32_t y) { SetPosition(static_cast<float>(x), static_cast<float>(y)); }

// Writes kClipPivot, a different property from the kClipPivotPosition of SetPivotPosition and the
// kClipTranslation of SetTranslation. The integer overload ends up here too.
void CMovieClip::SetPosition(float x, float y) {
  const float values[2] = {x, y};
  SetOnEveryInstance(kClipPivot, values);
}

void CMovieClip::SetAlign(int32_t horizontal, int32_t vertical) {
  int32_t width = 0, height = 0;
  // Without a texture name the size stays 0 by 0, and the alignment is worked out from the pivot
  // alone.
  if (textureName_[0] != '\0') GetBitmapSize(textureName_, texturePackage_, &width, &height);
  float pivot[2] = {0, 0};
  // Read from the first instance only, while SetPosition below gives the result to every instance.
  // If the read fails, the preset zeros stand in.
  ixa_mc_get(clipId_, kClipPivot, pivot);
  SetPosition(AlignedOffset(horizontal, static_cast<float>(width), pivot[0]),
              AlignedOffset(vertical, static_cast<float>(height), pivot[1]));
}

void CMovieClip::SetColor(float alpha, float red, float green, float blue) {
  // Alpha comes first in the arguments but last in the player's array: SetColor(0.5f, 1, 0, 0)
  // sends {1, 0, 0, 0.5}.
  const float values[4] = {red, green, blue, alpha};
  SetOnEveryInstance(kClipMultiplyColor, values);
}

void CMovieClip::SetColor(const Color &color) { SetColor(color.alpha, color.red, color.green, color.blue); }

void CMovieClip::SetAddColor(float alpha, float red, float green, float blue) {
  const float values[4] = {red, green, blue, alpha};
  SetOnEveryInstance(kClipAddColor, values);
}

void CMovieClip::SetAddColor(const Color &color) { SetAddColor(color.alpha, color.red, color.green, color.blue); }

void CMovieClip::SetColorPercent(int32_t alphaPercent, float red, float green, float blue) {
  // 50 becomes 0.5. Nothing is clamped, so 150 becomes 1.5; the other three channels are factors
  // already, not percentages.
  SetColor(static_cast<float>(alphaPercent) / 100.0f, red, green, blue);
}

void CMovieClip::SetAddColorPercent(int32_t alphaPercent, float red, float green, float blue) {
  SetAddColor(static_cast<float>(alphaPercent) / 100.0f, red, green, blue);
}

void CMovieClip::SetScale(float x, float y) {
  const float values[2] = {x, y};
  SetOnEveryInstance(kClipScale, values);
}

void CMovieClip::SetRotation(float radians) {
  // The angle is passed by value as a double, unlike the pairs and colours, which go by pointer;
  // so it cannot use SetOnEveryInstance.
  ForEachInstance(clipId_, [&](ixa_mc_id id) { ixa_mc_set(id, kClipRotation, static_cast<double>(radians)); });
}

void CMovieClip::SetBlendMode(int32_t mode) {
  int32_t code = ToPlayerBlend(mode);
  ForEachInstance(clipId_, [&](ixa_mc_id id) { ixa_mc_set(id, kClipBlend, code); });
}

bool CMovieClip::SetChildTexture(const char *childPath, const char *textureName) {
  // Each call takes a handle from the global pool and keeps it until the pool is reset, even
  // though the child is used only once here. In a loop, creating the child once and keeping it for
  // the frame saves handles.
  CMovieClip *child = CreateChildMovieClip(childPath);
  return child != nullptr && child->SetTexture(textureName);
}

bool CMovieClip::SetChildTextureInfo(const char *childPath, const BitmapInfo *info) {
  CMovieClip *child = CreateChildMovieClip(childPath);
  return child != nullptr && child->SetTextureInfo(info);
}

void CMovieClip::SetChildVisible(const char *childPath, bool visible) {
  CMovieClip *child = CreateChildMovieClip(childPath);
  // A child that cannot be created is passed over silently, where the two texture setters above
  // return false.
  if (child != nullptr) child->SetVisible(visible);
}

// Goes to the handle's first instance alone, without the changed mark that ForEachInstance sets.
void CMovieClip::SetRect(int32_t x, int32_t y, int32_t width, int32_t height) {
  const int32_t rect[4] = {x, y, width, height};
  ixa_mc_set(clipId_, kClipRect, rect);
}

void CMovieClip::SetRect(const IntRect *rect) {
  if (rect != nullptr) SetRect(rect->x, rect->y, rect->width, rect->height);
}

// A null array takes the place of the four numbers. The IntRect overload of SetRect cannot be used
// for this, because it ignores null.
void CMovieClip::ClearRect() { ixa_mc_set(clipId_, kClipRect, static_cast<const int32_t *>(nullptr)); }

}  // namespace TL2D
