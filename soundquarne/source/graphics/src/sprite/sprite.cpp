// A sprite's layer and its bitmap. Sprites are not pool layers: their root
// clip names no package.
#include <cstring>

#include "ixa-layer.h"
#include "layer/package-access.h"
#include "tl2d-common.h"
#include "tl2d-sprite.h"

namespace TL2D {
namespace {

// Gives a sprite its layer and swaps the picture on it. A name is resolved to a package slot, the
// slot's image to a BitmapInfo, and that to the layer description the ixa calls take. The Create
// methods make a layer only while layerId_ is 0 and set the priority in every case; the SetBitmap
// methods end in SetBitmapInfo, which changes the picture of the layer already there.
ixa_layer_desc ToLayerDesc(const BitmapInfo &info) {
  ixa_layer_desc desc = {info.texture_id, info.texture_width, info.texture_height, info.u_left,
                         info.u_right,    info.v_top,         info.v_bottom,       nullptr};
  return desc;
}

// Both ixau calls return 0 on success, and the second runs only if the first succeeded, so out is
// to be read only when this returns true.
bool ConvertPackageImage(PackageSlot *slot, const char *name, BitmapInfo *out) {
  ixau_image_info image;
  return ixau_image_get_in_package(&image, GetSlotPackageId(slot), name) == 0 &&
         ixau_image_info_convert(out, &image) == 0;
}

}  // namespace

CSprite::~CSprite() {
  if (IsLibraryRunning()) CLayerBase::Destroy();
}

// The player keeps a sprite's picture out of its root clip's bounds and
// records the picture's size with the layer.
void CSprite::GetSize(int32_t *width, int32_t *height) const {
  if (width == nullptr) return;
  ixa_layer_info info;
  ixa_layer_get_info(layerId_, &info);
  *width = info.width;
  if (height != nullptr) *height = info.height;
}

// An id of 0 or less counts as a failed creation; the sprite then adopts nothing.
void CSprite::CreateFromInfo(const BitmapInfo &info) {
  ixa_layer_desc desc = ToLayerDesc(info);
  int32_t id = ixa_layer_create_from_desc(&desc, nullptr);
  if (id > 0) Adopt(id);
}

void CSprite::Create(const char *bitmapName, int32_t priority) {
  if (bitmapName != nullptr && layerId_ == 0) {
    CreateFromPackage(FindPackageByBitmap(bitmapName), bitmapName, priority);
    return;
  }
  InitPriority(priority);
}

void CSprite::CreateFromPackage(PackageSlot *slot, const char *bitmapName, int32_t priority) {
  BitmapInfo info;
  if (slot != nullptr && bitmapName != nullptr && layerId_ == 0 && ConvertPackageImage(slot, bitmapName, &info))
    CreateFromInfo(info);
  InitPriority(priority);
}

void CSprite::CreateFromBitmapInfo(const BitmapInfo *info, int32_t priority) {
  if (info != nullptr && layerId_ == 0) CreateFromInfo(*info);
  InitPriority(priority);
}

void CSprite::SetBitmap(const char *bitmapName) {
  if (bitmapName != nullptr) SetBitmapFromPackage(FindPackageByBitmap(bitmapName), bitmapName);
}

// A name that is not found leaves the current picture in place.
void CSprite::SetBitmapFromPackage(PackageSlot *slot, const char *bitmapName) {
  BitmapInfo info;
  if (slot != nullptr && bitmapName != nullptr && ConvertPackageImage(slot, bitmapName, &info)) SetBitmapInfo(&info);
}

void CSprite::SetBitmapInfo(const BitmapInfo *info) {
  if (info == nullptr) return;
  ixa_layer_desc desc = ToLayerDesc(*info);
  ixa_layer_set_sprite_bitmap(layerId_, &desc);
}

}  // namespace TL2D
