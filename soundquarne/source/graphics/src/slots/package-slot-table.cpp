// The table of 256 package slots: its start and end, the releases by
// create level and the searches. The mutex guards the choice of a free
// slot and the load order (package-table-load.cpp).
#include <cstring>

#include "jobs/player-jobs.h"
#include "kzm-thread.h"
#include "slots/package-calls.h"
#include "tl2d-layer-pool.h"
#include "tl2d-package.h"

namespace TL2D {
namespace {

constexpr int32_t kNoSlot = -1;

}  // namespace

// Gives slot i the number i, which lets FindPackageByNumber try the number as an index. The mutex
// made here is needed before any load or bitmap search.
void PackageSlotTable::Init() {
  mutex_ = kzm_mutex_create();
  for (int32_t i = 0; i < kPackageSlotCount; i++) slots_[i].SetPackageNumber(i);
}

void PackageSlotTable::Term() {
  // Layers go first: DestroyLayers visits only loaded slots, and after the releases it would find
  // none.
  DestroyPackageLayers();
  ReleaseAllPackages();
  if (mutex_ > 0) kzm_mutex_destroy(mutex_);
  mutex_ = 0;
}

PackageSlot *PackageSlotTable::GetSlot(int32_t index) {
  if (index < 0 || index >= kPackageSlotCount) return nullptr;
  return &slots_[index];
}

// kAnyLevel passes both tests. With slots at levels 1, 2 and 3 and level 2 given, kLevelEqual
// takes the second and kLevelAtLeast the second and third.
void PackageSlotTable::ReleaseSlots(LevelFilter filter, int32_t level) {
  for (PackageSlot &slot : slots_) {
    int32_t slotLevel = slot.GetCreateLevel();
    if (filter == kLevelEqual && slotLevel != level) continue;
    if (filter == kLevelAtLeast && slotLevel < level) continue;
    // The forced form empties the slot however many loads are counted on it.
    slot.UpdatePackageLoadCounter(true);
  }
}

void PackageSlotTable::ReleaseAllPackages() { ReleaseSlots(kAnyLevel, 0); }
void PackageSlotTable::ReleasePackagesOfLevel(int32_t level) { ReleaseSlots(kLevelEqual, level); }
void PackageSlotTable::ReleasePackagesFromLevel(int32_t level) { ReleaseSlots(kLevelAtLeast, level); }

void PackageSlotTable::DestroyLayers(LevelFilter filter, int32_t level) {
  for (PackageSlot &slot : slots_) {
    if (!slot.IsLoaded()) continue;
    int32_t slotLevel = slot.GetCreateLevel();
    if (filter == kLevelEqual && slotLevel != level) continue;
    if (filter == kLevelAtLeast && slotLevel < level) continue;
    slot.DestroyPackageLayers();
  }
}

void PackageSlotTable::DestroyPackageLayers() { DestroyLayers(kAnyLevel, 0); }
void PackageSlotTable::DestroyPackageLayersOfLevel(int32_t level) { DestroyLayers(kLevelEqual, level); }
void PackageSlotTable::DestroyPackageLayersFromLevel(int32_t level) {
  DestroyLayers(kLevelAtLeast, level);
}

// Only loaded slots are matched: a slot another thread is loading or
// releasing must not be taken over.
PackageSlot *PackageSlotTable::FindPackageByName(const char *name) {
  // Releasing a slot sets its name to the empty string, so an empty name identifies no package.
  if (name == nullptr || name[0] == '\0') return nullptr;
  for (PackageSlot &slot : slots_)
    if (slot.IsLoaded() && slot.HasName(name)) return &slot;
  return nullptr;
}

PackageSlot *PackageSlotTable::FindPackageByNumber(int32_t number) {
  // The number is tried as an index first, but a load stores the number it is given, so the slot's
  // own number is compared before the whole table is scanned. The slot found may be free: its
  // state is not looked at.
  if (number >= 0 && number < kPackageSlotCount && slots_[number].GetPackageNumber() == number)
    return &slots_[number];
  for (PackageSlot &slot : slots_)
    if (slot.GetPackageNumber() == number) return &slot;
  return nullptr;
}

PackageSlot *PackageSlotTable::FindPackageByBitmap(const char *bitmapName) {
  int32_t order[kPackageSlotCount];
  // The order is copied so that the mutex is not held while the lookups below wait for the main
  // thread.
  kzm_mutex_lock(mutex_);
  std::memcpy(order, loadOrder_, sizeof(order));
  kzm_mutex_unlock(mutex_);
  // Earlier loads are asked first, so when two packages hold the same bitmap name the one loaded
  // earlier wins. Unused entries are -1, for which GetSlot gives null.
  for (int32_t index : order) {
    PackageSlot *slot = GetSlot(index);
    if (slot == nullptr || !slot->IsLoaded()) continue;
    uint32_t id = slot->GetPackageId();
    bool found = false;
    // The job writes to a local by reference and the result is read straight after, so this relies
    // on RunOnPlayerThread returning only once the job has run.
    RunOnPlayerThread([id, bitmapName, &found] {
      ixau_image_info info;
      found = FindImageInPackage(id, bitmapName, &info);
    });
    if (found) return slot;
  }
  return nullptr;
}

// Counts the layers of packages at this level or above, not of this level alone.
int32_t PackageSlotTable::CountPackageLayers(int32_t level) {
  int32_t count = 0;
  for (PackageSlot &slot : slots_)
    if (slot.IsLoaded() && slot.GetCreateLevel() >= level) count += CountLayersOfPackage(GetLayerPool(), &slot);
  return count;
}

int32_t PackageSlotTable::CountFreeSlots() {
  int32_t count = 0;
  for (PackageSlot &slot : slots_)
    if (slot.IsFree()) count++;
  return count;
}

// ClaimFreeSlot calls this with the mutex held and marks the slot before unlocking; without that,
// two loads could choose the same slot.
int32_t PackageSlotTable::FirstFreeSlot() {
  for (int32_t i = 0; i < kPackageSlotCount; i++)
    if (slots_[i].IsFree()) return i;
  return kNoSlot;
}

// A counted slot gives up one load per unforced release: at 3 it goes to 2 and stays loaded. A
// slot that is not counted is emptied by the first one.
void PackageSlotTable::MarkAllCounted() {
  for (PackageSlot &slot : slots_) slot.SetCounted(true);
}

// The table is constructed on the first call; its mutex and slot numbers still need Init.
PackageSlotTable *GetPackageSlotTable() {
  static PackageSlotTable table;
  return &table;
}

}  // namespace TL2D
