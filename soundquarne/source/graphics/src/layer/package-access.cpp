// No package table is built into the engine yet: no slot holds a package.
#include "layer/package-access.h"

namespace TL2D {

int32_t GetSlotPackageId(const PackageSlot *) { return -1; }
int32_t GetSlotNumber(const PackageSlot *) { return -1; }
const char *GetSlotName(const PackageSlot *) { return ""; }
PackageSlot *FindPackageByBitmap(const char *) { return nullptr; }
PackageSlot *FindPackageByNumber(int32_t) { return nullptr; }

}  // namespace TL2D
