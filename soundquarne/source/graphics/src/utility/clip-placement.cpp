// Layers and sprites placed on placeholder clips.
#include "tl2d-clip-placement.h"

namespace GraphicUtility {
namespace {

constexpr const char *kLevelUpChild = "exp_level_up_sub_usr";

// Adds a half and drops the fraction: 2.4 gives 2 and 2.5 gives 3.
int32_t RoundPlacementHalfUp(float value) { return static_cast<int32_t>(value + 0.5f); }

// A snapshot of what the clip holds, so the layer can be set, and the clip hidden, after all reads
// are done.
struct ClipTransform {
  int32_t x = 0, y = 0;
  int32_t originX = 0, originY = 0;
  float scaleX = 0, scaleY = 0;
  TL2D::Color color;
};

// Position is rounded but origin truncated: 12.6 becomes 13 as a position and 12 as an origin. The
// clip must not be null; both callers check it.
ClipTransform ReadTransform(const TL2D::CMovieClip *clip) {
  ClipTransform t;
  float x = 0, y = 0, originX = 0, originY = 0;
  clip->GetPosition(&x, &y);
  clip->GetOrigin(&originX, &originY);
  clip->GetScale(&t.scaleX, &t.scaleY);
  clip->GetColorRecord(&t.color);
  t.x = RoundPlacementHalfUp(x);
  t.y = RoundPlacementHalfUp(y);
  t.originX = static_cast<int32_t>(originX);
  t.originY = static_cast<int32_t>(originY);
  return t;
}

// Only the multiply colour changes and the visible flag stays set, so the next CopyClipTransform,
// which writes the colour again, undoes it.
void Fade(TL2D::CLayerBase *layer) { layer->SetMultiplyColor(0.0f, 1.0f, 1.0f, 1.0f); }

}  // namespace

void CopyClipTransform(TL2D::CLayerBase *layer, TL2D::CMovieClip *clip, bool hideClip, int32_t dx, int32_t dy) {
  if (layer == nullptr || clip == nullptr) return;
  ClipTransform t = ReadTransform(clip);
  layer->SetScale(t.scaleX, t.scaleY);
  // The offsets are whole pixels added after rounding: x 12.6 with dx 2 places the layer at 15.
  layer->SetPosition(t.x + dx, t.y + dy);
  layer->SetOrigin(t.originX, t.originY);
  layer->SetMultiplyColor(&t.color);
  if (hideClip) clip->SetVisible(false);
}

// Sets the same values as CopyClipTransform; only the order differs, with the scale after position
// and origin instead of before them.
void PlaceLayerOnClip(TL2D::CLayerBase *layer, TL2D::CMovieClip *clip, bool hideClip, int32_t dx, int32_t dy) {
  if (layer == nullptr || clip == nullptr) return;
  ClipTransform t = ReadTransform(clip);
  layer->SetPosition(t.x + dx, t.y + dy);
  layer->SetOrigin(t.originX, t.originY);
  layer->SetScale(t.scaleX, t.scaleY);
  layer->SetMultiplyColor(&t.color);
  if (hideClip) clip->SetVisible(false);
}

void PlaceLayerOnClipOrHide(TL2D::CLayerBase *layer, TL2D::CMovieClip *clip) {
  if (layer == nullptr) return;
  if (clip == nullptr) {
    layer->SetVisible(false);
    return;
  }
  // Needed because an earlier call without a clip may have hidden the layer; CopyClipTransform
  // does not touch visibility.
  layer->SetVisible(true);
  CopyClipTransform(layer, clip, true, 0, 0);
}

void CopyClipTransformOrFade(TL2D::CLayerBase *layer, TL2D::CMovieClip *clip, bool hideClip, int32_t dx,
                             int32_t dy) {
  if (layer == nullptr) return;
  // Without a clip the layer keeps its last position, origin and scale, and only its colour
  // changes.
  if (clip == nullptr)
    Fade(layer);
  else
    CopyClipTransform(layer, clip, hideClip, dx, dy);
}

void AttachLayerToClip(TL2D::CLayerBase *layer, const TL2D::CLayerBase *other, const char *clipPath,
                       bool hideClip, int32_t dx) {
  if (layer == nullptr || other == nullptr || clipPath == nullptr) return;
  // A path that yields no clip fades the layer, whereas a null argument above leaves it as it was.
  // The vertical offset is fixed at 0.
  CopyClipTransformOrFade(layer, TL2D::CreateMovieClip(other, clipPath), hideClip, dx, 0);
}

void AttachLayerToLevelUpClip(TL2D::CLayerBase *layer, const TL2D::CMovieClip *clip) {
  if (layer == nullptr || clip == nullptr) return;
  // The child serves as a placeholder, so it is hidden once its values are copied. If it is
  // missing the layer fades, but a null parent changes nothing.
  CopyClipTransformOrFade(layer, clip->CreateChildMovieClip(kLevelUpChild), true, 0, 0);
}

void CenterLayerOnClip(TL2D::CLayerBase *layer, const TL2D::CMovieClip *clip, float dx, float dy) {
  if (layer == nullptr || clip == nullptr) return;
  float x = 0, y = 0;
  clip->GetPosition(&x, &y);
  TL2D::Color color;
  clip->GetColorRecord(&color);
  // Passes the float sum without the rounding ReadTransform applies. Scale and origin are not
  // copied, so the layer keeps its own.
  layer->SetPosition(x + dx, y + dy);
  layer->SetAlign(3, 3);
  layer->SetMultiplyColor(&color);
}

// Works on the clip's float values directly instead of a ClipTransform, and hides the sprite when
// there is no clip, where CopyClipTransformOrFade would fade it.
void PlaceSpriteOnClip(TL2D::CLayerBase *sprite, TL2D::CMovieClip *clip, bool hideClip, float dx, float dy) {
  if (sprite == nullptr) return;
  if (clip == nullptr) {
    sprite->SetVisible(false);
    return;
  }
  float x = 0, y = 0, originX = 0, originY = 0, scaleX = 0, scaleY = 0;
  clip->GetOrigin(&originX, &originY);
  clip->GetPosition(&x, &y);
  clip->GetScale(&scaleX, &scaleY);
  sprite->SetOrigin(originX, originY);
  sprite->SetPosition(x + dx, y + dy);
  sprite->SetScale(scaleX, scaleY);
  // Only the clip's alpha is carried over; the other three factors are fixed at 1, so a tint on
  // the clip does not reach the sprite.
  sprite->SetMultiplyColorPercent(clip->GetAlphaPercent(), 1.0f, 1.0f, 1.0f);
  sprite->SetVisible(true);
  // Comes last, after every value has been read from the clip.
  if (hideClip) clip->SetVisible(false);
}

void PlaceSpriteOnClipPath(TL2D::CLayerBase *sprite, const TL2D::CLayerBase *holder, const char *clipPath,
                           bool hideClip, float dx, float dy) {
  if (sprite == nullptr || holder == nullptr || clipPath == nullptr) return;
  // A path without a clip hides the sprite, while a null holder or path returns above and leaves
  // it unchanged.
  PlaceSpriteOnClip(sprite, TL2D::CreateMovieClip(holder, clipPath), hideClip, dx, dy);
}

void PlaceLayerOnClipPath(TL2D::CLayerBase *layer, const TL2D::CLayerBase *holder, const char *clipPath,
                          bool hideClip, int32_t dx, int32_t dy) {
  if (layer == nullptr || holder == nullptr || clipPath == nullptr) return;
  // Unlike PlaceSpriteOnClipPath, a path without a clip fades the layer and keeps its visible
  // flag.
  CopyClipTransformOrFade(layer, TL2D::CreateMovieClip(holder, clipPath), hideClip, dx, dy);
}

}  // namespace GraphicUtility
