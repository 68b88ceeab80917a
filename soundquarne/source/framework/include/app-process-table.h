// The process table: one record per process id, in an array ending with a
// record of id INT_MAX. Successors are the ids that may follow a process;
// they only drive preloading. Lists of ids end at INT_MAX.
#ifndef APP_PROCESS_TABLE_H
#define APP_PROCESS_TABLE_H

#include <climits>
#include <cstdint>

class CProcess;

typedef CProcess *(*ProcessFactory)();

enum : int32_t { kProcessTableEnd = INT_MAX };

struct CProcessTable {
  int32_t id;
  int32_t list;
  ProcessFactory factory;
  const char *name;
  const int32_t *successors;
  const int32_t *packages;
};

// The record of an id, or null.
const CProcessTable *FindProcessRecord(const CProcessTable *table, int32_t id);

// Where the scene framework hands graphics work to the graphics layer,
// installed by the shell; an empty slot does nothing.
struct ScenePackageHooks {
  // Asks for a package of the record of `process_id` without waiting: it
  // belongs to that process as its own loads do, so its attach finds it
  // loaded (or under way) and its detach releases it.
  void (*preload_package)(int32_t package_id, int32_t process_id);
  // Whether the record of `process_id` preloads its successors' packages
  // now; an empty slot: always.
  bool (*preloads_successors)(int32_t process_id);
  void (*release_scene_packages)(int32_t process_id);
  // The packages of a load stage of the graphics package table.
  void (*load_packages_of_stage)(int32_t stage);
  void (*release_packages_of_stage)(int32_t stage);
  // Waits up to `pause_ms` for, and runs, the main thread's part of the
  // package loads another thread waits for.
  void (*serve_package_loads)(uint32_t pause_ms);
};

// The stage every scene base loads when it attaches, and the one a scene
// detaching with everything released gives back.
enum : int32_t { kSceneAttachPackageStage = 2, kSceneReleasePackageStage = 5 };

// Through the installed hooks (nothing without them).
void LoadScenePackageStage(int32_t stage);
void ReleaseScenePackageStage(int32_t stage);
// Without the hook it only pauses.
void ServeScenePackageLoads(uint32_t pause_ms);
void SetScenePackageHooks(const ScenePackageHooks *hooks);
const ScenePackageHooks &GetScenePackageHooks();

// Hands the packages of the record and, when the hooks allow it, of its
// successors' records to the preload hook, each for its own record: how
// many it handed (0 without a hook or a record). The dispatcher calls it
// once a process has attached and moved, so that what may follow is
// prepared while it runs.
int32_t PreloadProcessResources(const CProcessTable *table, int32_t id);

#endif
