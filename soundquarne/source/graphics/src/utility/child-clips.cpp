// Chores on the children of a clip; a null clip or a missing child does
// nothing.
#include "tl2d-graphic-utility.h"
#include "tl2d-package-table.h"

namespace GraphicUtility {
namespace {

constexpr const char *kPanelChild = "panel_usr";

// The common gate of this file: null arguments stop here, and the callers test the result once for
// both null input and a missing child.
TL2D::CMovieClip *Child(const TL2D::CMovieClip *clip, const char *childPath) {
  if (clip == nullptr || childPath == nullptr) return nullptr;
  return clip->CreateChildMovieClip(childPath);
}

}  // namespace

void SetChildClipVisible(const TL2D::CMovieClip *clip, const char *childPath, bool visible) {
  TL2D::CMovieClip *child = Child(clip, childPath);
  if (child != nullptr) child->SetVisible(visible);
}

bool SetChildClipTexture(const TL2D::CMovieClip *clip, const char *childPath, const char *textureName) {
  TL2D::CMovieClip *child = Child(clip, childPath);
  // False means either that the child is missing or that SetTexture refused the name.
  return child != nullptr && child->SetTexture(textureName);
}

void AttachPackageMovieToChildClip(const TL2D::CMovieClip *clip, const char *childPath,
                                   int32_t packageId, const char *movieName) {
  TL2D::CMovieClip *child = Child(clip, childPath);
  // The package is looked up only after the child is found.
  if (child != nullptr) child->AttachMovieFromPackage(FindLoadedGraphicPackage(packageId), movieName);
}

void AttachMovieToPanel(const TL2D::CMovieClip *clip, const char *movieName) {
  TL2D::CMovieClip *child = Child(clip, kPanelChild);
  if (child != nullptr) child->AttachMovie(movieName);
}

void HideChildClips(const TL2D::CMovieClip *clip, const char *const paths[2]) {
  // Only the array itself is checked here, and it must have two readable elements. A null element
  // is stopped by Child, so {"a", nullptr} hides just one clip.
  if (paths == nullptr) return;
  for (int32_t i = 0; i < 2; i++) SetChildClipVisible(clip, paths[i], false);
}

}  // namespace GraphicUtility
