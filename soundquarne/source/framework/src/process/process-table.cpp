// Process table look-ups and the preloading of a record's packages.
#include "app-process-table.h"
#include "kzm-thread.h"

namespace {

// Empty until SetScenePackageHooks fills it, so a hook is tested for null before it is called.
ScenePackageHooks g_scene_package_hooks;

// Calls the hook untested, so PreloadProcessResources checks it first. A null package list counts
// as empty and gives 0.
int32_t PreloadPackages(const CProcessTable &record) {
  int32_t handed = 0;
  for (const int32_t *package = record.packages; package && *package != kProcessTableEnd; ++package, ++handed)
    g_scene_package_hooks.preload_package(*package, record.id);
  return handed;
}

bool SuccessorsAllowed(int32_t id) {
  return !g_scene_package_hooks.preloads_successors || g_scene_package_hooks.preloads_successors(id);
}

}  // namespace

const CProcessTable *FindProcessRecord(const CProcessTable *table, int32_t id) {
  for (; table && table->id != kProcessTableEnd; ++table)
    if (table->id == id) return table;
  return nullptr;
}

void SetScenePackageHooks(const ScenePackageHooks *hooks) {
  g_scene_package_hooks = hooks ? *hooks : ScenePackageHooks{};
}

const ScenePackageHooks &GetScenePackageHooks() { return g_scene_package_hooks; }

void LoadScenePackageStage(int32_t stage) {
  if (g_scene_package_hooks.load_packages_of_stage) g_scene_package_hooks.load_packages_of_stage(stage);
}

void ReleaseScenePackageStage(int32_t stage) {
  if (g_scene_package_hooks.release_packages_of_stage)
    g_scene_package_hooks.release_packages_of_stage(stage);
}

// With no hook it still sleeps for the pause, so a loop waiting on a load thread does not spin.
void ServeScenePackageLoads(uint32_t pause_ms) {
  if (g_scene_package_hooks.serve_package_loads)
    g_scene_package_hooks.serve_package_loads(pause_ms);
  else
    kzm_thread_delay(pause_ms);
}

// Goes one level deep: the record's own packages first, then those of its direct successors. A
// record with 2 packages and one successor with 3 gives 5, and a package listed in both is handed
// over and counted twice. Successor ids with no record are skipped.
int32_t PreloadProcessResources(const CProcessTable *table, int32_t id) {
  const CProcessTable *record = FindProcessRecord(table, id);
  if (!record || !g_scene_package_hooks.preload_package) return 0;
  int32_t handed = PreloadPackages(*record);
  if (!SuccessorsAllowed(id)) return handed;
  for (const int32_t *next = record->successors; next && *next != kProcessTableEnd; ++next) {
    const CProcessTable *successor = FindProcessRecord(table, *next);
    if (successor) handed += PreloadPackages(*successor);
  }
  return handed;
}
