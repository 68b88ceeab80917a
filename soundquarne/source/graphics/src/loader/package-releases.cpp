// Releases: every one asks the loader thread to release table entries and
// waits until it did. A forced release first destroys the layers made
// from the package.
#include <cstring>

#include "loader/load-requests.h"

namespace GraphicUtility {
namespace {

bool IsKnownId(int32_t id) { return id >= 0 && id < kGraphicPackageCount; }

// Call under the lock.
bool EntryMatches(const IfsLoadRequest &entry, const char *path) {
  return entry.state != kRequestFree && std::strcmp(entry.path, path) == 0;
}

}  // namespace

bool ReleaseLoadRequest(int32_t index, bool force) {
  if (index < 0 || index >= kLoadRequestCount) return false;
  char path[kGraphicPackagePathBytes];
  LockLoadRequests();
  std::memcpy(path, GetLoadRequests()[index].path, sizeof path);
  UnlockLoadRequests();
  TL2D::PackageSlotTable *table = TL2D::GetPackageSlotTable();
  TL2D::PackageSlot *slot = path[0] != '\0' ? table->FindPackageByName(path) : nullptr;
  if (slot != nullptr && force) slot->DestroyPackageLayers();
  LockLoadRequests();
  IfsLoadRequest *entry = &GetLoadRequests()[index];
  if (entry->state != kRequestFree) entry->state = kRequestRelease;
  UnlockLoadRequests();
  for (;;) {
    LockLoadRequests();
    bool pending = GetLoadRequests()[index].state == kRequestRelease;
    UnlockLoadRequests();
    if (!pending) break;
    PauseWhileWaiting();
  }
  return slot == nullptr || !slot->IsLoaded();
}

bool ReleasePackageFile(const char *path, bool force) {
  if (path == nullptr || path[0] == '\0') return true;
  bool released = false;
  for (int32_t i = 0; i < kLoadRequestCount; i++) {
    LockLoadRequests();
    bool match = EntryMatches(GetLoadRequests()[i], path);
    UnlockLoadRequests();
    if (!match) continue;
    released = ReleaseLoadRequest(i, force) || released;
  }
  return released;
}

bool ReleasePackage(int32_t id, bool force) {
  return ReleasePackageFile(GetGraphicPackagePath(id).text, force);
}

bool ReleasePackages(const int32_t *ids, int32_t count) {
  for (int32_t i = 0; ids != nullptr && i < count; i++) {
    if (!IsKnownId(ids[i])) return false;
    if (FindLoadedGraphicPackage(ids[i]) != nullptr &&
        GetGraphicPackageStage(ids[i]) >= kFirstScenePackageStage)
      ReleasePackage(ids[i], false);
  }
  return true;
}

namespace {

enum StageMatch { kStageEqual, kStageAtLeast };

bool ReleaseByStage(StageMatch match, int32_t stage) {
  bool hadDone = false;
  for (int32_t i = 0; i < kLoadRequestCount; i++) {
    LockLoadRequests();
    const IfsLoadRequest &entry = GetLoadRequests()[i];
    bool selected = match == kStageEqual ? entry.stage == stage : entry.stage >= stage;
    bool done = entry.state == kRequestDone;
    UnlockLoadRequests();
    if (!selected) continue;
    hadDone = hadDone || done;
    ReleaseLoadRequest(i, false);
  }
  return hadDone;
}

}  // namespace

bool ReleasePackagesOfStage(int32_t stage) { return ReleaseByStage(kStageEqual, stage); }
bool ReleasePackagesFromStage(int32_t stage) { return ReleaseByStage(kStageAtLeast, stage); }

bool ReleaseScenePackages(int32_t sceneId) {
  bool released = false;
  for (int32_t i = 0; i < kLoadRequestCount; i++) {
    LockLoadRequests();
    const IfsLoadRequest &entry = GetLoadRequests()[i];
    bool selected = entry.key == sceneId && entry.stage >= kFirstScenePackageStage &&
                    entry.state == kRequestDone;
    UnlockLoadRequests();
    if (!selected) continue;
    ReleaseLoadRequest(i, true);
    released = true;
  }
  return released;
}

}  // namespace GraphicUtility
