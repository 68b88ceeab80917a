// The graphics package table reader over arbitrary documents: a table it
// accepts holds only paths that fit their field, stages and texture modes
// in range, and every region's path of a row fits too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "tl2d-package-table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (ParseGraphicPackageTable(data, size) != 0) return 0;
  for (int32_t id = -1; id <= kGraphicPackageCount; id++) {
    GraphicPackagePath path = GetGraphicPackagePath(id);
    if (std::memchr(path.text, 0, sizeof path.text) == nullptr) std::abort();
    int32_t stage = GetGraphicPackageStage(id);
    int32_t mode = GetGraphicPackageTextureMode(id);
    if (stage < 0 || stage > kUnknownPackageStage || mode < 1 || mode > 3) std::abort();
    for (int32_t region = -1; region <= kRegionCodeCount; region++) {
      GraphicPackagePath resolved = {};
      if (FormatGraphicPackagePath(id, region, &resolved) &&
          std::memchr(resolved.text, 0, sizeof resolved.text) == nullptr)
        std::abort();
    }
  }
  return 0;
}
