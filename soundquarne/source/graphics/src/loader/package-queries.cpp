// Whether packages, files, images and movies are loaded.
#include <cstring>

#include "loader/load-requests.h"

namespace GraphicUtility {
namespace {

// Queries look up what is there and ask the loader for nothing, so they return without waiting for
// a load. Path queries go through FindFileSlot, where a null or empty path finds no slot and the
// answer becomes false. The movie and image queries then search that slot's record names, sharing
// one loop that is told which name getter to use.
TL2D::PackageSlot *FindFileSlot(const char *path) {
  if (path == nullptr || path[0] == '\0') return nullptr;
  return TL2D::GetPackageSlotTable()->FindPackageByName(path);
}

typedef const char *(TL2D::PackageSlot::*RecordName)(int32_t index);

// Compares whole names, case included, and skips a record whose name is null.
bool HasNamedRecord(const char *name, int32_t count, TL2D::PackageSlot *slot,
                    RecordName record) {
  for (int32_t i = 0; i < count; i++) {
    const char *found = (slot->*record)(i);
    if (found != nullptr && std::strcmp(found, name) == 0) return true;
  }
  return false;
}

}  // namespace

bool IsPackageLoaded(int32_t id) {
  if (id < 0 || id >= kGraphicPackageCount) return false;
  return FindLoadedGraphicPackage(id) != nullptr;
}

bool ArePackagesLoaded(const int32_t *ids, int32_t count) {
  // A null list or a count of 0 skips the loop and answers true.
  for (int32_t i = 0; ids != nullptr && i < count; i++)
    if (!IsPackageLoaded(ids[i])) return false;
  return true;
}

bool IsPackageFileLoaded(const char *path) { return FindFileSlot(path) != nullptr; }

bool IsBitmapLoaded(const char *imageName) {
  if (imageName == nullptr) return false;
  return TL2D::GetPackageSlotTable()->FindPackageByBitmap(imageName) != nullptr;
}

bool HasMovieInPackage(const char *path, const char *name) {
  TL2D::PackageSlot *slot = FindFileSlot(path);
  // The name is tested here because HasNamedRecord hands it straight to strcmp.
  if (slot == nullptr || name == nullptr) return false;
  return HasNamedRecord(name, slot->GetAnimationCount(), slot, &TL2D::PackageSlot::GetAnimationName);
}

bool HasImageInPackage(const char *path, const char *name) {
  TL2D::PackageSlot *slot = FindFileSlot(path);
  if (slot == nullptr || name == nullptr) return false;
  return HasNamedRecord(name, slot->GetImageCount(), slot, &TL2D::PackageSlot::GetImageName);
}

}  // namespace GraphicUtility
