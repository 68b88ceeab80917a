// The pool of 1024 movie layers. An entry is free while it has no player
// layer; CreateLayer takes the first free one.
#include "layer/package-access.h"
#include "tl2d-layer-pool.h"
#include "tl2d-log.h"

namespace TL2D {
namespace {

// Hands out entries of one fixed array by linear search. IsValid is the only record of whether an
// entry is in use, so releasing or unloading needs no free list to be kept in step. The
// per-package functions go through HoldsPackage, and the layer's package number links it back to
// its slot.
LayerPool g_layerPool;

// Validity is tested first, so a number still held by a free entry cannot count as a match.
bool HoldsPackage(const CLayer &layer, int32_t packageNumber) {
  return layer.IsValid() && layer.GetPackageNumber() == packageNumber;
}

}  // namespace

LayerPool *GetLayerPool() { return &g_layerPool; }

int32_t FindFreeLayer(LayerPool *pool) {
  for (int32_t i = 0; i < kLayerPoolSize; i++)
    if (!pool->layers[i].IsValid()) return i;
  return -1;
}

int32_t CountFreeLayers(LayerPool *pool) {
  int32_t n = 0;
  for (const CLayer &layer : pool->layers) n += layer.IsValid() ? 0 : 1;
  return n;
}

CLayer *CreateLayer(LayerPool *pool, PackageSlot *slot, const char *movieName, int32_t priority, int32_t mode) {
  int32_t index = FindFreeLayer(pool);
  if (index < 0) {
    OutputErrorLog("TL2D", "CreateLayer() レイヤー最大数を超えています %d\n", kLayerPoolSize);
    return nullptr;
  }
  CLayer *layer = &pool->layers[index];
  // Create reports nothing itself, so success is read back through IsValid. An entry that stays
  // invalid is still free, and the next call may get the same index.
  layer->Create(slot, movieName, priority, mode);
  if (layer->IsValid()) return layer;
  OutputErrorLog("TL2D", "CreateLayer() 指定したレイヤーは存在しません %s\n", movieName != nullptr ? movieName : "");
  return nullptr;
}

void ReleaseAllLayers(LayerPool *pool) {
  for (CLayer &layer : pool->layers) layer.Release();
}

void UnloadAllLayers(LayerPool *pool) {
  for (CLayer &layer : pool->layers) layer.Unload();
}

void UnloadLayersOfPackage(LayerPool *pool, const int32_t *packageNumber) {
  for (CLayer &layer : pool->layers)
    if (HoldsPackage(layer, *packageNumber)) layer.Unload();
}

int32_t CountLayersOfPackage(LayerPool *pool, const PackageSlot *slot) {
  int32_t number = GetSlotNumber(slot);
  int32_t n = 0;
  for (const CLayer &layer : pool->layers) n += HoldsPackage(layer, number) ? 1 : 0;
  return n;
}

PackageSlot *FindPackageByLayer(LayerPool *pool, int32_t layerId) {
  // This search does not skip free entries, so ids of zero or below are refused first.
  if (layerId <= 0) return nullptr;
  for (const CLayer &layer : pool->layers)
    if (layer.GetLayerId() == layerId) return FindPackageByNumber(layer.GetPackageNumber());
  return nullptr;
}

const char *GetLayerNameOfPackage(LayerPool *pool, const int32_t *packageNumber, int32_t n) {
  for (const CLayer &layer : pool->layers) {
    if (!HoldsPackage(layer, *packageNumber)) continue;
    // n counts down on matching layers only. With matches at entries 2, 5 and 9, n = 1 gives the
    // name of entry 5, and n = 3 runs out and gives null.
    if (n-- == 0) return layer.GetName();
  }
  return nullptr;
}

}  // namespace TL2D
