// Clip chores on a layer: each resolves the path below the root clip
// first (a handle of this frame's pool) and does nothing without a clip.
#include "tl2d-graphic-utility.h"
#include "tl2d-log.h"
#include "tl2d-package-table.h"

namespace GraphicUtility {
namespace {

constexpr const char *kClipTag = "TL2D_MovieClip";
// A fixed number printed as the line in the log message; it does not follow the position of the
// call here.
constexpr int32_t kSetFrameLabelLine = 1253;

// Callers get null for a null layer or path as well as for a clip that cannot be made, so one test
// covers them all.
TL2D::CMovieClip *Resolve(const TL2D::CLayerBase *layer, const char *path) {
  if (layer == nullptr || path == nullptr) return nullptr;
  return TL2D::CreateMovieClip(layer, path);
}

}  // namespace

void SetMovieClipVisible(TL2D::CLayerBase *layer, const char *path, bool visible) {
  TL2D::CMovieClip *clip = Resolve(layer, path);
  if (clip != nullptr) clip->SetVisible(visible);
}

bool SetMovieClipTexture(TL2D::CLayerBase *layer, const char *path, const char *textureName) {
  TL2D::CMovieClip *clip = Resolve(layer, path);
  return clip != nullptr && clip->SetTexture(textureName);
}

// True says only that the clip was found: the result of SetTexture is dropped. SetMovieClipTexture
// returns that result instead.
bool SetMovieClipTextureChecked(TL2D::CLayerBase *layer, const char *path, const char *textureName) {
  TL2D::CMovieClip *clip = Resolve(layer, path);
  if (clip == nullptr) return false;
  clip->SetTexture(textureName);
  return true;
}

void SetMovieClipTextureOrHide(TL2D::CLayerBase *layer, const char *path, const char *textureName) {
  TL2D::CMovieClip *clip = Resolve(layer, path);
  if (clip == nullptr) return;
  // A null name is a request to hide. The other branch makes no SetVisible call, so a caller that
  // reuses a clip hidden this way has to see to its visibility.
  if (textureName == nullptr)
    clip->SetVisible(false);
  else
    clip->SetTexture(textureName);
}

bool AttachMovieToClip(TL2D::CLayerBase *layer, const char *path, const char *movieName) {
  TL2D::CMovieClip *clip = Resolve(layer, path);
  return clip != nullptr && clip->AttachMovie(movieName);
}

bool AttachPackageMovieToClip(TL2D::CLayerBase *layer, const char *path, int32_t packageId,
                              const char *movieName) {
  TL2D::CMovieClip *clip = Resolve(layer, path);
  // The package lookup runs only when the clip resolved, because && stops at the first false.
  return clip != nullptr && clip->AttachMovieFromPackage(FindLoadedGraphicPackage(packageId), movieName);
}

bool AttachPackageMovieToClipChecked(TL2D::CLayerBase *layer, const char *path, int32_t packageId,
                                     const char *movieName) {
  if (layer == nullptr || path == nullptr || movieName == nullptr) return false;
  if (packageId >= kGraphicPackageCount) return false;
  TL2D::CMovieClip *clip = Resolve(layer, path);
  // A missing clip also leaves slot null, so the test below covers both failures and clip can be
  // used after it.
  TL2D::PackageSlot *slot = clip != nullptr ? FindLoadedGraphicPackage(packageId) : nullptr;
  if (slot == nullptr) return false;
  clip->AttachMovieFromPackage(slot, movieName);
  // Reports that clip and package were found, not that the movie was attached;
  // AttachPackageMovieToClip returns the latter.
  return true;
}

void SetMovieClipFrameLabel(TL2D::CLayerBase *layer, const char *path, const char *label, bool deep) {
  TL2D::CMovieClip *clip = Resolve(layer, path);
  if (clip == nullptr) return;
  // The jump is addressed by id, so a clip without a positive one cannot be reached and is logged
  // with its path instead.
  if (clip->GetId() > 0)
    TL2D::GotoLabelById(clip->GetId(), label, deep, true, "");
  else
    TL2D::OutputErrorLog(kClipTag, "movieclip is invalid [%s][func:%s,line:%d]", clip->GetPath(),
                         "TL2D::CMovieClip::SetFrameLabel", kSetFrameLabelLine);
}

void HideMovieClips(TL2D::CLayerBase *layer, const char *const *paths, int32_t count) {
  // A null array or a count of zero or less ends the loop at once, while a null path inside the
  // array skips only that entry.
  for (int32_t i = 0; paths != nullptr && i < count; i++) {
    TL2D::CMovieClip *clip = Resolve(layer, paths[i]);
    if (clip != nullptr) clip->SetVisible(false);
  }
}

TL2D::BitmapInfo MakeRegionBitmapInfo(const TL2D::TextureRegion &region, const char *name) {
  // Zeroed first, so fields not assigned below do not hold garbage.
  TL2D::BitmapInfo info = {};
  // The unsigned cast wraps negative values: an id of -1 would become 4294967295.
  info.texture_id = static_cast<uint32_t>(region.textureId);
  info.texture_width = static_cast<uint32_t>(region.displayWidth);
  info.texture_height = static_cast<uint32_t>(region.displayHeight);
  info.u_left = region.u0;
  info.u_right = region.u1;
  info.v_top = region.v0;
  info.v_bottom = region.v1;
  info.name = name;
  return info;
}

}  // namespace GraphicUtility
