// The play's graphics packages: the select background (7) gives way to
// them while the play runs.
#include "gamedata-boot-check.h"
#include "play-scene.h"
#include "tl2d-package-loader.h"
#include "tl2d-package-table.h"

namespace {

constexpr int32_t kSelectBackgroundPackage = 7;
// The judgement line (15) comes with the play's own.
constexpr int32_t kPlayPackages[] = {96, 97, 12, 18, 16, 13, 14, 161, 17, 116, 8, 9, 178, 191, 31, 15};
constexpr int32_t kPlayPackageCount = (int32_t)(sizeof kPlayPackages / sizeof kPlayPackages[0]);

}  // namespace

bool LoadPlayPackages() {
  GraphicUtility::ReleasePackage(kSelectBackgroundPackage, false);
  if (GraphicUtility::LoadPackages(kPlayPackages, kPlayPackageCount)) return true;
  ShowHddDataError();
  return false;
}

bool ReleasePlayPackages() {
  GraphicUtility::ReleasePackages(kPlayPackages, kPlayPackageCount);
  if (GraphicUtility::LoadPackage(kSelectBackgroundPackage, GraphicUtility::kStageFromTable, false,
                                  GraphicUtility::kCurrentSceneKey))
    return true;
  ShowHddDataError();
  return false;
}

bool ArePlayPackagesKnown() {
  for (int32_t id : kPlayPackages)
    if (!GetGraphicPackagePath(id).text[0]) return false;
  return true;
}
