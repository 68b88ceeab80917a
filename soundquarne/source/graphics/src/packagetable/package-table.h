// The rows of the graphics package table and the mutex that guards them.
#ifndef TL2D_PACKAGETABLE_PACKAGE_TABLE_H
#define TL2D_PACKAGETABLE_PACKAGE_TABLE_H

#include <cstdint>
#include <mutex>

#include "tl2d-package-table.h"

namespace TL2D {

constexpr int32_t kLanguageSuffixBytes = 16;

struct GraphicPackageRow {
  bool present;
  char pattern[kGraphicPackagePathBytes];  // may hold one "%s"
  char path[kGraphicPackagePathBytes];     // as resolved for the region
  int32_t stage;
  int32_t textureMode;
};

struct GraphicPackageRows {
  GraphicPackageRow rows[kGraphicPackageCount];
  // By region code; empty when the table gives none.
  char suffixes[kRegionCodeCount][kLanguageSuffixBytes];
};

// Call under the table's mutex.
GraphicPackageRows *GetGraphicPackageRows();
std::mutex &GetGraphicPackageTableMutex();

}  // namespace TL2D

#endif
