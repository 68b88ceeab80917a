// Movie layers: a movie of a loaded graphics package, placed as a player
// layer that remembers the package's number.
#include "ixa-layer.h"
#include "ixau-shapes.h"
#include "clip/clip-instances.h"
#include "layer/layer-flags.h"
#include "layer/package-access.h"
#include "tl2d-common.h"
#include "tl2d-layer.h"

namespace TL2D {

CLayer::~CLayer() {
  if (IsLibraryRunning()) CLayer::Destroy();
}

void CLayer::Forget() {
  mode_ = 1;
  packageNumber_ = kNoPackage;
}

void CLayer::Release() {
  Destroy();
  Forget();
}

void CLayer::Unload() { Destroy(); }

// A layer the player already freed (with its package) is only forgotten.
void CLayer::Destroy() {
  if (layerId_ == 0) return;
  if (IsLayerIdValid(layerId_)) {
    ixa_layer_set_speed(layerId_, 0.0f);
    SetFlag(kLayerVisible, 0);
  }
  CLayerBase::Destroy();
  Forget();
}

void CLayer::GetSize(int32_t *width, int32_t *height) const {
  if (width == nullptr || height == nullptr) return;
  ixa_layer_info info;
  ixa_layer_get_info(layerId_, &info);
  *width = info.width;
  *height = info.height;
}

void CLayer::Create(PackageSlot *slot, const char *movieName, int32_t priority, int32_t mode) {
  if (slot != nullptr && movieName != nullptr && layerId_ == 0) {
    packageNumber_ = GetSlotNumber(slot);
    ixau_ixa_info movie;
    if (ixau_ixa_get_in_package(&movie, GetSlotPackageId(slot), movieName) < 0) return;
    int32_t id = ixa_layer_create(static_cast<int32_t>(movie.stream), movie.name, 0, nullptr);
    if (ixa_stream_query(kQueryLayer, id) < 0) return;
    Adopt(id);
    if (mode == 1) SetFlag(kLayerFlag200, kLayerFlag200);
    mode_ = mode;
  }
  InitPriority(priority);
}

void CLayer::Play(bool visible) {
  ixa_layer_set_speed(layerId_, 1.0f);
  SetFlag(kLayerVisible, FlagIf(visible, kLayerVisible));
}

void CLayer::Stop(bool visible) {
  if (layerId_ == 0) return;
  ixa_layer_set_speed(layerId_, 0.0f);
  SetFlag(kLayerVisible, FlagIf(visible, kLayerVisible));
}

void CLayer::SetPlaySpeed(float speed) { ixa_layer_set_speed(layerId_, speed); }

float CLayer::GetPlaySpeed() const {
  ixa_layer_info info;
  ixa_layer_get_info(layerId_, &info);
  return info.speed;
}

// An unordered speed counts as playing.
bool CLayer::IsPlaying() const { return !(GetPlaySpeed() == 0.0f); }

void CLayer::SetManualDraw() {
  SetFlag(kLayerManualDraw | kLayerFlag200, kLayerManualDraw);
  mode_ = 0;
}

void CLayer::SetLayerFlag2000() { SetFlag(kLayerFlag2000, kLayerFlag2000); }

}  // namespace TL2D
