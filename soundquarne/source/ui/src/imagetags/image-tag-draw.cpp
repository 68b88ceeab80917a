// Drawing image items as per-frame sprites, alone or relative to a clip.
#include "imagetags/image-tags.h"
#include "tl2d-layer.h"
#include "tl2d-movie-clip.h"
#include "tl2d-package-loader.h"
#include "tl2d-package.h"
#include "tl2d-sprite.h"
#include "tl2d-clip-int.h"
#include "ui-image-tags.h"

// Turns parsed image tags into sprites. Each drawing path ends in DrawImageItem, which gets a
// sprite by name, alone or from its package, and then sets its anchor, scale, rotation, colours
// and mask. The offset and clip variants change a copy of the item first, so a parsed list can be
// drawn again elsewhere. The functions that take a text parse it anew on each call.
static constexpr float kImageTagPi = 3.1415927f;

static TL2D::CSprite *draw_item_sprite(const InlineImageItem &item) {
  float alpha = item.color[3];
  if (item.package[0] == '\0') {
    return TL2D::DrawSprite(TL2D::GetSpritePools(), item.imageName, item.x, item.y, alpha, item.priority,
                            item.spriteOption);
  }
  // RequestImagePackage leaves the name check to its caller, so it has to happen before the lookup
  // and the request.
  if (!IsSafeImagePackageName(item.package)) return nullptr;
  TL2D::PackageSlot *slot = TL2D::GetPackageSlotTable()->FindPackageByName(item.package);
  if (slot == nullptr) slot = RequestImagePackage(item.package);
  if (slot == nullptr) return nullptr;
  return TL2D::DrawSpriteFromPackage(TL2D::GetSpritePools(), slot, item.imageName, item.x, item.y, alpha,
                                     item.priority, item.spriteOption);
}

static void apply_item_scale(const InlineImageItem &item, TL2D::CSprite *sprite) {
  float sx = item.scaleX, sy = item.scaleY;
  // A pixel size replaces the scale factors: a width of 83 on a sprite 166 wide gives 0.5. A
  // sprite side of 0 is left out to avoid dividing by it.
  if (item.width != 0 || item.height != 0) {
    int32_t w = 0, h = 0;
    sprite->GetSize(&w, &h);
    if (w != 0) sx = static_cast<float>(item.width) / static_cast<float>(w);
    if (h != 0) sy = static_cast<float>(item.height) / static_cast<float>(h);
  }
  sprite->SetScale(sx, sy);
}

void DrawImageItem(const InlineImageItem &item) {
  TL2D::CSprite *sprite = draw_item_sprite(item);
  if (sprite == nullptr) return;
  // One point anchor is enough for both axes to use the pixel origin; the alignment needs both
  // axes set to an edge or the centre.
  if (item.horizontalAnchor == kImageAnchorPoint || item.verticalAnchor == kImageAnchorPoint) {
    sprite->SetOrigin(item.anchorPointX, item.anchorPointY);
  } else {
    sprite->SetAlign(item.horizontalAnchor, item.verticalAnchor);
  }
  apply_item_scale(item, sprite);
  if (item.rotationDegrees != 0) {
    sprite->SetRotation(item.rotationDegrees * kImageTagPi / 180.0f);
    sprite->SetPosition(item.x, item.y);
  }
  sprite->SetEffectKind(item.filter);
  // The item keeps its alpha last, at index 3, while the setter takes it first.
  sprite->SetMultiplyColor(item.color[3], item.color[0], item.color[1], item.color[2]);
  sprite->SetAddColor(item.addColor[3], item.addColor[0], item.addColor[1], item.addColor[2]);
  sprite->SetLayerBit11(item.maskOn);
  if (item.maskOn) sprite->SetRect(item.mask[0], item.mask[1], item.mask[2], item.mask[3]);
}

void DrawImageItemAt(const InlineImageItem &item, int32_t dx, int32_t dy) {
  InlineImageItem moved = item;
  moved.x += dx;
  moved.y += dy;
  DrawImageItem(moved);
}

void InlineImageList::DrawAt(int32_t dx, int32_t dy) const {
  for (const InlineImageItem &item : items) DrawImageItemAt(item, dx, dy);
}

void InlineImageList::SetPriority(int32_t priority) {
  for (InlineImageItem &item : items) item.priority = priority;
}

// Replaces the mask of each item, even one given in its own tag.
void InlineImageList::SetMask(const int32_t rect[4]) {
  for (InlineImageItem &item : items) {
    item.maskOn = true;
    for (int i = 0; i < 4; i++) item.mask[i] = rect[i];
  }
}

void DrawImageTags(const char *text) {
  InlineImageList list;
  ParseMarkupParams(&list, text);
  list.DrawAt(0, 0);
}

void DrawImageItemAtClip(const InlineImageItem &item, const TL2D::CMovieClip *clip, int32_t dx, int32_t dy) {
  if (clip == nullptr) return;
  float cx = 0, cy = 0, ox = 0, oy = 0, csx = 1, csy = 1, alpha = 1;
  clip->GetPosition(&cx, &cy);
  clip->GetOrigin(&ox, &oy);
  clip->GetScale(&csx, &csy);
  clip->GetColor(&alpha, nullptr, nullptr, nullptr);
  InlineImageItem placed = item;
  // The item is placed from the clip's origin corner: with the clip at x 100, its origin at 20 and
  // the item at 5, the sum is 85 before dx.
  placed.x += dx + ClipRoundToInt(cx) - ClipTruncToInt(ox);
  placed.y += dy + ClipRoundToInt(cy) - ClipTruncToInt(oy);
  placed.scaleX *= csx;
  placed.scaleY *= csy;
  placed.color[3] *= alpha;
  DrawImageItem(placed);
}

void DrawImageTagsAtClip(const char *text, const TL2D::CMovieClip *clip, int32_t dx, int32_t dy) {
  if (clip == nullptr) return;
  InlineImageList list;
  ParseMarkupParams(&list, text);
  for (const InlineImageItem &item : list.items) DrawImageItemAtClip(item, clip, dx, dy);
}

void DrawImageTagsAtLayerClip(const char *text, TL2D::CLayerBase *layer, const char *clipPath, int32_t dx,
                              int32_t dy) {
  if (layer == nullptr || clipPath == nullptr) return;
  // A null clip needs no check here, as DrawImageTagsAtClip returns on it.
  DrawImageTagsAtClip(text, TL2D::CreateMovieClip(layer, clipPath), dx, dy);
}
