// Operations of a layer on every instance of a path inside it.
#include "clip/clip-bitmap.h"
#include "clip/clip-instances.h"
#include "tl2d-layer.h"

namespace TL2D {

// Each setter walks the instances of a path: GetClipId gives the first id, NextInstance the
// following ones, and a negative id ends the walk, so a path without instances changes nothing.
// Frames and labels are set straight by id, while start and end need a CMovieClip bound to the id
// first, and an instance that fails to bind is skipped. SetTextureOfPath works through one clip
// from CreateMovieClip instead of the walk.
void CLayerBase::SetFrameOfPath(const char *path, int32_t frame, bool deep, bool play) {
  for (ixa_mc_id id = GetClipId(path); id >= 0; id = NextInstance(id)) GotoFrameById(id, frame, deep, play, path);
}

void CLayerBase::SetFrameLabelOfPath(const char *path, const char *label, bool deep, bool play) {
  for (ixa_mc_id id = GetClipId(path); id >= 0; id = NextInstance(id)) GotoLabelById(id, label, deep, play, path);
}

void CLayerBase::SetStartOfPath(const char *path, bool deep, bool play) {
  for (ixa_mc_id id = GetClipId(path); id >= 0; id = NextInstance(id)) {
    CMovieClip instance;
    if (instance.InitFromId(layerId_, id)) instance.SetFrameToStart(deep, play);
  }
}

void CLayerBase::SetEndOfPath(const char *path, bool deep, bool play) {
  for (ixa_mc_id id = GetClipId(path); id >= 0; id = NextInstance(id)) {
    CMovieClip instance;
    if (instance.InitFromId(layerId_, id)) instance.SetFrameToEnd(deep, play);
  }
}

void CLayerBase::SetChildVisible(const char *path, bool visible) {
  ForEachInstance(GetClipId(path), [&](ixa_mc_id id) { ixa_mc_set(id, kClipVisible, visible ? 1 : 0); });
}

void CLayerBase::SetChildBitmapInfo(const char *path, const BitmapInfo *info) {
  ForEachInstance(GetClipId(path), [&](ixa_mc_id id) { SetBitmapInfoOnClip(id, info); });
}

// A null clip means there is nothing to texture, and the call then ends quietly.
void CLayerBase::SetTextureOfPath(const char *path, const char *textureName) {
  CMovieClip *clip = CreateMovieClip(this, path);
  if (clip != nullptr) clip->SetTexture(textureName);
}

}  // namespace TL2D
