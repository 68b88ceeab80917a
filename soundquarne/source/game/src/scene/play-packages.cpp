// The play's graphics packages: the select background (7) gives way to
// them while the play runs. The music's background frame comes with them,
// and, where matched plays may run, the crew's own package for its picture
// in the waiting room, so that the HUD finds them loaded when it builds its
// rows on the main thread.
#include <algorithm>

#include <string>

#include "gamedata-boot-check.h"
#include "gamehelper-cabinet.h"
#include "kzm-log.h"
#include "play-crew.h"
#include "play-objects.h"
#include "play-scene.h"
#include "tl2d-package-loader.h"
#include "tl2d-package-table.h"

namespace {

constexpr int32_t kSelectBackgroundPackage = 7;
// The judgement line (15) comes with the play's own; the panels' title
// floors (68) and skill emblems (72) too.
constexpr int32_t kPlayPackages[] = {96, 97, 12, 18, 16, 13, 14, 161, 17, 116, 8, 9, 178, 191, 31, 15, 68, 72};
constexpr int32_t kPlayPackageCount = (int32_t)(sizeof kPlayPackages / sizeof kPlayPackages[0]);

// The frame package loaded with the play's, -1 none; the crew's package
// path, empty none.
int32_t g_playFramePackage = -1;
std::string g_playCrewPackage;

// A frame that cannot be loaded leaves the HUD without its rows; the play
// goes on.
void LoadPlayFramePackage() {
  int32_t id = GetBackgroundFramePackage();
  if (std::find(kPlayPackages, kPlayPackages + kPlayPackageCount, id) != kPlayPackages + kPlayPackageCount) return;
  if (!GraphicUtility::LoadPackage(id, GraphicUtility::kStageFromTable, false, GraphicUtility::kCurrentSceneKey)) {
    log_info("CGameScene", "no background frame package %d", id);
    return;
  }
  g_playFramePackage = id;
}

// Without it the waiting room's crew picture stays empty; the play goes on.
void LoadPlayCrewPackage() {
  const char *path = GetPlayerCrewPackagePath();
  if (!IsMatchingModeEnabled() || !path || !path[0]) return;
  if (!GraphicUtility::LoadPackageByPath(path, GraphicUtility::kFirstScenePackageStage, 0,
                                         GraphicUtility::kCurrentSceneKey)) {
    log_info("CGameScene", "no crew package %s", path);
    return;
  }
  g_playCrewPackage = path;
}

}  // namespace

bool LoadPlayPackages() {
  GraphicUtility::ReleasePackage(kSelectBackgroundPackage, false);
  bool loaded = GraphicUtility::LoadPackages(kPlayPackages, kPlayPackageCount);
  LoadPlayFramePackage();
  LoadPlayCrewPackage();
  if (loaded) return true;
  ShowHddDataError();
  return false;
}

bool ReleasePlayPackages() {
  GraphicUtility::ReleasePackages(kPlayPackages, kPlayPackageCount);
  if (g_playFramePackage >= 0) GraphicUtility::ReleasePackage(g_playFramePackage, false);
  g_playFramePackage = -1;
  if (!g_playCrewPackage.empty()) GraphicUtility::ReleasePackageFile(g_playCrewPackage.c_str(), false);
  g_playCrewPackage.clear();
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
