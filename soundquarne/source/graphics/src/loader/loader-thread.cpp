// The loader thread: a cycle serves the releases asked for and then one
// load, urgent loads before queued ones, and cycles follow each other while
// there is work; with none the thread sleeps until a caller asks (or 10 ms
// passed). A release is cheap, and a scene's come together: one a cycle
// kept the detaching scene's frame waiting for as many cycles as it had
// packages, and a sleep after every load did the same to the attaching
// scene's loads, even those whose package was in a slot already. Entries
// whose package went by other means are cleared once a cycle, before its
// scans. The table's mutex is held for the scans and the state changes,
// never for the loads, so callers can queue meanwhile; the player's part of
// a load runs as a main-thread job (the slot table posts it).
#include <atomic>

#include "app-debug-trace.h"
#include "kzm-log.h"
#include "kzm-thread.h"
#include "loader/load-requests.h"
#include "tl2d-texture.h"

namespace GraphicUtility {
namespace {

// The shell's threads get this much; sanitised builds overflow less.
constexpr uint32_t kLoaderStackBytes = 256 * 1024;
constexpr uint32_t kLoaderPriority = 3;

int32_t g_loaderThread = 0;
std::atomic<bool> g_loaderStop{false};
std::atomic<bool> g_loaderEnded{false};

bool HasSlot(const IfsLoadRequest &entry) {
  return TL2D::GetPackageSlotTable()->FindPackageByName(entry.path) != nullptr;
}

// Call under the lock. A done entry without a slot is cleared; a slot is a
// search of the slot table by name, so this runs once a cycle, not in
// each of its scans.
void ClearEntriesWithoutSlot() {
  IfsLoadRequest *entries = GetLoadRequests();
  for (int32_t i = 0; i < kLoadRequestCount; i++) {
    IfsLoadRequest *entry = &entries[i];
    if (entry->state == kRequestDone && !HasSlot(*entry)) {
      UnmountRequestMount(entry->mount);
      ClearLoadRequest(entry);
    }
  }
}

// Call under the lock. The first entry in state `release` or `load`.
int32_t ScanForWork(int32_t load) {
  IfsLoadRequest *entries = GetLoadRequests();
  for (int32_t i = 0; i < kLoadRequestCount; i++)
    if (entries[i].state == kRequestRelease || entries[i].state == load) return i;
  return kNoLoadRequest;
}

void LoadEntry(int32_t index, const IfsLoadRequest &request) {
  log_misc(kLoaderModule, "LoadingIFS start @Thread: %s", request.path);
  TL2D::SetTextureCreationMode(request.textureMode);
  TL2D::PackageSlot *slot = TL2D::GetPackageSlotTable()->LoadByName(
      kGraphicsDirectory, request.path, request.stage, request.copyFlag != 0);
  if (slot == nullptr) {
    DebugTrace("IXAclLF%s", request.path);
    WriteDebugDump();
  }
  log_info(kLoaderModule, "LoadingIFS finish @Thread: %s", request.path);
  UnmountRequestMount(request.mount);
  LockLoadRequests();
  IfsLoadRequest *entry = &GetLoadRequests()[index];
  entry->mount = 0;
  // A release asked for meanwhile is served next.
  if (entry->state != kRequestRelease) entry->state = kRequestDone;
  UnlockLoadRequests();
  TellWaitersServed();
}

// True when it released any.
bool RunReleases() {
  for (bool served = false;; served = true) {
    LockLoadRequests();
    const int32_t index = ScanForWork(kRequestRelease);
    UnlockLoadRequests();
    if (index == kNoLoadRequest) return served;
    ReleaseLoadRequestEntry(index);
  }
}

// True when it released or loaded anything.
bool RunLoaderCycle() {
  LockLoadRequests();
  ClearEntriesWithoutSlot();
  UnlockLoadRequests();
  bool served = RunReleases();
  LockLoadRequests();
  int32_t index = ScanForWork(kRequestUrgent);
  if (index == kNoLoadRequest) index = ScanForWork(kRequestQueued);
  IfsLoadRequest request;
  if (index != kNoLoadRequest) request = GetLoadRequests()[index];
  UnlockLoadRequests();
  if (index == kNoLoadRequest) return served;
  if (request.state == kRequestRelease)
    ReleaseLoadRequestEntry(index);
  else
    LoadEntry(index, request);
  return true;
}

intptr_t IfsLoaderThread(void *) {
  while (!g_loaderStop.load()) {
    if (!RunLoaderCycle()) WaitUntilLoaderAsked();
  }
  g_loaderEnded.store(true);
  return 0;
}

}  // namespace

void ReleaseLoadRequestEntry(int32_t index) {
  LockLoadRequests();
  IfsLoadRequest request = GetLoadRequests()[index];
  UnlockLoadRequests();
  log_misc(kLoaderModule, "ReleasingIFS start @Thread: %s", request.path);
  TL2D::PackageSlot *slot = TL2D::GetPackageSlotTable()->FindPackageByName(request.path);
  if (slot != nullptr) slot->UpdatePackageLoadCounter(false);
  UnmountRequestMount(request.mount);
  LockLoadRequests();
  ClearLoadRequest(&GetLoadRequests()[index]);
  UnlockLoadRequests();
  TellWaitersServed();
  log_info(kLoaderModule, "ReleasingIFS finish @Thread: %s", request.path);
}

bool StartLoaderThread() {
  g_loaderStop.store(false);
  g_loaderEnded.store(false);
  g_loaderThread = kzm_thread_create(&IfsLoaderThread, nullptr, kLoaderStackBytes, kLoaderPriority);
  if (g_loaderThread < 1) {
    log_warning(kLoaderModule, "ロードスレッドの初期化に失敗しました %x", g_loaderThread);
    g_loaderThread = 0;
    return false;
  }
  return true;
}

// The thread may be waiting for a main-thread job of its load: the main
// thread runs jobs until the thread has ended.
void StopLoaderThread() {
  if (g_loaderThread <= 0) return;
  g_loaderStop.store(true);
  AskLoader();
  while (!g_loaderEnded.load()) PauseWhileWaiting();
  kzm_thread_join(g_loaderThread, nullptr);
  // The id is freed too: the table of thread ids is small, and a loader
  // started again after enough stops would find none.
  kzm_thread_destroy(g_loaderThread);
  g_loaderThread = 0;
}

}  // namespace GraphicUtility
