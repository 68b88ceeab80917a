// Binding handles to clips. A bound handle names the package of its
// layer, so texture lookups search that package first.
#include <cstring>

#include "clip/clip-instances.h"
#include "kzm-std.h"
#include "tl2d-layer-pool.h"
#include "tl2d-movie-clip.h"

namespace TL2D {
namespace {

// A null source becomes an empty name, and a name too long for kClipNameBytes is cut but still
// terminated.
void CopyName(char *to, const char *from) { std_strlcpy(to, from != nullptr ? from : "", kClipNameBytes); }

// The package of the layer a clip lives in; null when it cannot be read.
PackageSlot *PackageOfClipLayer(ixa_mc_id clip) {
  int32_t layerId = 0;
  if (ixa_mc_get(clip, kClipLayerId, &layerId) < 0) return nullptr;
  return FindPackageByLayer(GetLayerPool(), layerId);
}

}  // namespace

// Only drops the references; the clip in the player and the packages are not touched.
void CMovieClip::Reset() {
  textureName_[0] = '\0';
  path_[0] = '\0';
  clipId_ = kNoClip;
  texturePackage_ = nullptr;
  owningPackage_ = nullptr;
}

bool CMovieClip::Init(int32_t layerId, const char *path) {
  // The id is looked up before any field is written, so a path that is not found leaves the handle
  // as it was.
  ixa_mc_id id = ixa_mc_get_id(layerId, path);
  if (id < 0) return false;
  owningPackage_ = FindPackageByLayer(GetLayerPool(), layerId);
  CopyName(path_, path);
  clipId_ = id;
  return true;
}

bool CMovieClip::InitFromId(int32_t layerId, ixa_mc_id clipId) {
  if (clipId < 0) return false;
  owningPackage_ = FindPackageByLayer(GetLayerPool(), layerId);
  // Emptied first and the read's result is not checked: the handle is bound even when the player
  // gives no path.
  path_[0] = '\0';
  ixa_mc_get(clipId, kClipPath, path_, static_cast<uint32_t>(kClipNameBytes));
  clipId_ = clipId;
  return true;
}

bool CMovieClip::InitFromChild(ixa_mc_id parentId, const char *childPath) {
  ixa_mc_id id = ixa_mc_get_child_id(parentId, childPath);
  if (id < 0) return false;
  // Keeps the path as given, relative to the parent, not the full path from the layer's root.
  CopyName(path_, childPath);
  clipId_ = id;
  owningPackage_ = PackageOfClipLayer(parentId);
  return true;
}

bool CMovieClip::InitNextInstance(const CMovieClip &source) {
  ixa_mc_id id = NextInstance(source.clipId_);
  if (id < 0) return false;
  clipId_ = id;
  owningPackage_ = source.owningPackage_;
  return true;
}

bool CMovieClip::IsAlive() const { return IsClipKnown(clipId_); }

// Fills the next pool handle and commits it only once the child has been found, so a failed lookup
// uses up no handle. The child takes over this handle's owning package, where InitFromChild asks
// the player for the parent's layer.
CMovieClip *CMovieClip::CreateChildMovieClip(const char *childPath) const {
  if (!IsClipKnown(clipId_)) return nullptr;
  ClipPool *pool = GetClipPool();
  CMovieClip *child = pool->Next();
  if (child == nullptr) return nullptr;
  ixa_mc_id id = ixa_mc_get_child_id(clipId_, childPath);
  if (id < 0) return nullptr;
  CopyName(child->path_, childPath);
  child->clipId_ = id;
  child->texturePackage_ = nullptr;
  child->owningPackage_ = owningPackage_;
  pool->Commit();
  return child;
}

}  // namespace TL2D
