// Loading into the table: by name from a base directory, or from an image
// file held in memory. Under the mutex a load claims the first free slot
// and puts it last in the load order, which keeps the loaded slots in the
// order they were loaded.
#include <cstdio>

#include "kzm-log.h"
#include "kzm-thread.h"
#include "slots/package-mounts.h"
#include "tl2d-engine.h"
#include "tl2d-log.h"
#include "tl2d-package.h"

namespace TL2D {
namespace {

constexpr const char *kTableTag = "TL2D";
constexpr const char *kMemoryLinkDirectory = "/dev/ram/link/";
constexpr int32_t kNoSlotClaimed = -1;

}  // namespace

int32_t PackageSlotTable::ClaimFreeSlot() {
  kzm_mutex_lock(mutex_);
  int32_t index = FirstFreeSlot();
  // Marked while the mutex is held, so another thread's search for a free slot passes over it.
  if (index != kNoSlotClaimed) slots_[index].MarkLoading();
  int32_t kept = 0;
  // Packs the entries that are still loaded to the front, in place, which works because kept never
  // passes i. With the order 4, 7, 2 and slot 7 released, it becomes 4, 2, and claiming slot 7
  // again gives 4, 2, 7. The claimed slot is already marked as loading, so an old entry for it is
  // dropped and it is listed once.
  for (int32_t i = 0; i < kPackageSlotCount; i++) {
    int32_t entry = loadOrder_[i];
    if (entry >= 0 && entry < kPackageSlotCount && slots_[entry].IsLoaded())
      loadOrder_[kept++] = entry;
  }
  for (int32_t i = kept; i < kPackageSlotCount; i++) loadOrder_[i] = -1;
  if (index != kNoSlotClaimed && kept < kPackageSlotCount) loadOrder_[kept] = index;
  kzm_mutex_unlock(mutex_);
  return index;
}

PackageSlot *PackageSlotTable::LoadByName(const char *base, const char *name, int32_t level,
                                          bool ramCopy) {
  if (base == nullptr) base = GetGraphicsBaseDirectory();
  if (name == nullptr) return nullptr;
  // The name alone decides: loading a name that is already loaded, even from another base
  // directory, adds one to that slot's load counter and returns it without reading a file.
  PackageSlot *found = FindPackageByName(name);
  if (found != nullptr) {
    found->LoadPackageFile(found->GetPackageNumber(), base, name, level, ramCopy);
    return found;
  }
  int32_t index = ClaimFreeSlot();
  if (index == kNoSlotClaimed) {
    log_info("TL2D", "Load() ファイルロード最大数を超えています %d\n", kPackageSlotCount);
    return nullptr;
  }
  PackageSlot *slot = &slots_[index];
  // When the mount or the read fails, LoadPackageFile empties the claimed slot again, which makes
  // it free for the next load.
  return slot->LoadPackageFile(index, base, name, level, ramCopy) ? slot : nullptr;
}

PackageSlot *PackageSlotTable::LoadFromMemory(const char *name, const void *data, uint32_t size,
                                              int32_t level) {
  if (name == nullptr || data == nullptr) return nullptr;
  char ramName[kMountNameBytes];
  char linkName[kMountNameBytes];
  char source[kMountNameBytes];
  // For the name a.ifs these are /dev/ram/a.ifs/, /dev/ram/link/a.ifs and
  // /dev/ram/a.ifs/image.bin. All three lengths are checked before anything is mounted.
  int32_t n = std::snprintf(ramName, kMountNameBytes, "/dev/ram/%s/", name);
  int32_t m = std::snprintf(linkName, kMountNameBytes, "%s%s", kMemoryLinkDirectory, name);
  int32_t k = std::snprintf(source, kMountNameBytes, "%simage.bin", ramName);
  if (n < 0 || n >= kMountNameBytes || m < 0 || m >= kMountNameBytes || k < 0 ||
      k >= kMountNameBytes) {
    OutputErrorLog(kTableTag, "kzm_fs_mountに失敗しました。mountpoint = %s", ramName);
    return nullptr;
  }
  char options[128];
  // The RAM file system lies directly over the caller's bytes, so they must stay valid until this
  // function returns.
  MakeRamOptions(options, sizeof(options), data, size);
  MountRecord ram, link;
  InitMountRecord(&ram);
  InitMountRecord(&link);
  if (MountPackagePath(&ram, ramName, "image.bin", "ramfs", options) <= 0) {
    OutputErrorLog(kTableTag, "kzm_fs_mountに失敗しました。mountpoint = %s", ramName);
    return nullptr;
  }
  if (MountPackagePath(&link, linkName, source, "link", "") <= 0) {
    OutputErrorLog(kTableTag, "kzm_fs_mountに失敗しました。mountpoint = %s", linkName);
    UnmountRecord(&ram);
    return nullptr;
  }
  // The link directory plus the name is exactly linkName, so the ordinary load finds the bytes as
  // a file. It undoes its own mounts before returning, so the two made here can then go, the link
  // before the file system it points into.
  PackageSlot *slot = LoadByName(kMemoryLinkDirectory, name, level, true);
  UnmountRecord(&link);
  UnmountRecord(&ram);
  return slot;
}

}  // namespace TL2D
