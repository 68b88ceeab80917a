// Releases: every one asks the loader thread to release table entries and
// waits until it did. A forced release first destroys the layers made
// from the package. The entries of one release are asked for together and
// waited for once: asked and waited for one by one, a scene of 50 packages
// held its detaching frame for 50 loader cycles.
#include <array>
#include <cstring>

#include "loader/load-requests.h"

namespace GraphicUtility {
namespace {

using EntrySet = std::array<bool, kLoadRequestCount>;

bool IsKnownId(int32_t id) { return id >= 0 && id < kGraphicPackageCount; }

// Call under the lock.
bool EntryMatches(const IfsLoadRequest &entry, const char *path) {
  return entry.state != kRequestFree && std::strcmp(entry.path, path) == 0;
}

// The slot bearing the entry's path, or null.
TL2D::PackageSlot *SlotOfEntry(int32_t index) {
  char path[kGraphicPackagePathBytes];
  LockLoadRequests();
  std::memcpy(path, GetLoadRequests()[index].path, sizeof path);
  UnlockLoadRequests();
  return path[0] != '\0' ? TL2D::GetPackageSlotTable()->FindPackageByName(path) : nullptr;
}

bool AnyReleasePending(const EntrySet &entries) {
  bool pending = false;
  LockLoadRequests();
  for (int32_t i = 0; i < kLoadRequestCount && !pending; i++)
    pending = entries[i] && GetLoadRequests()[i].state == kRequestRelease;
  UnlockLoadRequests();
  return pending;
}

// Under one lock, so that the loader thread finds them all in one scan.
void ReleaseTogether(const EntrySet &entries, bool force) {
  for (int32_t i = 0; i < kLoadRequestCount && force; i++) {
    TL2D::PackageSlot *slot = entries[i] ? SlotOfEntry(i) : nullptr;
    if (slot != nullptr) slot->DestroyPackageLayers();
  }
  LockLoadRequests();
  for (int32_t i = 0; i < kLoadRequestCount; i++) {
    IfsLoadRequest &entry = GetLoadRequests()[i];
    if (entries[i] && entry.state != kRequestFree) entry.state = kRequestRelease;
  }
  UnlockLoadRequests();
  AskLoader();
  while (AnyReleasePending(entries)) PauseWhileWaiting();
}

}  // namespace

bool ReleaseLoadRequest(int32_t index, bool force) {
  if (index < 0 || index >= kLoadRequestCount) return false;
  TL2D::PackageSlot *slot = SlotOfEntry(index);
  EntrySet entry{};
  entry[index] = true;
  ReleaseTogether(entry, force);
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
  EntrySet selected{};
  bool known = true;
  for (int32_t i = 0; ids != nullptr && i < count && known; i++) {
    known = IsKnownId(ids[i]);
    if (!known || FindLoadedGraphicPackage(ids[i]) == nullptr ||
        GetGraphicPackageStage(ids[i]) < kFirstScenePackageStage)
      continue;
    const GraphicPackagePath path = GetGraphicPackagePath(ids[i]);
    LockLoadRequests();
    for (int32_t entry = 0; entry < kLoadRequestCount; entry++)
      selected[entry] = selected[entry] || EntryMatches(GetLoadRequests()[entry], path.text);
    UnlockLoadRequests();
  }
  ReleaseTogether(selected, false);
  return known;
}

namespace {

enum StageMatch { kStageEqual, kStageAtLeast };

bool ReleaseByStage(StageMatch match, int32_t stage) {
  bool hadDone = false;
  EntrySet selected{};
  LockLoadRequests();
  for (int32_t i = 0; i < kLoadRequestCount; i++) {
    const IfsLoadRequest &entry = GetLoadRequests()[i];
    // A free entry has nothing to release, and a request stored in it
    // meanwhile is none of this release's.
    const bool ofStage = match == kStageEqual ? entry.stage == stage : entry.stage >= stage;
    selected[i] = ofStage && entry.state != kRequestFree;
    hadDone = hadDone || (selected[i] && entry.state == kRequestDone);
  }
  UnlockLoadRequests();
  ReleaseTogether(selected, false);
  return hadDone;
}

}  // namespace

bool ReleasePackagesOfStage(int32_t stage) { return ReleaseByStage(kStageEqual, stage); }
bool ReleasePackagesFromStage(int32_t stage) { return ReleaseByStage(kStageAtLeast, stage); }

bool ReleaseScenePackages(int32_t sceneId) {
  bool released = false;
  EntrySet selected{};
  LockLoadRequests();
  for (int32_t i = 0; i < kLoadRequestCount; i++) {
    const IfsLoadRequest &entry = GetLoadRequests()[i];
    selected[i] = entry.key == sceneId && entry.stage >= kFirstScenePackageStage && entry.state == kRequestDone;
    released = released || selected[i];
  }
  UnlockLoadRequests();
  ReleaseTogether(selected, true);
  return released;
}

}  // namespace GraphicUtility
