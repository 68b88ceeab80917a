// Loads by id, by path, by list, by stage and from the load groups of a
// text. Every load is a request to the loader thread.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app-debug-trace.h"
#include "loader/load-requests.h"

namespace GraphicUtility {
namespace {

constexpr int32_t kTextPathBytes = 256;
// Loads of a list asked for at once, so that the loader serves them one
// after the other; a longer list goes in groups of this many.
constexpr int32_t kLoadsAskedTogether = 16;

// The load of a table id asked for.
PendingLoad QueuePackageLoad(int32_t id, int32_t stage, bool noWait, int32_t key) {
  PendingLoad load = {kNoLoadRequest, {}, nullptr};
  if (id < 0 || id >= kGraphicPackageCount) {
    DebugTrace("IXApsIf%d", id);
    WriteDebugDump();
    return load;
  }
  if (stage == kStageFromTable) stage = GetGraphicPackageStage(id);
  key = ResolveRequestKey(key);
  GraphicPackagePath path = GetGraphicPackagePath(id);
  // Shared packages: whoever holds the file, every caller gets it.
  if (stage < kFirstScenePackageStage && key < kCurrentSceneKey) {
    load.answer = TL2D::GetPackageSlotTable()->FindPackageByName(path.text);
    if (load.answer != nullptr) return load;
  }
  return QueueLoad(MakeLoadRequest(path.text, stage, key, GetGraphicPackageTextureMode(id)), noWait);
}

}  // namespace

TL2D::PackageSlot *LoadPackage(int32_t id, int32_t stage, bool noWait, int32_t key) {
  return AnswerLoad(QueuePackageLoad(id, stage, noWait, key), noWait);
}

TL2D::PackageSlot *LoadPackageByPath(const char *path, int32_t stage, int32_t, int32_t key) {
  // Checked before the copy into the request, which would cut a long path.
  if (path == nullptr || !CheckPackagePath(path)) return nullptr;
  return RequestPackageLoad(MakeLoadRequest(path, stage, ResolveRequestKey(key), kDefaultTextureMode), false);
}

bool LoadPackages(const int32_t *ids, int32_t count) {
  bool all = true;
  PendingLoad loads[kLoadsAskedTogether];
  for (int32_t first = 0; ids != nullptr && first < count; first += kLoadsAskedTogether) {
    const int32_t group = std::min(kLoadsAskedTogether, count - first);
    for (int32_t i = 0; i < group; i++)
      loads[i] = QueuePackageLoad(ids[first + i], kStageFromTable, false, kCurrentSceneKey);
    for (int32_t i = 0; i < group; i++)
      if (AwaitLoad(loads[i]) == nullptr) all = false;
  }
  return all;
}

bool LoadPackagesOfStage(int32_t stage) {
  for (int32_t id = 0; id < kGraphicPackageCount; id++) {
    if (GetGraphicPackageStage(id) != stage) continue;
    if (LoadPackage(id, stage, false, kCurrentSceneKey) == nullptr) return false;
  }
  return true;
}

int32_t LoadPackagesInText(const char *text) {
  if (text == nullptr) return 0;
  int32_t loaded = 0;
  for (const char *at = std::strchr(text, '['); at != nullptr; at = std::strchr(at, '[')) {
    at++;
    char path[kTextPathBytes];
    int used = 0;
    if (std::sscanf(at, " load : %255[^] \t\n] %n", path, &used) == 1 && used > 0) {
      at += used;
      if (LoadPackageByPath(path, kFirstScenePackageStage, 0, kCurrentSceneKey) != nullptr) loaded++;
    }
    const char *close = std::strchr(at, ']');
    if (close == nullptr) break;
    at = close + 1;
  }
  return loaded;
}

}  // namespace GraphicUtility
