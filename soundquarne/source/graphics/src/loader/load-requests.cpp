// The request table, its mutex and the loader's start and end.
#include "loader/load-requests.h"

#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "jobs/player-jobs.h"
#include "kzm-log.h"
#include "kzm-thread.h"
#include "kzm-vfs.h"

namespace GraphicUtility {
namespace {

// Holds the shared request table and the signals between those who ask for a load and the loader
// thread. The kzm mutex guards the table, while g_signalMutex guards only the asked flag and the
// sleeping. A request is built by MakeLoadRequest and queued under the table lock; AskLoader then
// wakes the loader, and TellWaitersServed wakes whoever sits in PauseWhileWaiting.
IfsLoadRequest g_loadRequests[kLoadRequestCount];
int32_t g_loadRequestMutex = 0;
std::atomic<AttachedSceneIdFunction> g_attachedSceneId{nullptr};
// The loader sleeps until asked or its poll time passed; waiters sleep
// until something was served. A flag keeps an ask made while the loader
// works.
std::mutex g_signalMutex;
std::condition_variable g_workAsked;
std::condition_variable g_served;
bool g_asked = false;

}  // namespace

IfsLoadRequest *GetLoadRequests() { return g_loadRequests; }

// The handle is 0 before InitPackageLoader and after TermPackageLoader, and locking does nothing
// then.
void LockLoadRequests() {
  if (g_loadRequestMutex > 0) kzm_mutex_lock(g_loadRequestMutex);
}

void UnlockLoadRequests() {
  if (g_loadRequestMutex > 0) kzm_mutex_unlock(g_loadRequestMutex);
}

// The mount is only set to 0, not unmounted, so a mount the entry still owns has to be given back
// first.
void ClearLoadRequest(IfsLoadRequest *entry) {
  std::memset(entry->path, 0, sizeof entry->path);
  entry->stage = 0;
  entry->copyFlag = 0;
  entry->state = kRequestFree;
  entry->key = INT_MAX;
  entry->mount = 0;
  entry->textureMode = kDefaultTextureMode;
}

void UnmountRequestMount(int32_t mount) {
  if (mount > 0) kzm_fs_umount_by_desc(static_cast<uint32_t>(mount));
}

IfsLoadRequest MakeLoadRequest(const char *path, int32_t stage, int32_t key, int32_t textureMode) {
  IfsLoadRequest request;
  ClearLoadRequest(&request);
  std::snprintf(request.path, sizeof request.path, "%s", path);
  request.stage = stage;
  request.copyFlag = 1;
  request.state = kRequestQueued;
  request.key = key;
  request.textureMode = textureMode;
  return request;
}

void SetAttachedSceneIdFunction(AttachedSceneIdFunction function) { g_attachedSceneId.store(function); }

// Only kCurrentSceneKey is replaced, by the attached scene's id or by 0 while no function is set;
// other keys pass through.
int32_t ResolveRequestKey(int32_t key) {
  if (key != kCurrentSceneKey) return key;
  AttachedSceneIdFunction function = g_attachedSceneId.load();
  return function != nullptr ? function() : 0;
}

void PauseWhileWaiting() {
  // The player thread waits in its job queue instead of on g_served, which is why
  // TellWaitersServed wakes both.
  if (TL2D::IsOnPlayerThread()) {
    TL2D::WaitForPlayerJobs(kLoaderPollMsec);
    return;
  }
  std::unique_lock<std::mutex> lock(g_signalMutex);
  // Waits without a condition: WaitForEntry checks the entry again after every pause, and the time
  // limit bounds a missed wake-up.
  g_served.wait_for(lock, std::chrono::milliseconds(kLoaderPollMsec));
}

void AskLoader() {
  {
    std::lock_guard<std::mutex> lock(g_signalMutex);
    // Set under the mutex, so an ask cannot slip in between the loader's test of the flag and its
    // sleep.
    g_asked = true;
  }
  g_workAsked.notify_one();
}

void WaitUntilLoaderAsked() {
  std::unique_lock<std::mutex> lock(g_signalMutex);
  // Returns at once if an ask is already pending, and also when the poll time runs out. Several
  // asks merge into one wake-up.
  g_workAsked.wait_for(lock, std::chrono::milliseconds(kLoaderPollMsec), [] { return g_asked; });
  g_asked = false;
}

void TellWaitersServed() {
  TL2D::WakePlayerThread();
  g_served.notify_all();
}

void InitPackageLoader() {
  // The table and its mutex must be ready before the thread starts.
  for (IfsLoadRequest &entry : g_loadRequests) ClearLoadRequest(&entry);
  g_loadRequestMutex = kzm_mutex_create();
  StartLoaderThread();
}

void TermPackageLoader() {
  // The thread is stopped first, so that it cannot use the mutex once it is destroyed.
  StopLoaderThread();
  if (g_loadRequestMutex > 0) kzm_mutex_destroy(g_loadRequestMutex);
  g_loadRequestMutex = 0;
}

}  // namespace GraphicUtility
