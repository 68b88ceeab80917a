// Until the layer pool exists no layer is made from a package, so there is
// none to unload or count. The layer pool replaces this file.
#include "tl2d-layer-pool.h"

namespace TL2D {

void UnloadLayersOfPackage(const int32_t *) {}

int32_t CountLayersOfPackage(const PackageSlot *) { return 0; }

}  // namespace TL2D
