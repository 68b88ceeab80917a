// Layers made from loaded graphics packages, and their rebuild and
// restart. A new layer starts at frame 0, playing, unless created stopped.
#include <cmath>

#include "tl2d-graphic-utility.h"
#include "tl2d-layer-pool.h"
#include "tl2d-package-table.h"

namespace GraphicUtility {
namespace {

constexpr int32_t kCreationPriorityBase = 200;
constexpr int32_t kRebuildDefaultPriority = 30;

int32_t RoundHalfUp(float value) { return static_cast<int32_t>(value + 0.5f); }

void RewindRoot(TL2D::CLayerBase *layer) { layer->GetRootClip()->SetFrame(0, true, true); }

// What a rebuild carries over from the old layer. The defaults serve a rebuild with no old layer:
// the new one is hidden, at position and origin 0, and plays at normal speed.
struct LayerPlacement {
  bool visible = false;
  int32_t priority = kRebuildDefaultPriority;
  int32_t x = 0, y = 0;
  int32_t originX = 0, originY = 0;
  float timeScale = 1.0f;
  uint32_t mode = kLayerModeFlag;
};

LayerPlacement ReadPlacement(const TL2D::CLayer *layer) {
  LayerPlacement placement;
  if (layer == nullptr) return placement;
  placement.visible = layer->IsVisible();
  // The player's priority back to the one the layer was made with (the
  // creation priority would come out 10 lower).
  placement.priority = TL2D::ToTL2DPriority(layer->GetPriority());
  float x = 0, y = 0;
  layer->GetRootClip()->GetPosition(&x, &y);
  placement.x = RoundHalfUp(x);
  placement.y = RoundHalfUp(y);
  layer->GetOrigin(&placement.originX, &placement.originY);
  placement.timeScale = layer->GetPlaySpeed();
  placement.mode = static_cast<uint32_t>(layer->GetMode());
  return placement;
}

}  // namespace

// The result, not the pointer, tells success: *out is written before the validity check, so it can
// be non-null when the answer is false.
bool CreateLayerFromPackage(TL2D::CLayer **out, TL2D::PackageSlot *slot, const char *movieName,
                            int32_t priority, uint32_t flags, bool visible) {
  if (out == nullptr) return false;
  TL2D::CLayer *layer = TL2D::CreateLayer(TL2D::GetLayerPool(), slot, movieName, priority,
                                          static_cast<int32_t>(flags & kLayerModeFlag));
  *out = layer;
  if (layer == nullptr || !layer->IsValid()) return false;
  layer->SetVisible(visible);
  // The rewind comes before the optional stop, so a layer created stopped has already been put on
  // frame 0.
  RewindRoot(layer);
  if (flags & kLayerStoppedFlag) layer->Stop(visible);
  if (flags & kLayerCentredFlag) layer->SetAlign(3, 3);
  return true;
}

bool CreateLayerByPackageId(TL2D::CLayer **out, int32_t packageId, const char *movieName,
                            int32_t priority, uint32_t flags, bool visible) {
  TL2D::PackageSlot *slot = FindLoadedGraphicPackage(packageId);
  if (slot == nullptr) {
    // Clears the caller's pointer so that it does not go on naming an earlier layer. A null
    // definition in CreateLayerFromDef returns sooner and leaves the pointer as it was.
    if (out != nullptr) *out = nullptr;
    return false;
  }
  return CreateLayerFromPackage(out, slot, movieName, priority, flags, visible);
}

bool CreateLayerFromDef(TL2D::CLayer **out, const LayerDefinition *definition) {
  if (definition == nullptr) return false;
  return CreateLayerByPackageId(out, definition->packageId, definition->movieName,
                                definition->priority, definition->flags, definition->visible);
}

// Without a package slot the function returns early and the old layer stays in place. Once
// creation has been tried, the old layer is destroyed whether or not it worked, and *layer becomes
// the new layer or null.
bool RebuildLayer(TL2D::CLayer **layer, const char *movieName, TL2D::PackageSlot *slot) {
  if (layer == nullptr) return false;
  TL2D::CLayer *old = *layer;
  // A null slot means the old layer's own package, so either a slot or an old layer is required.
  if (slot == nullptr) {
    if (old == nullptr) return false;
    slot = TL2D::GetPackageSlotTable()->FindPackageByNumber(old->GetPackageNumber());
    if (slot == nullptr) return false;
  }
  // Must be read while the old layer still exists; it is destroyed further down.
  LayerPlacement placement = ReadPlacement(old);
  TL2D::CLayer *created = nullptr;
  bool made = CreateLayerFromPackage(&created, slot, movieName, placement.priority, placement.mode,
                                     placement.visible);
  if (made) {
    created->SetPosition(placement.x, placement.y);
    created->SetOrigin(placement.originX, placement.originY);
    created->SetPlaySpeed(placement.timeScale);
  }
  if (old != nullptr) old->Destroy();
  *layer = made ? created : nullptr;
  return made;
}

// If the lookup finds no loaded package, the null slot makes RebuildLayer fall back to the old
// layer's package.
bool RebuildLayerByPackageId(TL2D::CLayer **layer, const char *movieName, int32_t packageId) {
  return RebuildLayer(layer, movieName, FindLoadedGraphicPackage(packageId));
}

void RestartLayer(TL2D::CLayer *layer) {
  if (layer == nullptr) return;
  const TL2D::CMovieClip *root = layer->GetRootClip();
  TL2D::GotoFrameById(root->GetId(), 0, true, true, root->GetPath());
  // The jump to frame 0 comes first, then play is started, so a stopped layer runs again too.
  layer->Play(true);
}

int32_t GetLayerCreationPriority(const TL2D::CLayerBase *layer) {
  if (layer == nullptr) return 0;
  // Inverts the scale: a player priority of 170 gives 30. A null layer gives 0, which a layer at
  // 200 gives as well.
  return kCreationPriorityBase - layer->GetPriority();
}

}  // namespace GraphicUtility
