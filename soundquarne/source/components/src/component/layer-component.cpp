// A 2D component's layer: creation from a package and the frame, wait and
// clip operations over its root clip and children.
#include "app-layer-component.h"

#include <cstring>

#include "tl2d-clip-raw.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-movie-clip.h"
#include "tl2d-package-loader.h"
#include "tl2d-package-table.h"

namespace {

// Owns one 2D layer and offers playback, label waits and clip changes by path. Clips are resolved
// again on each call and not stored, so no handle is left over from an earlier frame. When a layer
// or clip is missing, the operations do nothing or return false, while the two position tests,
// past a label and at the last frame, return true so that a wait on them ends. Packages are found
// by path or by id, and both ways lead to the same creation from a slot.
bool IsRootPath(const char *path) { return path == nullptr || std::strcmp(path, "/") == 0 || path[0] == '\0'; }

// This frame's handle on a clip of the layer; null when it does not resolve.
TL2D::CMovieClip *ResolveClip(TL2D::CLayer *layer, const char *path) {
  if (layer == nullptr || !layer->IsValid()) return nullptr;
  if (IsRootPath(path)) return layer->GetRootClip();
  return TL2D::CreateMovieClip(layer, path);
}

// The label's first frame; -1 when the clip has no such label.
int32_t FindLabelFrame(const TL2D::CMovieClip *clip, const char *label) {
  // Frame 0 is a valid label position, so callers test for a negative result and not for zero.
  int32_t frame = 0;
  if (label == nullptr || TL2D::GetLabelFrameById(clip->GetId(), label, &frame) < 0) return -1;
  return frame;
}

}  // namespace

// The package is requested under the current scene's key; the stage is the caller's choice, which
// lets shared components pass a different one.
TL2D::PackageSlot *FindComponentPackage(const char *path, int32_t stage) {
  if (path == nullptr) return nullptr;
  return GraphicUtility::LoadPackageByPath(path, stage, 0, GraphicUtility::kCurrentSceneKey);
}

TL2D::PackageSlot *FindComponentPackage(int32_t id, int32_t stage) {
  return GraphicUtility::LoadPackage(id, stage, false, GraphicUtility::kCurrentSceneKey);
}

CLayerComponent::~CLayerComponent() { Release(); }

// The old layer is released first, even when the new one then fails, so after false the component
// holds no layer.
bool CLayerComponent::Create(TL2D::PackageSlot *slot, const char *movie, int32_t priority, bool hidden,
                             uint32_t flags) {
  Release();
  if (slot == nullptr || movie == nullptr) return false;
  if (!GraphicUtility::CreateLayerFromPackage(&layer_, slot, movie, priority, flags, !hidden)) {
    // A failed creation can still have set the pointer, so it is released here and cleared.
    if (layer_ != nullptr) layer_->Release();
    layer_ = nullptr;
    return false;
  }
  // Hidden means a 0 in the multiply colour's first component. The visible flag alone does not
  // undo it; Show sets both.
  if (hidden) layer_->SetMultiplyColor(0.0f, 1.0f, 1.0f, 1.0f);
  layer_->SetPlaySpeed(1.0f);
  return true;
}

// A package that is not found gives a null slot, which the slot version turns into false.
bool CLayerComponent::Create(const char *packagePath, const char *movie, int32_t priority, bool hidden,
                             uint32_t flags) {
  TL2D::PackageSlot *slot = FindComponentPackage(packagePath, GraphicUtility::kFirstScenePackageStage);
  return Create(slot, movie, priority, hidden, flags);
}

bool CLayerComponent::Create(int32_t packageId, const char *movie, int32_t priority, bool hidden, uint32_t flags) {
  TL2D::PackageSlot *slot = FindComponentPackage(packageId, GraphicUtility::kStageFromTable);
  return Create(slot, movie, priority, hidden, flags);
}

// Clearing the pointer makes a second call harmless, which the destructor and Create rely on.
void CLayerComponent::Release() {
  if (layer_ == nullptr) return;
  layer_->Release();
  layer_ = nullptr;
}

void CLayerComponent::Show() {
  if (layer_ == nullptr) return;
  // Undoes the zero factor that a hidden Create leaves; the flag below undoes a SetVisible(false).
  layer_->SetMultiplyColor(1.0f, 1.0f, 1.0f, 1.0f);
  layer_->SetVisible(true);
}

void CLayerComponent::Stop() {
  if (layer_ != nullptr) layer_->Stop(false);
}

void CLayerComponent::Resume() {
  if (layer_ != nullptr) layer_->SetPlaySpeed(1.0f);
}

// The label is checked before the jump, so an unknown label leaves the clip where it was and
// returns false.
bool CLayerComponent::GotoLabel(const char *clipPath, const char *label, bool deep, bool play) {
  TL2D::CMovieClip *clip = ResolveClip(layer_, clipPath);
  if (clip == nullptr || FindLabelFrame(clip, label) < 0) return false;
  clip->SetFrameLabel(label, deep, play);
  return true;
}

bool CLayerComponent::GotoRootLabel(const char *label, bool deep) { return GotoLabel("/", label, deep, true); }

// Jumps to a label plus an offset and keeps the result inside the clip. With 60 frames and the
// label at 40, an offset of 30 gives 70 and lands on 59, while -50 gives -10 and lands on 0. On
// failure the layer's visibility is left as it was.
bool CLayerComponent::GotoRootLabelAt(const char *label, bool deep, bool play, int32_t offset, bool visible) {
  TL2D::CMovieClip *root = ResolveClip(layer_, "/");
  if (root == nullptr) return false;
  int32_t frame = FindLabelFrame(root, label);
  if (frame < 0) return false;
  int32_t last = root->GetFrameCount() - 1;
  frame += offset;
  if (frame > last) frame = last;
  // Tested after the upper bound, so a clip with no frames, whose last frame is -1, still ends up
  // at 0.
  if (frame < 0) frame = 0;
  root->SetFrame(frame, deep, play);
  layer_->SetVisible(visible);
  return true;
}

// The frame is passed on without the clamping that GotoRootLabelAt does.
void CLayerComponent::GotoFrame(int32_t frame) {
  if (TL2D::CMovieClip *root = ResolveClip(layer_, "/")) root->SetFrame(frame, true, true);
}

int32_t CLayerComponent::GetFrame() const {
  TL2D::CMovieClip *root = ResolveClip(layer_, "/");
  return root == nullptr ? -1 : root->GetCurrentFrame();
}

// -1 stands for a missing layer as well as for a missing label.
int32_t CLayerComponent::GetLabelFrame(const char *label) const {
  TL2D::CMovieClip *root = ResolveClip(layer_, "/");
  return root == nullptr ? -1 : FindLabelFrame(root, label);
}

// With the label at frame 30 and an offset of 5 this turns true at frame 35 and stays true beyond
// it. A missing clip or label counts as passed, so a trigger cannot wait forever on it.
bool CLayerComponent::IsClipPastLabel(const char *clipPath, const char *label, int32_t offset) const {
  TL2D::CMovieClip *clip = ResolveClip(layer_, clipPath);
  if (clip == nullptr) return true;
  int32_t frame = FindLabelFrame(clip, label);
  return frame < 0 || clip->GetCurrentFrame() >= frame + offset;
}

bool CLayerComponent::IsClipAtLastFrame(const char *clipPath) const {
  TL2D::CMovieClip *clip = ResolveClip(layer_, clipPath);
  // Frames count from 0, so a clip of 60 frames is at its end from frame 59.
  return clip == nullptr || clip->GetCurrentFrame() >= clip->GetFrameCount() - 1;
}

bool CLayerComponent::IsTextBoxVisible() const {
  TL2D::CMovieClip *box = ResolveClip(layer_, "tx_box");
  // Unlike the waits, a missing box counts as not visible.
  return box != nullptr && box->IsVisible();
}

bool CLayerComponent::SetClipVisible(const char *clipPath, bool visible) {
  TL2D::CMovieClip *clip = ResolveClip(layer_, clipPath);
  if (clip == nullptr) return false;
  clip->SetVisible(visible);
  return true;
}

// With a null package path the texture is looked up by its name alone; otherwise it has to come
// from the given package.
bool CLayerComponent::SetClipTexture(const char *clipPath, const char *packagePath, const char *texture) {
  TL2D::CMovieClip *clip = ResolveClip(layer_, clipPath);
  if (clip == nullptr || texture == nullptr) return false;
  if (packagePath == nullptr) return clip->SetTexture(texture);
  TL2D::PackageSlot *slot = FindComponentPackage(packagePath, GraphicUtility::kFirstScenePackageStage);
  return slot != nullptr && clip->SetTextureFromPackage(slot, texture);
}

bool CLayerComponent::SetClipTexture(const char *clipPath, int32_t packageId, const char *texture) {
  TL2D::CMovieClip *clip = ResolveClip(layer_, clipPath);
  if (clip == nullptr || texture == nullptr) return false;
  TL2D::PackageSlot *slot = FindComponentPackage(packageId, GraphicUtility::kStageFromTable);
  return slot != nullptr && clip->SetTextureFromPackage(slot, texture);
}

// A texture that is null or not loaded leaves the clip's picture alone and still returns true;
// false means the clip was missing or refused the texture.
bool CLayerComponent::SetClipTextureGuarded(const char *clipPath, const char *texture) {
  if (texture == nullptr || !GraphicUtility::IsBitmapLoaded(texture)) return true;
  // The cast picks the path overload, where null means no package.
  return SetClipTexture(clipPath, static_cast<const char *>(nullptr), texture);
}

// Here a texture that is not loaded returns false, unlike the guarded version. The path is handed
// to the root clip to resolve.
bool CLayerComponent::SetChildTexture(const char *clipPath, const char *texture) {
  TL2D::CMovieClip *root = ResolveClip(layer_, "/");
  if (root == nullptr || texture == nullptr || !GraphicUtility::IsBitmapLoaded(texture)) return false;
  return root->SetChildTexture(clipPath, texture);
}

// A null package path fails here, as there is no lookup by name alone like the one for textures.
bool CLayerComponent::AttachClipMovie(const char *clipPath, const char *packagePath, const char *movie) {
  TL2D::CMovieClip *clip = ResolveClip(layer_, clipPath);
  if (clip == nullptr || movie == nullptr) return false;
  TL2D::PackageSlot *slot = FindComponentPackage(packagePath, GraphicUtility::kFirstScenePackageStage);
  return slot != nullptr && clip->AttachMovieFromPackage(slot, movie);
}

bool CLayerComponent::AttachClipMovie(const char *clipPath, int32_t packageId, const char *movie) {
  TL2D::CMovieClip *clip = ResolveClip(layer_, clipPath);
  if (clip == nullptr || movie == nullptr) return false;
  TL2D::PackageSlot *slot = FindComponentPackage(packageId, GraphicUtility::kStageFromTable);
  return slot != nullptr && clip->AttachMovieFromPackage(slot, movie);
}
