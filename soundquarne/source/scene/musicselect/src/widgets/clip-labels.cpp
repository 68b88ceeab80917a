/*
 * Finds a child clip by its path below a layer's root and starts a label on it, turning a missing
 * layer or clip into null or false.
 */
#include "widgets/clip-labels.h"

#include "tl2d-movie-clip.h"

TL2D::CMovieClip *FindChildClip(TL2D::CLayer *layer, const char *path) {
  if (!layer) return nullptr;
  TL2D::CMovieClip *clip = layer->GetRootClip()->CreateChildMovieClip(path);
  return clip && clip->IsValid() ? clip : nullptr;
}

bool PlayChildLabel(TL2D::CLayer *layer, const char *path, const char *label) {
  TL2D::CMovieClip *clip = FindChildClip(layer, path);
  if (!clip) return false;
  clip->SetFrameLabel(label, false, true);
  return true;
}
