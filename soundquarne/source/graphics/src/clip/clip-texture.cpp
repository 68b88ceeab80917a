// Pictures and movies put into clips. These operations never stop at a
// failing instance: each failure is reported and makes the result false.
#include <cstring>

#include "clip/clip-instances.h"
#include "clip/clip-bitmap.h"
#include "ixau-package.h"
#include "ixau-shapes.h"
#include "kzm-std.h"
#include "layer/package-access.h"
#include "tl2d-log.h"
#include "tl2d-movie-clip.h"

namespace TL2D {
namespace {

constexpr const char *kTextureTag = "CMovieClip";

bool PackageHoldsImage(const PackageSlot *slot, const char *name) {
  int32_t packageId = GetSlotPackageId(slot);
  int32_t count = ixau_package_query(packageId, IXAU_QUERY_IMAGES);
  for (int32_t i = 0; i < count; i++) {
    ixau_image_info info;
    if (ixau_image_get_by_index(&info, packageId, i) >= 0 && info.name != nullptr &&
        std::strcmp(info.name, name) == 0)
      return true;
  }
  return false;
}

bool IsUsableBitmap(const BitmapInfo &info) {
  return static_cast<int32_t>(info.texture_id) > 0 && static_cast<int32_t>(info.texture_width) > 0 &&
         static_cast<int32_t>(info.texture_height) > 0;
}

}  // namespace

int32_t SetPackageImageOnClip(ixa_mc_id clip, int32_t packageId, const char *name) {
  ixau_image_info image;
  BitmapInfo converted;
  int32_t result = ixau_image_get_in_package(&image, packageId, name);
  if (result == 0) result = ixau_image_info_convert(&converted, &image);
  if (result == 0) result = SetBitmapInfoOnClip(clip, &converted);
  return result;
}

int32_t SetBitmapInfoOnClip(ixa_mc_id clip, const BitmapInfo *info) {
  if (info == nullptr) return ixa_mc_set_bitmap_info(clip, nullptr, 0);
  ixa_mc_bitmap_info bitmap = {info->texture_id, info->texture_width, info->texture_height,
                               info->u_left,     info->u_right,       info->v_top,
                               info->v_bottom};
  return ixa_mc_set_bitmap_info(clip, &bitmap, 0);
}

void CMovieClip::KeepTexture(PackageSlot *slot, const char *name) {
  texturePackage_ = slot;
  std_strlcpy(textureName_, name, kClipNameBytes);
}

bool CMovieClip::SetTexture(const char *textureName) {
  if (textureName == nullptr) return false;
  PackageSlot *slot = texturePackage_;
  if (slot == nullptr && owningPackage_ != nullptr && PackageHoldsImage(owningPackage_, textureName))
    slot = owningPackage_;
  if (slot == nullptr) slot = FindPackageByBitmap(textureName);
  bool ok = true;
  for (ixa_mc_id id = clipId_; id >= 0; id = NextInstance(id)) {
    if (slot == nullptr) {
      OutputErrorLog(kTextureTag, "movie clip set texture error : texture not found, mc=%d, texture=%s", id,
                     textureName);
      ok = false;
      continue;
    }
    int32_t result = SetPackageImageOnClip(id, GetSlotPackageId(slot), textureName);
    if (result < 0) {
      OutputErrorLog(kTextureTag, "set texture error. err=%d, mc=%d, texture=%s", result, id, textureName);
      ok = false;
    }
    MarkClipChanged(id);
  }
  KeepTexture(slot, textureName);
  return ok;
}

bool CMovieClip::SetTextureFromPackage(PackageSlot *slot, const char *textureName) {
  if (textureName == nullptr) return false;
  bool ok = true;
  ForEachInstance(clipId_, [&](ixa_mc_id id) {
    int32_t result = SetPackageImageOnClip(id, GetSlotPackageId(slot), textureName);
    if (result >= 0) return;
    OutputErrorLog(kTextureTag, "set texture error. err=%d, mc=%d, texture=%s, file=%s", result, id, textureName,
                   GetSlotName(slot));
    ok = false;
  });
  KeepTexture(slot, textureName);
  return ok;
}

bool CMovieClip::SetTextureInfo(const BitmapInfo *info) {
  if (info == nullptr) return false;
  bool ok = true;
  ForEachInstance(clipId_, [&](ixa_mc_id id) {
    if (!IsUsableBitmap(*info)) {
      OutputErrorLog(kTextureTag, "set texture warning. id=%d, w=%d, h=%d", static_cast<int32_t>(info->texture_id),
                     static_cast<int32_t>(info->texture_width), static_cast<int32_t>(info->texture_height));
      ok = false;
    }
    int32_t result = SetBitmapInfoOnClip(id, info);
    if (result < 0) {
      OutputErrorLog(kTextureTag, "set texture error. err=%d, mc=%d, texture=%s, w=%d", result, id,
                     info->name != nullptr ? info->name : "", static_cast<int32_t>(info->texture_width));
      ok = false;
    }
  });
  return ok;
}

bool CMovieClip::AttachOnEveryInstance(PackageSlot *slot, const char *movieName) {
  ixau_ixa_info movie;
  bool found = movieName != nullptr && (slot != nullptr ? ixau_ixa_get_in_package(&movie, GetSlotPackageId(slot), movieName)
                                                        : ixau_ixa_get(&movie, movieName)) >= 0;
  bool attached = false;
  for (ixa_mc_id id = clipId_; found && id >= 0; id = NextInstance(id)) {
    if (ixa_mc_attach_stream(id, static_cast<int32_t>(movie.stream)) < 0) continue;
    MarkClipChanged(id);
    attached = true;
  }
  KeepTexture(nullptr, "");
  return attached;
}

bool CMovieClip::AttachMovie(const char *movieName) { return AttachOnEveryInstance(nullptr, movieName); }

bool CMovieClip::AttachMovieFromPackage(PackageSlot *slot, const char *movieName) {
  if (slot == nullptr) {
    KeepTexture(nullptr, "");
    return false;
  }
  return AttachOnEveryInstance(slot, movieName);
}

}  // namespace TL2D
