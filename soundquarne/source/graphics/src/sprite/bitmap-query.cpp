// Questions about package bitmaps, answered with the sprite machinery.
#include <cstring>

#include "layer/package-access.h"
#include "tl2d-sprite.h"

namespace TL2D {

bool GetBitmapSize(const char *bitmapName, PackageSlot *slot, int32_t *width, int32_t *height) {
  CSprite probe;
  // Without a slot, the loaded packages are searched for the bitmap.
  PackageSlot *source = slot != nullptr ? slot : FindPackageByBitmap(bitmapName);
  if (source != nullptr) probe.CreateFromPackage(source, bitmapName, 0);
  // Covers both a bitmap found in no package and a sprite that could not be made; width and height
  // are then left untouched.
  if (!probe.IsValid()) return false;
  int32_t w = 0, h = 0;
  probe.GetSize(&w, &h);
  probe.Destroy();
  if (width != nullptr) *width = w;
  if (height != nullptr) *height = h;
  return true;
}

bool GetBitmapInfo(const char *bitmapName, PackageSlot *slot, BitmapInfo *info) {
  ixau_image_info image;
  int32_t found = slot != nullptr ? ixau_image_get_in_package(&image, GetSlotPackageId(slot), bitmapName)
                                  : ixau_image_get(&image, bitmapName);
  if (found >= 0) {
    BitmapInfo scratch;
    // The scratch target lets a caller pass a null info just to ask whether the bitmap exists and
    // converts.
    return ixau_image_info_convert(info != nullptr ? info : &scratch, &image) >= 0;
  }
  // A bitmap that is not found clears the caller's info, so no earlier values remain in it.
  if (info != nullptr) std::memset(info, 0, sizeof(*info));
  return false;
}

bool GetBitmapInfo(const char *bitmapName, BitmapInfo *info) { return GetBitmapInfo(bitmapName, nullptr, info); }

// The result is 0 on every path, so it does not tell whether the image was found.
int32_t GetBitmapInfoFromPackage(BitmapInfo *info, PackageSlot *slot, const char *bitmapName) {
  if (info == nullptr || slot == nullptr || bitmapName == nullptr) return 0;
  // Unchecked by design; a missing image converts as zeros, not as stack bytes.
  ixau_image_info image = {};
  ixau_image_get_in_package(&image, GetSlotPackageId(slot), bitmapName);
  ixau_image_info_convert(info, &image);
  return 0;
}

}  // namespace TL2D
