// Null-safe reads of a package slot, and the engine table's searches.
#include "layer/package-access.h"
#include "tl2d-package.h"

namespace TL2D {

int32_t GetSlotPackageId(const PackageSlot *slot) {
  return slot != nullptr ? static_cast<int32_t>(slot->GetPackageId()) : -1;
}

int32_t GetSlotNumber(const PackageSlot *slot) { return slot != nullptr ? slot->GetPackageNumber() : -1; }

const char *GetSlotName(const PackageSlot *slot) { return slot != nullptr ? slot->GetName() : ""; }

PackageSlot *FindPackageByBitmap(const char *name) { return GetPackageSlotTable()->FindPackageByBitmap(name); }

PackageSlot *FindPackageByNumber(int32_t number) { return GetPackageSlotTable()->FindPackageByNumber(number); }

}  // namespace TL2D
