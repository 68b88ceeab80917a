// What layers, clips and sprites need of the graphics package slots.
#ifndef TL2D_LAYER_PACKAGE_ACCESS_H
#define TL2D_LAYER_PACKAGE_ACCESS_H

#include <cstdint>

namespace TL2D {

class PackageSlot;

// The utility library's id of the slot's package; -1 for none.
int32_t GetSlotPackageId(const PackageSlot *slot);
// The slot's package number; -1 for none.
int32_t GetSlotNumber(const PackageSlot *slot);
// The name the package was loaded by; "" for none.
const char *GetSlotName(const PackageSlot *slot);
// The first loaded package, in load order, that holds the image.
PackageSlot *FindPackageByBitmap(const char *name);
PackageSlot *FindPackageByNumber(int32_t number);

}  // namespace TL2D

#endif
