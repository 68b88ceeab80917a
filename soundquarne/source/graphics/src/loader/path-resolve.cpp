// Resolving the table's paths for the cabinet's region. A package that is
// loaded under its old path, and that no layer uses, is loaded again
// under the new one at its old stage.
#include <cstring>

#include "app-numbers.h"
#include "loader/load-requests.h"
#include "tl2d-layer-pool.h"

namespace GraphicUtility {
namespace {

bool ExistsBelowGraphics(const char *path) {
  char full[kGraphicPackagePathBytes + 16];
  std::strcpy(full, kGraphicsDirectory);
  std::strncat(full, path, kGraphicPackagePathBytes);
  return FileExists(full);
}

void ReloadUnused(int32_t id, TL2D::PackageSlot *slot, const char *oldPath) {
  if (TL2D::CountLayersOfPackage(TL2D::GetLayerPool(), slot) > 0) return;
  int32_t stage = slot->GetCreateLevel();
  ReleasePackageFile(oldPath, false);
  LoadPackage(id, stage, false, kCurrentSceneKey);
}

}  // namespace

void ResolveGraphicPackagePath(int32_t id, int32_t region) {
  GraphicPackagePath resolved;
  if (!FormatGraphicPackagePath(id, region, &resolved)) return;
  if (region != 0 && !ExistsBelowGraphics(resolved.text)) return;
  GraphicPackagePath old = GetGraphicPackagePath(id);
  if (std::strcmp(old.text, resolved.text) == 0) return;
  TL2D::PackageSlot *slot = FindLoadedGraphicPackage(id);
  SetGraphicPackagePath(id, resolved.text);
  if (slot != nullptr) ReloadUnused(id, slot, old.text);
}

void ResolveAllPackagePaths(int32_t region) {
  for (int32_t id = 0; id < kGraphicPackageCount; id++) ResolveGraphicPackagePath(id, region);
}

}  // namespace GraphicUtility
