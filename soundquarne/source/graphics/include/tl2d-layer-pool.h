// The pool of 1024 movie layers, which the package slots scan for the
// layers of a package. An entry is free while it has no player layer.
#ifndef TL2D_LAYER_POOL_H
#define TL2D_LAYER_POOL_H

#include <cstdint>

#include "tl2d-layer.h"

namespace TL2D {

class PackageSlot;

constexpr int32_t kLayerPoolSize = 1024;

struct LayerPool {
  CLayer layers[kLayerPoolSize];
};

LayerPool *GetLayerPool();
// The first free entry holding the named movie; null (after the message)
// when the pool is full or the package has no such movie.
CLayer *CreateLayer(LayerPool *pool, PackageSlot *slot, const char *movieName, int32_t priority, int32_t mode);
void ReleaseAllLayers(LayerPool *pool);
void UnloadAllLayers(LayerPool *pool);
void UnloadLayersOfPackage(LayerPool *pool, const int32_t *packageNumber);
int32_t CountLayersOfPackage(LayerPool *pool, const PackageSlot *slot);
// The package of a pool layer; null for an id <= 0 or one not in the pool.
PackageSlot *FindPackageByLayer(LayerPool *pool, int32_t layerId);
// The name of the n-th (from 0) layer of the package; null when fewer.
const char *GetLayerNameOfPackage(LayerPool *pool, const int32_t *packageNumber, int32_t n);
int32_t CountFreeLayers(LayerPool *pool);
// -1 when every entry is in use.
int32_t FindFreeLayer(LayerPool *pool);

}  // namespace TL2D

#endif
