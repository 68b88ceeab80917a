// The loader's request table: 256 entries that callers fill and the loader
// thread serves. Every field of every entry is read and written under the
// loader mutex; the long work (mounting, loading, releasing) runs with the
// mutex free, on copies.
//
// States: 0 free, 1 urgent load (a caller waits), 2 queued load, 3 done
// (loaded, or the load failed), 4 release requested.
#ifndef TL2D_LOADER_LOAD_REQUESTS_H
#define TL2D_LOADER_LOAD_REQUESTS_H

#include <cstdint>

#include "tl2d-package-loader.h"

namespace GraphicUtility {

enum LoadRequestState {
  kRequestFree = 0,
  kRequestUrgent = 1,
  kRequestQueued = 2,
  kRequestDone = 3,
  kRequestRelease = 4
};

constexpr const char *kLoaderModule = "GraphicUtility";
constexpr const char *kGraphicsDirectory = "/data/graphics/";
constexpr int32_t kLoaderPollMsec = 10;
constexpr int32_t kNoLoadRequest = -1;

struct IfsLoadRequest {
  char path[kGraphicPackagePathBytes];
  int32_t stage;
  uint8_t copyFlag;
  int32_t state;
  int32_t key;
  int32_t mount;  // a mount descriptor to unmount once served; 0 none
  int32_t textureMode;
};

// The entries; lock the table around every access.
IfsLoadRequest *GetLoadRequests();
void LockLoadRequests();
void UnlockLoadRequests();

// The free value: path empty, stage 0, copy flag 0, state 0, key INT_MAX,
// mount 0, texture mode 1.
void ClearLoadRequest(IfsLoadRequest *entry);
void UnmountRequestMount(int32_t mount);
// A new request with copy flag 1, state 2 and mount 0.
IfsLoadRequest MakeLoadRequest(const char *path, int32_t stage, int32_t key, int32_t textureMode);
// The key for kCurrentSceneKey.
int32_t ResolveRequestKey(int32_t key);

// The loader thread's release step: the slot bearing the entry's path
// counts one load less, the entry's mount goes, the entry is cleared.
void ReleaseLoadRequestEntry(int32_t index);

// Relative, below "/data/graphics/" and short enough for the path field;
// a refused path is logged once.
bool CheckPackagePath(const char *path);

// A load asked for: the entry it waits for, or kNoLoadRequest when it was
// answered at once (the answer: a slot, or null).
struct PendingLoad {
  int32_t index;
  IfsLoadRequest request;
  TL2D::PackageSlot *answer;
};
// Every load passes here: stores (or finds) the request's entry and asks
// the loader; loads queued one after the other are served together.
PendingLoad QueueLoad(const IfsLoadRequest &request, bool noWait);
// Waits until the loader served the load: the slot, or null.
TL2D::PackageSlot *AwaitLoad(const PendingLoad &load);
// AwaitLoad, or with noWait the first slot of the table, which tells only
// that the request was queued.
TL2D::PackageSlot *AnswerLoad(const PendingLoad &load, bool noWait);
// QueueLoad, then AnswerLoad.
TL2D::PackageSlot *RequestPackageLoad(const IfsLoadRequest &request, bool noWait);
// The release of one entry: asks the loader thread to release it and
// waits until it did. The releases of many entries ask for them together.
bool ReleaseLoadRequest(int32_t index, bool force);

// One pause of a waiting caller, until the loader served an entry or the
// poll time passed: the main thread runs its jobs meanwhile.
void PauseWhileWaiting();
// A caller stored or changed an entry: the loader looks at once.
void AskLoader();
// The loader's pause between cycles with nothing to do: until asked, or
// the poll time passed.
void WaitUntilLoaderAsked();
// The loader changed an entry's state: the waiting callers look again.
void TellWaitersServed();

// The loader thread.
bool StartLoaderThread();
void StopLoaderThread();

}  // namespace GraphicUtility

#endif
