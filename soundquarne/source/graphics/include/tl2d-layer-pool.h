// What the package slots need of the layer pool.
#ifndef TL2D_LAYER_POOL_H
#define TL2D_LAYER_POOL_H

#include <cstdint>

namespace TL2D {

class PackageSlot;

// Unloads every used layer made from the package number.
void UnloadLayersOfPackage(const int32_t *packageNumber);
// Used layers made from the slot's package.
int32_t CountLayersOfPackage(const PackageSlot *slot);

}  // namespace TL2D

#endif
