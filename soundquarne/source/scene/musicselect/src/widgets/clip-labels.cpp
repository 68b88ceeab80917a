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

bool IsClipInLabel(const TL2D::CMovieClip *clip, const char *label) {
  int32_t start = clip->GetLabelFrame(label);
  if (start < 0) return false;
  int32_t frame = clip->GetCurrentFrame(), next = clip->GetFrameCount();
  for (int32_t i = 0; i < clip->GetLabelCount(); ++i) {
    int32_t at = clip->GetLabelFrameByIndex(i);
    if (at > start && at < next) next = at;
  }
  return frame >= start && frame < next;
}
