#include "scenecheck/graphics-reload.h"

#include <string>

#include "tl2d-engine.h"
#include "tl2d-layer-pool.h"
#include "tl2d-package.h"

int32_t ReloadUnusedGraphicPackages() {
  TL2D::PackageSlotTable *table = TL2D::GetPackageSlotTable();
  TL2D::LayerPool *pool = TL2D::GetLayerPool();
  if (!table || !pool) return 0;
  int32_t reloaded = 0;
  for (int32_t index = 0; index < TL2D::kPackageSlotCount; ++index) {
    TL2D::PackageSlot *slot = table->GetSlot(index);
    if (!slot || !slot->IsLoaded() || TL2D::CountLayersOfPackage(pool, slot) > 0) continue;
    const std::string name = slot->GetName();
    const int32_t level = slot->GetCreateLevel(), number = slot->GetPackageNumber();
    int32_t releases = 0;
    while (slot->IsLoaded()) {
      slot->UpdatePackageLoadCounter(false);
      ++releases;
    }
    for (int32_t load = 0; load < releases; ++load)
      slot->LoadPackageFile(number, TL2D::GetGraphicsBaseDirectory(), name.c_str(), level, true);
    ++reloaded;
  }
  return reloaded;
}
